// Drawing helpers over model space: filled shapes, strokes and texts in ACI colours.
#include "Canvas.h"

#include <cmath>

#include "host/db/Scene.h"
#include "host/render/Render.h"
#include "platform/Paths.h"

namespace samples {

// Each Canvas owns its own database, and everything drawn goes into that database's model space.
Canvas::Canvas() : db_(std::make_unique<ZcDbDatabase>(true, true)) {}

Canvas::~Canvas() = default;

// Finds or creates the named layer and uses it for every entity appended afterwards; when the
// layer table cannot be opened, the layer in use stays unchanged.
void Canvas::layer(const wchar_t* name, int color) {
    ZcDbLayerTable* table = nullptr;
    if (db_->getLayerTable(table, ZcDb::kForWrite) != Zcad::eOk) return;
    ZcDbObjectId id;
    // An existing layer keeps its colour; only a newly created one gets color.
    if (table->getAt(name, id) != Zcad::eOk) {
        auto* record = new ZcDbLayerTableRecord;
        record->setName(name);
        ZcCmColor c;
        c.setColorIndex(static_cast<Zdesk::UInt16>(color));
        record->setColor(c);
        if (table->add(id, record) == Zcad::eOk) record->close();
        else delete record;
    }
    table->close();
    layer_ = id;
}

// Takes the entity over: it is closed once it is in model space, and it is deleted on any failure,
// so the caller must not touch it afterwards.
void Canvas::append(ZcDbEntity* entity, int color) {
    ZcDbBlockTableRecord* space = nullptr;
    if (zcdbOpenObject(space, db_->modelSpaceId(), ZcDb::kForWrite) != Zcad::eOk) {
        delete entity;
        return;
    }
    if (!layer_.isNull()) entity->setLayer(layer_);
    // A colour of 0 or less leaves the entity's colour as it was.
    if (color > 0) entity->setColorIndex(static_cast<Zdesk::UInt16>(color));
    if (space->appendZcDbEntity(entity) == Zcad::eOk) entity->close();
    else delete entity;
    space->close();
}

// Each bulge goes through bulge before it reaches the loop, and bulges may be shorter than points
// or empty for straight edges.
void Canvas::fill(std::initializer_list<P> points, int color, std::vector<double> bulges) {
    ZcGePoint2dArray vertices;
    ZcGeDoubleArray arcs;
    for (P p : points) vertices.append(ZcGePoint2d(at(p).x, at(p).y));
    for (double b : bulges) arcs.append(bulge(b));
    auto* hatch = new ZcDbHatch;
    hatch->appendLoop(ZcDbHatch::kExternal | ZcDbHatch::kPolyline, vertices, arcs);
    append(hatch, color);
}

// Two vertices at the ends of a diameter with a bulge of 1.0 on each edge, two half circles: c =
// (0, 0) and r = 2 give vertices (-2, 0) and (2, 0).
void Canvas::fillCircle(P c, double r, int color) { fill({{c.x - r, c.y}, {c.x + r, c.y}}, color, {1.0, 1.0}); }

void Canvas::fillRing(P c, double outer, double inner, int color) {
    auto* hatch = new ZcDbHatch;
    const P centre = at(c);
    // Both circles go into one hatch; only the loop whose radius equals outer is marked external,
    // so equal radii mark both loops external.
    for (double r : {outer, inner}) {
        ZcGePoint2dArray vertices;
        vertices.append(ZcGePoint2d(centre.x - r, centre.y));
        vertices.append(ZcGePoint2d(centre.x + r, centre.y));
        ZcGeDoubleArray bulges;
        bulges.append(1.0);
        bulges.append(1.0);
        hatch->appendLoop(r == outer ? ZcDbHatch::kExternal | ZcDbHatch::kPolyline : ZcDbHatch::kPolyline, vertices,
                          bulges);
    }
    append(hatch, color);
}

// The corners run a, (b.x, a.y), b, (a.x, b.y): a closed outline for any two opposite corners.
void Canvas::fillRect(P a, P b, int color) { fill({{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}, color); }

void Canvas::stroke(std::initializer_list<P> points, double width, int color, bool closed, std::vector<double> bulges) {
    auto* pline = new ZcDbPolyline;
    unsigned i = 0;
    for (P p : points) {
        // Vertices beyond the bulge list get 0, a straight segment.
        double b = i < bulges.size() ? bulge(bulges[i]) : 0.0;
        pline->addVertexAt(i++, ZcGePoint2d(at(p).x, at(p).y), b);
    }
    pline->setClosed(closed);
    // One width for every segment of the polyline.
    pline->setConstantWidth(width);
    append(pline, color);
}

void Canvas::line(P a, P b, int color) {
    append(new ZcDbLine(ZcGePoint3d(at(a).x, at(a).y, 0), ZcGePoint3d(at(b).x, at(b).y, 0)), color);
}

void Canvas::arc(P c, double r, double from, double to, int color) {
    // Degrees to radians.
    const double k = 3.14159265358979323846 / 180.0;
    // Angles are reflected about the vertical axis and swapped, so the arc keeps running from
    // start to end: 30 to 90 becomes 90 to 150.
    if (mirrored_) {  // a mirrored arc runs the other way round
        double start = 180.0 - to, end = 180.0 - from;
        from = start;
        to = end;
    }
    append(new ZcDbArc(ZcGePoint3d(at(c).x, at(c).y, 0), r, from * k, to * k), color);
}

void Canvas::text(P at, double height, const wchar_t* value, int color, bool centred) {
    const P p = this->at(at);
    auto* t = new ZcDbText(ZcGePoint3d(p.x, p.y, 0), value, ZcDbObjectId::kNull, height);
    // Both alignment modes and the alignment point are set to p, and adjustAlignment against the
    // canvas's database then computes the text's position.
    if (centred) {
        t->setHorizontalMode(ZcDb::kTextCenter);
        t->setVerticalMode(ZcDb::kTextVertMid);
        t->setAlignmentPoint(ZcGePoint3d(p.x, p.y, 0));
        t->adjustAlignment(db_.get());
    }
    append(t, color);
}

void Canvas::attribute(P given, double height, const wchar_t* tag, const wchar_t* prompt, const wchar_t* value,
                       int flags, double width) {
    const P at = moved(given);  // attributes keep their side when the pictogram is mirrored
    auto* def = new ZcDbAttributeDefinition(ZcGePoint3d(at.x, at.y, 0), value, tag, prompt);
    def->setHeight(height);
    def->setFlagBits(flags);
    // With a width, the text is fitted between at and at + width. If fitting would raise it above
    // the requested height (2.5 asked, 3.1 fitted), it is put back left-aligned at 2.5.
    if (width > 0) {
        def->setHorizontalMode(ZcDb::kTextAlign);
        def->setAlignmentPoint(ZcGePoint3d(at.x + width, at.y, 0));
        def->adjustAlignment(db_.get());
        if (def->height() > height) {  // a short value keeps its height: left-aligned instead
            def->setHorizontalMode(ZcDb::kTextLeft);
            def->setHeight(height);
            def->setPosition(ZcGePoint3d(at.x, at.y, 0));
        }
    }
    append(def, kBlack);
}

// True only when saveAs reports eOk; the path is converted to a Windows path first.
bool Canvas::save(const std::string& path) { return db_->saveAs(platform::toWindowsPath(path).c_str()) == Zcad::eOk; }

// Renders the model space to a square PNG of side by side pixels; true only when rendering returns
// Ok.
bool Canvas::picture(const std::string& path, int side) {
    host::render::RenderOptions options;
    options.width = options.height = side;
    return host::render::renderPng(host::db::blockScene(db_->modelSpaceId()), path, options) ==
           host::render::Status::Ok;
}

}  // namespace samples
