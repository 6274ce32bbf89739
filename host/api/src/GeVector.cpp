// Vectors, points and scales of the host's geometry library.
#include <algorithm>
#include <cmath>
#include <type_traits>

#include "zcgemat3d.h"
#include "zcgepnt2d.h"
#include "zcgepnt3d.h"
#include "zcgescl3d.h"

// Defines the shared tolerance and the constant axes, origins and unit scale, then the vector,
// point and scale operations that need more than inline arithmetic. Normalizing leaves any vector
// no longer than the tolerance's equalVector unchanged, and the 3D angle, perpendicular and
// parallel methods all build on it. Vectors pass through only the 3x3 part of a matrix, while
// points go through the full 4x4 with a homogeneous divide. The layout asserts make sure a point
// or vector is exactly its doubles, so it can be read as a contiguous array.
static_assert(std::is_standard_layout_v<ZcGePoint3d> && sizeof(ZcGePoint3d) == 3 * sizeof(double),
              "asDblArray needs three contiguous doubles");
static_assert(std::is_standard_layout_v<ZcGeVector3d> && sizeof(ZcGeVector3d) == 3 * sizeof(double));
static_assert(sizeof(ZcGePoint2d) == 2 * sizeof(double));

ZcGeTol ZcGeContext::gTol;

const ZcGeVector2d ZcGeVector2d::kIdentity(1.0, 0.0);
const ZcGeVector2d ZcGeVector2d::kXAxis(1.0, 0.0);
const ZcGeVector2d ZcGeVector2d::kYAxis(0.0, 1.0);
const ZcGePoint2d ZcGePoint2d::kOrigin(0.0, 0.0);
const ZcGeVector3d ZcGeVector3d::kIdentity(1.0, 0.0, 0.0);
const ZcGeVector3d ZcGeVector3d::kXAxis(1.0, 0.0, 0.0);
const ZcGeVector3d ZcGeVector3d::kYAxis(0.0, 1.0, 0.0);
const ZcGeVector3d ZcGeVector3d::kZAxis(0.0, 0.0, 1.0);
const ZcGePoint3d ZcGePoint3d::kOrigin(0.0, 0.0, 0.0);
const ZcGeScale3d ZcGeScale3d::kIdentity(1.0, 1.0, 1.0);

// The result lies in [0, 2π): atan2 gives (-π, π], and a negative angle is moved up by a full
// turn, so (0, -1) gives -π/2 and then 3π/2.
double ZcGeVector2d::angle() const {
    double a = std::atan2(y, x);
    return a < 0.0 ? a + 2.0 * ZcGe::kPi : a;
}

// A vector no longer than tol.equalVector() comes back unchanged, so a zero vector never divides
// by zero, but the result is then not of unit length.
ZcGeVector2d ZcGeVector2d::normal(const ZcGeTol& tol) const {
    double len = length();
    return len <= tol.equalVector() ? *this : *this / len;
}

ZcGeVector2d& ZcGeVector2d::normalize(const ZcGeTol& tol) { return *this = normal(tol); }

// Rotates counter-clockwise by a radians. The new x is held in nx because the new y still needs
// the old x, so (1, 0) by π/2 gives (0, 1).
ZcGeVector2d& ZcGeVector2d::rotateBy(double a) {
    double c = std::cos(a), s = std::sin(a);
    double nx = c * x - s * y;
    y = s * x + c * y;
    x = nx;
    return *this;
}

ZcGeVector3d ZcGeVector3d::normal(const ZcGeTol& tol) const {
    double len = length();
    return len <= tol.equalVector() ? *this : *this / len;
}

ZcGeVector3d& ZcGeVector3d::normalize(const ZcGeTol& tol) { return *this = normal(tol); }

// An axis that is still zero-length after normal() leaves the vector unrotated rather than
// producing NaN.
ZcGeVector3d& ZcGeVector3d::rotateBy(double a, const ZcGeVector3d& axis) {
    ZcGeVector3d k = axis.normal();
    if (k.isZeroLength())
        return *this;
    // Rodrigues' rotation formula.
    double c = std::cos(a), s = std::sin(a);
    *this = *this * c + k.crossProduct(*this) * s + k * (k.dotProduct(*this) * (1.0 - c));
    return *this;
}

