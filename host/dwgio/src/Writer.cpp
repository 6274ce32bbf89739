// Writing: a drawing database into a DXF file, the entities made one at a time as they are written.
#include <cmath>
#include <memory>
#include <unordered_map>

#include "Attribute.h"
#include "DwgIo.h"
#include "host/dxf/Writer.h"
#include "zcdbheaders.h"

namespace host::dwgio {
namespace dxf = host::dxf;
using host::db::RawGroup;

namespace {

// Turns a drawing database into a DXF document and streams its entities to the file writer. In
// writeDatabase, a Writer first builds everything but the entities. Its run method explodes each
// table into an anonymous *T block, then fills the symbol tables, blocks and header from the
// database, laid over the groups and records a previous read kept, if there is one.
// DatabaseEntities then hands the writer each block's and each space's entities on request,
// converting them one at a time through Writer::entity and reporting progress for large saves.
// Groups the database does not model come back from the raw groups and xdata stored on each
// object.
constexpr double kPi = 3.14159265358979323846;
double deg(double rad) { return rad * 180.0 / kPi; }
dxf::Vec3 v3(const ZcGePoint3d& p) { return {p.x, p.y, p.z}; }
dxf::Vec3 v3(const ZcGeVector3d& v) { return {v.x, v.y, v.z}; }
// A point in the object coordinate system of normal: unchanged when the normal is exactly the Z
// axis, otherwise projected with worldToPlane.
dxf::Vec3 ocs(const ZcGePoint3d& w, const ZcGeVector3d& normal) {
    if (normal == ZcGeVector3d::kZAxis) return v3(w);
    return v3(ZcGeMatrix3d::worldToPlane(normal) * w);
}

// The name of the symbol table record that id refers to, or an empty string when it refers to no
// such record.
std::string recordName(ZcDbObjectId id) {
    auto* rec = ZcDbSymbolTableRecord::cast(host::db::peekObject(id));
    return rec ? narrow(rec->getNameConst()) : std::string();
}

/// Decodes unmodelledGroups (see DwgIo.h) and the xdata items back into the file form.
void restoreObjectGroups(const ZcDbObject* obj, dxf::ObjectBase& base, dxf::EntityBase* entity = nullptr) {
    // The handle and groups are replaced, not merged, so calling this again on the same output
    // gives the same result.
    base.handle = handleText(obj->handle());
    base.extra.clear();
    base.appData.clear();
    std::string subclass;
    // Raw groups come in file order. A subclass mark sets the subclass of the extra tags after it.
    // Codes at or below kAppDataBase hold application data, with the index counted down from
    // kAppDataBase. The true color goes to the entity when one is given, and other negative codes
    // are dropped.
    for (const RawGroup& g : host::db::unmodelledGroups(obj)) {
        if (g.code == kSubclassMark) subclass = narrow(g.value);
        else if (g.code <= kAppDataBase) base.appData.emplace_back(kAppDataBase - g.code, narrow(g.value));
        else if (g.code == kTrueColor) {
            if (entity) entity->trueColor = std::atoi(narrow(g.value).c_str());
        } else if (g.code >= 0) base.extra.push_back(dxf::ExtraTag{subclass, dxf::Tag(g.code, narrow(g.value))});
    }
    base.xdata.clear();
    for (const host::db::XDataItem& item : host::db::xdataItems(obj)) {
        // Code 1001 opens a new application block; an application value that is not text gives an
        // empty application name.
        if (item.code == 1001) {
            const auto* app = std::get_if<std::wstring>(&item.value);
            base.xdata.push_back(dxf::XData{app ? narrow(*app) : std::string(), {}});
            continue;
        }
        if (base.xdata.empty()) continue;  // items before any application are not stored
        auto& tags = base.xdata.back().tags;
        // Each kind of value becomes tags: a point becomes three tags with codes c, c+10 and c+20,
        // bytes become hex text, and kinds not listed add nothing.
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::wstring>) tags.emplace_back(item.code, narrow(v));
                else if constexpr (std::is_same_v<V, double>) tags.push_back(dxf::makeTag(item.code, v));
                else if constexpr (std::is_same_v<V, Zdesk::Int32>) tags.push_back(dxf::makeTag(item.code, v));
                else if constexpr (std::is_same_v<V, ZcGePoint3d>) {
                    tags.push_back(dxf::makeTag(item.code, v.x));
                    tags.push_back(dxf::makeTag(item.code + 10, v.y));
                    tags.push_back(dxf::makeTag(item.code + 20, v.z));
                } else if constexpr (std::is_same_v<V, std::vector<Zdesk::UInt8>>)
                    tags.emplace_back(item.code, dxf::hexBytes(v.data(), v.size()));
            },
            item.value);
    }
}

// The value of the first raw group with this code, or empty when there is none.
std::string rawValue(const ZcDbObject* obj, int code) {
    for (const RawGroup& g : host::db::unmodelledGroups(obj))
        if (g.code == code) return narrow(g.value);
    return {};
}

}  // namespace

