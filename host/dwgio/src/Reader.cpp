// Reading: a DXF document into an empty drawing database.
#include <algorithm>
#include <charconv>
#include <deque>
#include <cmath>
#include <memory>
#include <set>
#include <unordered_map>

#include "Attribute.h"
#include "DwgIo.h"
#include "host/db/Codec.h"
#include "platform/Session.h"
#include "zcdbheaders.h"

namespace host::dwgio {
namespace dxf = host::dxf;
using host::db::RawGroup;

// Converts UTF-8 text from the file to the wide strings every database setter and raw group below
// takes; narrow is the inverse, used by key().
std::wstring widen(const std::string& s) { return platform::fromUtf8(s); }
std::string narrow(const std::wstring& s) { return platform::toUtf8(s); }

// Reads hexadecimal text after any leading spaces or tabs. It returns 0 when dxf::isHandle rejects
// the text or from_chars fails (including overflow past 64 bits), so callers treat 0 as "no
// handle". Example: "1A" gives 26.
std::uint64_t parseHandle(const std::string& hex) {
    if (!dxf::isHandle(hex)) return 0;
    const std::size_t from = hex.find_first_not_of(" \t");
    std::uint64_t value = 0;
    const auto result = std::from_chars(hex.data() + from, hex.data() + hex.size(), value, 16);
    return result.ec == std::errc() ? value : 0;
}

// Writes uppercase hexadecimal without leading zeros; for 26 it writes "1A", which parseHandle
// reads back as 26. The 24-byte buffer holds the at most 16 digits of a 64-bit value and the
// terminator.
std::string handleText(std::uint64_t h) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(h));
    return buf;
}

