// Leaders: vertices, the arrowhead block and size, the dimension-scale override and the
// annotation; the standard arrow blocks the host makes on request.
#include <algorithm>
#include <cmath>

#include "DbInternal.h"

using host::db::DatabaseImpl;
using host::db::Table;

namespace host::db {
namespace {

/// Adds a closed lightweight polyline of the points (bulges, constant width).
void addOutline(ZcDbBlockTableRecord* block, DatabaseImpl* db, std::initializer_list<ZcGePoint2d> points, double bulge,
                double width, bool closed) {
    // db->add registers the polyline under the block's object id, and the id is then also pushed
    // onto the block's own entity list. The block must therefore already be in the database.
    auto* pline = new ZcDbPolyline;
    unsigned i = 0;
    // Each point becomes the next vertex, with the same bulge and the same start and end width. A
    // bulge of 1 between two points draws a half circle each way, so two points on the X axis
    // close into a circle.
    for (const ZcGePoint2d& p : points)
        pline->addVertexAt(i++, p, bulge, width, width);
    pline->setClosed(closed);
    ZcCmColor byBlock;
    // Colour index 0 is ByBlock, so the arrow takes the colour of whatever references the block.
    byBlock.setColorIndex(0);
    pline->setColor(byBlock);
    ZcDbObjectId id = db->add(pline, block->objectId(), false);
    TableAccess::entities(block).push_back(id);
    ObjectAccess::setEntityLayer(pline, db->recordByName(Table::Layer, L"0"));
    // The ByBlock linetype is applied only when the database has that record. Otherwise the
    // polyline keeps its default linetype.
    ZcDbObjectId byBlockLt = db->recordByName(Table::Linetype, L"ByBlock");
    if (!byBlockLt.isNull())
        ObjectAccess::setEntityLinetype(pline, byBlockLt);
}

/// Draws a standard arrow of unit size, tip at the origin, pointing along +X from -X.
bool drawArrow(const std::wstring& kind, ZcDbBlockTableRecord* block, DatabaseImpl* db) {
    // Sizes are for a unit arrow. For Dot, a circle of radius 0.25 drawn with width 0.5 fills out
    // to radius 0.5, giving a solid disk of diameter 1. Closed is a triangle from the tip at the
    // origin back to x = -1 with half-height 1/6. ClosedBlank draws the same outline as Closed.
    // Open leaves the tip in the middle of an unclosed path. ArchTick is the Oblique 45° tick
    // drawn with width 0.15.
    if (sameName(kind, L"Dot"))
        addOutline(block, db, {{-0.25, 0.0}, {0.25, 0.0}}, 1.0, 0.5, true);
    else if (sameName(kind, L"DotSmall"))
        addOutline(block, db, {{-0.0625, 0.0}, {0.0625, 0.0}}, 1.0, 0.125, true);
    else if (sameName(kind, L"DotBlank"))
        addOutline(block, db, {{-0.5, 0.0}, {0.5, 0.0}}, 1.0, 0.0, true);
    else if (sameName(kind, L"Small"))
        addOutline(block, db, {{-0.0625, 0.0}, {0.0625, 0.0}}, 1.0, 0.0, true);
    else if (sameName(kind, L"Closed") || sameName(kind, L"ClosedBlank"))
        addOutline(block, db, {{0.0, 0.0}, {-1.0, 1.0 / 6.0}, {-1.0, -1.0 / 6.0}}, 0.0, 0.0, true);
    else if (sameName(kind, L"Open"))
        addOutline(block, db, {{-1.0, 1.0 / 6.0}, {0.0, 0.0}, {-1.0, -1.0 / 6.0}}, 0.0, 0.0, false);
    else if (sameName(kind, L"Oblique"))
        addOutline(block, db, {{-0.5, -0.5}, {0.5, 0.5}}, 0.0, 0.0, false);
    else if (sameName(kind, L"ArchTick"))
        addOutline(block, db, {{-0.5, -0.5}, {0.5, 0.5}}, 0.0, 0.15, false);
    else if (sameName(kind, L"None"))
        ;  // an empty block
    else
        return false;
    // None also returns true, leaving the block with no entities. Only names outside the list
    // return false.
    return true;
}

}  // namespace

// Returns the id of an existing block that has the name exactly as given, or of the standard block
// for a known arrow kind, creating that block if needed. It returns null for a null database, an
// empty name or an unknown kind.
ZcDbObjectId ensureArrowBlock(DatabaseImpl* db, const std::wstring& name) {
    if (!db || name.empty())
        return ZcDbObjectId::kNull;
    ZcDbObjectId id = db->recordByName(Table::Block, name);
    if (!id.isNull())
        return id;
    // One leading underscore is dropped before matching, so "_Dot" and "Dot" both select the Dot
    // kind.
    std::wstring kind = name[0] == L'_' ? name.substr(1) : name;
    static const wchar_t* kKinds[] = {L"Dot",         L"DotSmall", L"DotBlank", L"Small",    L"Closed",
                                      L"ClosedBlank", L"Open",     L"Oblique",  L"ArchTick", L"None"};
    const wchar_t* canonical = nullptr;
    for (const wchar_t* k : kKinds)
        if (sameName(kind, k))
            canonical = k;
    if (!canonical)
        return ZcDbObjectId::kNull;
    // The block name is built from the table entry, not from the caller's spelling. Both "Dot" and
    // "_Dot" lead to the block "_Dot", so a second request finds the block made by the first.
    std::wstring blockName = std::wstring(L"_") + canonical;
    id = db->recordByName(Table::Block, blockName);
    if (!id.isNull())
        return id;
    auto* block = new ZcDbBlockTableRecord;
    id = db->addRecord(Table::Block, block, blockName);
    // When addRecord fails the block is not owned by the database, so it is deleted here.
    if (id.isNull()) {
        delete block;
        return id;
    }
    // The block is drawn only after addRecord, because addOutline needs the block's object id as
    // owner. drawArrow cannot return false here, since canonical always comes from kKinds.
    drawArrow(canonical, block, db);
    return id;
}

}  // namespace host::db