// Converts a hatch into the file form; each boundary loop becomes a polyline path, and angles are
// given in degrees.
dxf::Hatch hatchData(const ZcDbHatch& h) {
    dxf::Hatch d;
    d.elevation = {0, 0, h.elevation()};
    d.extrusion = v3(h.normal());
    d.pattern = narrow(h.patternName());
    d.solidFill = h.isSolidFill() ? 1 : 0;
    d.patternType = static_cast<int>(h.patternType());
    d.style = static_cast<int>(h.hatchStyle());
    if (!h.isSolidFill()) {
        d.patternAngle = deg(h.patternAngle());
        d.patternScale = h.patternScale();
        // The pattern's line families, as they are drawn (moved, turned and scaled with the hatch).
        for (int i = 0; i < h.numPatternDefinitions(); ++i) {
            double angle = 0, baseX = 0, baseY = 0, offsetX = 0, offsetY = 0;
            ZcGeDoubleArray dashes;
            h.getPatternDefinitionAt(i, angle, baseX, baseY, offsetX, offsetY, dashes);
            auto add = [&](int code, double value) { d.patternLines.emplace_back(code, dxf::formatDouble(value)); };
            add(53, deg(angle));
            add(43, baseX);
            add(44, baseY);
            add(45, offsetX);
            add(46, offsetY);
            // Code 79 gives the dash count, so the 49 tags after it can be read back as that many
            // lengths.
            d.patternLines.emplace_back(79, std::to_string(dashes.length()));
            for (double v : dashes) add(49, v);
        }
    }
    for (int i = 0; i < h.numLoops(); ++i) {
        Zdesk::Int32 type = 0;
        ZcGePoint2dArray points;
        ZcGeDoubleArray bulges;
        h.getLoopAt(i, type, points, bulges);
        dxf::HatchPath& path = d.paths.emplace_back();
        // Removes the database's polyline bit, keeps the low five flag bits and sets the file's
        // polyline flag, since the loop is always given as points and bulges.
        path.flags = (type & ~ZcDbHatch::kPolyline & 0x1f) | dxf::HatchPath::Polyline;
        for (int k = 0; k < points.length(); ++k) {
            dxf::LwVertex& v = path.vertices.emplace_back();
            v.x = points[k].x;
            v.y = points[k].y;
            // An empty bulge array leaves each vertex's default bulge; hasBulge is set once any
            // bulge is nonzero.
            if (!bulges.isEmpty()) v.bulge = bulges[k];
            if (v.bulge != 0) path.hasBulge = 1;
        }
    }
    return d;
}

namespace {

// The state of one save. kept is the file data from an earlier read, or null when there is none.
// The table block fields carry the *T blocks from makeTableBlocks to run, and their names to the
// ACAD_TABLE entities written afterwards.
struct Writer {
    const ZcDbDatabase& db;
    const KeptFile* kept;
    std::vector<dxf::Block> tableBlocks;                   ///< the graphical blocks of the tables written
    std::map<std::uint64_t, std::string> tableBlockNames;  ///< by table handle
    // Counter for *T names; it keeps rising across calls, so each name made in one save is
    // distinct.
    int tableSerial = 0;
    std::unordered_map<ZcDbObjectId, std::string> names;  ///< of the records entities name

    /// The name of a record (empty for none); the names of the few records that many
    /// entities refer to (layers, linetypes, styles, blocks) are looked up once.
    const std::string& name(ZcDbObjectId id) {
        // The returned reference stays valid while later names are added, since unordered_map does
        // not move its elements on rehash.
        auto [it, fresh] = names.try_emplace(id);
        if (fresh) it->second = recordName(id);
        return it->second;
    }

    // Fills in the properties every entity shares. restoreObjectGroups runs first because it
    // clears and refills the extra and app data groups and can set trueColor from a kept group.
    void common(const ZcDbEntity* e, dxf::Entity& out) {
        restoreObjectGroups(e, out, &out);
        out.layer = name(e->layerId());
        if (out.layer.empty()) out.layer = "0";
        const std::string& lt = name(e->linetypeId());
        // A ByLayer linetype is written as no linetype.
        out.linetype = dxf::sameName(lt, "ByLayer") ? std::string() : lt;
        ZcCmColor c = e->color();
        // Color 256 stands for ByLayer and 0 for ByBlock; a true color kept from the file is
        // dropped unless the color is still set by color.
        out.color = c.isByLayer() ? 256 : c.isByBlock() ? 0 : c.colorIndex();
        if (!c.isByColor()) out.trueColor.reset();
        out.lineweight = static_cast<int>(e->lineWeight());
        out.linetypeScale = e->linetypeScale();
        out.invisible = e->visibility() == ZcDb::kInvisible ? 1 : 0;
    }

