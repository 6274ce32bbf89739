// Two-dimensional vectors of the host's geometry library.
#pragma once

#include <cmath>

#include "zcgegbl.h"

// A displacement in the plane, produced by subtracting ZcGePoint2d values; members default to
// zero.
class ZCAD_PORT ZcGeVector2d {
public:
    ZcGeVector2d() = default;
    ZcGeVector2d(double xx, double yy) : x(xx), y(yy) {}

    static const ZcGeVector2d kIdentity;
    static const ZcGeVector2d kXAxis;
    static const ZcGeVector2d kYAxis;

    // std::hypot avoids overflow or underflow in the intermediate squares, e.g. (3,4) gives 5;
    // lengthSqrd skips the root and suits comparing lengths.
    double length() const { return std::hypot(x, y); }
    double lengthSqrd() const { return x * x + y * y; }
    double dotProduct(const ZcGeVector2d& v) const { return x * v.x + y * v.y; }
    /// The angle from the X axis, 0 to 2 pi.
    double angle() const;
    ZcGeVector2d normal(const ZcGeTol& tol = ZcGeContext::gTol) const;
    ZcGeVector2d& normalize(const ZcGeTol& tol = ZcGeContext::gTol);
    ZcGeVector2d& rotateBy(double angle);
    // A vector counts as zero when its length is at most tol.equalVector(), not only when it is
    // exactly zero.
    bool isZeroLength(const ZcGeTol& tol = ZcGeContext::gTol) const { return length() <= tol.equalVector(); }
    // Compares the length of the difference with tol.equalVector(), so == and != are tolerance
    // tests; e.g. (1,0) and (1,1e-12) compare equal under any tolerance above 1e-12.
    bool isEqualTo(const ZcGeVector2d& v, const ZcGeTol& tol = ZcGeContext::gTol) const {
        return (*this - v).length() <= tol.equalVector();
    }

    ZcGeVector2d operator+(const ZcGeVector2d& v) const { return {x + v.x, y + v.y}; }
    ZcGeVector2d operator-(const ZcGeVector2d& v) const { return {x - v.x, y - v.y}; }
    ZcGeVector2d operator-() const { return {-x, -y}; }
    ZcGeVector2d operator*(double s) const { return {x * s, y * s}; }
    ZcGeVector2d operator/(double s) const { return {x / s, y / s}; }
    ZcGeVector2d& operator+=(const ZcGeVector2d& v) {
        x += v.x;
        y += v.y;
        return *this;
    }
    ZcGeVector2d& operator-=(const ZcGeVector2d& v) {
        x -= v.x;
        y -= v.y;
        return *this;
    }
    ZcGeVector2d& operator*=(double s) {
        x *= s;
        y *= s;
        return *this;
    }
    bool operator==(const ZcGeVector2d& v) const { return isEqualTo(v); }
    bool operator!=(const ZcGeVector2d& v) const { return !isEqualTo(v); }
    // Index 0 gives x and any other index gives y.
    double operator[](unsigned i) const { return i == 0 ? x : y; }
    double& operator[](unsigned i) { return i == 0 ? x : y; }

    double x = 0.0;
    double y = 0.0;
};

// Lets the scalar come first, as 2.0 * v, by forwarding to the member operator.
inline ZcGeVector2d operator*(double s, const ZcGeVector2d& v) { return v * s; }