namespace {

constexpr double kPi = 3.14159265358979323846;
// Every angle the file gives in degrees passes through here before a database setter; 90 gives
// about 1.5708.
double rad(double deg) { return deg * kPi / 180.0; }
ZcGePoint3d pt(const dxf::Vec3& v) { return ZcGePoint3d(v.x, v.y, v.z); }

/// A file's lineweight when it is one the format defines, else the fallback.
ZcDb::LineWeight lineWeight(int value, ZcDb::LineWeight fallback) {
    // Only exact members of this list are cast to the enum, so a value outside it (17, or 1000)
    // never becomes an out-of-range enum value and yields the fallback. Entities pass ByLayer as
    // the fallback, layers pass ByLwDefault.
    static const int kDefined[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                   50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    return std::find(std::begin(kDefined), std::end(kDefined), value) != std::end(kDefined)
               ? static_cast<ZcDb::LineWeight>(value)
               : fallback;
}
ZcGeVector3d vec(const dxf::Vec3& v) { return ZcGeVector3d(v.x, v.y, v.z); }
// Maps a point given in the object coordinate system of `normal` to world coordinates with the
// matrix planeToWorld builds. When the normal compares equal to the Z axis, the point is returned
// unchanged without building a matrix.
ZcGePoint3d wcs(const dxf::Vec3& ocs, const dxf::Vec3& normal) {
    if (normal == dxf::kZAxis) return pt(ocs);
    return ZcGeMatrix3d::planeToWorld(vec(normal)) * pt(ocs);
}

/// Groups the model does not hold, encoded for unmodelledGroups (see DwgIo.h).
void keepObjectGroups(ZcDbObject* obj, const dxf::ObjectBase& base) {
    if (base.appData.empty() && base.extra.empty() && base.xdata.empty()) return;  // most entities
    // The groups are appended to the object's unmodelled list; app data codes are stored as
    // kAppDataBase minus the code, per the encoding DwgIo.h describes.
    auto& raw = host::db::unmodelledGroups(obj);
    for (const dxf::Tag& t : base.appData) raw.push_back(RawGroup{kAppDataBase - t.code, widen(t.value)});
    // A subclass mark goes in only when the subclass changes between consecutive extra tags, so
    // with subclasses A, A, B the list reads mark A, tag, tag, mark B, tag. A first tag whose
    // subclass is empty gets no mark.
    std::string subclass;
    for (const dxf::ExtraTag& e : base.extra) {
        if (e.subclass != subclass) {
            raw.push_back(RawGroup{kSubclassMark, widen(e.subclass)});
            subclass = e.subclass;
        }
        raw.push_back(RawGroup{e.tag.code, widen(e.tag.value)});
    }
    auto& items = host::db::xdataItems(obj);
    for (const dxf::XData& x : base.xdata) {
        // Each application's items start with a 1001 item carrying its name, then its tags in file
        // order.
        items.push_back({1001, widen(x.app)});
        for (std::size_t i = 0; i < x.tags.size(); ++i) {
            const dxf::Tag& t = x.tags[i];
            host::db::XDataItem item;
            item.code = t.code;
            // A point arrives as up to three tags with codes c, c+10 and c+20. Each following tag
            // is consumed (advancing i) only when its code matches, so a missing y or z stays 0.
            // Example: 1010 "1", 1020 "2", 1030 "3" become one item with code 1010 holding
            // (1,2,3).
            if (t.code >= 1010 && t.code <= 1013) {
                ZcGePoint3d p(t.toDouble().value_or(0), 0, 0);
                if (i + 1 < x.tags.size() && x.tags[i + 1].code == t.code + 10)
                    p.y = x.tags[++i].toDouble().value_or(0);
                if (i + 1 < x.tags.size() && x.tags[i + 1].code == t.code + 20)
                    p.z = x.tags[++i].toDouble().value_or(0);
                item.value = p;
            } else if (t.code >= 1040 && t.code <= 1042) {
                // Reals of codes 1040 to 1042; text that does not parse as a number becomes 0.
                item.value = t.toDouble().value_or(0);
            } else if (t.code == 1070 || t.code == 1071) {
                // Integers of codes 1070 and 1071 are stored as Int32; unparsable text gives 0.
                item.value = static_cast<Zdesk::Int32>(t.toInt().value_or(0));
            } else if (t.code == 1004) {
                // Binary chunks arrive as hexadecimal text and are decoded into bytes by
                // appendHexBytes.
                std::vector<std::uint8_t> bytes;
                dxf::appendHexBytes(t.value, bytes);
                item.value = std::vector<Zdesk::UInt8>(bytes.begin(), bytes.end());
            } else {
                // Any other code, such as strings, layer names or handles, is kept as its text.
                item.value = widen(t.value);
            }
            items.push_back(std::move(item));
        }
    }
}

// Builds the database in three phases sharing the state below: begin adds symbol tables, block
// records and block contents; take adds each model or paper space entity; finish adds waiting
// blocks, layouts, leader links and header variables. run drives all three for a whole document;
// StreamingRead drives them separately.
struct Reader {
    Reader(ZcDbDatabase& database, KeptFile& keptFile) : db(database), kept(keptFile) {}

    ZcDbDatabase& db;
    KeptFile& kept;
    // Keyed by key(name), so two spellings that foldName folds alike reach the same record.
    std::map<std::string, ZcDbObjectId> layers, linetypes, styles, blocks;  // folded names
    ZcDbObjectId blockTable;
    // Set in begin above the file's HANDSEED and every OBJECTS handle, and raised by each fresh
    // handle add gives out.
    std::uint64_t nextFree = 1;                                        // handles for objects the file did not have
    std::vector<std::pair<ZcDbObjectId, const dxf::Entity*>> leaders;  // to link at the end
    // A deque keeps each element's address fixed as more are added, so the pointers stored in
    // leaders stay valid until linkLeaders runs.
    std::deque<dxf::Entity> leaderSources;                             // the leaders' file entities, kept until then
    // Keyed by the entity's address in the document; entity() erases the entry once the entity is
    // made, as the address may be reused.
    std::map<const dxf::Entity*, TableData> tables;                    // ACAD_TABLEs read as tables
    dxf::Document* source = nullptr;                                   // the document being read
    std::shared_ptr<const host::db::GraphicsMaker> graphicsMaker;      // for entities kept whole
    ZcDbObjectId model, paper, layerTable;
    // Keys of the blocks that parsed tables draw; they get no block record.
    std::set<std::string> graphicalBlocks;                     // blocks that tables draw (left out)
    // Index into source->blocks, by dxf::nameKey of the block's name.
    std::unordered_map<std::string, std::size_t> definitions;  // block definitions by name key
    // While entities stream in, the ACAD_TABLEs that claim their anonymous graphical blocks
    // (*T1, ...) are still to come: those block records wait (index of the record by key).
    bool streaming = false;
    std::map<std::string, std::size_t> waitingBlocks;
    // Fresh handles from here up to nextFree were given after begin; freshHandlesClash checks them
    // against the OBJECTS section.
    std::uint64_t streamFrom = 0;  // the first fresh handle given while streaming
    // The document's block and block record counts at the end of begin, which inOrder compares
    // against.
    std::size_t blocksAtBegin = 0, recordsAtBegin = 0;
    std::string lastLayer, lastStyle;  // the last layer and text style an entity named, and their records
    ZcDbObjectId lastLayerId, lastStyleId;

    // Round-trips through wide text because foldName works on wide strings.
    static std::string key(const std::string& name) { return narrow(host::db::foldName(widen(name))); }

    // Tries the file's handle first. When that handle is absent, unparsable or already used, the
    // object takes nextFree, and each collision moves on to the next number. On any failure the
    // object is deleted here, so callers must not touch `obj` after a non-eOk result.
    Zcad::ErrorStatus add(ZcDbObject* obj, const std::string& handle, ZcDbObjectId owner, ZcDbObjectId& id) {
        std::uint64_t h = parseHandle(handle);
        // Starting at eDuplicateKey sends an unparsable or missing handle (h is 0) into the
        // fresh-handle branch without calling the database.
        Zcad::ErrorStatus es = Zcad::eDuplicateKey;
        if (h != 0) es = host::db::addObjectWithHandle(&db, obj, ZcDbHandle(h), owner, id);
        if (es == Zcad::eDuplicateKey || es == Zcad::eNullHandle) {
            // Missing or repeated handle: the object gets a fresh one.
            es = host::db::addObjectWithHandle(&db, obj, ZcDbHandle(nextFree++), owner, id);
            // Example: nextFree is 5 but the file already used handle 5 for another object, so the
            // retry takes 6.
            while (es == Zcad::eDuplicateKey)
                es = host::db::addObjectWithHandle(&db, obj, ZcDbHandle(nextFree++), owner, id);
        }
        if (es != Zcad::eOk) delete obj;
        return es;
    }

    template <class TableT>
    Zcad::ErrorStatus table(const std::string& handle, host::db::Table which, ZcDbObjectId& id) {
        // The table object has no owner; setTableId then registers it as the database's table of
        // kind `which`.
        Zcad::ErrorStatus es = add(new TableT, handle, ZcDbObjectId(), id);
        if (es == Zcad::eOk) es = host::db::setTableId(&db, which, id);
        return es;
    }

    Zcad::ErrorStatus record(ZcDbSymbolTableRecord* rec, const dxf::ObjectBase& base, const std::string& name,
                             ZcDbObjectId tableId, ZcDbObjectId& id) {
        // The name is set before the record is added, so on a rejected or repeated name only a
        // delete is needed. The drawing error text reads for instance: two records named "0"
        // (handle 10).
        if (Zcad::ErrorStatus es = host::db::setRecordNameAsRead(rec, widen(name)); es != Zcad::eOk) {
            delete rec;
            host::db::setDrawingFileError(
                widen((es == Zcad::eDuplicateRecordName ? "two records named \""
                                                        : "a record name that no drawing may hold: \"") +
                      name + "\"" + (base.handle.empty() ? "" : " (handle " + base.handle + ")")));
            return Zcad::eBadDxfFile;
        }
        // Unmodelled groups are attached before the record enters the database, then the record is
        // linked into its table.
        keepObjectGroups(rec, base);
        Zcad::ErrorStatus es = add(rec, base.handle, tableId, id);
        if (es == Zcad::eOk) es = host::db::linkRecord(tableId, id);
        return es;
    }

    static ZcDbObjectId find(const std::map<std::string, ZcDbObjectId>& m, const std::string& name) {
        // Null when no record has that folded name.
        auto it = m.find(key(name));
        return it == m.end() ? ZcDbObjectId() : it->second;
    }

    /// The text style of that name (null when none): most texts name the one before's.
    ZcDbObjectId styleNamed(const std::string& name) {
        // The cache compares raw names, not folded ones. A miss is cached too, as a null id, so a
        // run of texts naming an unknown style costs one map lookup.
        if (name != lastStyle) {
            lastStyle = name;
            lastStyleId = find(styles, name);
        }
        return lastStyleId;
    }

    /// The layer of that name; a layer named only by entities is added with the defaults.
    ZcDbObjectId layerNamed(const std::string& name) {
        // Only a non-null cached id is reused, so a name whose layer could not be made is tried
        // again next time.
        if (name == lastLayer && !lastLayerId.isNull()) return lastLayerId;
        ZcDbObjectId id = find(layers, name);
        // An empty name yields a null id, and the entity keeps its default layer. An unknown name
        // creates a layer with dxf::Layer's default fields.
        if (id.isNull() && !name.empty()) {
            dxf::Layer r;
            r.name = name;
            // When the layer cannot be added, the entity is left on its default layer and the
            // cache stays as it was.
            if (addLayer(r, id) != Zcad::eOk) return {};
        }
        lastLayer = name;
        return lastLayerId = id;
    }

    Zcad::ErrorStatus addLayer(const dxf::Layer& r, ZcDbObjectId& id) {
        auto* rec = new ZcDbLayerTableRecord;
        ZcCmColor color;
        // The index is the absolute value modulo 257: -7 gives 7 and 300 gives 43. The sign
        // instead drives setIsOff below.
        color.setColorIndex(static_cast<Zdesk::UInt16>(std::abs(r.color) % 257));
        if (r.trueColor) {
            // The RGB bytes are bits 16 to 23, 8 to 15 and 0 to 7, so 0xFF8000 gives 255, 128, 0.
            // This replaces the index just set, and the value is also kept as a raw group.
            color.setRGB(static_cast<Zdesk::UInt8>((*r.trueColor >> 16) & 255),
                         static_cast<Zdesk::UInt8>((*r.trueColor >> 8) & 255),
                         static_cast<Zdesk::UInt8>(*r.trueColor & 255));
            host::db::unmodelledGroups(rec).push_back(RawGroup{kTrueColor, widen(std::to_string(*r.trueColor))});
        }
        rec->setColor(color);
        rec->setIsOff(r.color < 0);
        // Bit 1 of the layer flags freezes the layer and bit 4 locks it.
        rec->setIsFrozen(r.flags & 1);
        rec->setIsLocked(r.flags & 4);
        rec->setIsPlottable(r.plot != 0);
        rec->setLineWeight(lineWeight(r.lineweight, ZcDb::kLnWtByLwDefault));
        // Linetypes are all read before layers, so the lookup can succeed; when it fails the
        // record keeps its default linetype.
        ZcDbObjectId lt = find(linetypes, r.linetype);
        if (!lt.isNull()) rec->setLinetypeObjectId(lt);
        Zcad::ErrorStatus es = record(rec, r, r.name, layerTable, id);
        // Only added layers enter the map, so layerNamed and find see every layer that exists.
        if (es == Zcad::eOk) layers[key(r.name)] = id;
        return es;
    }

    void common(ZcDbEntity* e, const dxf::Entity& src) {
        // layerNamed may create the layer on the spot.
        ZcDbObjectId layer = layerNamed(src.layer);
        if (!layer.isNull()) e->setLayer(layer, false, true);
        if (!src.linetype.empty()) {
            ZcDbObjectId lt = find(linetypes, src.linetype);
            if (!lt.isNull()) e->setLinetype(lt, false);
        }
        // Indexes 0 to 256 are used as given, and -1 to -255 by their absolute value. Anything
        // else, such as 300 or -300, leaves the entity's default color.
        if (src.color >= 0 && src.color <= 256) e->setColorIndex(static_cast<Zdesk::UInt16>(src.color), false);
        else if (src.color < 0 && src.color >= -255) e->setColorIndex(static_cast<Zdesk::UInt16>(-src.color), false);
        // A true color overrides the index set just above and is also kept as a raw group.
        if (src.trueColor) {
            std::int32_t c = *src.trueColor;
            ZcCmColor color;
            color.setRGB(static_cast<Zdesk::UInt8>((c >> 16) & 255), static_cast<Zdesk::UInt8>((c >> 8) & 255),
                         static_cast<Zdesk::UInt8>(c & 255));
            e->setColor(color, false);
            host::db::unmodelledGroups(e).push_back(RawGroup{kTrueColor, widen(std::to_string(c))});
        }
        e->setLineWeight(lineWeight(src.lineweight, ZcDb::kLnWtByLayer), false);
        // A scale of zero or less leaves the entity's default scale.
        if (src.linetypeScale > 0) e->setLinetypeScale(src.linetypeScale, false);
        e->setVisibility(src.invisible ? ZcDb::kInvisible : ZcDb::kVisible, false);
        // Runs last, after every modelled property is set.
        keepObjectGroups(e, src);
    }

    template <class T>
    void textProps(T* t, const dxf::Vec3& pos, const dxf::Vec3& align, const dxf::Vec3& normal, double height,
                   double rotation, double width, double oblique, const std::string& style, int h, int v,
                   double thickness, const std::string& value) {
        // The normal is set before the points, and both points, which are in the file's object
        // coordinates, are converted to world coordinates with that same normal.
        t->setNormal(vec(normal));
        t->setThickness(thickness);
        t->setHeight(height);
        t->setRotation(rad(rotation));
        t->setWidthFactor(width);
        t->setOblique(rad(oblique));
        ZcDbObjectId st = styleNamed(style);
        if (!st.isNull()) t->setTextStyle(st);
        // Alignments the format does not define read as the default one.
        t->setHorizontalMode(static_cast<ZcDb::TextHorzMode>(h >= ZcDb::kTextLeft && h <= ZcDb::kTextFit ? h : 0));
        t->setVerticalMode(static_cast<ZcDb::TextVertMode>(v >= ZcDb::kTextBase && v <= ZcDb::kTextTop ? v : 0));
        t->setTextString(widen(value).c_str());
        t->setPosition(wcs(pos, normal));
        t->setAlignmentPoint(wcs(align, normal));
    }

    ZcDbMText* mtextFrom(const dxf::MText& m) {
        auto* t = new ZcDbMText;
        // MTEXT's position is used as given, in world coordinates, with no wcs conversion as TEXT
        // gets.
        t->setNormal(vec(m.extrusion));
        t->setLocation(pt(m.position));
        // A direction other than the X axis wins, and the rotation angle is then ignored. A
        // rotation applies only when the direction is the default.
        if (!(m.xDirection == dxf::kXAxis)) t->setDirection(vec(m.xDirection));
        else if (m.rotation != 0) t->setRotation(rad(m.rotation));
        t->setWidth(m.width);
        t->setTextHeight(m.height);
        // Attachments outside 1 to 9 and flow directions outside 1 to 5 leave the database's
        // defaults.
        if (m.attachment >= 1 && m.attachment <= 9) t->setAttachment(m.attachment);
        if (m.direction >= 1 && m.direction <= 5)
            t->setFlowDirection(static_cast<ZcDbMText::FlowDirection>(m.direction));
        t->setLineSpacingFactor(m.lineSpacing);
        ZcDbObjectId st = styleNamed(m.style);
        if (!st.isNull()) t->setTextStyle(st);
        t->setContents(widen(m.contents).c_str());
        return t;
    }

    /// An embedded MTEXT of a multiline attribute, from its groups.
    ZcDbMText* embedded(const std::vector<dxf::Tag>& tags, const dxf::Vec3& normal) {
        dxf::MText m;
        m.extrusion = normal;
        std::string chunks, last;
        for (const dxf::Tag& t : tags) {
            // Every tag is parsed as a number, but only the numeric codes below use it; codes 3
            // and 1 take the raw text.
            double d = t.toDouble().value_or(0);
            switch (t.code) {
            case 10: m.position.x = d; break;
            case 20: m.position.y = d; break;
            case 30: m.position.z = d; break;
            case 40: m.height = d; break;
            case 41: m.width = d; break;
            case 71: m.attachment = static_cast<int>(d); break;
            case 72: m.direction = static_cast<int>(d); break;
            // The contents are all code 3 chunks in file order followed by the last code 1 value.
            // For example, 3 "ab", 3 "cd", 1 "ef" give "abcdef".
            case 3: chunks += t.value; break;
            case 1: last = t.value; break;
            default: break;
            }
        }
        m.contents = chunks + last;
        return mtextFrom(m);
    }

    /// The boundaries of a file hatch as closed vertex chains with bulges (an arc edge
    /// becomes one or two bulged segments); false when a path has edges the model has no
    /// form for (ellipses, splines) or fewer than two vertices.
    static bool hatchLoops(const dxf::Hatch& d, ZcDbHatch& h) {
        for (const dxf::HatchPath& path : d.paths) {
            ZcGePoint2dArray points;
            ZcGeDoubleArray bulges;
            if (path.isPolyline()) {
                for (const dxf::LwVertex& v : path.vertices) {
                    points.append(ZcGePoint2d(v.x, v.y));
                    // Bulges are read only when the path declares them; otherwise every segment is
                    // straight.
                    bulges.append(path.hasBulge ? v.bulge : 0.0);
                }
            } else {
                // A copy, because d is const and orderLineEdges reorders the edges.
                std::vector<dxf::HatchEdge> edges = path.edges;
                orderLineEdges(edges);
                for (const dxf::HatchEdge& e : edges) {
                    if (e.type == dxf::HatchEdge::Type::Line) {
                        // A line edge adds only its start point; the loop's next vertex, or the
                        // first one, ends it.
                        points.append(ZcGePoint2d(e.x0, e.y0));
                        bulges.append(0.0);
                        continue;
                    }
                    // Any edge that is neither a line nor an arc with a positive radius fails the
                    // whole hatch, so make keeps it whole. A NaN radius fails `> 0` too.
                    if (e.type != dxf::HatchEdge::Type::Arc || !(e.radius > 0)) return false;
                    // A clockwise edge keeps its angles mirrored: it runs from -start to -end.
                    double from = e.counterClockwise ? e.startAngle : -e.startAngle;
                    double to = e.counterClockwise ? e.endAngle : -e.endAngle;
                    // Example, counterclockwise from 350 to 10: fmod(-340, 360) is -340, so 360 is
                    // added and the sweep is 20. Clockwise from 30 to 90: from is -30, to is -90,
                    // the sweep is 60 and is then negated to -60.
                    double sweep = std::fmod(e.counterClockwise ? to - from : from - to, 360.0);
                    // Equal start and end angles give a sweep of 0, read as a full circle of 360.
                    if (!(sweep > 1e-9)) sweep += 360.0;
                    if (!std::isfinite(sweep)) return false;
                    if (!e.counterClockwise) sweep = -sweep;
                    // Sweeps over 180 degrees are split in two, so each bulge, the tangent of a
                    // quarter of its piece's angle, stays within 1 in magnitude. Example: 270
                    // becomes two pieces of 135, each with bulge tan(33.75°), about 0.668.
                    int pieces = std::fabs(sweep) > 180.0 ? 2 : 1;
                    for (int k = 0; k < pieces; ++k) {
                        double a = rad(from + sweep * k / pieces);
                        // Each piece adds only its start point on the circle; the next vertex ends
                        // it.
                        points.append(ZcGePoint2d(e.x0 + e.radius * std::cos(a), e.y0 + e.radius * std::sin(a)));
                        bulges.append(std::tan(rad(sweep / pieces) / 4));
                    }
                }
            }
            if (points.length() < 2) return false;
            // The loop type is the path's flags without the Polyline bit; a loop the database
            // rejects fails the hatch.
            if (h.appendLoop(path.flags & ~dxf::HatchPath::Polyline, points, bulges) != Zcad::eOk) return false;
        }
        return true;
    }

    ZcDbTable* tableFrom(const TableData& d) {
        auto* t = new ZcDbTable;
        // Cells are row-major, so d.cells must hold rows × columns entries. With 3 columns, cell
        // (1, 2) is at index 5.
        const auto rows = static_cast<Zdesk::UInt32>(d.rowHeights.size());
        const auto columns = static_cast<Zdesk::UInt32>(d.columnWidths.size());
        t->setSize(rows, columns);
        for (Zdesk::UInt32 r = 0; r < rows; ++r) t->setRowHeight(r, d.rowHeights[r]);
        for (Zdesk::UInt32 c = 0; c < columns; ++c) t->setColumnWidth(c, d.columnWidths[c]);
        t->setPosition(pt(d.position));
        // A zero direction keeps the table's default; any other is normalized first.
        if (!(d.direction == dxf::Vec3{})) t->setDirection(vec(d.direction).normal());
        if (ZcDbObjectId style = find(styles, d.style); !style.isNull()) t->setTextStyle(style);
        if (d.textHeight > 0) t->setDefaultTextHeight(d.textHeight);
        for (Zdesk::UInt32 r = 0; r < rows; ++r)
            for (Zdesk::UInt32 c = 0; c < columns; ++c) {
                const TableCellData& cell = d.cells[static_cast<std::size_t>(r) * columns + c];
                if (cell.type == ZcDb::kBlockCell) {
                    // Found only when the block and attribute definitions are already in the
                    // database.
                    ZcDbObjectId block = byHandle(cell.blockHandle);
                    if (!block.isNull()) t->setBlockTableRecordId(r, c, block, cell.autoFit);
                    for (const auto& [definition, text] : cell.attributes)
                        if (ZcDbObjectId id = byHandle(definition); !id.isNull())
                            t->setBlockAttributeValue(r, c, id, widen(text).c_str());
                } else {
                    t->setTextString(r, c, widen(cell.text).c_str());
                    if (ZcDbObjectId style = find(styles, cell.style); !style.isNull()) t->setTextStyle(r, c, style);
                    if (cell.height > 0) t->setTextHeight(r, c, cell.height);
                    if (cell.alignment >= ZcDb::kTopLeft && cell.alignment <= ZcDb::kBottomRight)
                        t->setAlignment(r, c, static_cast<ZcDb::CellAlignment>(cell.alignment));
                    // Type 1 stores an integer only when it fits 32 bits, and type 2 a double only
                    // when it is finite; any other cell value is left unset.
                    const bool fitsLong = cell.longValue >= INT32_MIN && cell.longValue <= INT32_MAX;
                    if (cell.valueType == 1 && fitsLong)
                        t->setValue(r, c, ZcValue(static_cast<Zdesk::Int32>(cell.longValue)));
                    else if (cell.valueType == 2 && std::isfinite(cell.doubleValue))
                        t->setValue(r, c, ZcValue(cell.doubleValue));
                }
                // The span is clamped to the table. Example: 4 rows, a cell in row 2 spanning 5
                // rows merges rows 2 to 3.
                if (cell.spanRows > 1 || cell.spanColumns > 1)
                    t->mergeCells(r, std::min(rows - 1, r + static_cast<Zdesk::UInt32>(cell.spanRows) - 1), c,
                                  std::min(columns - 1, c + static_cast<Zdesk::UInt32>(cell.spanColumns) - 1));
            }
        return t;
    }

    /// Tables whose groups describe them become database tables; their graphical blocks
    /// are then left out, for the writer draws them afresh.
    void findTables(const dxf::Document& doc, std::set<std::string>& graphicalBlocks) {
        // Looks at top-level entities and every block's. Only tables that parseTable accepts are
        // read as tables and give up their block.
        auto scan = [&](const dxf::EntityList& list) {
            for (const dxf::Entity& e : list) {
                const auto* raw = e.get<dxf::AcadTable>();
                if (!raw) continue;
                if (auto parsed = parseTable(e)) {
                    tables.emplace(&e, std::move(*parsed));
                    if (!raw->blockName.empty()) graphicalBlocks.insert(key(raw->blockName));
                }
            }
        };
        scan(doc.entities);
        for (const dxf::Block& b : doc.blocks) scan(b.entities);
    }

    /// The database entity for a file entity; an UnknownEntity for kinds the model keeps raw.
    ZcDbEntity* make(const dxf::Entity& src) {
        if (auto* d = src.get<dxf::Line>()) {
            // Line endpoints are used as given, in world coordinates; circle, arc and solid points
            // go through wcs instead.
            auto* e = new ZcDbLine(pt(d->start), pt(d->end));
            e->setNormal(vec(d->extrusion));
            e->setThickness(d->thickness);
            return e;
        }
        if (auto* d = src.get<dxf::Circle>()) {
            auto* e = new ZcDbCircle;
            e->setNormal(vec(d->extrusion));
            e->setCenter(wcs(d->center, d->extrusion));
            e->setRadius(d->radius);
            e->setThickness(d->thickness);
            return e;
        }
        if (auto* d = src.get<dxf::Arc>()) {
            auto* e = new ZcDbArc;
            e->setNormal(vec(d->extrusion));
            e->setCenter(wcs(d->center, d->extrusion));
            e->setRadius(d->radius);
            e->setStartAngle(rad(d->startAngle));
            e->setEndAngle(rad(d->endAngle));
            e->setThickness(d->thickness);
            return e;
        }
        if (auto* d = src.get<dxf::Point>()) {
            auto* e = new ZcDbPoint;
            e->setPosition(pt(d->position));
            e->setNormal(vec(d->extrusion));
            e->setThickness(d->thickness);
            return e;
        }
        if (auto* d = src.get<dxf::Solid>()) {
            auto* e = new ZcDbSolid;
            e->setNormal(vec(d->extrusion));
            const dxf::Vec3* c[4] = {&d->corner1, &d->corner2, &d->corner3, &d->corner4};
            for (Zdesk::UInt16 i = 0; i < 4; ++i) e->setPointAt(i, wcs(*c[i], d->extrusion));
            e->setThickness(d->thickness);
            return e;
        }
        if (auto* d = src.get<dxf::LwPolyline>()) {
            auto* e = new ZcDbPolyline;
            // Vertices are 2D; the elevation and normal set below place them in space.
            for (std::size_t i = 0; i < d->vertices.size(); ++i) {
                const dxf::LwVertex& v = d->vertices[i];
                e->addVertexAt(static_cast<unsigned>(i), ZcGePoint2d(v.x, v.y), v.bulge, v.startWidth, v.endWidth);
            }
            if (d->constantWidth != 0) e->setConstantWidth(d->constantWidth);
            e->setClosed(d->closed());
            // Flag 128 turns on continuous linetype generation.
            e->setPlinegen(d->flags & 128);
            e->setElevation(d->elevation);
            e->setNormal(vec(d->extrusion));
            e->setThickness(d->thickness);
            return e;
        }
        if (auto* d = src.get<dxf::Text>()) {
            auto* e = new ZcDbText;
            textProps(e, d->position, d->alignPoint, d->extrusion, d->height, d->rotation, d->widthFactor, d->oblique,
                      d->style, d->halign, d->valign, d->thickness, d->value);
            return e;
        }
        if (auto* d = src.get<dxf::MText>()) return mtextFrom(*d);
        if (auto* d = src.get<dxf::Attrib>()) {
            // The embedded MText lives only until make returns, since the unique_ptr frees it
            // then.
            std::unique_ptr<ZcDbMText> multiline(d->isMultiline() ? embedded(d->embeddedMText, d->extrusion) : nullptr);
            auto read = [&](auto* e) {
                textProps(e, d->position, d->alignPoint, d->extrusion, d->height, d->rotation, d->widthFactor,
                          d->oblique, d->style, d->halign, d->valign, d->thickness, d->value);
                readAttribute(*e, *d, multiline.get());
                return e;
            };
            if (src.type == "ATTDEF") return read(new ZcDbAttributeDefinition);
            return read(new ZcDbAttribute);
        }
        if (auto* d = src.get<dxf::Hatch>()) {
            auto* e = new ZcDbHatch;
            // Pattern type and style outside 0 to 2 are clamped: 5 becomes 2, -1 becomes 0.
            e->setPattern(static_cast<ZcDbHatch::HatchPatternType>(std::clamp(d->patternType, 0, 2)),
                          widen(d->pattern).c_str());
            e->setHatchStyle(static_cast<ZcDbHatch::HatchStyle>(std::clamp(d->style, 0, 2)));
            e->setElevation(d->elevation.z);
            e->setNormal(vec(d->extrusion));
            e->setPatternAngle(rad(d->patternAngle));
            e->setPatternScale(d->patternScale);
            for (const host::render::PatternLine& l : patternLines(d->patternLines)) {
                ZcGeDoubleArray dashes;
                for (double v : l.dashes) dashes.append(v);
                (void)e->appendPatternDefinition(l.angle, l.base.x, l.base.y, l.offset.x, l.offset.y, dashes);
            }
            // A hatch with a boundary the model cannot form is deleted and falls through to be
            // kept whole.
            if (hatchLoops(*d, *e)) return e;
            delete e;
        }
        // A leader with no vertices is kept whole.
        if (auto* d = src.get<dxf::Leader>(); d && !d->vertices.empty()) {
            auto* e = new ZcDbLeader;
            e->setNormal(vec(d->normal));
            for (const dxf::Vec3& v : d->vertices) e->appendVertex(pt(v));
            if (!d->arrowhead) e->disableArrowHead();
            if (d->pathType == 1) e->setToSplineLeader();
            if (auto size = dimOverride(src, kDimasz)) e->setDimasz(size->toDouble().value_or(0));
            if (auto scale = dimOverride(src, kDimscale)) e->setDimscale(scale->toDouble().value_or(0));
            return e;
        }
        // Checked before Insert, so an ACAD_TABLE read as a table never becomes a block reference.
        if (auto it = tables.find(&src); it != tables.end()) return tableFrom(it->second);
        if (auto* d = src.get<dxf::Insert>()) {
            // May define a block still waiting for its table.
            ZcDbObjectId block = blockNamed(d->name);
            // Array inserts (more than one column or row) and inserts of unknown blocks are kept
            // whole.
            if (!block.isNull() && d->columns <= 1 && d->rows <= 1) {
                auto* e = new ZcDbBlockReference;
                e->setBlockTableRecord(block);
                e->setNormal(vec(d->extrusion));
                e->setPosition(wcs(d->position, d->extrusion));
                e->setScaleFactors(ZcGeScale3d(d->xScale, d->yScale, d->zScale));
                e->setRotation(rad(d->rotation));
                return e;
            }
        }
        // Kept whole: the entity is written back from what was read, and drawn from it.
        auto* kept = new host::db::UnknownEntity(widen(src.type));
        kept->setGraphicsMaker(graphicsMaker);  // drawn from the groups kept below
        return kept;
    }

    /// Adds the database entity for `src`; an entity kept whole is moved into the kept file.
    Zcad::ErrorStatus entity(dxf::Entity& src, ZcDbObjectId owner) {
        // While streaming, the tables were not in the document when begin ran findTables. Each
        // table is parsed as it arrives, and its *T block leaves waitingBlocks so that block is
        // never defined.
        if (streaming && src.get<dxf::AcadTable>() && !tables.count(&src))
            if (auto parsed = parseTable(src)) {
                if (!src.get<dxf::AcadTable>()->blockName.empty())
                    waitingBlocks.erase(key(src.get<dxf::AcadTable>()->blockName));
                tables.emplace(&src, std::move(*parsed));
            }
        ZcDbEntity* e = make(src);
        // The entity's address may be another's later on.
        if (!tables.empty()) tables.erase(&src);
        // Decided before add, because add deletes e when it fails.
        bool raw = host::db::UnknownEntity::cast(e) != nullptr;
        common(e, src);
        ZcDbObjectId id;
        Zcad::ErrorStatus es = add(e, src.handle, owner, id);
        if (es != Zcad::eOk) return es;
        if (raw) {
            // The file entity moves into the kept file under the database's handle; the emptied
            // document entry is popped by the caller.
            kept.rawEntities[host::db::peekObject(id)->handle()] = std::move(src);
        } else if (auto* hatch = ZcDbHatch::cast(e)) {
            // The file's form is kept only where the database's differs from it (edge
            // boundaries, pattern lines): where they are alike, the database writes the same.
            dxf::Hatch asRead = hatchData(*hatch);
            // The original is moved out of the document only when the two differ.
            if (dxf::Hatch& original = *src.get<dxf::Hatch>(); !(asRead == original))
                kept.hatches[hatch->handle()] = KeptHatch{std::move(original), std::move(asRead)};
        } else if (ZcDbLeader::cast(e)) {
            // The arrow block and the annotation may come later in the file: linked at the end.
            leaders.push_back({id, &leaderSources.emplace_back(std::move(src))});
        } else if (auto* ref = ZcDbBlockReference::cast(e)) {
            (void)ref;
            // Only ATTRIB children that make turns into attributes are added, owned by and linked
            // to the reference; others are dropped.
            for (const dxf::Entity& child : src.children) {
                if (child.type != "ATTRIB") continue;
                ZcDbEntity* a = make(child);
                if (!ZcDbAttribute::cast(a)) {
                    delete a;
                    continue;
                }
                common(a, child);
                ZcDbObjectId aid;
                if ((es = add(a, child.handle, id, aid)) != Zcad::eOk) return es;
                if ((es = host::db::linkEntity(id, aid)) != Zcad::eOk) return es;
            }
            // The SEQEND handle is kept as a raw group on the reference.
            if (src.seqend)
                host::db::unmodelledGroups(e).push_back(RawGroup{kBlockEndHandle, widen(src.seqend->handle)});
        }
        // The entity is linked into its owner after its attributes have been added.
        return host::db::linkEntity(owner, id);
    }

    /// Tables, block records and block definitions: what entities refer to. With `stream`
    /// the entities of the ENTITIES section come later, through take().
    Zcad::ErrorStatus begin(dxf::Document& d, bool stream) {
        source = &d;
        streaming = stream;
        dxf::completeStandardRecords(d);
        // Fresh handles go above everything the file names.
        std::uint64_t seed = parseHandle(d.header.handSeed());
        // Example: a HANDSEED of 2A0 and a largest object handle of 2B0 make 2B1 the first fresh
        // handle. Entity handles are not scanned, since add retries on collision.
        nextFree = seed ? seed : 1;
        for (const dxf::RawObject& o : d.objects) nextFree = std::max(nextFree, parseHandle(o.handle()) + 1);
        streamFrom = nextFree;

        Zcad::ErrorStatus es;
        ZcDbObjectId ltypeTable, styleTable, appTable, id;
        // Linetypes come first because layers look them up; layers and styles come before any
        // block contents, since entities look those up.
        if ((es = table<ZcDbLinetypeTable>(d.tables.linetypes.handle, host::db::Table::Linetype, ltypeTable)) !=
            Zcad::eOk)
            return es;
        for (const dxf::Linetype& r : d.tables.linetypes.records) {
            auto* rec = new ZcDbLinetypeTableRecord;
            rec->setComments(widen(r.description).c_str());
            rec->setNumDashes(static_cast<int>(r.pattern.size()));
            for (std::size_t i = 0; i < r.pattern.size(); ++i)
                rec->setDashLengthAt(static_cast<int>(i), r.pattern[i].length);
            rec->setPatternLength(r.patternLength);
            if ((es = record(rec, r, r.name, ltypeTable, id)) != Zcad::eOk) return es;
            linetypes[key(r.name)] = id;
            // The dash pattern is kept under the record's database handle.
            kept.linetypePatterns[host::db::peekObject(id)->handle()] = r.pattern;
        }
        if ((es = table<ZcDbLayerTable>(d.tables.layers.handle, host::db::Table::Layer, layerTable)) != Zcad::eOk)
            return es;
        for (const dxf::Layer& r : d.tables.layers.records)
            if ((es = addLayer(r, id)) != Zcad::eOk) return es;
        if ((es = table<ZcDbTextStyleTable>(d.tables.styles.handle, host::db::Table::TextStyle, styleTable)) !=
            Zcad::eOk)
            return es;
        for (const dxf::TextStyle& r : d.tables.styles.records) {
            // Shape files: a nameless record; kept raw in the document.
            if (r.name.empty()) continue;
            auto* rec = new ZcDbTextStyleTableRecord;
            rec->setTextSize(r.fixedHeight);
            rec->setXScale(r.widthFactor);
            rec->setObliquingAngle(rad(r.oblique));
            rec->setPriorSize(r.lastHeight);
            rec->setFileName(widen(r.font).c_str());
            rec->setBigFontFileName(widen(r.bigFont).c_str());
            // The generation flags are stored as the record's flag bits, truncated to 8 bits.
            rec->setFlagBits(static_cast<Zdesk::UInt8>(r.generation));
            if ((es = record(rec, r, r.name, styleTable, id)) != Zcad::eOk) return es;
            styles[key(r.name)] = id;
        }
        if ((es = table<ZcDbRegAppTable>(d.tables.appids.handle, host::db::Table::RegApp, appTable)) != Zcad::eOk)
            return es;
        for (const dxf::AppId& r : d.tables.appids.records)
            if ((es = record(new ZcDbRegAppTableRecord, r, r.name, appTable, id)) != Zcad::eOk) return es;

        // Block records first (entities reference blocks by name), then their contents.
        if ((es = table<ZcDbBlockTable>(d.tables.blockRecords.handle, host::db::Table::Block, blockTable)) != Zcad::eOk)
            return es;
        // Runs before the block records so that blocks drawn by tables can be skipped.
        findTables(d, graphicalBlocks);
        // Block definitions by name, so that thousands of blocks read in linear time.
        for (std::size_t i = 0; i < d.blocks.size(); ++i) definitions.emplace(dxf::nameKey(d.blocks[i].name()), i);
        const auto& records = d.tables.blockRecords.records;
        std::vector<std::size_t> defined;
        for (std::size_t i = 0; i < records.size(); ++i) {
            std::string k = key(records[i].name);
            if (graphicalBlocks.count(k)) continue;
            // Streaming *T blocks wait: a table that arrives later claims them, or blockNamed or
            // finish defines them.
            if (streaming && tableBlockName(records[i].name)) {
                waitingBlocks.emplace(std::move(k), i);
                continue;
            }
            if ((es = blockRecord(i)) != Zcad::eOk) return es;
            defined.push_back(i);
        }
        model = find(blocks, "*Model_Space");
        paper = find(blocks, "*Paper_Space");
        // A file without model space cannot be read.
        if (model.isNull()) return Zcad::eBadDxfFile;

        // What the database holds is freed from the file's document entity by entity, so
        // that the two are not both whole at once.
        for (std::size_t i : defined)
            if ((es = blockContents(i)) != Zcad::eOk) return es;
        // The counts inOrder later compares against.
        blocksAtBegin = d.blocks.size();
        recordsAtBegin = records.size();
        return Zcad::eOk;
    }

    /// Anonymous blocks that draw tables are named *T and a number.
    static bool tableBlockName(const std::string& name) {
        // "*T12" qualifies, but "*T" (too short) and "*TA" (not digits) do not.
        return name.size() > 2 && name[0] == '*' && (name[1] == 'T' || name[1] == 't') &&
               std::all_of(name.begin() + 2, name.end(), [](char c) { return c >= '0' && c <= '9'; });
    }

    /// The block record at `index` of the file's block records, with its definition's data.
    Zcad::ErrorStatus blockRecord(std::size_t index) {
        // A record whose name has no definition still becomes a block record, without the groups
        // below.
        const dxf::BlockRecord& r = source->tables.blockRecords.records[index];
        auto* rec = new ZcDbBlockTableRecord;
        if (!r.preview.empty()) {
            ZcDbBlockTableRecord::PreviewIcon icon;
            for (std::uint8_t b : r.preview) icon.append(b);
            rec->setPreviewIcon(icon);
        }
        auto def = definitions.find(dxf::nameKey(r.name));
        const dxf::Block* block = def == definitions.end() ? nullptr : &source->blocks[def->second];
        if (const dxf::Block* b = block) {
            rec->setOrigin(pt(b->def.base));
            rec->setComments(widen(b->def.description).c_str());
            auto& raw = host::db::unmodelledGroups(rec);
            // The BLOCK and ENDBLK handles, the BLOCK's layer, the flags and any xref path are
            // kept as raw groups on the record.
            raw.push_back(RawGroup{kBlockBeginHandle, widen(b->begin.handle)});
            raw.push_back(RawGroup{kBlockEndHandle, widen(b->end.handle)});
            raw.push_back(RawGroup{kBlockBeginLayer, widen(b->begin.layer)});
            raw.push_back(RawGroup{kBlockFlags, std::to_wstring(b->def.flags)});
            if (!b->def.xrefPath.empty()) raw.push_back(RawGroup{kBlockXrefPath, widen(b->def.xrefPath)});
        }
        ZcDbObjectId id;
        if (Zcad::ErrorStatus es = record(rec, r, r.name, blockTable, id); es != Zcad::eOk) return es;
        blocks[key(r.name)] = id;
        // The BLOCK and ENDBLK entities themselves are kept under the record's handle.
        if (block) kept.blockEnds[host::db::peekObject(id)->handle()] = {block->begin, block->end};
        if (!r.layout.empty()) kept.layoutOfBlock[host::db::peekObject(id)->handle()] = r.layout;
        return Zcad::eOk;
    }

    /// The entities of the definition of the block record at `index`.
    Zcad::ErrorStatus blockContents(std::size_t index) {
        const std::string& name = source->tables.blockRecords.records[index].name;
        auto def = definitions.find(dxf::nameKey(name));
        ZcDbObjectId owner = find(blocks, name);
        // A record with no definition, or one never added (such as a graphical block), has no
        // contents to read.
        if (def == definitions.end() || owner.isNull()) return Zcad::eOk;
        dxf::EntityList& list = source->blocks[def->second].entities;
        // Each entity is popped once added, so the document shrinks as the database grows. On an
        // error the failing entity stays at the front.
        for (; !list.empty(); list.pop_front())
            if (Zcad::ErrorStatus es = entity(list.front(), owner); es != Zcad::eOk) return es;
        return Zcad::eOk;
    }

    /// The block record of that name; one still waiting for its table is defined now.
    ZcDbObjectId blockNamed(const std::string& name) {
        ZcDbObjectId id = find(blocks, name);
        // The fast path covers every block already defined and everything once nothing waits.
        if (!id.isNull() || waitingBlocks.empty()) return id;
        auto it = waitingBlocks.find(key(name));
        if (it == waitingBlocks.end()) return id;
        const std::size_t index = it->second;
        // Erased before defining, so finish does not define it a second time.
        waitingBlocks.erase(it);
        // On failure the insert gets a null id and is kept whole; the error status is not passed
        // on.
        if (blockRecord(index) != Zcad::eOk || blockContents(index) != Zcad::eOk) return {};
        return find(blocks, name);
    }

    /// True while what streaming assumed still holds: no tables or blocks after the entities.
    bool inOrder() const {
        return source->blocks.size() == blocksAtBegin && source->tables.blockRecords.records.size() == recordsAtBegin;
    }

    /// One entity of model or paper space.
    Zcad::ErrorStatus take(dxf::Entity& e) {
        // Paper space entities fall back to model space when the file has no paper space block.
        ZcDbObjectId owner = e.paperSpace && !paper.isNull() ? paper : model;
        return entity(e, owner);
    }

    /// What only the whole file gives: the blocks no table claimed, layouts (from the
    /// OBJECTS section), the leaders' links and the header.
    Zcad::ErrorStatus finish(dxf::Document& d) {
        Zcad::ErrorStatus es;
        std::vector<std::size_t> waiting;
        for (const auto& w : waitingBlocks) waiting.push_back(w.second);
        // The map is ordered by key; sorting the indices defines the waiting blocks in file order.
        std::sort(waiting.begin(), waiting.end());
        waitingBlocks.clear();
        for (std::size_t i : waiting)
            if ((es = blockRecord(i)) != Zcad::eOk || (es = blockContents(i)) != Zcad::eOk) return es;
        // The OBJECTS section may have been read after begin, so its handles are scanned again.
        for (const dxf::RawObject& o : d.objects) nextFree = std::max(nextFree, parseHandle(o.handle()) + 1);
        // Layouts need every block record, and leaders need every object, so both come after the
        // blocks; the header goes last.
        layouts(d, model, paper);
        linkLeaders();
        header(d);
        // The seed never drops below what the database already holds.
        host::db::setHandseed(&db, ZcDbHandle(std::max<std::uint64_t>(nextFree, host::db::handseed(&db))));
        return Zcad::eOk;
    }

    /// Whether a handle given to an object while entities streamed in belongs to one of the
    /// OBJECTS section, which comes after them.
    bool freshHandlesClash(const dxf::Document& d) const {
        for (const dxf::RawObject& o : d.objects)
            if (std::uint64_t h = parseHandle(o.handle()); h >= streamFrom && h < nextFree) return true;
        return false;
    }

    Zcad::ErrorStatus run(dxf::Document& d) {
        // Not streaming: every block is defined in begin, and each entity is popped once added.
        // The first error stops the read.
        Zcad::ErrorStatus es = begin(d, false);
        for (; es == Zcad::eOk && !d.entities.empty(); d.entities.pop_front()) es = take(d.entities.front());
        return es == Zcad::eOk ? finish(d) : es;
    }

    ZcDbObjectId byHandle(const std::string& handle) {
        ZcDbObjectId id;
        std::uint64_t h = parseHandle(handle);
        // Null for text that is not a handle or for a handle no object holds yet.
        if (h == 0 || db.getZcDbObjectId(id, false, ZcDbHandle(h)) != Zcad::eOk) return {};
        return id;
    }

    /// Gives each leader its arrow block and annotation, now that every object is read.
    void linkLeaders() {
        for (const auto& [id, src] : leaders) {
            ZcDbLeader* leader = nullptr;
            // Leaders that cannot be opened for writing are skipped.
            if (zcdbOpenObject(leader, id, ZcDb::kForWrite) != Zcad::eOk) continue;
            const auto* d = src->get<dxf::Leader>();
            // The arrow block comes from the entity's dimension override, as a handle.
            if (auto arrow = dimOverride(*src, kDimldrblk)) {
                ZcDbObjectId block = byHandle(arrow->value);
                if (!block.isNull()) leader->setDimldrblk(block);
            }
            ZcDbObjectId annotation = byHandle(d->annotation);
            // The offset is set only when the annotation attaches.
            if (!annotation.isNull() && leader->attachAnnotation(annotation) == Zcad::eOk)
                leader->setAnnotationOffset(vec(d->annotationOffset));
            leader->close();
            kept.leaders[leader->handle()] = *d;
        }
    }

    /// Layout objects for the layout blocks, named as in the file's LAYOUT objects.
    void layouts(const dxf::Document& doc, ZcDbObjectId model, ZcDbObjectId paper) {
        // A local map of LAYOUT objects by handle, which shadows the member function byHandle
        // within this method.
        std::map<std::string, const dxf::RawObject*> byHandle;
        for (const dxf::RawObject& o : doc.objects)
            if (o.type == "LAYOUT") byHandle[o.handle()] = &o;
        int order = 1;
        for (const dxf::BlockRecord& r : doc.tables.blockRecords.records) {
            ZcDbObjectId btr = find(blocks, r.name);
            // Only the first 12 characters are compared, the length of "*Paper_Space", so
            // "*Paper_Space0" counts as paper too.
            bool isModel = btr == model, isPaper = dxf::sameName(r.name.substr(0, 12), "*Paper_Space");
            if (!isModel && !isPaper) continue;
            // Example: records *Model_Space then *Paper_Space without LAYOUT objects give "Model"
            // with tab 0, and then, since order has already become 2, "Layout2" with tab 2.
            std::string name = isModel ? "Model" : "Layout" + std::to_string(order);
            int tab = isModel ? 0 : order;
            auto it = byHandle.find(r.layout);
            if (it != byHandle.end()) {
                // The LAYOUT object's code 1 name and code 71 tab order replace the defaults when
                // present.
                if (std::string n = it->second->first(1); !n.empty()) name = n;
                if (auto t = it->second->first(71); !t.empty()) tab = std::atoi(t.c_str());
            } else if (!isModel && btr != paper) {
                continue;
            }
            ++order;
            auto* layout = new ZcDbLayout;
            layout->setLayoutName(widen(name).c_str());
            layout->setTabOrder(tab);
            layout->setBlockTableRecordId(btr);
            ZcDbObjectId lid;
            // The LAYOUT object itself stays in the kept OBJECTS section: the layout in the
            // database gets a handle of its own.
            if (add(layout, "", ZcDbObjectId(), lid) != Zcad::eOk) continue;
            ZcDbBlockTableRecord* rec = nullptr;
            // When the record cannot be opened, the layout exists but its block is not pointed at
            // it.
            if (zcdbOpenObject(rec, btr, ZcDb::kForWrite) == Zcad::eOk) {
                rec->setLayoutId(lid);
                rec->close();
            }
        }
    }

    void header(const dxf::Document& doc) {
        for (const dxf::HeaderVar& v : doc.header.vars) {
            // The name drops its first character, the $ of DXF header names.
            if (v.values.empty() || v.name.size() < 2) continue;
            std::wstring name = widen(v.name.substr(1));
            // Skipped because finish sets the seed from nextFree.
            if (name == L"HANDSEED") continue;
            const dxf::Tag& t = v.values[0];
            host::db::HeaderValue value;
            // Code 10 with at least two values is a point; z is 0 when only two are given.
            if (t.code == 10 && v.values.size() >= 2) {
                ZcGePoint3d p(t.toDouble().value_or(0), v.values[1].toDouble().value_or(0),
                              v.values.size() > 2 ? v.values[2].toDouble().value_or(0) : 0);
                value = p;
            } else if (dxf::valueType(t.code) == dxf::ValueType::Double) {
                value = t.toDouble().value_or(0);
            } else if (dxf::valueType(t.code) == dxf::ValueType::Int16 ||
                       dxf::valueType(t.code) == dxf::ValueType::Int32 ||
                       dxf::valueType(t.code) == dxf::ValueType::Bool) {
                value = static_cast<Zdesk::Int32>(t.toInt().value_or(0));
            } else {
                value = widen(t.value);
            }
            if (host::db::setHeaderVar(&db, name, value) != Zcad::eOk && std::holds_alternative<std::wstring>(value)) {
                // A record-valued variable naming a missing record: the database default stays.
            }
        }
        // INSBASE is set through its own setter after the loop.
        if (auto base = doc.header.insBase()) db.setInsbase(pt(*base));
    }
};

/// Drops from the document what the database now holds, and keeps the rest beside it.
void keepRest(ZcDbDatabase& db, std::shared_ptr<KeptFile> kept, dxf::Document&& doc) {
    // Emptied lists were mostly already drained while reading; this drops what is left, such as
    // the contents of graphical blocks.
    doc.entities.clear();
    for (dxf::Block& b : doc.blocks) b.entities.clear();
    doc.tables.linetypes.records.clear();
    doc.tables.layers.records.erase(doc.tables.layers.records.begin(), doc.tables.layers.records.end());
    // Only nameless text style records, the shape file entries begin skipped, stay in the
    // document.
    std::erase_if(doc.tables.styles.records, [](const dxf::TextStyle& s) { return !s.name.empty(); });
    doc.tables.appids.records.clear();
    doc.tables.blockRecords.records.clear();
    doc.blocks.clear();
    // The rest of the document, OBJECTS included, is kept beside the database as its codec data.
    kept->doc = std::move(doc);
    host::db::setCodecData(&db, std::move(kept));
}

}  // namespace

// Takes the document by value and consumes it. On an error the database may hold part of the file,
// and nothing is kept as codec data.
Zcad::ErrorStatus readDocument(ZcDbDatabase& db, dxf::Document doc) {
    auto kept = std::make_shared<KeptFile>();
    Reader reader(db, *kept);
    reader.graphicsMaker = keptGraphicsMaker(kept, db);
    Zcad::ErrorStatus es = reader.run(doc);
    if (es != Zcad::eOk) return es;
    keepRest(db, std::move(kept), std::move(doc));
    return Zcad::eOk;
}

// The sink a streaming parser feeds: begin once tables and blocks are read, then take for each
// entity. Either method returns false on an error or, for take, when the order streaming assumes
// breaks, which needsWholeRead reports.
struct StreamingRead::Impl final : dxf::EntitySink {
    explicit Impl(ZcDbDatabase& db) : kept(std::make_shared<KeptFile>()), reader(db, *kept) {
        reader.graphicsMaker = keptGraphicsMaker(kept, db);
    }