    // Shared by TEXT, ATTDEF and ATTRIB: the position and alignment point go into the object
    // coordinate system of the text's normal, angles are given in degrees, and a missing style
    // becomes Standard.
    template <class T, class D>
    void textProps(const T* t, D& d) {
        ZcGeVector3d n = t->normal();
        d.extrusion = v3(n);
        d.position = ocs(t->position(), n);
        d.alignPoint = ocs(t->alignmentPoint(), n);
        d.height = t->height();
        d.rotation = deg(t->rotation());
        d.widthFactor = t->widthFactor();
        d.oblique = deg(t->oblique());
        d.style = name(t->textStyle());
        if (d.style.empty()) d.style = "Standard";
        d.halign = t->horizontalMode();
        d.valign = t->verticalMode();
        d.thickness = t->thickness();
        d.value = narrow(t->textStringConst());
    }

    template <class T>
    dxf::Attrib attribute(const T& a) {
        dxf::Attrib d;
        textProps(&a, d);
        writeAttribute(a, d);
        return d;
    }

    // Unlike text, the MText location is written in world coordinates, not converted with ocs.
    dxf::MText mtext(const ZcDbMText* t) {
        dxf::MText m;
        m.position = v3(t->location());
        m.extrusion = v3(t->normal());
        m.xDirection = v3(t->direction());
        m.width = t->width();
        m.height = t->textHeight();
        m.attachment = t->attachment();
        m.direction = t->flowDirection();
        m.lineSpacing = t->lineSpacingFactor();
        m.style = name(t->textStyle());
        if (m.style.empty()) m.style = "Standard";
        m.contents = narrow(t->contentsConst());
        return m;
    }

