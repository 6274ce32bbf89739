// What entities the model keeps only as they were read look like: ellipses, splines,
// dimensions (their blocks), traces, 3D faces, 3D and polyface polylines, meshes,
// construction lines and rays, arrays of references, and hatches whose boundaries hold
// ellipse or spline edges. Everything is projected on the XY plane, as a plan shows it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <numbers>
#include <optional>
#include <unordered_map>

#include "DwgIo.h"
#include "host/render/Hatch.h"
#include "host/render/Render.h"
#include "zcdbents.h"

namespace host::dwgio {
namespace {

namespace dxf = host::dxf;
namespace hr = host::render;

constexpr double kPi = std::numbers::pi;
// Points a spline or an edge curve is cut into per span, and at most over all.
constexpr int kPiecesPerSpan = 24;
constexpr std::size_t kMaxCurvePoints = 20000;
// Most vertices and faces a mesh is drawn with (a file may claim any count).
constexpr std::size_t kMaxMeshItems = 1000000;
// Highest spline degree evaluated (each point costs the square of it); real files stay
// far below. Higher ones are drawn by their control points.
constexpr int kMaxDegree = 32;
// Most cells of an array of references drawn.
constexpr std::size_t kMaxArrayCells = 100000;

struct P3 {
    double x = 0, y = 0, z = 0;
};
P3 operator+(P3 a, P3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
P3 operator*(P3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }
P3 cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
hr::Point2 xy(P3 p) { return {p.x, p.y}; }

/// The groups of a kept entity, in file order, by code.
class Groups {
public:
    explicit Groups(const dxf::EntityBase& e) {
        for (const dxf::ExtraTag& t : e.extra) tags_.push_back(&t.tag);
    }
    std::optional<double> number(int code) const {
        for (const dxf::Tag* t : tags_)
            if (t->code == code) return t->toDouble();
        return std::nullopt;
    }
    double number(int code, double fallback) const { return number(code).value_or(fallback); }
    std::string text(int code) const {
        for (const dxf::Tag* t : tags_)
            if (t->code == code) return t->value;
        return {};
    }
    /// The point of codes code, code+10, code+20 (the first of them in the file).
    std::optional<P3> point(int code) const {
        auto x = number(code), y = number(code + 10);
        if (!x || !y) return std::nullopt;
        return P3{*x, *y, number(code + 20, 0)};
    }
    /// Every point of codes code/code+10/code+20, in file order.
    std::vector<P3> points(int code) const {
        std::vector<P3> out;
        for (const dxf::Tag* t : tags_) {
            if (t->code == code) out.push_back({t->toDouble().value_or(0), 0, 0});
            else if (t->code == code + 10 && !out.empty()) out.back().y = t->toDouble().value_or(0);
            else if (t->code == code + 20 && !out.empty()) out.back().z = t->toDouble().value_or(0);
        }
        return out;
    }
    /// Every value of a code, in file order.
    std::vector<double> numbers(int code) const {
        std::vector<double> out;
        for (const dxf::Tag* t : tags_)
            if (t->code == code) out.push_back(t->toDouble().value_or(0));
        return out;
    }
    const std::vector<const dxf::Tag*>& tags() const { return tags_; }

private:
    std::vector<const dxf::Tag*> tags_;
};

bool finite(P3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

/// Object coordinates of the plane with normal n to world coordinates.
P3 toWorld(P3 p, P3 n) {
    if (n.x == 0 && n.y == 0 && n.z == 1) return p;
    ZcGePoint3d w = ZcGeMatrix3d::planeToWorld(ZcGeVector3d(n.x, n.y, n.z)) * ZcGePoint3d(p.x, p.y, p.z);
    return {w.x, w.y, w.z};
}

P3 normalOf(const Groups& g) {
    P3 n = g.point(210).value_or(P3{0, 0, 1});
    if (!finite(n) || (n.x == 0 && n.y == 0 && n.z == 0)) return {0, 0, 1};
    return n;
}

/// A NURBS curve of degree p: control points, knots, weights (empty: all 1).
std::vector<P3> evaluateSpline(int p, const std::vector<P3>& control, const std::vector<double>& knots,
                               const std::vector<double>& weights) {
    const std::size_t n = control.size();
    if (p < 1 || p > kMaxDegree || n < static_cast<std::size_t>(p) + 1 || knots.size() != n + p + 1) return control;
    const bool rational = weights.size() == n;
    std::vector<P3> out;
    auto at = [&](std::size_t span, double t) {
        // de Boor's algorithm on homogeneous points.
        std::vector<P3> d(p + 1);
        std::vector<double> w(p + 1);
        for (int j = 0; j <= p; ++j) {
            const std::size_t i = span - p + j;
            w[j] = rational ? weights[i] : 1.0;
            d[j] = control[i] * w[j];
        }
        for (int r = 1; r <= p; ++r)
            for (int j = p; j >= r; --j) {
                const std::size_t i = span - p + j;
                const double den = knots[i + p - r + 1] - knots[i];
                const double a = den > 0 ? (t - knots[i]) / den : 0;
                d[j] = d[j - 1] * (1 - a) + d[j] * a;
                w[j] = w[j - 1] * (1 - a) + w[j] * a;
            }
        return w[p] != 0 ? d[p] * (1 / w[p]) : d[p];
    };
    for (std::size_t span = p; span < n && out.size() < kMaxCurvePoints; ++span) {
        const double t0 = knots[span], t1 = knots[span + 1];
        if (!(t1 > t0)) continue;
        for (int k = out.empty() ? 0 : 1; k <= kPiecesPerSpan; ++k)
            out.push_back(at(span, t0 + (t1 - t0) * k / kPiecesPerSpan));
    }
    return out.empty() ? control : out;
}

/// A smooth curve through fit points, as a spline stored by its fit points alone is drawn:
/// a cubic through every point with chord-length parameters, curvature-free at open ends,
/// or leaving along the file's end tangents where it gives them.
std::vector<P3> throughPoints(const std::vector<P3>& fit, std::optional<P3> startTangent,
                              std::optional<P3> endTangent) {
    const std::size_t n = fit.size();
    if (n < 2 || n > kMaxCurvePoints) return fit;
    auto length = [](P3 v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); };
    std::vector<double> h(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        h[i] = length(fit[i + 1] + fit[i] * -1);
        if (!(h[i] > 0) || !std::isfinite(h[i])) return fit;
    }
    // First derivatives m at the points, from the tridiagonal system of a C2 cubic:
    // h[i] m[i-1] + 2 (h[i-1] + h[i]) m[i] + h[i-1] m[i+1] = 3 (h[i] d[i-1] + h[i-1] d[i]),
    // d the chord slopes; an open end has no curvature (2 m0 + m1 = 3 d0), a given tangent
    // fixes the derivative there (a unit vector: the parameter runs at unit speed).
    std::vector<P3> d(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) d[i] = (fit[i + 1] + fit[i] * -1) * (1 / h[i]);
    std::vector<double> lower(n), diag(n), upper(n);
    std::vector<P3> rhs(n);
    auto fixed = [&](std::optional<P3> t) { return t && finite(*t) && length(*t) > 0; };
    if (fixed(startTangent)) {
        diag[0] = 1;
        rhs[0] = *startTangent * (1 / length(*startTangent));
    } else {
        diag[0] = 2;
        upper[0] = 1;
        rhs[0] = d[0] * 3;
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        lower[i] = h[i];
        diag[i] = 2 * (h[i - 1] + h[i]);
        upper[i] = h[i - 1];
        rhs[i] = (d[i - 1] * h[i] + d[i] * h[i - 1]) * 3;
    }
    if (fixed(endTangent)) {
        diag[n - 1] = 1;
        rhs[n - 1] = *endTangent * (1 / length(*endTangent));
    } else {
        lower[n - 1] = 1;
        diag[n - 1] = 2;
        rhs[n - 1] = d[n - 2] * 3;
    }
    for (std::size_t i = 1; i < n; ++i) {  // Thomas algorithm: diagonally dominant, stable
        const double w = lower[i] / diag[i - 1];
        diag[i] -= w * upper[i - 1];
        rhs[i] = rhs[i] + rhs[i - 1] * -w;
    }
    std::vector<P3> m(n);
    m[n - 1] = rhs[n - 1] * (1 / diag[n - 1]);
    for (std::size_t i = n - 1; i-- > 0;) m[i] = (rhs[i] + m[i + 1] * -upper[i]) * (1 / diag[i]);
    std::vector<P3> out{fit.front()};
    for (std::size_t i = 0; i + 1 < n && out.size() < kMaxCurvePoints; ++i) {
        const P3 p0 = fit[i], p1 = fit[i + 1], m0 = m[i] * h[i], m1 = m[i + 1] * h[i];
        for (int k = 1; k <= kPiecesPerSpan; ++k) {
            const double t = static_cast<double>(k) / kPiecesPerSpan, t2 = t * t, t3 = t2 * t;
            out.push_back(p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (-2 * t3 + 3 * t2) +
                          m1 * (t3 - t2));
        }
    }
    return out;
}

hr::PolylinePrim polyline(const std::vector<P3>& points, bool closed) {
    hr::PolylinePrim line;
    for (const P3& q : points)
        if (finite(q)) line.vertices.push_back({xy(q), 0, 0, 0});
    line.closed = closed;
    return line;
}

void addEdge(host::db::EntityGraphics& g, P3 a, P3 b) {
    if (finite(a) && finite(b)) g.primitives.push_back(hr::LinePrim{xy(a), xy(b), 0, {}});
}

void ellipse(const Groups& g, host::db::EntityGraphics& out) {
    auto center = g.point(10), major = g.point(11);
    if (!center || !major) return;
    const P3 minor = cross(normalOf(g), *major) * g.number(40, 1);
    double start = g.number(41, 0), end = g.number(42, 2 * kPi);
    if (std::fabs(end - start) >= 2 * kPi - 1e-12) end = start;  // the whole ellipse
    out.primitives.push_back(hr::EllipsePrim{xy(*center), xy(*major), xy(minor), start, end, {}});
}

void spline(const Groups& g, host::db::EntityGraphics& out) {
    const int flags = static_cast<int>(g.number(70, 0));
    const std::vector<P3> control = g.points(10), fit = g.points(11);
    std::vector<P3> points =
        control.empty() ? throughPoints(fit, g.point(12), g.point(13))
                        : evaluateSpline(static_cast<int>(g.number(71, 3)), control, g.numbers(40), g.numbers(41));
    if (points.size() < 2) return;
    hr::PolylinePrim curve = polyline(points, (flags & 1) && control.empty());
    curve.continuousPattern = true;  // one curve: its dashes run on over the points
    out.primitives.push_back(std::move(curve));
}

// ---- dimensions drawn from their definition points -----------------------------------

hr::Point2 operator+(hr::Point2 a, hr::Point2 b) { return {a.x + b.x, a.y + b.y}; }
hr::Point2 operator-(hr::Point2 a, hr::Point2 b) { return {a.x - b.x, a.y - b.y}; }
hr::Point2 operator*(hr::Point2 a, double k) { return {a.x * k, a.y * k}; }
double dot(hr::Point2 a, hr::Point2 b) { return a.x * b.x + a.y * b.y; }
double length(hr::Point2 a) { return std::hypot(a.x, a.y); }
hr::Point2 unit(hr::Point2 a) {
    const double l = length(a);
    return l > 0 ? a * (1 / l) : hr::Point2{1, 0};
}
hr::Point2 direction(double angle) { return {std::cos(angle), std::sin(angle)}; }

/// The dimension variables a dimension is drawn with: its own overrides, else its style's
/// record, else the drawing's header, else the metric defaults.
class DimVars {
public:
    DimVars(const dxf::Entity& e, const Groups& g, const dxf::Document* doc) : e_(e), doc_(doc) {
        if (doc) style_ = doc->tables.dimstyles.find(g.text(3));
        if (doc && !style_) style_ = doc->tables.dimstyles.find("Standard");  // a style the file lacks
    }
    double number(int code, const char* header, double fallback) const {
        if (auto t = dimOverride(e_, code))
            if (auto v = t->toDouble(); v && std::isfinite(*v)) return *v;
        if (style_)
            for (const dxf::ExtraTag& t : style_->extra)
                if (t.tag.code == code)
                    if (auto v = t.tag.toDouble(); v && std::isfinite(*v)) return *v;
        if (doc_)
            if (auto v = doc_->header.real(header); v && std::isfinite(*v)) return *v;
        return fallback;
    }

private:
    const dxf::Entity& e_;
    const dxf::Document* doc_;
    const dxf::RawRecord* style_ = nullptr;
};

/// A dimension's look: sizes in drawing units (already times DIMSCALE).
struct DimLook {
    double arrow = 2.5, tick = 0, extOffset = 0.625, extBeyond = 1.25, text = 2.5, gap = 0.625;
    int decimals = 2, angleDecimals = 0;
    int zeros = 0, angleZeros = 0;  ///< suppression: DIMZIN 4 leading, 8 trailing; DIMAZIN 1, 2
    char separator = '.';
    double linearFactor = 1;
};

DimLook dimLook(const DimVars& v) {
    DimLook k;
    double scale = v.number(40, "$DIMSCALE", 1);
    if (!(scale > 0)) scale = 1;
    auto size = [&](int code, const char* header, double fallback) {
        const double x = v.number(code, header, fallback);
        return x >= 0 && x < 1e12 ? x * scale : fallback * scale;
    };
    k.arrow = size(41, "$DIMASZ", 2.5);
    k.tick = size(142, "$DIMTSZ", 0);
    k.extOffset = size(42, "$DIMEXO", 0.625);
    k.extBeyond = size(44, "$DIMEXE", 1.25);
    k.text = size(140, "$DIMTXT", 2.5);
    k.gap = std::fabs(v.number(147, "$DIMGAP", 0.625)) * scale;
    k.decimals = static_cast<int>(std::clamp(v.number(271, "$DIMDEC", 2), 0.0, 8.0));
    k.angleDecimals = static_cast<int>(std::clamp(v.number(179, "$DIMADEC", 0), 0.0, 8.0));
    k.zeros = static_cast<int>(std::clamp(v.number(78, "$DIMZIN", 8), 0.0, 15.0));
    k.angleZeros = static_cast<int>(std::clamp(v.number(79, "$DIMAZIN", 0), 0.0, 3.0));
    const double sep = v.number(278, "$DIMDSEP", '.');
    k.separator = sep >= 32 && sep < 127 ? static_cast<char>(sep) : '.';
    k.linearFactor = v.number(144, "$DIMLFAC", 1);
    return k;
}

/// A measurement as the dimension shows it: `decimals` places, leading and trailing zeros
/// suppressed as `leadingZeros` and `trailingZeros` ask, the style's decimal separator.
std::string measurement(double value, int decimals, char separator, bool leadingZeros, bool trailingZeros) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string s = buf;
    if (s.find_first_not_of("-0.") == std::string::npos && s[0] == '-') s.erase(0, 1);  // no "-0"
    if (!trailingZeros && s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    if (!leadingZeros && s.rfind("0.", 0) == 0) s.erase(0, 1);
    if (!leadingZeros && s.rfind("-0.", 0) == 0) s.erase(1, 1);
    if (separator != '.')
        for (char& c : s)
            if (c == '.') c = separator;
    return s;
}

class DimDrawer {
public:
    DimDrawer(const DimLook& look, host::db::EntityGraphics& out) : k_(look), out_(out) {}

    void line(hr::Point2 a, hr::Point2 b) {
        if (std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))
            out_.primitives.push_back(hr::LinePrim{a, b, 0, {}});
    }
    void arc(hr::Point2 c, double r, double from, double to) {
        if (std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(r))
            out_.primitives.push_back(hr::ArcPrim{c, r, from, to, {}});
    }
    /// An extension line from the measured point towards the dimension line point, with
    /// the style's offset from the object and extension beyond the dimension line.
    void extension(hr::Point2 from, hr::Point2 to) {
        const hr::Point2 d = to - from;
        if (!(length(d) > k_.extOffset)) return;
        const hr::Point2 u = unit(d);
        line(from + u * k_.extOffset, to + u * k_.extBeyond);
    }
    /// An arrowhead with its tip at `tip`, pointing along `dir`: a closed filled arrow,
    /// or an oblique tick when the style sets a tick size.
    void arrow(hr::Point2 tip, hr::Point2 dir) {
        dir = unit(dir);
        const hr::Point2 n{-dir.y, dir.x};
        if (k_.tick > 0) {
            const hr::Point2 slant = unit(dir + n) * k_.tick;
            line(tip - slant, tip + slant);
            return;
        }
        if (!(k_.arrow > 0)) return;
        hr::FillPrim fill;
        const hr::Point2 back = tip - dir * k_.arrow;
        fill.loops.push_back({{tip, back + n * (k_.arrow / 6), back - n * (k_.arrow / 6)}, {}});
        out_.primitives.push_back(std::move(fill));
    }
    /// A dimension line between two points with arrows at both ends pointing outwards;
    /// arrows outside, pointing in, when the line is too short for both.
    void dimensionLine(hr::Point2 a, hr::Point2 b) {
        const hr::Point2 d = unit(b - a);
        line(a, b);
        const double room = k_.tick > 0 ? 0 : 2 * k_.arrow;
        if (length(b - a) >= room) {
            arrow(a, d * -1);
            arrow(b, d);
        } else {
            line(a - d * (2 * k_.arrow), a);
            line(b, b + d * (2 * k_.arrow));
            arrow(a, d);
            arrow(b, d * -1);
        }
    }
    /// The text, centred on `at`, turned by `angle` so that it reads from the left or below.
    void text(const std::string& value, hr::Point2 at, double angle) {
        if (value.empty() || !(k_.text > 0)) return;
        angle = std::remainder(angle, 2 * kPi);
        if (angle > kPi / 2 + 1e-9) angle -= kPi;
        if (angle <= -kPi / 2 + 1e-9) angle += kPi;
        hr::MTextPrim t;
        t.text = hr::mtextToPlain(value);
        t.location = at;
        t.height = k_.text;
        t.rotation = angle;
        t.attachment = 5;
        out_.primitives.push_back(std::move(t));
    }

private:
    const DimLook& k_;
    host::db::EntityGraphics& out_;
};

/// The text a dimension shows: group 1 overrides ("<>" stands for the measurement, a
/// single space shows nothing), else the measurement.
std::string dimensionText(const Groups& g, const std::string& measured) {
    const std::string own = g.text(1);
    if (own.empty()) return measured;
    if (own == " ") return {};
    std::string out = own;
    if (auto at = out.find("<>"); at != std::string::npos) out.replace(at, 2, measured);
    return out;
}

/// The side of the ray pair (from the vertex) that holds `through`: start and sweep of the
/// counter-clockwise arc between the two rays' directions a and b (radians).
std::pair<double, double> sectorHolding(double a, double b, double through) {
    auto ccw = [](double from, double to) {
        double d = std::fmod(to - from, 2 * kPi);
        return d < 0 ? d + 2 * kPi : d;
    };
    if (ccw(a, through) <= ccw(a, b)) return {a, ccw(a, b)};
    return {b, ccw(b, a)};
}

/// An angular dimension: the arc of radius r about c from `start` sweeping `sweep` with its
/// arrows, and extension lines from the measured lines' ends (`reachStart`/`reachEnd` from
/// c along each ray) out to the arc.
void angularDimension(DimDrawer& draw, hr::Point2 c, double start, double sweep, double r, double reachStart,
                      double reachEnd) {
    if (!(r > 0) || !(sweep > 0) || !(sweep < 2 * kPi)) return;
    draw.arc(c, r, start, start + sweep);
    const hr::Point2 a = c + direction(start) * r, b = c + direction(start + sweep) * r;
    if (reachStart < r) draw.extension(c + direction(start) * reachStart, a);
    if (reachEnd < r) draw.extension(c + direction(start + sweep) * reachEnd, b);
    draw.arrow(a, direction(start - kPi / 2));
    draw.arrow(b, direction(start + sweep + kPi / 2));
}

/// Where two lines (a point and a direction each) meet; nothing for parallel lines.
std::optional<hr::Point2> meet(hr::Point2 p, hr::Point2 d, hr::Point2 q, hr::Point2 e) {
    const double den = d.x * e.y - d.y * e.x;
    if (std::fabs(den) < 1e-12 * length(d) * length(e)) return std::nullopt;
    const double t = ((q.x - p.x) * e.y - (q.y - p.y) * e.x) / den;
    return p + d * t;
}

/// A dimension whose block the file does not hold (programs may leave it to the reader):
/// drawn from its definition points as its type asks, with its style's sizes.
void dimensionFromPoints(const dxf::Entity& e, const Groups& g, const dxf::Document* doc,
                         host::db::EntityGraphics& out) {
    const DimLook k = dimLook(DimVars(e, g, doc));
    DimDrawer draw(k, out);
    auto pt = [&](int code) -> std::optional<hr::Point2> {
        auto p = g.point(code);
        if (!p || !finite(*p)) return std::nullopt;
        return xy(*p);
    };
    const int flags = static_cast<int>(g.number(70, 0));
    const auto def = pt(10), textAt = pt(11), p13 = pt(13), p14 = pt(14), p15 = pt(15), p16 = pt(16);
    auto linearText = [&](double value) {
        return measurement(value * k.linearFactor, k.decimals, k.separator, !(k.zeros & 4), !(k.zeros & 8));
    };
    auto angleText = [&](double radians) {
        return measurement(radians * 180 / kPi, k.angleDecimals, k.separator, !(k.angleZeros & 1),
                           !(k.angleZeros & 2)) +
               "%%d";
    };
    auto place = [&](const std::string& value, hr::Point2 fallback, double angle) {
        const double own = g.number(53, 0) * kPi / 180;
        draw.text(value, textAt.value_or(fallback), own != 0 && std::isfinite(own) ? own : angle);
    };
    switch (flags & 7) {
    case 0:    // rotated, horizontal, vertical
    case 1: {  // aligned
        if (!def || !p13 || !p14) return;
        const hr::Point2 d = (flags & 7) == 1 ? unit(*p14 - *p13) : direction(g.number(50, 0) * kPi / 180);
        const hr::Point2 q1 = *def + d * dot(*p13 - *def, d), q2 = *def + d * dot(*p14 - *def, d);
        draw.extension(*p13, q1);
        draw.extension(*p14, q2);
        draw.dimensionLine(q1, q2);
        const hr::Point2 up{-d.y, d.x};
        place(dimensionText(g, linearText(std::fabs(dot(*p14 - *p13, d)))), (q1 + q2) * 0.5 + up * (k.gap + k.text / 2),
              std::atan2(d.y, d.x));
        return;
    }
    case 2: {  // angular between two lines: 13-14 and 10-15, the arc through 16
        if (!def || !p13 || !p14 || !p15 || !p16) return;
        const auto c = meet(*p13, *p14 - *p13, *p15, *def - *p15);
        if (!c) return;
        auto farEnd = [&](hr::Point2 a, hr::Point2 b) { return length(a - *c) > length(b - *c) ? a : b; };
        const hr::Point2 e1 = farEnd(*p13, *p14), e2 = farEnd(*p15, *def);
        const double a1 = std::atan2(e1.y - c->y, e1.x - c->x), a2 = std::atan2(e2.y - c->y, e2.x - c->x);
        const double through = std::atan2(p16->y - c->y, p16->x - c->x);
        // Of the four sectors the lines make, the one that holds the arc point.
        double start = 0, sweep = 0;
        for (double s1 : {a1, a1 + kPi})
            for (double s2 : {a2, a2 + kPi}) {
                auto [from, span] = sectorHolding(s1, s2, through);
                if (span < kPi && (sweep == 0 || span < sweep)) {
                    double rel = std::fmod(through - from, 2 * kPi);
                    if (rel < 0) rel += 2 * kPi;
                    if (rel <= span) {
                        start = from;
                        sweep = span;
                    }
                }
            }
        const double r = length(*p16 - *c);
        auto reach = [&](double angle) {
            double best = 0;
            for (hr::Point2 p : {*p13, *p14, *p15, *def})
                if (std::fabs(std::remainder(std::atan2(p.y - c->y, p.x - c->x) - angle, 2 * kPi)) < 1e-6)
                    best = std::max(best, length(p - *c));
            return best;
        };
        angularDimension(draw, *c, start, sweep, r, reach(start), reach(start + sweep));
        const std::string value = angleText(sweep);
        const double mid = start + sweep / 2;
        place(dimensionText(g, value), *c + direction(mid) * (r + k.gap + k.text / 2), mid - kPi / 2);
        return;
    }
    case 5: {  // angular by three points: vertex 15, ends 13 and 14, the arc through 10
        if (!def || !p13 || !p14 || !p15) return;
        const hr::Point2 c = *p15;
        const double a1 = std::atan2(p13->y - c.y, p13->x - c.x), a2 = std::atan2(p14->y - c.y, p14->x - c.x);
        auto [start, sweep] = sectorHolding(a1, a2, std::atan2(def->y - c.y, def->x - c.x));
        const double r = length(*def - c);
        const bool fromFirst = std::fabs(std::remainder(start - a1, 2 * kPi)) < 1e-9;
        angularDimension(draw, c, start, sweep, r, length((fromFirst ? *p13 : *p14) - c),
                         length((fromFirst ? *p14 : *p13) - c));
        const std::string value = angleText(sweep);
        const double mid = start + sweep / 2;
        place(dimensionText(g, value), c + direction(mid) * (r + k.gap + k.text / 2), mid - kPi / 2);
        return;
    }
    case 3: {  // diameter: 15 and 10 on the circle, opposite
        if (!def || !p15) return;
        draw.dimensionLine(*p15, *def);
        const hr::Point2 d = unit(*def - *p15);
        place(dimensionText(g, "%%c" + linearText(length(*def - *p15))),
              (*p15 + *def) * 0.5 + hr::Point2{-d.y, d.x} * (k.gap + k.text / 2), std::atan2(d.y, d.x));
        return;
    }
    case 4: {  // radius: centre 10, 15 on the curve
        if (!def || !p15) return;
        const hr::Point2 d = unit(*p15 - *def);
        // From the text (or the centre) to the curve, the arrow on the curve.
        const bool textOutside = textAt && length(*textAt - *def) > length(*p15 - *def);
        draw.line(textOutside ? *textAt : *def, *p15);
        draw.arrow(*p15, textOutside ? d * -1 : d);
        place(dimensionText(g, "R" + linearText(length(*p15 - *def))),
              (*def + *p15) * 0.5 + hr::Point2{-d.y, d.x} * (k.gap + k.text / 2), std::atan2(d.y, d.x));
        return;
    }
    case 6: {  // ordinate: feature 13, leader end 14, origin 10; 64 measures along X
        if (!def || !p13 || !p14) return;
        const bool alongX = flags & 64;
        const hr::Point2 u = alongX ? hr::Point2{0, 1} : hr::Point2{1, 0};  // the leader's way
        const hr::Point2 start = *p13 + u * (dot(*p14 - *p13, u) >= 0 ? k.extOffset : -k.extOffset);
        // Straight out from the feature, a jog halfway, then on to the leader's end.
        const double half = dot(*p14 - *p13, u) / 2;
        const hr::Point2 knee1 = *p13 + u * half * 0.9, knee2 = *p14 - u * (half * 0.1);
        draw.line(start, knee1);
        draw.line(knee1, knee2);
        draw.line(knee2, *p14);
        const double value = alongX ? p13->x - def->x : p13->y - def->y;
        place(dimensionText(g, linearText(std::fabs(value))), *p14 + u * (k.text), alongX ? kPi / 2 : 0);
        return;
    }
    default: return;
    }
}

void dimension(const dxf::Entity& e, const Groups& g, const GraphicsLookup& lookup, host::db::EntityGraphics& out) {
    ZcDbObjectId block = g.text(2).empty() ? ZcDbObjectId() : lookup.blockNamed(g.text(2));
    if (block.isNull()) {
        if (e.type == "DIMENSION") dimensionFromPoints(e, g, lookup.doc, out);
        return;
    }
    const P3 at = g.point(12).value_or(P3{});
    out.blocks.push_back(
        {block, finite(at) ? ZcGeMatrix3d::translation(ZcGeVector3d(at.x, at.y, at.z)) : ZcGeMatrix3d::kIdentity});
}

// ---- images, masks, multilines, leaders with content, tolerance frames ---------------

/// IMAGE and WIPEOUT: the clip boundary (14, in pixels from the image's top left corner;
/// two points make a rectangle), else the image's frame, mapped by the pixel vectors 11/12
/// from the corner 10.
std::vector<hr::Point2> imageOutline(const Groups& g) {
    auto at = g.point(10), u = g.point(11), v = g.point(12), size = g.point(13);
    if (!at || !u || !v || !finite(*at) || !finite(*u) || !finite(*v)) return {};
    const double h = size && finite(*size) ? size->y : 1, w = size && finite(*size) ? size->x : 1;
    auto map = [&](double px, double py) { return xy(*at + *u * (px + 0.5) + *v * (h - py - 0.5)); };
    std::vector<P3> clip = g.points(14);
    const bool clipped = static_cast<int>(g.number(280, 1)) != 0 && clip.size() >= 2;
    std::vector<hr::Point2> out;
    if (!clipped || clip.size() > kMaxMeshItems) {
        for (auto [px, py] : {std::pair{-0.5, -0.5}, {w - 0.5, -0.5}, {w - 0.5, h - 0.5}, {-0.5, h - 0.5}})
            out.push_back(map(px, py));
    } else if (clip.size() == 2) {
        const P3 a = clip[0], b = clip[1];
        for (auto [px, py] : {std::pair{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}}) out.push_back(map(px, py));
    } else {
        for (const P3& p : clip) out.push_back(map(p.x, p.y));
        if (out.size() > 1 && out.front() == out.back()) out.pop_back();
    }
    return out;
}

/// An image shows its frame (the picture itself is not drawn); a wipeout masks its area with
/// the background, over what was drawn before it.
void image(const Groups& g, bool wipeout, host::db::EntityGraphics& out) {
    std::vector<hr::Point2> outline = imageOutline(g);
    if (outline.size() < 2) return;
    for (const hr::Point2& p : outline)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (wipeout) {
        hr::FillPrim fill;
        fill.loops.push_back({std::move(outline), {}});
        fill.color = hr::Color::background();
        out.primitives.push_back(std::move(fill));
        return;
    }
    hr::PolylinePrim frame;
    for (const hr::Point2& p : outline) frame.vertices.push_back({p, 0, 0, 0});
    frame.closed = true;
    out.primitives.push_back(std::move(frame));
}

/// MLINE: each element of the style as a line through the vertices, offset along each
/// vertex's mitre by the element's first parameter; end caps as the style asks.
void mline(const Groups& g, const GraphicsLookup& lookup, host::db::EntityGraphics& out) {
    struct Vertex {
        P3 p, miter;
        std::vector<double> offsets;  // one per element
    };
    std::vector<Vertex> vertices;
    int parametersLeft = 0;
    bool firstParameter = false;
    for (const dxf::Tag* t : g.tags()) {
        const double v = t->toDouble().value_or(0);
        switch (t->code) {
        case 11:
            if (vertices.size() >= kMaxMeshItems) return;
            vertices.push_back({{v, 0, 0}, {}, {}});
            break;
        case 21:
            if (!vertices.empty()) vertices.back().p.y = v;
            break;
        case 31:
            if (!vertices.empty()) vertices.back().p.z = v;
            break;
        case 13:
            if (!vertices.empty()) vertices.back().miter.x = v;
            break;
        case 23:
            if (!vertices.empty()) vertices.back().miter.y = v;
            break;
        case 33:
            if (!vertices.empty()) vertices.back().miter.z = v;
            break;
        case 74:
            parametersLeft = static_cast<int>(v);
            firstParameter = true;
            if (!vertices.empty() && parametersLeft == 0) vertices.back().offsets.push_back(0);
            break;
        case 41:
            if (!vertices.empty() && parametersLeft > 0) {
                if (firstParameter) vertices.back().offsets.push_back(v);
                firstParameter = false;
                --parametersLeft;
            }
            break;
        default: break;
        }
    }
    if (vertices.size() < 2) return;
    const int flags = static_cast<int>(g.number(71, 0));
    const bool closed = flags & 2;
    std::size_t elements = vertices.front().offsets.size();
    for (const Vertex& v : vertices) elements = std::min(elements, v.offsets.size());
    auto point = [&](const Vertex& v, std::size_t e) { return v.p + v.miter * v.offsets[e]; };
    for (std::size_t e = 0; e < elements; ++e) {
        std::vector<P3> line;
        for (const Vertex& v : vertices) line.push_back(point(v, e));
        out.primitives.push_back(polyline(line, closed));
    }
    // Caps join the outermost elements at the ends (style flags 16 start, 256 end).
    const dxf::RawObject* style = lookup.objectWithHandle ? lookup.objectWithHandle(g.text(340)) : nullptr;
    int styleFlags = 0;
    if (style)
        for (const dxf::Tag& t : style->tags)
            if (t.code == 70) {
                styleFlags = t.toInt().value_or(0);
                break;
            }
    if (closed || elements < 2) return;
    std::size_t lo = 0, hi = 0;
    for (std::size_t e = 1; e < elements; ++e) {
        if (vertices.front().offsets[e] < vertices.front().offsets[lo]) lo = e;
        if (vertices.front().offsets[e] > vertices.front().offsets[hi]) hi = e;
    }
    if ((styleFlags & 16) && !(flags & 4)) addEdge(out, point(vertices.front(), lo), point(vertices.front(), hi));
    if ((styleFlags & 256) && !(flags & 8)) addEdge(out, point(vertices.back(), lo), point(vertices.back(), hi));
}

/// A closed filled arrowhead with its tip at `tip`, coming from `from`.
void arrowHead(host::db::EntityGraphics& out, hr::Point2 tip, hr::Point2 from, double size) {
    hr::Point2 d{tip.x - from.x, tip.y - from.y};
    const double l = std::hypot(d.x, d.y);
    if (!(l > 0) || !(size > 0) || !std::isfinite(size)) return;
    d = {d.x / l, d.y / l};
    const hr::Point2 n{-d.y, d.x}, back{tip.x - d.x * size, tip.y - d.y * size};
    hr::FillPrim fill;
    fill.loops.push_back(
        {{tip, {back.x + n.x * size / 6, back.y + n.y * size / 6}, {back.x - n.x * size / 6, back.y - n.y * size / 6}},
         {}});
    out.primitives.push_back(std::move(fill));
}

/// MULTILEADER: each leader's lines with an arrow at their start and the dogleg, and the
/// content: its text, or its block placed where the file says.
void multileader(const Groups& g, const GraphicsLookup& lookup, host::db::EntityGraphics& out) {
    enum class In { Top, Context, Leader, Line } in = In::Top;
    double arrow = -1, topArrow = 4, textHeight = 4, textRotation = 0, textWidth = 0, blockRotation = 0;
    int attachment = 1, content = 0;
    std::string text, blockHandle;
    bool hasText = false, hasBlock = false;
    P3 textAt, blockAt, blockScale{1, 1, 1}, last, dogleg;
    double doglegLength = 0;
    bool hasLast = false;
    std::vector<P3> line;
    // Leader lines and doglegs, drawn at the end: the leader type and the arrow size of the
    // entity come after them in the file.
    std::vector<std::vector<P3>> lines;
    std::vector<std::pair<P3, P3>> doglegs;
    int leaderType = 1;  // 0 invisible, 1 straight, 2 spline (drawn straight)
    auto endLine = [&] {
        std::vector<P3> pts = line;
        if (hasLast) pts.push_back(last);
        if (pts.size() >= 2) lines.push_back(std::move(pts));
        line.clear();
    };
    auto endLeader = [&] {
        if (hasLast && doglegLength > 0 && finite(dogleg)) doglegs.push_back({last, last + dogleg * doglegLength});
        hasLast = false;
        doglegLength = 0;
    };
    for (const dxf::Tag* t : g.tags()) {
        const double v = t->toDouble().value_or(0);
        const int c = t->code;
        if (c == 300) in = In::Context;
        else if (c == 301) in = In::Top;
        else if (c == 302) in = In::Leader;
        else if (c == 303) {
            endLeader();
            in = In::Context;
        } else if (c == 304 && in == In::Leader) {
            in = In::Line;
        } else if (c == 305 && in == In::Line) {
            endLine();
            in = In::Leader;
        }
        switch (in) {
        case In::Context:
            if (c == 41) textHeight = v;  // sizes in the context are already scaled
            else if (c == 140) arrow = v;
            else if (c == 304) text = t->value;
            else if (c == 290 && !hasText && !hasBlock) hasText = v != 0;
            else if (c == 296) hasBlock = v != 0;
            else if (c == 12) textAt.x = v;
            else if (c == 22) textAt.y = v;
            else if (c == 32) textAt.z = v;
            else if (c == 42) textRotation = v;
            else if (c == 43) textWidth = v;
            else if (c == 171) attachment = static_cast<int>(v);
            else if (c == 341) blockHandle = t->value;
            else if (c == 15) blockAt.x = v;
            else if (c == 25) blockAt.y = v;
            else if (c == 35) blockAt.z = v;
            else if (c == 16) blockScale.x = v;
            else if (c == 26) blockScale.y = v;
            else if (c == 36) blockScale.z = v;
            else if (c == 46) blockRotation = v;
            break;
        case In::Leader:
            if (c == 10) {
                last.x = v;
                hasLast = true;
            } else if (c == 20) last.y = v;
            else if (c == 30) last.z = v;
            else if (c == 11) dogleg.x = v;
            else if (c == 21) dogleg.y = v;
            else if (c == 31) dogleg.z = v;
            else if (c == 40) doglegLength = v;
            break;
        case In::Line:
            if (c == 10 && line.size() < kMaxMeshItems) line.push_back({v, 0, 0});
            else if (c == 20 && !line.empty()) line.back().y = v;
            else if (c == 30 && !line.empty()) line.back().z = v;
            break;
        case In::Top:  // the entity's own groups after the context: content kind, arrow size
            if (c == 172) content = static_cast<int>(v);
            else if (c == 170) leaderType = static_cast<int>(v);
            else if (c == 42) topArrow = v;
            else if (c == 344 && blockHandle.empty()) blockHandle = t->value;
            break;
        }
    }
    if (leaderType != 0) {
        for (const std::vector<P3>& pts : lines) {
            out.primitives.push_back(polyline(pts, false));
            arrowHead(out, xy(pts[0]), xy(pts[1]), arrow >= 0 ? arrow : topArrow);
        }
        for (const auto& [from, to] : doglegs) addEdge(out, from, to);
    }
    if (content == 0) content = hasBlock ? 1 : hasText ? 2 : 0;
    if (content == 2 && !text.empty() && finite(textAt) && textHeight > 0) {
        hr::MTextPrim m;
        m.text = hr::mtextToPlain(text);
        m.location = xy(textAt);
        m.height = textHeight;
        m.rotation = std::isfinite(textRotation) ? textRotation : 0;
        m.referenceWidth = textWidth > 0 && std::isfinite(textWidth) ? textWidth : 0;
        m.attachment = std::clamp(attachment, 1, 9);
        out.primitives.push_back(std::move(m));
    } else if (content == 1 && finite(blockAt) && finite(blockScale)) {
        const ZcDbObjectId block = lookup.blockWithHandle(blockHandle);
        if (block.isNull()) return;
        ZcDbBlockReference ref;
        ref.setBlockTableRecord(block);
        ref.setPosition(ZcGePoint3d(blockAt.x, blockAt.y, blockAt.z));
        ref.setScaleFactors(ZcGeScale3d(blockScale.x, blockScale.y, blockScale.z));
        ref.setRotation(std::isfinite(blockRotation) ? blockRotation : 0);
        out.blocks.push_back({block, ref.blockTransform()});
    }
}

/// The geometric-tolerance symbols of the GDT font, by the letter that stands for them, as
/// UTF-8 characters the drawing font holds (the nearest look-alike where it lacks the sign).
std::string gdtSymbol(char letter) {
    switch (letter) {
    case 'a': return "\u2220";    // angularity
    case 'b': return "\u22A5";    // perpendicularity
    case 'c': return "\u23E5";    // flatness
    case 'd': return "\u25E0";    // profile of a surface
    case 'e': return "\u25CB";    // circularity
    case 'f': return "\u2225";    // parallelism
    case 'g': return "/\u25CB/";  // cylindricity
    case 'h': return "\u2197";    // circular run-out
    case 'i': return "\u2261";    // symmetry
    case 'j': return "\u2295";    // position
    case 'k': return "\u25E0";    // profile of a line
    case 'l': return "(L)";       // least material
    case 'm': return "(M)";       // maximum material
    case 'n': return "\u00D8";    // diameter
    case 'p': return "(P)";       // projected tolerance zone
    case 'r': return "\u25CE";    // concentricity
    case 's': return "(S)";       // regardless of feature size
    case 't': return "\u21D7";    // total run-out
    case 'u': return "\u2014";    // straightness
    default: return std::string(1, letter);
    }
}

/// One box's text of a tolerance: {\Fgdt;x} groups become their symbols, other codes go.
std::string toleranceText(std::string_view raw) {
    std::string out;
    for (std::size_t i = 0; i < raw.size();) {
        if (raw.compare(i, 7, "{\\Fgdt;") == 0 || raw.compare(i, 7, "{\\fgdt;") == 0) {
            i += 7;
            while (i < raw.size() && raw[i] != '}') out += gdtSymbol(raw[i++]);
            if (i < raw.size()) ++i;
            continue;
        }
        out += raw[i++];
    }
    return hr::decodeTextCodes(hr::mtextToPlain(out));
}

/// TOLERANCE: rows of boxes (rows split by ^J, boxes by %%v) with their texts, at 10 along
/// the direction 11, sized by the style's text height and gap.
void tolerance(const dxf::Entity& e, const Groups& g, const dxf::Document* doc, host::db::EntityGraphics& out) {
    auto at = g.point(10);
    if (!at || !finite(*at)) return;
    P3 dir = g.point(11).value_or(P3{1, 0, 0});
    if (!finite(dir) || (dir.x == 0 && dir.y == 0)) dir = {1, 0, 0};
    const double angle = std::atan2(dir.y, dir.x);
    const DimLook k = dimLook(DimVars(e, g, doc));
    const double h = k.text, rowHeight = 2 * k.text, pad = std::max(k.gap, h / 4);
    if (!(h > 0)) return;
    const hr::Transform2D place = hr::Transform2D::rotation(angle).then(hr::Transform2D::translation(at->x, at->y));
    auto edge = [&](double x0, double y0, double x1, double y1) {
        out.primitives.push_back(hr::LinePrim{place.apply({x0, y0}), place.apply({x1, y1}), 0, {}});
    };
    std::string all = g.text(1);
    for (std::size_t pos; (pos = all.find("^J")) != std::string::npos;) all.replace(pos, 2, "\n");
    std::size_t rowStart = 0;
    for (int row = 0; rowStart <= all.size() && row < 100; ++row) {
        std::size_t rowEnd = all.find('\n', rowStart);
        if (rowEnd == std::string::npos) rowEnd = all.size();
        const std::string rowText = all.substr(rowStart, rowEnd - rowStart);
        rowStart = rowEnd + 1;
        // The first row is centred on the insertion point; rows go downwards.
        const double top = rowHeight / 2 - row * rowHeight, bottom = top - rowHeight;
        double x = 0;
        std::size_t boxStart = 0;
        bool any = false;
        while (boxStart <= rowText.size()) {
            std::size_t boxEnd = rowText.find("%%v", boxStart);
            if (boxEnd == std::string::npos) boxEnd = rowText.size();
            const std::string value = toleranceText(rowText.substr(boxStart, boxEnd - boxStart));
            boxStart = boxEnd + 3;
            if (value.find_first_not_of(' ') == std::string::npos) continue;
            hr::TextPrim t;
            t.text = value;
            t.height = h;
            const hr::Extents ink = hr::textExtents(t);
            const double width = (ink.valid ? ink.width() : h) + 2 * pad;
            t.halign = 1;
            t.valign = 2;
            t.insert = t.align = {x + width / 2, (top + bottom) / 2};
            t.transform = place;
            out.primitives.push_back(std::move(t));
            if (!any) edge(x, top, x, bottom);
            edge(x, top, x + width, top);
            edge(x, bottom, x + width, bottom);
            edge(x + width, top, x + width, bottom);
            x += width;
            any = true;
        }
        if (rowEnd >= all.size()) break;
    }
}

/// TRACE: corners 1, 2, 4, 3 around, as a 2D solid's.
void trace(const Groups& g, host::db::EntityGraphics& out) {
    const P3 n = normalOf(g);
    hr::FillPrim fill;
    hr::FillPrim::Loop loop;
    for (int code : {10, 11, 13, 12}) {
        auto c = g.point(code);
        if (!c) return;
        loop.points.push_back(xy(toWorld(*c, n)));
    }
    fill.loops.push_back(std::move(loop));
    out.primitives.push_back(std::move(fill));
}

void face(const Groups& g, host::db::EntityGraphics& out) {
    std::vector<P3> corners;
    for (int code : {10, 11, 12, 13})
        if (auto c = g.point(code)) corners.push_back(*c);
    if (corners.size() < 3) return;
    const int hidden = static_cast<int>(g.number(70, 0));
    for (std::size_t i = 0; i < corners.size(); ++i)
        if (!(hidden & (1 << i))) addEdge(out, corners[i], corners[(i + 1) % corners.size()]);
}

void ray(const Groups& g, bool bothWays, host::db::EntityGraphics& out) {
    auto base = g.point(10), dir = g.point(11);
    if (!base || !dir) return;
    out.primitives.push_back(hr::RayPrim{xy(*base), xy(*dir), bothWays, {}});
}

/// POLYLINE with VERTEX children: 3D polylines, polygon meshes and polyface meshes.
void heavyPolyline(const dxf::Entity& e, const Groups& g, host::db::EntityGraphics& out) {
    const int flags = static_cast<int>(g.number(70, 0));
    struct Vertex {
        P3 p;
        int flags = 0;
        int index[4] = {0, 0, 0, 0};
    };
    std::vector<Vertex> vertices;
    for (const dxf::Entity& child : e.children) {
        if (child.type != "VERTEX") continue;
        Groups v(child);
        Vertex vertex{v.point(10).value_or(P3{}), static_cast<int>(v.number(70, 0)), {}};
        for (int k = 0; k < 4; ++k) vertex.index[k] = static_cast<int>(v.number(71 + k, 0));
        vertices.push_back(vertex);
        if (vertices.size() > kMaxMeshItems) break;
    }
    if (flags & 64) {  // polyface: position vertices, then faces naming them from 1
        std::vector<P3> positions;
        for (const Vertex& v : vertices)
            if (v.flags & 64) positions.push_back(v.p);
        for (const Vertex& v : vertices) {
            if ((v.flags & 64) || !(v.flags & 128)) continue;
            std::vector<int> corners;
            for (int i : v.index)
                if (i != 0) corners.push_back(i);
            for (std::size_t k = 0; k < corners.size(); ++k) {
                const int from = corners[k], to = corners[(k + 1) % corners.size()];
                const std::size_t a = static_cast<std::size_t>(std::abs(from)) - 1;
                const std::size_t b = static_cast<std::size_t>(std::abs(to)) - 1;
                // A negative index hides the edge that starts at that corner.
                if (from > 0 && a < positions.size() && b < positions.size()) addEdge(out, positions[a], positions[b]);
            }
        }
        return;
    }
    if (flags & 16) {  // polygon mesh: M rows of N vertices
        const auto m = static_cast<std::size_t>(std::max(0.0, g.number(71, 0)));
        const auto n = static_cast<std::size_t>(std::max(0.0, g.number(72, 0)));
        if (m == 0 || n == 0 || m > vertices.size() / n) return;
        auto at = [&](std::size_t r, std::size_t c) { return vertices[r * n + c].p; };
        for (std::size_t r = 0; r < m; ++r)
            for (std::size_t c = 0; c < n; ++c) {
                if (c + 1 < n || (flags & 32)) addEdge(out, at(r, c), at(r, (c + 1) % n));
                if (r + 1 < m || (flags & 1)) addEdge(out, at(r, c), at((r + 1) % m, c));
            }
        return;
    }
    // A 3D polyline (or any other): the vertices that lie on it, without spline frame points.
    std::vector<P3> points;
    const P3 n = normalOf(g);
    for (const Vertex& v : vertices)
        if (!(v.flags & 16)) points.push_back((flags & 8) ? v.p : toWorld(v.p, n));
    if (!points.empty()) out.primitives.push_back(polyline(points, flags & 1));
}

/// MESH: vertices, then faces as counts followed by indices, then edges as index pairs.
void mesh(const Groups& g, host::db::EntityGraphics& out) {
    std::vector<P3> vertices;
    std::vector<int> faceList, edgeList;
    enum class List { None, Faces, Edges, Other } list = List::None;
    std::size_t expected = 0;
    for (const dxf::Tag* t : g.tags()) {
        const double v = t->toDouble().value_or(0);
        switch (t->code) {
        case 10: vertices.push_back({v, 0, 0}); break;
        case 20:
            if (!vertices.empty()) vertices.back().y = v;
            break;
        case 30:
            if (!vertices.empty()) vertices.back().z = v;
            break;
        case 93:
            list = List::Faces;
            expected = static_cast<std::size_t>(std::clamp(v, 0.0, 1e7));
            break;
        case 94:
            list = List::Edges;
            expected = static_cast<std::size_t>(std::clamp(v, 0.0, 1e7)) * 2;
            break;
        case 95: list = List::Other; break;
        case 90:
            if (list == List::Faces && faceList.size() < expected) faceList.push_back(static_cast<int>(v));
            else if (list == List::Edges && edgeList.size() < expected) edgeList.push_back(static_cast<int>(v));
            break;
        default: break;
        }
        if (vertices.size() > kMaxMeshItems) return;
    }
    auto edge = [&](int a, int b) {
        if (a >= 0 && b >= 0 && static_cast<std::size_t>(a) < vertices.size() &&
            static_cast<std::size_t>(b) < vertices.size())
            addEdge(out, vertices[a], vertices[b]);
    };
    if (!edgeList.empty()) {
        for (std::size_t i = 0; i + 1 < edgeList.size(); i += 2) edge(edgeList[i], edgeList[i + 1]);
        return;
    }
    for (std::size_t i = 0; i < faceList.size();) {
        const auto count = static_cast<std::size_t>(std::max(0, faceList[i]));
        if (count == 0 || i + count >= faceList.size()) break;
        for (std::size_t k = 0; k < count; ++k) edge(faceList[i + 1 + k], faceList[i + 1 + (k + 1) % count]);
        i += count + 1;
    }
}

/// An array of references (rows and columns): one block drawing per cell.
void insertArray(const dxf::Insert& d, ZcDbObjectId block, host::db::EntityGraphics& out) {
    const int columns = std::clamp(d.columns, 1, 10000), rows = std::clamp(d.rows, 1, 10000);
    if (static_cast<std::size_t>(columns) * rows > kMaxArrayCells) return;
    const double angle = d.rotation * kPi / 180;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Spacing runs along the turned axes in drawing units, unscaled.
            const double dx = c * d.columnSpacing, dy = r * d.rowSpacing;
            ZcDbBlockReference cell;
            cell.setBlockTableRecord(block);
            cell.setNormal(ZcGeVector3d(d.extrusion.x, d.extrusion.y, d.extrusion.z));
            const P3 at = toWorld({d.position.x + dx * std::cos(angle) - dy * std::sin(angle),
                                   d.position.y + dx * std::sin(angle) + dy * std::cos(angle), d.position.z},
                                  {d.extrusion.x, d.extrusion.y, d.extrusion.z});
            cell.setPosition(ZcGePoint3d(at.x, at.y, at.z));
            cell.setScaleFactors(ZcGeScale3d(d.xScale, d.yScale, d.zScale));
            cell.setRotation(angle);
            out.blocks.push_back({block, cell.blockTransform()});
        }
}

/// Points along an elliptical arc (centre c, major axis end u relative to c, ratio, start and
/// end angles in degrees measured on the ellipse's parameter), counter-clockwise or not.
void edgeCurve(std::vector<hr::Point2>& points, hr::Point2 c, hr::Point2 u, double ratio, double from, double to,
               bool counterClockwise) {
    const hr::Point2 v{-u.y * ratio, u.x * ratio};
    double a0 = from * kPi / 180, a1 = to * kPi / 180;
    if (!counterClockwise) {
        a0 = -a0;
        a1 = -a1;
    }
    double sweep = counterClockwise ? a1 - a0 : a0 - a1;
    sweep = std::fmod(sweep, 2 * kPi);
    if (!(sweep > 1e-12)) sweep += 2 * kPi;
    if (!counterClockwise) sweep = -sweep;
    const int pieces = std::clamp(static_cast<int>(std::ceil(std::fabs(sweep) / (2 * kPi) * 72)), 2, 360);
    for (int k = 0; k <= pieces; ++k) {
        const double t = a0 + sweep * k / pieces;
        points.push_back({c.x + u.x * std::cos(t) + v.x * std::sin(t), c.y + u.y * std::cos(t) + v.y * std::sin(t)});
    }
}

/// A spline edge of a hatch boundary from its kept groups.
void edgeSpline(std::vector<hr::Point2>& points, const std::vector<dxf::Tag>& tags) {
    int degree = 3;
    std::vector<double> knots, weights;
    std::vector<P3> control, fit;
    for (const dxf::Tag& t : tags) {
        const double v = t.toDouble().value_or(0);
        switch (t.code) {
        case 94: degree = static_cast<int>(v); break;
        case 40: knots.push_back(v); break;
        case 42: weights.push_back(v); break;
        case 10: control.push_back({v, 0, 0}); break;
        case 20:
            if (!control.empty()) control.back().y = v;
            break;
        case 11: fit.push_back({v, 0, 0}); break;
        case 21:
            if (!fit.empty()) fit.back().y = v;
            break;
        default: break;
        }
    }
    for (const P3& q : control.empty() ? throughPoints(fit, std::nullopt, std::nullopt)
                                       : evaluateSpline(degree, control, knots, weights))
        points.push_back(xy(q));
}

/// A hatch whose boundary the model could not take: its loops from the file's edges.
void hatch(const dxf::Hatch& d, host::db::EntityGraphics& out) {
    const P3 n{d.extrusion.x, d.extrusion.y, d.extrusion.z};
    std::vector<hr::FillPrim::Loop> plane;
    for (const dxf::HatchPath& path : d.paths) {
        hr::FillPrim::Loop loop;
        if (path.isPolyline()) {
            for (const dxf::LwVertex& v : path.vertices) {
                loop.points.push_back({v.x, v.y});
                loop.bulges.push_back(path.hasBulge ? v.bulge : 0.0);
            }
        } else {
            std::vector<hr::Point2> points;
            std::vector<dxf::HatchEdge> edges = path.edges;
            orderLineEdges(edges);
            for (const dxf::HatchEdge& e : edges) {
                switch (e.type) {
                case dxf::HatchEdge::Type::Line: points.push_back({e.x0, e.y0}); break;
                case dxf::HatchEdge::Type::Arc:
                    edgeCurve(points, {e.x0, e.y0}, {e.radius, 0}, 1, e.startAngle, e.endAngle, e.counterClockwise);
                    break;
                case dxf::HatchEdge::Type::Ellipse:
                    edgeCurve(points, {e.x0, e.y0}, {e.x1, e.y1}, e.radius, e.startAngle, e.endAngle,
                              e.counterClockwise);
                    break;
                case dxf::HatchEdge::Type::Spline: edgeSpline(points, e.splineTags); break;
                }
            }
            loop.points = std::move(points);
        }
        if (loop.points.size() >= 2) plane.push_back(std::move(loop));
    }
    auto world = [&](hr::Point2 p) { return xy(toWorld({p.x, p.y, d.elevation.z}, n)); };
    const double flip = n.z < 0 ? -1 : 1;
    std::vector<hr::FillPrim::Loop> loops = plane;
    for (auto& loop : loops) {
        for (auto& p : loop.points) p = world(p);
        for (auto& b : loop.bulges) b *= flip;
    }
    if (d.solidFill) {
        hr::FillPrim fill;
        fill.loops = std::move(loops);
        if (!fill.loops.empty()) out.primitives.push_back(std::move(fill));
        return;
    }
    // The pattern's lines; its boundary only where there is no pattern to draw.
    std::vector<hr::LinePrim> strokes;
    const std::vector<hr::PatternLine> pattern = patternLines(d.patternLines);
    if (!pattern.empty() && hr::patternStrokes(plane, pattern, {}, strokes)) {
        for (hr::LinePrim& l : strokes) out.primitives.push_back(hr::LinePrim{world(l.a), world(l.b), 0, {}});
        return;
    }
    for (const auto& loop : loops) {
        hr::PolylinePrim outline;
        for (std::size_t k = 0; k < loop.points.size(); ++k)
            outline.vertices.push_back({loop.points[k], 0, 0, loop.bulges.empty() ? 0.0 : loop.bulges[k]});
        outline.closed = true;
        out.primitives.push_back(std::move(outline));
    }
}

}  // namespace

