// Hatches: pattern, loops of 2D vertices with bulges, transformation and extents.
#include <cmath>

#include "DbInternal.h"

ZCRX_DEFINE_MEMBERS(ZcDbHatch, ZcDbEntity);

// A new pattern discards all pattern definitions, so definitions must be appended after
// setPattern. The type must lie between kUserDefined and kCustomDefined, and the name must be
// non-empty.
Zcad::ErrorStatus ZcDbHatch::setPattern(HatchPatternType type, const ZTCHAR* name) {
    WRITE_CHECK
    if (type < kUserDefined || type > kCustomDefined || !name || !*name)
        return Zcad::eInvalidInput;
    patternType_ = type;
    pattern_ = name;
    definitions_.clear();
    return Zcad::eOk;
}

// An out-of-range index gives eInvalidIndex with the outputs untouched. Otherwise dashes is
// emptied before being refilled.
Zcad::ErrorStatus ZcDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY,
                                                    double& offsetX, double& offsetY, ZcGeDoubleArray& dashes) const {
    if (index < 0 || index >= numPatternDefinitions())
        return Zcad::eInvalidIndex;
    const Definition& d = definitions_[static_cast<size_t>(index)];
    angle = d.angle;
    baseX = d.baseX;
    baseY = d.baseY;
    offsetX = d.offsetX;
    offsetY = d.offsetY;
    dashes.removeAll();
    for (double v : d.dashes)
        dashes.append(v);
    return Zcad::eOk;
}

// Every value, dashes included, must be finite. The definition is built in full first, so a bad
// value leaves definitions_ unchanged.
Zcad::ErrorStatus ZcDbHatch::appendPatternDefinition(double angle, double baseX, double baseY, double offsetX,
                                                     double offsetY, const ZcGeDoubleArray& dashes) {
    WRITE_CHECK
    Definition d{angle, baseX, baseY, offsetX, offsetY, {}};
    bool finite = std::isfinite(angle) && std::isfinite(baseX) && std::isfinite(baseY) && std::isfinite(offsetX) &&
                  std::isfinite(offsetY);
    for (double v : dashes) {
        finite = finite && std::isfinite(v);
        d.dashes.push_back(v);
    }
    if (!finite)
        return Zcad::eInvalidInput;
    definitions_.push_back(std::move(d));
    return Zcad::eOk;
}

// Solid fill is decided by the pattern name alone, compared with sameName.
bool ZcDbHatch::isSolidFill() const { return host::db::sameName(pattern_, L"SOLID"); }

Zcad::ErrorStatus ZcDbHatch::setHatchStyle(HatchStyle style) {
    WRITE_CHECK
    if (style < kNormal || style > kIgnore)
        return Zcad::eInvalidInput;
    style_ = style;
    return Zcad::eOk;
}

// Elevation and pattern angle take any value without checks.
Zcad::ErrorStatus ZcDbHatch::setElevation(double e) {
    WRITE_CHECK
    elevation_ = e;
    return Zcad::eOk;
}
Zcad::ErrorStatus ZcDbHatch::setPatternAngle(double a) {
    WRITE_CHECK
    patternAngle_ = a;
    return Zcad::eOk;
}

// The negated test rejects zero, negative values and NaN.
Zcad::ErrorStatus ZcDbHatch::setPatternScale(double s) {
    WRITE_CHECK
    if (!(s > 0.0))
        return Zcad::eInvalidInput;
    patternScale_ = s;
    return Zcad::eOk;
}

// The normal is stored at unit length, so later plane maps get a unit vector. A zero vector has no
// direction and is refused.
Zcad::ErrorStatus ZcDbHatch::setNormal(const ZcGeVector3d& n) {
    WRITE_CHECK
    if (n.isZeroLength())
        return Zcad::eInvalidInput;
    normal_ = n.normal();
    return Zcad::eOk;
}

// Needs at least two vertices. Bulges are either absent, which gives straight edges, or one per
// vertex, where the bulge at i bends the edge from vertex i to the next. Every stored loop carries
// the kPolyline bit, whatever type is passed.
Zcad::ErrorStatus ZcDbHatch::appendLoop(Zdesk::Int32 loopType, const ZcGePoint2dArray& vertices,
                                        const ZcGeDoubleArray& bulges) {
    WRITE_CHECK
    if (vertices.length() < 2 || (!bulges.isEmpty() && bulges.length() != vertices.length()))
        return Zcad::eInvalidInput;
    Loop loop;
    loop.type = loopType | kPolyline;
    for (const ZcGePoint2d& p : vertices)
        loop.vertices.push_back(p);
    for (int i = 0; i < vertices.length(); ++i)
        loop.bulges.push_back(bulges.isEmpty() ? 0.0 : bulges[i]);
    loops_.push_back(std::move(loop));
    return Zcad::eOk;
}

// Copies the loop out, clearing both output arrays first.
Zcad::ErrorStatus ZcDbHatch::getLoopAt(int index, Zdesk::Int32& loopType, ZcGePoint2dArray& vertices,
                                       ZcGeDoubleArray& bulges) const {
    if (index < 0 || index >= numLoops())
        return Zcad::eInvalidIndex;
    const Loop& loop = loops_[static_cast<size_t>(index)];
    loopType = loop.type;
    vertices.removeAll();
    bulges.removeAll();
    for (const ZcGePoint2d& p : loop.vertices)
        vertices.append(p);
    for (double b : loop.bulges)
        bulges.append(b);
    return Zcad::eOk;
}