    // Converts one entity into out and returns whether it has a file form. Unknown entities come
    // back as the kept file had them, or else from their raw groups. Known kinds get their data
    // here and their common properties afterwards, and tables and leaders then add their own
    // groups.
    bool entity(const ZcDbEntity* e, dxf::Entity& out) {
        if (auto* u = host::db::UnknownEntity::cast(e)) {
            auto it = kept ? kept->rawEntities.find(e->handle()) : decltype(kept->rawEntities)::const_iterator();
            // An entity kept from the read is copied whole, with only its handle refreshed; this
            // path returns before common, so the database's layer and color are not applied to it.
            if (kept && it != kept->rawEntities.end()) {
                out = it->second;
                out.handle = handleText(e->handle());
            } else {
                out.type = narrow(u->typeName());
                out.data = dxf::RawEntity{};
                restoreObjectGroups(e, out, &out);
            }
            return !out.type.empty();
        }
        if (auto* l = ZcDbLine::cast(e)) {
            out.type = "LINE";
            out.data = dxf::Line{l->thickness(), v3(l->startPoint()), v3(l->endPoint()), v3(l->normal())};
        } else if (auto* c = ZcDbCircle::cast(e)) {
            out.type = "CIRCLE";
            out.data = dxf::Circle{c->thickness(), ocs(c->center(), c->normal()), c->radius(), v3(c->normal())};
        } else if (auto* a = ZcDbArc::cast(e)) {
            out.type = "ARC";
            out.data = dxf::Arc{a->thickness(),  ocs(a->center(), a->normal()), a->radius(),
                                v3(a->normal()), deg(a->startAngle()),          deg(a->endAngle())};
        } else if (auto* p = ZcDbPoint::cast(e)) {
            out.type = "POINT";
            dxf::Point d;
            d.position = v3(p->position());
            d.thickness = p->thickness();
            d.extrusion = v3(p->normal());
            out.data = d;
        } else if (auto* s = ZcDbSolid::cast(e)) {
            out.type = "SOLID";
            dxf::Solid d;
            ZcGePoint3d c4[4];
            for (Zdesk::UInt16 i = 0; i < 4; ++i) s->getPointAt(i, c4[i]);
            d.corner1 = ocs(c4[0], s->normal());
            d.corner2 = ocs(c4[1], s->normal());
            d.corner3 = ocs(c4[2], s->normal());
            d.corner4 = ocs(c4[3], s->normal());
            d.thickness = s->thickness();
            d.extrusion = v3(s->normal());
            out.data = d;
        } else if (auto* pl = ZcDbPolyline::cast(e)) {
            out.type = "LWPOLYLINE";
            dxf::LwPolyline d;
            for (unsigned i = 0; i < pl->numVerts(); ++i) {
                dxf::LwVertex v;
                ZcGePoint2d p2;
                pl->getPointAt(i, p2);
                v.x = p2.x;
                v.y = p2.y;
                pl->getBulgeAt(i, v.bulge);
                pl->getWidthsAt(i, v.startWidth, v.endWidth);
                d.vertices.push_back(v);
            }
            double w = 0;
            if (pl->getConstantWidth(w) == Zcad::eOk) d.constantWidth = w;
            d.setClosed(pl->isClosed());
            if (pl->isLinetypeGenerationOn()) d.flags |= 128;
            d.elevation = pl->elevation();
            d.thickness = pl->thickness();
            d.extrusion = v3(pl->normal());
            out.data = d;
        } else if (auto* ad = ZcDbAttributeDefinition::cast(e)) {
            out.type = "ATTDEF";
            out.data = attribute(*ad);
        } else if (auto* at = ZcDbAttribute::cast(e)) {
            out.type = "ATTRIB";
            out.data = attribute(*at);
        } else if (auto* t = ZcDbText::cast(e)) {
            out.type = "TEXT";
            dxf::Text d;
            textProps(t, d);
            out.data = d;
        } else if (auto* m = ZcDbMText::cast(e)) {
            out.type = "MTEXT";
            out.data = mtext(m);
        } else if (auto* h = ZcDbHatch::cast(e)) {
            out.type = "HATCH";
            dxf::Hatch d = hatchData(*h);
            // When the rebuilt data equals what the read produced, the hatch is unchanged, so the
            // file's original form is written instead of the polyline-only rebuild.
            if (kept)
                if (auto it = kept->hatches.find(e->handle()); it != kept->hatches.end() && it->second.asRead == d)
                    d = it->second.original;
            out.data = std::move(d);
        } else if (auto* l = ZcDbLeader::cast(e)) {
            out.type = "LEADER";
            out.data = leaderData(*l);
        } else if (auto* t = ZcDbTable::cast(e)) {
            out.type = "ACAD_TABLE";
            dxf::AcadTable d;
            auto made = tableBlockNames.find(t->handle());
            // Uses the block made by makeTableBlocks; a table not found there gets its block made
            // now.
            d.blockName = made != tableBlockNames.end() ? made->second : tableBlock(*t);
            d.position = v3(t->position());
            out.data = d;
        } else if (auto* r = ZcDbBlockReference::cast(e)) {
            out.type = "INSERT";
            dxf::Insert d;
            d.name = name(r->blockTableRecord());
            d.extrusion = v3(r->normal());
            d.position = ocs(r->position(), r->normal());
            ZcGeScale3d sc = r->scaleFactors();
            d.xScale = sc.sx;
            d.yScale = sc.sy;
            d.zScale = sc.sz;
            d.rotation = deg(r->rotation());
            out.data = d;
            // Attributes follow the insert as its children, each converted through entity; erased
            // ones and ones with no file form are left out.
            for (ZcDbObjectId aid : r->attributeIds()) {
                auto* a = ZcDbEntity::cast(host::db::peekObject(aid));
                if (!a || a->isErased()) continue;
                dxf::Entity child;
                if (entity(a, child)) out.children.push_back(std::move(child));
            }
            // Only an insert with attributes gets a SEQEND, carrying the handle kept in the raw
            // groups and the insert's layer.
            if (!out.children.empty()) {
                out.seqend = dxf::EntityBase{};
                out.seqend->handle = rawValue(e, kBlockEndHandle);
                out.seqend->layer = name(e->layerId());
            }
        } else {
            return false;  // a kind the file format here has no form for
        }
        // common rebuilds extra and xdata from the database, so it comes after the kind-specific
        // data, and the table groups below are added only after it.
        common(e, out);
        if (auto* l = ZcDbLeader::cast(e)) leaderOverrides(*l, out);
        if (auto* t = ZcDbTable::cast(e)) {
            // The table's own groups replace any that a read kept.
            std::erase_if(out.extra, [](const dxf::ExtraTag& x) {
                return x.subclass == "AcDbBlockReference" || x.subclass == "AcDbTable";
            });
            // The handle text of an object, or empty when the id finds none.
            auto handleOf = [](ZcDbObjectId id) {
                const ZcDbObject* o = host::db::peekObject(id);
                return o ? handleText(o->handle()) : std::string();
            };
            auto groups = tableGroups(*t, out.get<dxf::AcadTable>()->blockName, handleOf, recordName);
            out.extra.insert(out.extra.end(), groups.begin(), groups.end());
        }
        return true;
    }

    /// Makes the table's graphical block (the table exploded, in the table's own
    /// coordinates), for programs that show tables by it; returns its name.
    std::string tableBlock(const ZcDbTable& t) {
        auto* blocks = ZcDbSymbolTable::cast(host::db::peekObject(db.blockTableId()));
        std::string name;
        do {
            // Tries *T1, *T2 and so on until the block table has no record of that name.
            name = "*T" + std::to_string(++tableSerial);
        } while (blocks && blocks->has(widen(name).c_str()));
        dxf::Block& b = tableBlocks.emplace_back();
        b.def.name = name;
        // Flag 1 marks the block as anonymous.
        b.def.flags = 1;
        ZcDbVoidPtrArray parts;
        t.explode(parts);
        ZcGeMatrix3d toBlock = t.blockTransform().inverse();
        for (void* p : parts) {
            // explode hands the parts over; each one is deleted when its iteration ends.
            std::unique_ptr<ZcDbEntity> part(static_cast<ZcDbEntity*>(p));
            // Moves the part from drawing coordinates into the table's own, using the inverse of
            // the table's block transform.
            part->transformBy(toBlock);
            dxf::Entity ent;
            if (!entity(part.get(), ent)) continue;
            ent.handle.clear();  // not in the drawing: the file gives it a handle of its own
            for (dxf::Entity& child : ent.children) child.handle.clear();
            b.entities.push_back(std::move(ent));
        }
        return name;
    }