void orderLineEdges(std::vector<dxf::HatchEdge>& edges) {
    auto near = [](double ax, double ay, double bx, double by) {
        const double tol = 1e-9 * std::max({1.0, std::fabs(ax), std::fabs(ay)});
        return std::fabs(ax - bx) <= tol && std::fabs(ay - by) <= tol;
    };
    auto flip = [](dxf::HatchEdge& e) {
        std::swap(e.x0, e.x1);
        std::swap(e.y0, e.y1);
    };
    using Type = dxf::HatchEdge::Type;
    // The first line turns round when its start, not its end, meets the next edge.
    if (edges.size() >= 2 && edges[0].type == Type::Line && edges[1].type == Type::Line) {
        const dxf::HatchEdge &a = edges[0], &b = edges[1];
        const bool endMeets = near(a.x1, a.y1, b.x0, b.y0) || near(a.x1, a.y1, b.x1, b.y1);
        if (!endMeets && (near(a.x0, a.y0, b.x0, b.y0) || near(a.x0, a.y0, b.x1, b.y1))) flip(edges[0]);
    }
    for (std::size_t i = 1; i < edges.size(); ++i) {
        const dxf::HatchEdge& prev = edges[i - 1];
        dxf::HatchEdge& e = edges[i];
        if (prev.type != Type::Line || e.type != Type::Line) continue;
        if (!near(prev.x1, prev.y1, e.x0, e.y0) && near(prev.x1, prev.y1, e.x1, e.y1)) flip(e);
    }
}