// Only the upper-left 3x3 is applied, because a vector has no position: translation and the
// projective row are ignored. The results are staged in nx, ny and nz because every row reads all
// three old coordinates.
ZcGeVector3d& ZcGeVector3d::transformBy(const ZcGeMatrix3d& m) {
    double nx = m.entry[0][0] * x + m.entry[0][1] * y + m.entry[0][2] * z;
    double ny = m.entry[1][0] * x + m.entry[1][1] * y + m.entry[1][2] * z;
    double nz = m.entry[2][0] * x + m.entry[2][1] * y + m.entry[2][2] * z;
    x = nx;
    y = ny;
    z = nz;
    return *this;
}

// Gives the unsigned angle in [0, π], and 0 when either vector is zero-length. The clamp stops
// rounding from pushing the cosine past ±1, where acos would return NaN.
double ZcGeVector3d::angleTo(const ZcGeVector3d& v) const {
    double d = length() * v.length();
    if (d == 0.0)
        return 0.0;
    return std::acos(std::clamp(dotProduct(v) / d, -1.0, 1.0));
}

// Widens the range to [0, 2π): when the cross product points against reference, the angle is
// measured the other way round, so π/2 becomes 3π/2.
double ZcGeVector3d::angleTo(const ZcGeVector3d& v, const ZcGeVector3d& reference) const {
    double a = angleTo(v);
    if (crossProduct(v).dotProduct(reference) < 0.0)
        a = 2.0 * ZcGe::kPi - a;
    return a;
}

ZcGeVector3d ZcGeVector3d::perpVector() const {
    // The arbitrary-axis rule of the drawing format.
    ZcGeVector3d n = normal();
    // When the unit normal is within 1/64 of the Z axis in both x and y, Y×n is used, otherwise
    // Z×n. For example, n = (0, 0, 1) gives Y×Z = (1, 0, 0).
    const double limit = 1.0 / 64.0;
    ZcGeVector3d ax =
        (std::fabs(n.x) < limit && std::fabs(n.y) < limit) ? kYAxis.crossProduct(n) : kZAxis.crossProduct(n);
    return ax.normal();
}

// Both vectors are normalized, so the cross product's length is the sine of the angle between
// them. Opposite vectors therefore count as parallel, and a zero vector counts as parallel to any
// vector.
bool ZcGeVector3d::isParallelTo(const ZcGeVector3d& v, const ZcGeTol& tol) const {
    ZcGeVector3d a = normal(), b = v.normal();
    return a.crossProduct(b).length() <= tol.equalVector();
}

ZcGePoint3d& ZcGePoint3d::transformBy(const ZcGeMatrix3d& m) { return *this = m * *this; }

// Computes the full 4x4 product and divides by w, where a w of zero is taken as 1. For a matrix
// whose bottom row is (0, 0, 0, 1), w is 1 and this is a plain rotate, scale and translate.
ZcGePoint3d operator*(const ZcGeMatrix3d& m, const ZcGePoint3d& p) {
    const auto& e = m.entry;
    double w = e[3][0] * p.x + e[3][1] * p.y + e[3][2] * p.z + e[3][3];
    if (w == 0.0)
        w = 1.0;
    return {(e[0][0] * p.x + e[0][1] * p.y + e[0][2] * p.z + e[0][3]) / w,
            (e[1][0] * p.x + e[1][1] * p.y + e[1][2] * p.z + e[1][3]) / w,
            (e[2][0] * p.x + e[2][1] * p.y + e[2][2] * p.z + e[2][3]) / w};
}

// Compares each factor separately against the same equalVector tolerance.
bool ZcGeScale3d::isEqualTo(const ZcGeScale3d& s, const ZcGeTol& tol) const {
    return std::fabs(sx - s.sx) <= tol.equalVector() && std::fabs(sy - s.sy) <= tol.equalVector() &&
           std::fabs(sz - s.sz) <= tol.equalVector();
}