    /// The leader in the file's form: what the file had (dimension style, hook line, text
    /// size) with what the database models put over it.
    dxf::Leader leaderData(const ZcDbLeader& l) const {
        // Starts from the leader the file had, so fields the database does not model are kept;
        // what the database does model is then written over it.
        dxf::Leader d;
        bool fromFile = false;
        if (kept)
            if (auto it = kept->leaders.find(l.handle()); it != kept->leaders.end()) {
                d = it->second;
                fromFile = true;
            }
        d.arrowhead = l.hasArrowHead() ? 1 : 0;
        d.pathType = l.isSplined() ? 1 : 0;
        d.normal = v3(l.normal());
        d.vertices.clear();
        for (int i = 0; i < l.numVertices(); ++i) d.vertices.push_back(v3(l.vertexAt(i)));
        const ZcDbObject* annotation = host::db::peekObject(l.annotationObjId());
        if (annotation && !annotation->isErased()) {
            d.annotation = handleText(annotation->handle());
            d.annotationOffset = v3(l.annotationOffset());
            // Creation type is 0 for MText, 2 for a block reference and 1 for any other
            // annotation; a type from the file is kept unless it was 3, meaning no annotation.
            // Without a live annotation, the type becomes 3 and the annotation fields are cleared.
            if (!fromFile || d.creation == 3)
                d.creation = ZcDbMText::cast(annotation) ? 0 : ZcDbBlockReference::cast(annotation) ? 2 : 1;
        } else {
            d.annotation.clear();
            d.annotationOffset = {};
            d.creation = 3;
        }
        return d;
    }

    /// The leader's arrow size, scale and arrow block as DSTYLE overrides.
    void leaderOverrides(const ZcDbLeader& l, dxf::Entity& out) const {
        // Each override is passed as nullopt when the leader has none; the sizes go as 1040 reals
        // and the arrow block as a 1005 handle.
        setDimOverride(out, kDimasz,
                       l.hasDimaszOverride() ? std::optional(dxf::makeTag(1040, l.dimasz())) : std::nullopt);
        setDimOverride(out, kDimscale,
                       l.hasDimscaleOverride() ? std::optional(dxf::makeTag(1040, l.dimscale())) : std::nullopt);
        const ZcDbObject* arrow = host::db::peekObject(l.dimldrblk());
        setDimOverride(out, kDimldrblk,
                       arrow ? std::optional(dxf::Tag(1005, handleText(arrow->handle()))) : std::nullopt);
    }

    /// Gives `take` each entity of the block in the file's form, one at a time.
    template <class F>
    void entities(const ZcDbBlockTableRecord* btr, int paperSpace, F&& take) {
        // Erased entities and those that entity cannot convert are skipped; paperSpace is set
        // after conversion, since entity does not set it.
        for (ZcDbObjectId id : btr->entityIds()) {
            auto* e = ZcDbEntity::cast(host::db::peekObject(id));
            if (!e || e->isErased()) continue;
            dxf::Entity ent;
            if (!entity(e, ent)) continue;
            ent.paperSpace = paperSpace;
            take(ent);
        }
    }

    /// Makes the graphical blocks of every table first, in the order the tables are
    /// written, since the block records are written before any entity.
    void makeTableBlocks() {
        // Walks the non-erased entities of each block record; tables seen as unknown entities get
        // no block, since they are written in their raw form.
        auto* blocks = ZcDbSymbolTable::cast(host::db::peekObject(db.blockTableId()));
        if (!blocks) return;
        for (ZcDbObjectId rid : blocks->recordIds()) {
            auto* r = ZcDbBlockTableRecord::cast(host::db::peekObject(rid));
            if (!r || r->isErased()) continue;
            for (ZcDbObjectId id : r->entityIds()) {
                auto* t = ZcDbTable::cast(host::db::peekObject(id));
                if (t && !t->isErased() && !host::db::UnknownEntity::cast(t))
                    tableBlockNames.emplace(t->handle(), tableBlock(*t));
            }
        }
    }

    template <class R>
    static const auto* table(ZcDbObjectId id) {
        return R::cast(host::db::peekObject(id));
    }

