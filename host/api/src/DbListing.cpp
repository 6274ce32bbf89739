// The ".list" lines of a block's entities.
#include "host/db/Listing.h"

#include <cmath>
#include <cstdio>

#include "DbInternal.h"
#include "zcdbapserv.h"
#include "zcdbents.h"
#include "zcdbhatch.h"
#include "zcdblead.h"
#include "zcdbmtext.h"
#include "zcdbpl.h"
#include "zcdbsymtb.h"
#include "zcdbtable.h"

namespace host::db {
namespace {

// Factor that converts radians to degrees.
constexpr double kDegrees = 180.0 / 3.14159265358979323846;

// Formats to 4 decimals, then strips trailing zeros and a trailing point. For example, 2.5 gives
// "2.5" and 3 gives "3". A tiny negative value prints as "-0.0000", trims to "-0", and is reported
// as "0". The %.4f output always contains a point, so the trimming loop stops before the string is
// empty.
std::wstring num(double value) {
    if (!std::isfinite(value))
        return L"nan";
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"%.4f", value);
    std::wstring text = buffer;
    while (text.back() == L'0')
        text.pop_back();
    if (text.back() == L'.')
        text.pop_back();
    return text == L"-0" ? L"0" : text;
}

// The Z value is printed only when it differs from zero by more than 1e-9, so (1,2,0) lists as
// "1,2".
std::wstring point(const ZcGePoint3d& p) {
    std::wstring text = num(p.x) + L"," + num(p.y);
    if (std::fabs(p.z) > 1e-9)
        text += L"," + num(p.z);
    return text;
}

// Quotes and backslashes are escaped, carriage returns are dropped, and line feeds become '|'.
// This keeps every listing on one line: "a\r\nb" lists as "a|b" inside quotes.
std::wstring quoted(std::wstring_view text) {
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        if (c == L'"' || c == L'\\')
            out += L'\\';
        if (c == L'\r')
            continue;
        out += c == L'\n' ? L'|' : c;
    }
    return out + L"\"";
}

std::wstring blockName(ZcDbObjectId id) {
    auto* record = peek<ZcDbBlockTableRecord>(id);
    return record ? std::wstring(record->getNameConst()) : L"?";
}

// Every line begins with the type word, the layer (shown as "0" when the layer record cannot be
// read), and the colour as BYLAYER, BYBLOCK or an index.
std::wstring common(const wchar_t* type, const ZcDbEntity* e) {
    std::wstring line = type;
    auto* layer = peek<ZcDbLayerTableRecord>(e->layerId());
    line += L" layer=" + std::wstring(layer ? layer->getNameConst() : L"0");
    const ZcCmColor color = e->color();
    line += L" color=";
    line += color.isByLayer() ? L"BYLAYER" : color.isByBlock() ? L"BYBLOCK" : std::to_wstring(color.colorIndex());
    return line;
}

// Each vertex appends a point. Widths in brackets and a bulge after '~' appear only when nonzero,
// so a vertex at (0,0) with width 0.5 and bulge 1 lists as "0,0[0.5/0.5]~1".
std::wstring polyline(const ZcDbPolyline* pl) {
    std::wstring line = common(L"LWPOLYLINE", pl);
    if (pl->isClosed())
        line += L" closed";
    for (unsigned i = 0; i < pl->numVerts(); ++i) {
        ZcGePoint3d p;
        pl->getPointAt(i, p);
        line += L" " + point(p);
        double start = 0, end = 0, bulge = 0;
        pl->getWidthsAt(i, start, end);
        pl->getBulgeAt(i, bulge);
        if (start != 0 || end != 0)
            line += L"[" + num(start) + L"/" + num(end) + L"]";
        if (bulge != 0)
            line += L"~" + num(bulge);
    }
    return line;
}

// A uniform scale prints as one number, and all three appear only when they differ. Attributes
// that can be read and are not erased follow as TAG="value".
std::wstring insert(const ZcDbBlockReference* ref) {
    std::wstring line =
        common(L"INSERT", ref) + L" " + blockName(ref->blockTableRecord()) + L" at " + point(ref->position());
    const ZcGeScale3d s = ref->scaleFactors();
    line += L" scale=" + num(s.sx);
    if (s.sy != s.sx || s.sz != s.sx)
        line += L"," + num(s.sy) + L"," + num(s.sz);
    line += L" rotation=" + num(ref->rotation() * kDegrees);
    for (const ZcDbObjectId& id : ref->attributeIds()) {
        auto* attribute = peek<ZcDbAttribute>(id);
        if (attribute && !attribute->isErased())
            line += L" " + std::wstring(attribute->tagConst()) + L"=" + quoted(attribute->textStringConst());
    }
    return line;
}