    bool begin(dxf::Document& doc) override {
        error = reader.begin(doc, true);
        return error == Zcad::eOk;
    }
    bool take(dxf::Entity&& e) override {
        // Once the parser's document has gained blocks or block records since begin, entities are
        // refused.
        if (!reader.inOrder()) {
            outOfOrder = true;
            return false;
        }
        error = reader.take(e);
        return error == Zcad::eOk;
    }

    std::shared_ptr<KeptFile> kept;
    Reader reader;
    Zcad::ErrorStatus error = Zcad::eOk;
    bool outOfOrder = false;
};

StreamingRead::StreamingRead(ZcDbDatabase& db) : impl_(std::make_unique<Impl>(db)) {}
StreamingRead::~StreamingRead() = default;

host::dxf::EntitySink& StreamingRead::sink() { return *impl_; }

Zcad::ErrorStatus StreamingRead::error() const { return impl_->error; }

// Completes a streamed read, or reads the whole document when nothing came through the sink.
Zcad::ErrorStatus StreamingRead::finish(ZcDbDatabase& db, dxf::Document doc) {
    Reader& reader = impl_->reader;
    if (!reader.source) {
        // No ENTITIES section: nothing came through the sink.
        Zcad::ErrorStatus es = reader.run(doc);
        if (es != Zcad::eOk) return es;
    } else {
        // The codec's document has moved since the entities began (its contents have not).
        reader.source = &doc;
        // An out-of-order file or a handle clash is signalled through needsWholeRead with eOk
        // rather than an error; the document is then not kept.
        if (!reader.inOrder() || reader.freshHandlesClash(doc)) {
            impl_->outOfOrder = true;
            return Zcad::eOk;
        }
        if (Zcad::ErrorStatus es = reader.finish(doc); es != Zcad::eOk) return es;
    }
    // The same kept data the sink's reader filled is attached to the database.
    keepRest(db, impl_->kept, std::move(doc));
    return Zcad::eOk;
}

// True when streaming's assumptions failed during take or finish.
bool StreamingRead::needsWholeRead() const { return impl_->outOfOrder; }

}  // namespace host::dwgio