    /// The drawing in the file's form without the entities of its blocks, model space and
    /// paper space (those come from DatabaseEntities as they are written).
    dxf::Document run() {
        // This must run first: the *T blocks it fills are added to the block records and blocks
        // further down.
        makeTableBlocks();
        dxf::Document doc = kept ? kept->doc : dxf::newDocument();
        // Without a kept file, the new document's default records are cleared, so only the
        // database's records are written; entities are always cleared, since DatabaseEntities
        // supplies them.
        if (!kept) {
            doc.tables.linetypes.records.clear();
            doc.tables.layers.records.clear();
            doc.tables.styles.records.clear();
            doc.tables.appids.records.clear();
            doc.tables.blockRecords.records.clear();
            doc.blocks.clear();
        }
        doc.entities.clear();

        if (auto* t = table<ZcDbSymbolTable>(db.linetypeTableId())) {
            doc.tables.linetypes.handle = handleText(t->handle());
            for (ZcDbObjectId id : t->recordIds()) {
                auto* r = ZcDbLinetypeTableRecord::cast(host::db::peekObject(id));
                if (!r || r->isErased()) continue;
                dxf::Linetype out;
                restoreObjectGroups(r, out);
                out.name = narrow(r->getNameConst());
                out.description = narrow(r->comments());
                out.patternLength = r->patternLength();
                const std::vector<dxf::LinetypeElement>* orig = nullptr;
                if (kept) {
                    auto it = kept->linetypePatterns.find(r->handle());
                    if (it != kept->linetypePatterns.end()) orig = &it->second;
                }
                for (int i = 0; i < r->numDashes(); ++i) {
                    dxf::LinetypeElement el;
                    // The original dash elements are reused only when the kept pattern has the
                    // same dash count, while the length always comes from the database. If the
                    // file had 3 dashes and the record now has 4, each element is built fresh.
                    if (orig && orig->size() == static_cast<std::size_t>(r->numDashes())) el = (*orig)[i];
                    el.length = r->dashLengthAt(i);
                    out.pattern.push_back(el);
                }
                doc.tables.linetypes.records.push_back(std::move(out));
            }
        }
        if (auto* t = table<ZcDbSymbolTable>(db.layerTableId())) {
            doc.tables.layers.handle = handleText(t->handle());
            for (ZcDbObjectId id : t->recordIds()) {
                auto* r = ZcDbLayerTableRecord::cast(host::db::peekObject(id));
                if (!r || r->isErased()) continue;
                dxf::Layer out;
                restoreObjectGroups(r, out);
                out.name = narrow(r->getNameConst());
                ZcCmColor c = r->color();
                out.color = c.colorIndex();
                // Color indexes outside 1..255 become 7, and an off layer is written with its
                // color negated, so index 3 on an off layer gives -3.
                if (out.color <= 0 || out.color > 255) out.color = 7;
                if (r->isOff()) out.color = -out.color;
                if (c.isByColor()) {
                    std::string tc = rawValue(r, kTrueColor);
                    if (!tc.empty()) out.trueColor = std::atoi(tc.c_str());
                }
                // Frozen is bit 1 and locked is bit 4.
                out.flags = (r->isFrozen() ? 1 : 0) | (r->isLocked() ? 4 : 0);
                out.plot = r->isPlottable() ? 1 : 0;
                out.lineweight = static_cast<int>(r->lineWeight());
                out.linetype = recordName(r->linetypeObjectId());
                if (out.linetype.empty()) out.linetype = "Continuous";
                doc.tables.layers.records.push_back(std::move(out));
            }
        }
        if (auto* t = table<ZcDbSymbolTable>(db.textStyleTableId())) {
            doc.tables.styles.handle = handleText(t->handle());
            // Styles already in the document are set aside and appended after the database's
            // styles.
            std::vector<dxf::TextStyle> shapes = std::move(doc.tables.styles.records);
            doc.tables.styles.records.clear();
            for (ZcDbObjectId id : t->recordIds()) {
                auto* r = ZcDbTextStyleTableRecord::cast(host::db::peekObject(id));
                if (!r || r->isErased()) continue;
                dxf::TextStyle out;
                restoreObjectGroups(r, out);
                out.name = narrow(r->getNameConst());
                out.fixedHeight = r->textSize();
                out.widthFactor = r->xScale();
                out.oblique = deg(r->obliquingAngle());
                out.lastHeight = r->priorSize();
                const ZTCHAR* f = nullptr;
                if (r->fileName(f) == Zcad::eOk && f) out.font = narrow(f);
                if (r->bigFontFileName(f) == Zcad::eOk && f) out.bigFont = narrow(f);
                out.generation = r->flagBits();
                doc.tables.styles.records.push_back(std::move(out));
            }
            for (auto& s : shapes) doc.tables.styles.records.push_back(std::move(s));
        }
        if (auto* t = table<ZcDbSymbolTable>(db.regAppTableId())) {
            doc.tables.appids.handle = handleText(t->handle());
            for (ZcDbObjectId id : t->recordIds()) {
                auto* r = ZcDbRegAppTableRecord::cast(host::db::peekObject(id));
                if (!r || r->isErased()) continue;
                dxf::AppId out;
                restoreObjectGroups(r, out);
                out.name = narrow(r->getNameConst());
                doc.tables.appids.records.push_back(std::move(out));
            }
        }
        if (auto* t = table<ZcDbSymbolTable>(db.blockTableId())) {
            doc.tables.blockRecords.handle = handleText(t->handle());
            for (ZcDbObjectId id : t->recordIds()) {
                auto* r = ZcDbBlockTableRecord::cast(host::db::peekObject(id));
                if (!r || r->isErased()) continue;
                dxf::BlockRecord out;
                restoreObjectGroups(r, out);
                out.name = narrow(r->getNameConst());
                const auto& icon = r->storedPreviewIcon();
                for (int i = 0; i < icon.length(); ++i) out.preview.push_back(icon[i]);
                if (kept) {
                    auto it = kept->layoutOfBlock.find(r->handle());
                    if (it != kept->layoutOfBlock.end()) out.layout = it->second;
                }
                doc.tables.blockRecords.records.push_back(out);

                dxf::Block b;
                if (kept)
                    if (auto it = kept->blockEnds.find(r->handle()); it != kept->blockEnds.end()) {
                        b.begin = it->second.first;
                        b.end = it->second.second;
                    }
                b.def.name = out.name;
                b.def.base = v3(r->origin());
                b.def.description = narrow(r->comments());
                b.begin.handle = rawValue(r, kBlockBeginHandle);
                b.end.handle = rawValue(r, kBlockEndHandle);
                std::string layer = rawValue(r, kBlockBeginLayer);
                b.begin.layer = b.end.layer = layer.empty() ? "0" : layer;
                // The kept flags lose bit 2, which is set again only when the block has attribute
                // definitions; bit 1 is added for anonymous blocks.
                b.def.flags = std::atoi(rawValue(r, kBlockFlags).c_str()) & ~2;
                if (r->hasAttributeDefinitions()) b.def.flags |= 2;
                if (r->isAnonymous()) b.def.flags |= 1;
                b.def.xrefPath = rawValue(r, kBlockXrefPath);
                // The begin and end entities of the model and paper space blocks get the matching
                // paperSpace flag.
                if (dxf::sameName(out.name, "*Model_Space")) b.begin.paperSpace = b.end.paperSpace = 0;
                else if (dxf::sameName(out.name, "*Paper_Space")) b.begin.paperSpace = b.end.paperSpace = 1;
                doc.blocks.push_back(std::move(b));
            }
            // Each *T block gets a record holding only its name and is placed after the database's
            // blocks; tableBlocks is emptied because its blocks have been moved out.
            for (dxf::Block& b : tableBlocks) {
                doc.tables.blockRecords.records.emplace_back().name = b.def.name;
                doc.blocks.push_back(std::move(b));
            }
            tableBlocks.clear();
        }

        // Header: the database's variables over those of the file, in the file's groups;
        // variables the file did not have are written when they are DXF header variables.
        static const std::map<std::string, int> kKnownCodes = {
            {"CLAYER", 8},    {"TEXTSTYLE", 7},    {"CELTYPE", 6},    {"DIMSTYLE", 2},    {"CECOLOR", 62},
            {"TEXTSIZE", 40}, {"DIMASZ", 40},      {"DIMSCALE", 40},  {"DIMTXT", 40},     {"INSBASE", 10},
            {"INSUNITS", 70}, {"LTSCALE", 40},     {"CELTSCALE", 40}, {"CELWEIGHT", 370}, {"TILEMODE", 70},
            {"EXTMIN", 10},   {"EXTMAX", 10},      {"LIMMIN", 10},    {"LIMMAX", 10},     {"LUNITS", 70},
            {"LUPREC", 70},   {"MEASUREMENT", 70}, {"MIRRTEXT", 70},  {"PDMODE", 70},     {"PDSIZE", 40},
            {"PLINEWID", 40}, {"ATTMODE", 70}};
        // The group code comes from the file's first value for the variable, or else from
        // kKnownCodes; a variable found in neither is skipped. For example, an $INSUNITS absent
        // from the file is written with code 70.
        for (const auto& [name, value] : host::db::headerVars(&db)) {
            std::string var = "$" + narrow(name);
            const dxf::HeaderVar* old = doc.header.find(var);
            int code = old && !old->values.empty() ? old->values[0].code : 0;
            if (!code) {
                auto known = kKnownCodes.find(narrow(name));
                if (known == kKnownCodes.end()) continue;
                code = known->second;
            }
            if (auto* i = std::get_if<Zdesk::Int32>(&value)) doc.header.setInteger(var, code, *i);
            else if (auto* d = std::get_if<double>(&value)) doc.header.set(var, {dxf::makeTag(code, *d)});
            else if (auto* s = std::get_if<std::wstring>(&value)) {
                // A DIMSTYLE that names no dimension style in the document is not written.
                if (name == L"DIMSTYLE" && !doc.tables.dimstyles.find(narrow(*s))) continue;
                doc.header.setText(var, code, narrow(*s));
            } else if (auto* p = std::get_if<ZcGePoint3d>(&value)) {
                // A point keeps two coordinates when the file's variable had two values. A
                // variable new to the file gets two when its name starts with LIM, so $LIMMIN has
                // 2 and $EXTMIN 3.
                int dims = (old && old->values.size() == 2) || (!old && name.rfind(L"LIM", 0) == 0) ? 2 : 3;
                doc.header.setPoint(var, v3(*p), dims);
            } else if (auto* id = std::get_if<ZcDbObjectId>(&value)) {
                std::string n = recordName(*id);
                if (!n.empty()) doc.header.setText(var, code, n);
            }
        }
        // INSBASE and HANDSEED are set last, after the loop, directly from the database.
        doc.header.setInsBase(v3(db.insbase()));
        doc.header.setText("$HANDSEED", 5, handleText(host::db::handseed(&db).value()));
        return doc;
    }
};

/// The entities of the database's blocks, made in the file's form one at a time as the
/// codec writes them.
class DatabaseEntities final : public dxf::EntitySource {
    /// Saves of this many entity steps and more report their progress (on a terminal).
    static constexpr std::size_t kProgressFrom = 40000;

public:
    // Sorts the non-erased block records into the two spaces, with paperSpace 0 for model and 1
    // for paper, and keeps the other blocks by name. It also counts their entity ids for progress.
    DatabaseEntities(Writer& writer, std::function<void(int)> progress)
        : writer_(writer), progress_(std::move(progress)) {
        auto* blocks = ZcDbSymbolTable::cast(host::db::peekObject(writer.db.blockTableId()));
        if (!blocks) return;
        for (ZcDbObjectId id : blocks->recordIds()) {
            auto* r = ZcDbBlockTableRecord::cast(host::db::peekObject(id));
            if (!r || r->isErased()) continue;
            const std::string name = narrow(r->getNameConst());
            if (dxf::sameName(name, "*Model_Space")) spaces_.emplace_back(r, 0);
            else if (dxf::sameName(name, "*Paper_Space")) spaces_.emplace_back(r, 1);
            else blocks_.emplace(name, r);
            total_ += r->entityIds().size();
        }
        // At least 1, so the percentage never divides by zero. With 25,000 entity ids total_ is
        // 50,000, which reaches kProgressFrom, so progress is shown; with 15,000 it is 30,000 and
        // progress_ is dropped.
        total_ = std::max<std::size_t>(total_ * 2, 1);  // the codec walks them twice
        if (total_ < kProgressFrom) progress_ = nullptr;
    }

