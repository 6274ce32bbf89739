// ATTDEF and ATTRIB: the attribute groups both kinds share, read and written in one place.
#pragma once

#include <memory>
#include <type_traits>

#include "DwgIo.h"
#include "zcdbheaders.h"

namespace host::dwgio {

/// Sets the attribute groups of a file ATTDEF or ATTRIB (tag, prompt of a definition, flags,
/// field length, position lock, multiline text) on the database entity; its text properties
/// are set as for TEXT. multiline is the embedded MTEXT, or null; the setters copy it.
template <class T>
void readAttribute(T& e, const host::dxf::Attrib& d, ZcDbMText* multiline) {
    e.setTag(widen(d.tag).c_str());
    if constexpr (std::is_same_v<T, ZcDbAttributeDefinition>) e.setPrompt(widen(d.prompt).c_str());
    e.setFlagBits(d.flags & 15);
    e.setFieldLength(static_cast<Zdesk::UInt16>(d.fieldLength));
    e.setLockPositionInBlock(d.lockPosition != 0);
    if (!multiline) return;
    if constexpr (std::is_same_v<T, ZcDbAttributeDefinition>) e.setMTextAttributeDefinition(multiline);
    else e.setMTextAttribute(multiline);
}

/// The attribute groups of a database attribute or attribute definition in the file's form.
template <class T>
void writeAttribute(const T& e, host::dxf::Attrib& d) {
    constexpr bool definition = std::is_same_v<T, ZcDbAttributeDefinition>;
    d.tag = narrow(e.tagConst());
    if constexpr (definition) d.prompt = narrow(e.promptConst());
    d.flags = e.flagBits();
    d.fieldLength = e.fieldLength();
    d.lockPosition = e.lockPositionInBlock() ? 1 : 0;
    if (const ZcDbMText* m = e.mtextForm()) d.setMultilineContents(narrow(m->contentsConst()), definition);
}

}  // namespace host::dwgio
