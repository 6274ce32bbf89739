// Attribute definitions and attributes: tags, values and the definition of an attribute.
#include "cad/ZWAttribute.h"

#include "cad/HostText.h"
#include "cad/ZWBlockDef.h"
#include "cad/ZWBlockIns.h"

ZWAttributeDefinition::~ZWAttributeDefinition() = default;

bool ZWAttributeDefinition::isAttributeDefinition() const { return isEntityOf(ZcDbAttributeDefinition::desc()); }

CString ZWAttributeDefinition::tag() {
    return readValue([](ZcDbAttributeDefinition& d) { return HostText(d.tag()).string(); });
}

ZWAttributeReference::~ZWAttributeReference() = default;

bool ZWAttributeReference::isAttribute() const { return isEntityOf(ZcDbAttribute::desc()); }

CString ZWAttributeReference::tag() {
    return readValue([](ZcDbAttribute& a) { return HostText(a.tag()).string(); });
}

CString ZWAttributeReference::textString() {
    return readValue([](ZcDbAttribute& a) { return HostText(a.textString()).string(); });
}

// The attribute's owner is taken as the block reference; a failed read gives the null id, which
// the isBlockReference check below rejects, so every failure on the way ends in the null id.
ZcDbObjectId ZWAttributeReference::findDefinition() {
    ZWBlockIns reference(readValue([](ZcDbAttribute& a) { return a.ownerId(); }, nullObjectId));
    if (!reference.isBlockReference())
        return nullObjectId;
    ZWBlockDef block(reference.blockDefinitionId());
    if (!block.isBlockDefinition())
        return nullObjectId;

    // The tag is read once; definitions are compared in block order, and the first whose tag
    // collates equal without regard to case wins, so duplicate tags resolve to the earliest.
    CString wanted = tag();
    for (const ZcDbObjectId& definitionId : block.attributeDefinitions())
        if (ZWAttributeDefinition(definitionId).tag().CollateNoCase(wanted) == 0)
            return definitionId;
    return nullObjectId;
}