ZCRX_DEFINE_MEMBERS(ZcDbLeader, ZcDbCurve);

bool ZcDbLeader::appendVertex(const ZcGePoint3d& p) {
    // Points with any infinite or NaN coordinate are rejected, as are calls while the leader is
    // not writable. Both cases return false.
    if (checkWrite() != Zcad::eOk || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        return false;
    vertices_.push_back(p);
    return true;
}

// On an empty leader, or when the leader is not writable, this does nothing.
void ZcDbLeader::removeLastVertex() {
    if (checkWrite() == Zcad::eOk && !vertices_.empty())
        vertices_.pop_back();
}

ZcGePoint3d ZcDbLeader::vertexAt(int index) const {
    // An out-of-range index returns the origin instead of an error.
    return index >= 0 && index < numVertices() ? vertices_[static_cast<size_t>(index)] : ZcGePoint3d::kOrigin;
}

bool ZcDbLeader::setVertexAt(int index, const ZcGePoint3d& p) {
    if (checkWrite() != Zcad::eOk || index < 0 || index >= numVertices())
        return false;
    vertices_[static_cast<size_t>(index)] = p;
    return true;
}

// These also return the origin for an empty leader. attachAnnotation then measures the offset from
// the origin.
ZcGePoint3d ZcDbLeader::firstVertex() const { return vertices_.empty() ? ZcGePoint3d::kOrigin : vertices_.front(); }
ZcGePoint3d ZcDbLeader::lastVertex() const { return vertices_.empty() ? ZcGePoint3d::kOrigin : vertices_.back(); }

Zcad::ErrorStatus ZcDbLeader::setNormal(const ZcGeVector3d& n) {
    WRITE_CHECK
    if (n.isZeroLength())
        return Zcad::eInvalidInput;
    // The normal is stored at unit length.
    normal_ = n.normal();
    return Zcad::eOk;
}

void ZcDbLeader::enableArrowHead() {
    if (checkWrite() == Zcad::eOk)
        arrow_ = true;
}
void ZcDbLeader::disableArrowHead() {
    if (checkWrite() == Zcad::eOk)
        arrow_ = false;
}
void ZcDbLeader::setToSplineLeader() {
    if (checkWrite() == Zcad::eOk)
        splined_ = true;
}
void ZcDbLeader::setToStraightLeader() {
    if (checkWrite() == Zcad::eOk)
        splined_ = false;
}

// An empty name clears the override. Any other name needs the leader to be in a database and must
// name an existing block or a standard arrow kind; an unknown name gives eKeyNotFound.
Zcad::ErrorStatus ZcDbLeader::setDimldrblk(const ZTCHAR* name) {
    WRITE_CHECK
    std::wstring n = host::db::safeText(name);
    if (n.empty()) {
        arrowBlock_.setNull();
        return Zcad::eOk;
    }
    DatabaseImpl* db = host::db::lookupImpl(this);
    if (!db)
        return Zcad::eNoDatabase;
    ZcDbObjectId id = host::db::ensureArrowBlock(db, n);
    if (id.isNull())
        return Zcad::eKeyNotFound;
    arrowBlock_ = id;
    return Zcad::eOk;
}

// A null id clears the override. Any other id must open as a block table record.
Zcad::ErrorStatus ZcDbLeader::setDimldrblk(ZcDbObjectId block) {
    WRITE_CHECK
    if (!block.isNull() && !host::db::peek<ZcDbBlockTableRecord>(block))
        return Zcad::eWrongObjectType;
    arrowBlock_ = block;
    return Zcad::eOk;
}

double ZcDbLeader::dimasz() const {
    if (hasDimasz_)
        return dimasz_;
    ZcDbDatabase* db = lookupDatabase();
    return db ? db->dimasz() : 2.5;
}

// The check !(size >= 0.0) rejects NaN as well as negative values, and zero is accepted. Once set,
// the override is used in place of the database value by dimasz().
Zcad::ErrorStatus ZcDbLeader::setDimasz(double size) {
    WRITE_CHECK
    if (!(size >= 0.0) || !std::isfinite(size))
        return Zcad::eInvalidInput;
    dimasz_ = size;
    hasDimasz_ = true;
    return Zcad::eOk;
}

// Resolved the same way as dimasz: override first, then the database, then 1.0.
double ZcDbLeader::dimscale() const {
    if (hasDimscale_)
        return dimscale_;
    ZcDbDatabase* db = lookupDatabase();
    return db ? db->dimscale() : 1.0;
}

// Zero passes this check. subGetGeomExtents then treats a scale of 0 as 1.
Zcad::ErrorStatus ZcDbLeader::setDimscale(double scale) {
    WRITE_CHECK
    if (!(scale >= 0.0) || !std::isfinite(scale))
        return Zcad::eInvalidInput;
    dimscale_ = scale;
    hasDimscale_ = true;
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLeader::setDimensionStyle(ZcDbObjectId style) {
    WRITE_CHECK
    dimStyle_ = style;
    return Zcad::eOk;
}

/// The point of an annotation the leader leads to.
static bool annotationPoint(ZcDbObjectId id, ZcGePoint3d& point) {
    ZcDbObject* object = host::db::findObject(id);
    if (auto* text = ZcDbMText::cast(object)) {
        point = text->location();
        return true;
    }
    if (auto* ref = ZcDbBlockReference::cast(object)) {
        point = ref->position();
        return true;
    }
    return false;
}

// The offset runs from the last vertex to the annotation's point. With a last vertex at (10,5,0)
// and MText at (12,6,0), the offset is (2,1,0). The database comparison applies only once the
// leader itself is in a database.
Zcad::ErrorStatus ZcDbLeader::attachAnnotation(ZcDbObjectId annotation) {
    WRITE_CHECK
    ZcGePoint3d at;
    if (annotation.isNull() || !annotationPoint(annotation, at))
        return Zcad::eInvalidInput;
    if (database() && annotation.database() != database())
        return Zcad::eWrongDatabase;
    annotation_ = annotation;
    offset_ = at - lastVertex();
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLeader::detachAnnotation() {
    WRITE_CHECK
    annotation_.setNull();
    offset_ = ZcGeVector3d();
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLeader::setAnnotationOffset(const ZcGeVector3d& offset) {
    WRITE_CHECK
    offset_ = offset;
    return Zcad::eOk;
}

// Recomputes the offset from the annotation's current point. If the annotation is missing or is no
// longer a supported type, the old offset is kept.
Zcad::ErrorStatus ZcDbLeader::evaluateLeader() {
    WRITE_CHECK
    ZcGePoint3d at;
    if (!annotation_.isNull() && annotationPoint(annotation_, at))
        offset_ = at - lastVertex();
    return Zcad::eOk;
}

// The parameter equals the vertex index along the path, so a leader with 3 vertices ends at
// parameter 2.
Zcad::ErrorStatus ZcDbLeader::getEndParam(double& param) const {
    if (vertices_.empty())
        return Zcad::eNotApplicable;
    param = static_cast<double>(vertices_.size() - 1);
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLeader::getStartPoint(ZcGePoint3d& p) const {
    if (vertices_.empty())
        return Zcad::eNotApplicable;
    p = vertices_.front();
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLeader::getEndPoint(ZcGePoint3d& p) const {
    if (vertices_.empty())
        return Zcad::eNotApplicable;
    p = vertices_.back();
    return Zcad::eOk;
}

// A parameter slightly outside [0, n], within 1e-9, is clamped. The segment index is capped at
// size - 2, so param = n lands at the end of the last segment. With vertices (0,0), (10,0) and
// (10,5), param 1.5 gives s = 1 and the point (10,2.5).
Zcad::ErrorStatus ZcDbLeader::getPointAtParam(double param, ZcGePoint3d& point) const {
    double n = static_cast<double>(vertices_.size()) - 1.0;
    if (vertices_.empty() || param < -1e-9 || param > n + 1e-9)
        return Zcad::eInvalidInput;
    if (vertices_.size() == 1) {
        point = vertices_.front();
        return Zcad::eOk;
    }
    double p = std::clamp(param, 0.0, n);
    size_t s = std::min(static_cast<size_t>(p), vertices_.size() - 2);
    point = vertices_[s] + (vertices_[s + 1] - vertices_[s]) * (p - static_cast<double>(s));
    return Zcad::eOk;
}

// The point is projected onto each segment in turn, and the first segment it lies on within 1e-6
// wins. A shared vertex therefore gets the earlier segment's end parameter: vertex 1 yields
// parameter 1 from segment 0. A zero-length segment uses t = 0.
Zcad::ErrorStatus ZcDbLeader::getParamAtPoint(const ZcGePoint3d& point, double& param) const {
    for (size_t s = 0; s + 1 < vertices_.size(); ++s) {
        ZcGeVector3d d = vertices_[s + 1] - vertices_[s];
        double len2 = d.lengthSqrd();
        double t = len2 > 0.0 ? (point - vertices_[s]).dotProduct(d) / len2 : 0.0;
        if (t < -1e-9 || t > 1.0 + 1e-9)
            continue;
        if ((vertices_[s] + d * t).distanceTo(point) <= 1e-6) {
            param = static_cast<double>(s) + std::clamp(t, 0.0, 1.0);
            return Zcad::eOk;
        }
    }
    // A single-vertex leader has no segments, so the loop above never runs and that vertex is
    // checked here.
    if (vertices_.size() == 1 && vertices_[0].distanceTo(point) <= 1e-6) {
        param = 0.0;
        return Zcad::eOk;
    }
    return Zcad::eInvalidInput;
}

// The length of every full segment is added, plus the covered fraction of the partial one. For
// (0,0), (10,0), (10,5) at param 1.5, the distance is 10 + 5 × 0.5 = 12.5. A single vertex gives
// 0.
Zcad::ErrorStatus ZcDbLeader::getDistAtParam(double param, double& dist) const {
    double n = static_cast<double>(vertices_.size()) - 1.0;
    if (vertices_.empty() || param < -1e-9 || param > n + 1e-9)
        return Zcad::eInvalidInput;
    dist = 0.0;
    double p = std::clamp(param, 0.0, n);
    for (size_t s = 0; s + 1 < vertices_.size() && static_cast<double>(s) < p; ++s) {
        double part = std::min(1.0, p - static_cast<double>(s));
        dist += vertices_[s].distanceTo(vertices_[s + 1]) * part;
    }
    return Zcad::eOk;
}

// Segment lengths are subtracted in order until the remainder fits. With the vertices above, a
// distance of 12.5 leaves 2.5 on segment 1 of length 5, giving parameter 1.5. A distance beyond
// the total length by more than 1e-9 fails.
Zcad::ErrorStatus ZcDbLeader::getParamAtDist(double dist, double& param) const {
    if (vertices_.empty() || dist < -1e-9)
        return Zcad::eInvalidInput;
    double left = std::max(0.0, dist);
    for (size_t s = 0; s + 1 < vertices_.size(); ++s) {
        double len = vertices_[s].distanceTo(vertices_[s + 1]);
        if (left <= len + 1e-9) {
            param = static_cast<double>(s) + (len > 0.0 ? std::min(1.0, left / len) : 0.0);
            return Zcad::eOk;
        }
        left -= len;
    }
    // This branch is reached when no segment matched, such as a single vertex with distance 0. It
    // returns the end parameter.
    if (left <= 1e-9) {
        param = static_cast<double>(vertices_.size() - 1);
        return Zcad::eOk;
    }
    return Zcad::eInvalidInput;
}

// The derivative is the chord vector of the segment containing param, without normalization. An
// integer param uses the segment that starts there, except at the end, which uses the last
// segment.
Zcad::ErrorStatus ZcDbLeader::getFirstDeriv(double param, ZcGeVector3d& deriv) const {
    if (vertices_.size() < 2 || param < -1e-9 || param > static_cast<double>(vertices_.size() - 1) + 1e-9)
        return Zcad::eInvalidInput;
    size_t s = std::min(static_cast<size_t>(std::max(0.0, param)), vertices_.size() - 2);
    deriv = vertices_[s + 1] - vertices_[s];
    return Zcad::eOk;
}

// fn receives each object id held by the leader after the base entity's ids. Because it gets a
// reference, it can also rewrite them.
void ZcDbLeader::forEachReference(const std::function<void(ZcDbObjectId&)>& fn) {
    ZcDbEntity::forEachReference(fn);
    fn(arrowBlock_);
    fn(dimStyle_);
    fn(annotation_);
}

Zcad::ErrorStatus ZcDbLeader::subTransformBy(const ZcGeMatrix3d& m) {
    for (ZcGePoint3d& p : vertices_)
        p.transformBy(m);
    normal_.transformBy(m);
    // A matrix that collapses the normal falls back to the Z axis.
    normal_ = normal_.isZeroLength() ? ZcGeVector3d::kZAxis : normal_.normal();
    // The offset is transformed as a vector, so translation does not change it.
    offset_.transformBy(m);
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbLeader::subGetGeomExtents(ZcDbExtents& e) const {
    if (vertices_.empty())
        return Zcad::eInvalidExtents;
    for (const ZcGePoint3d& p : vertices_)
        e.addPoint(p);
    if (arrow_) {
        // The arrowhead adds a square in X and Y only, with side dimasz × dimscale, centred on the
        // first vertex. A dimscale of 0 counts as 1. For example, dimasz 2.5 and dimscale 4 give a
        // box of ±5.
        double size = dimasz() * (dimscale() > 0.0 ? dimscale() : 1.0);
        e.addPoint(vertices_.front() - ZcGeVector3d(size / 2, size / 2, 0));
        e.addPoint(vertices_.front() + ZcGeVector3d(size / 2, size / 2, 0));
    }
    return Zcad::eOk;
}