std::vector<hr::PatternLine> patternLines(const std::vector<dxf::Tag>& tags) {
    std::vector<hr::PatternLine> lines;
    for (const dxf::Tag& t : tags) {
        const double v = t.toDouble().value_or(0);
        if (t.code == 53) {
            lines.emplace_back();
            lines.back().angle = v * kPi / 180;
            continue;
        }
        if (lines.empty()) continue;
        hr::PatternLine& l = lines.back();
        switch (t.code) {
        case 43: l.base.x = v; break;
        case 44: l.base.y = v; break;
        case 45: l.offset.x = v; break;
        case 46: l.offset.y = v; break;
        case 49: l.dashes.push_back(v); break;
        default: break;
        }
    }
    return lines;
}

host::db::EntityGraphics entityGraphics(const dxf::Entity& e, const GraphicsLookup& lookup) {
    const dxf::Document* doc = lookup.doc;
    host::db::EntityGraphics out;
    if (auto* d = e.get<dxf::Hatch>()) {
        hatch(*d, out);
        return out;
    }
    if (auto* d = e.get<dxf::Insert>()) {
        if (ZcDbObjectId block = lookup.blockNamed(d->name); !block.isNull()) insertArray(*d, block, out);
        return out;
    }
    const Groups g(e);
    const std::string& type = e.type;
    if (type == "ELLIPSE") ellipse(g, out);
    else if (type == "SPLINE") spline(g, out);
    else if (type == "DIMENSION" || type == "ARC_DIMENSION" || type == "LARGE_RADIAL_DIMENSION")
        dimension(e, g, lookup, out);
    else if (type == "TRACE") trace(g, out);
    else if (type == "3DFACE") face(g, out);
    else if (type == "XLINE") ray(g, true, out);
    else if (type == "RAY") ray(g, false, out);
    else if (type == "POLYLINE") heavyPolyline(e, g, out);
    else if (type == "MESH") mesh(g, out);
    else if (type == "IMAGE") image(g, false, out);
    else if (type == "WIPEOUT") image(g, true, out);
    else if (type == "MLINE") mline(g, lookup, out);
    else if (type == "MULTILEADER" || type == "MLEADER") multileader(g, lookup, out);
    else if (type == "TOLERANCE") tolerance(e, g, doc, out);
    return out;
}