Zcad::ErrorStatus ZcDbHatch::removeLoopAt(int index) {
    WRITE_CHECK
    if (index < 0 || index >= numLoops())
        return Zcad::eInvalidIndex;
    loops_.erase(loops_.begin() + index);
    return Zcad::eOk;
}

// Nothing is computed here, and the call always succeeds.
Zcad::ErrorStatus ZcDbHatch::evaluateHatch(bool) { return Zcad::eOk; }

// Only uniform-scale orthogonal matrices are accepted. A non-uniform scale would turn circular
// arcs into ellipses, which bulges cannot express.
Zcad::ErrorStatus ZcDbHatch::subTransformBy(const ZcGeMatrix3d& m) {
    ZcGeMatrix3d copy = m;
    if (!copy.isUniScaledOrtho())
        return Zcad::eCannotScaleNonUniformly;
    // A negative determinant mirrors the plane, which reverses the turning direction of every arc,
    // so the bulges change sign to match.
    bool mirrored = copy.det() < 0.0;
    ZcGeVector3d n = normal_;
    n.transformBy(m);
    n.normalize();
    // Each 2D vertex is lifted to 3D in the old plane at the old elevation, transformed, then
    // expressed in the new plane. That plane's z becomes the new elevation.
    ZcGeMatrix3d fromPlane = ZcGeMatrix3d::planeToWorld(normal_), toPlane = ZcGeMatrix3d::worldToPlane(n);
    double z = elevation_;
    for (Loop& loop : loops_) {
        for (ZcGePoint2d& p : loop.vertices) {
            ZcGePoint3d q = toPlane * (m * (fromPlane * ZcGePoint3d(p.x, p.y, elevation_)));
            p.set(q.x, q.y);
            z = q.z;
        }
        if (mirrored)
            for (double& b : loop.bulges)
                b = -b;
    }
    // Pattern lines follow the plane map: base points as points, offsets and directions as
    // vectors, dashes by the scale.
    auto inPlane = [&](double x, double y) {
        ZcGePoint3d q = toPlane * (m * (fromPlane * ZcGePoint3d(x, y, elevation_)));
        return ZcGePoint2d(q.x, q.y);
    };
    // Transforming the origin lets offsets and directions be carried as differences of transformed
    // points, which removes the translation part.
    const ZcGePoint2d origin = inPlane(0, 0);
    for (Definition& d : definitions_) {
        ZcGePoint2d base = inPlane(d.baseX, d.baseY), offset = inPlane(d.offsetX, d.offsetY),
                    ahead = inPlane(std::cos(d.angle), std::sin(d.angle));
        d.baseX = base.x;
        d.baseY = base.y;
        d.offsetX = offset.x - origin.x;
        d.offsetY = offset.y - origin.y;
        d.angle = std::atan2(ahead.y - origin.y, ahead.x - origin.x);
        for (double& v : d.dashes)
            v *= m.scale();
    }
    normal_ = n;
    elevation_ = z;
    // Dashes and the pattern scale are multiplied by the matrix's uniform scale.
    patternScale_ *= m.scale();
    return Zcad::eOk;
}

// Extents are taken in world space: each vertex and each sampled arc point is mapped out of the
// hatch plane at the elevation. With no loops the box stays invalid and eInvalidExtents is
// returned.
Zcad::ErrorStatus ZcDbHatch::subGetGeomExtents(ZcDbExtents& e) const {
    ZcGeMatrix3d fromPlane = ZcGeMatrix3d::planeToWorld(normal_);
    for (const Loop& loop : loops_) {
        size_t n = loop.vertices.size();
        for (size_t i = 0; i < n; ++i) {
            const ZcGePoint2d& a = loop.vertices[i];
            // The modulo closes the loop, so the last vertex's edge runs back to the first.
            const ZcGePoint2d& b = loop.vertices[(i + 1) % n];
            double bulge = loop.bulges[i];
            e.addPoint(fromPlane * ZcGePoint3d(a.x, a.y, elevation_));
            if (bulge == 0.0)
                continue;
            // Sample the arc.
            double theta = 4.0 * std::atan(bulge);
            // theta above is the arc's included angle, signed like the bulge. For bulge 1, theta =
            // pi: a half circle with r = len / 2 and its centre at the chord's midpoint, since
            // cos(pi/2) = 0.
            ZcGeVector2d chord = b - a;
            double len = chord.length();
            if (len == 0.0)
                continue;
            // A negative bulge gives a negative theta and r, which puts the centre on the other
            // side of the chord and turns the samples clockwise.
            double r = len / (2.0 * std::sin(theta / 2.0));
            ZcGeVector2d dir = chord / len, perp(-dir.y, dir.x);
            ZcGePoint2d c = a + chord * 0.5 + perp * (r * std::cos(theta / 2.0));
            // Takes 31 interior samples, for k = 1 to 31, by rotating a - c from the start. The
            // arc's end point is added as the next vertex.
            for (int k = 1; k < 32; ++k) {
                ZcGeVector2d v = a - c;
                v.rotateBy(theta * k / 32.0);
                ZcGePoint2d p = c + v;
                e.addPoint(fromPlane * ZcGePoint3d(p.x, p.y, elevation_));
            }
        }
    }
    return e.isValid() ? Zcad::eOk : Zcad::eInvalidExtents;
}