// Rows are separated by " / " and cells by a space. A block cell with a block id shows as <name>,
// and every other cell shows its quoted text.
std::wstring table(const ZcDbTable* t) {
    std::wstring line = common(L"TABLE", t) + L" at " + point(t->position()) + L" " + std::to_wstring(t->numRows()) +
                        L"x" + std::to_wstring(t->numColumns());
    for (Zdesk::UInt32 row = 0; row < t->numRows(); ++row) {
        line += row == 0 ? L" " : L" / ";
        for (Zdesk::UInt32 col = 0; col < t->numColumns(); ++col) {
            if (col > 0)
                line += L" ";
            if (t->cellType(row, col) == ZcDb::kBlockCell && !t->blockTableRecordId(row, col).isNull())
                line += L"<" + blockName(t->blockTableRecordId(row, col)) + L">";
            else
                line += quoted(t->textStringConst(row, col));
        }
    }
    return line;
}

std::wstring leader(const ZcDbLeader* l) {
    std::wstring line = common(L"LEADER", l);
    for (int i = 0; i < l->numVertices(); ++i)
        line += L" " + point(l->vertexAt(i));
    // A null arrow block id lists as default. The size shown is whatever dimasz() resolves to,
    // override or fallback.
    line += L" arrow=" + (l->dimldrblk().isNull() ? std::wstring(L"default") : blockName(l->dimldrblk()));
    line += L" size=" + num(l->dimasz());
    if (!l->annotationObjId().isNull())
        line += L" annotated";
    return line;
}

// Casts are tried in this order, and the first that succeeds decides the line. Anything unmatched
// falls through to the generic ENTITY line with its class name.
std::wstring describe(const ZcDbEntity* e) {
    if (auto* line = ZcDbLine::cast(e))
        return common(L"LINE", e) + L" " + point(line->startPoint()) + L" -> " + point(line->endPoint());
    if (auto* arc = ZcDbArc::cast(e))
        return common(L"ARC", e) + L" center=" + point(arc->center()) + L" radius=" + num(arc->radius()) + L" angles=" +
               num(arc->startAngle() * kDegrees) + L"," + num(arc->endAngle() * kDegrees);
    if (auto* circle = ZcDbCircle::cast(e))
        return common(L"CIRCLE", e) + L" center=" + point(circle->center()) + L" radius=" + num(circle->radius());
    if (auto* pl = ZcDbPolyline::cast(e))
        return polyline(pl);
    if (auto* def = ZcDbAttributeDefinition::cast(e))
        return common(L"ATTDEF", e) + L" " + std::wstring(def->tagConst()) + L"=" + quoted(def->textStringConst()) +
               L" at " + point(def->position()) + L" height=" + num(def->height());
    if (auto* text = ZcDbText::cast(e))
        return common(L"TEXT", e) + L" " + quoted(text->textStringConst()) + L" at " + point(text->position()) +
               L" height=" + num(text->height()) + L" rotation=" + num(text->rotation() * kDegrees);
    if (auto* mtext = ZcDbMText::cast(e))
        return common(L"MTEXT", e) + L" " + quoted(mtext->text()) + L" at " + point(mtext->location()) + L" height=" +
               num(mtext->textHeight()) + L" attach=" + std::to_wstring(static_cast<int>(mtext->attachment()));
    if (auto* t = ZcDbTable::cast(e))
        return table(t);
    if (auto* ref = ZcDbBlockReference::cast(e))
        return insert(ref);
    if (auto* l = ZcDbLeader::cast(e))
        return leader(l);
    if (auto* solid = ZcDbSolid::cast(e)) {
        std::wstring line = common(L"SOLID", e);
        // A solid always lists all four of its points.
        for (Zdesk::UInt16 i = 0; i < 4; ++i) {
            ZcGePoint3d p;
            solid->getPointAt(i, p);
            line += L" " + point(p);
        }
        return line;
    }
    if (auto* hatch = ZcDbHatch::cast(e))
        return common(L"HATCH", e) + L" " + std::wstring(hatch->patternName()) + L" loops=" +
               std::to_wstring(hatch->numLoops());
    if (auto* p = ZcDbPoint::cast(e))
        return common(L"POINT", e) + L" " + point(p->position());
    return common(L"ENTITY", e) + L" " + std::wstring(e->isA()->name());
}

}  // namespace

// A null id means model space of the working database, and with no working database the result is
// empty. One line is produced per readable, non-erased entity, in the block's entity order.
std::vector<std::wstring> entityListing(ZcDbObjectId blockRecord) {
    if (blockRecord.isNull()) {
        ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
        if (!db)
            return {};
        blockRecord = db->modelSpaceId();
    }
    std::vector<std::wstring> lines;
    auto* block = peek<ZcDbBlockTableRecord>(blockRecord);
    if (!block)
        return lines;
    for (const ZcDbObjectId& id : block->entityIds()) {
        auto* e = peek<ZcDbEntity>(id);
        if (e && !e->isErased())
            lines.push_back(describe(e));
    }
    return lines;
}

}  // namespace host::db