namespace {

class KeptGraphics final : public host::db::GraphicsMaker {
public:
    KeptGraphics(std::weak_ptr<const KeptFile> kept, ZcDbDatabase& db) : kept_(std::move(kept)), db_(db) {}

    host::db::EntityGraphics make(const host::db::UnknownEntity& entity) const override {
        const std::shared_ptr<const KeptFile> kept = kept_.lock();
        if (!kept) return {};
        auto it = kept->rawEntities.find(entity.handle());
        if (it == kept->rawEntities.end()) return {};
        GraphicsLookup lookup;
        lookup.doc = &kept->doc;
        lookup.objectWithHandle = [&](const std::string& hex) -> const dxf::RawObject* {
            std::call_once(indexed_, [&] {
                for (const dxf::RawObject& o : kept->doc.objects) objects_.emplace(parseHandle(o.handle()), &o);
            });
            auto at = objects_.find(parseHandle(hex));
            return at == objects_.end() ? nullptr : at->second;
        };
        lookup.blockNamed = [this](const std::string& name) {
            ZcDbObjectId id;
            auto* table = ZcDbBlockTable::cast(host::db::peekObject(db_.blockTableId()));
            if (!table || table->getAt(widen(name).c_str(), id) != Zcad::eOk) return ZcDbObjectId();
            return id;
        };
        lookup.blockWithHandle = [this](const std::string& hex) {
            ZcDbObjectId id;
            const std::uint64_t h = parseHandle(hex);
            if (h == 0 || db_.getZcDbObjectId(id, false, ZcDbHandle(h)) != Zcad::eOk) return ZcDbObjectId();
            return ZcDbBlockTableRecord::cast(host::db::peekObject(id)) ? id : ZcDbObjectId();
        };
        return entityGraphics(it->second, lookup);
    }

private:
    std::weak_ptr<const KeptFile> kept_;
    ZcDbDatabase& db_;  // owns the entities that use this maker
    // The file's objects by handle, indexed when first asked for (they do not change after
    // the read).
    mutable std::once_flag indexed_;
    mutable std::unordered_map<std::uint64_t, const dxf::RawObject*> objects_;
};

}  // namespace

std::shared_ptr<const host::db::GraphicsMaker> keptGraphicsMaker(std::weak_ptr<const KeptFile> kept, ZcDbDatabase& db) {
    return std::make_shared<KeptGraphics>(std::move(kept), db);
}

}  // namespace host::dwgio