    void blockEntities(const dxf::Block& block, const Take& take) override {
        // Blocks are found by their exact name; a name with no record yields no entities.
        if (auto it = blocks_.find(block.name()); it != blocks_.end()) walk(it->second, 0, take);
    }

    void modelEntities(const Take& take) override {
        for (auto [record, paperSpace] : spaces_) walk(record, paperSpace, take);
    }

private:
    void walk(const ZcDbBlockTableRecord* record, int paperSpace, const Take& take) {
        // Without progress, the writer's entities run directly.
        if (!progress_) return writer_.entities(record, paperSpace, take);
        writer_.entities(record, paperSpace, [&](dxf::Entity& e) {
            take(e);
            // The percentage of total_ done, capped at 100; the callback fires only when it
            // changes. With total_ at 50,000, the 500th entity makes it 1.
            const int percent = static_cast<int>(std::min<std::size_t>(++done_ * 100 / total_, 100));
            if (percent != shown_) progress_(shown_ = percent);
        });
    }

    Writer& writer_;
    std::function<void(int)> progress_;
    std::unordered_map<std::string, const ZcDbBlockTableRecord*> blocks_;  ///< by name
    std::vector<std::pair<const ZcDbBlockTableRecord*, int>> spaces_;      ///< with their paperSpace flag
    std::size_t total_ = 0, done_ = 0;
    int shown_ = 0;
};

}  // namespace

// Writes the database to path as DXF, using the file data a read kept, taken from codecData as a
// KeptFile. run must finish before DatabaseEntities uses the writer, so that the table block names
// exist when the ACAD_TABLE entities are written.
host::dxf::Status writeDatabase(const ZcDbDatabase& db, std::vector<std::uint8_t> thumbnail, const std::string& path,
                                const std::function<void(int)>& progress) {
    auto data = host::db::codecData(&db);
    Writer writer{db, static_cast<const KeptFile*>(data.get()), {}, {}, 0, {}};
    dxf::Document doc = writer.run();
    doc.thumbnail = std::move(thumbnail);
    DatabaseEntities entities(writer, progress);
    return dxf::writeFile(std::move(doc), entities, path);
}

}  // namespace host::dwgio
