// What entities the model keeps only as they were read look like: ellipses, splines,
// dimensions (their blocks), traces, 3D faces, 3D and polyface polylines, meshes,
// construction lines and rays, arrays of references, and hatches whose boundaries hold
// ellipse or spline edges. Everything is projected on the XY plane, as a plan shows it.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "DwgIo.h"
#include "host/render/Hatch.h"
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
    if (points.size() >= 2) out.primitives.push_back(polyline(points, (flags & 1) && control.empty()));
}

void dimension(const Groups& g, const std::function<ZcDbObjectId(const std::string&)>& blockNamed,
               host::db::EntityGraphics& out) {
    ZcDbObjectId block = blockNamed(g.text(2));
    if (block.isNull()) return;
    const P3 at = g.point(12).value_or(P3{});
    out.blocks.push_back(
        {block, finite(at) ? ZcGeMatrix3d::translation(ZcGeVector3d(at.x, at.y, at.z)) : ZcGeMatrix3d::kIdentity});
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

host::db::EntityGraphics entityGraphics(const dxf::Entity& e,
                                        const std::function<ZcDbObjectId(const std::string&)>& blockNamed) {
    host::db::EntityGraphics out;
    if (auto* d = e.get<dxf::Hatch>()) {
        hatch(*d, out);
        return out;
    }
    if (auto* d = e.get<dxf::Insert>()) {
        if (ZcDbObjectId block = blockNamed(d->name); !block.isNull()) insertArray(*d, block, out);
        return out;
    }
    const Groups g(e);
    const std::string& type = e.type;
    if (type == "ELLIPSE") ellipse(g, out);
    else if (type == "SPLINE") spline(g, out);
    else if (type == "DIMENSION" || type == "ARC_DIMENSION" || type == "LARGE_RADIAL_DIMENSION")
        dimension(g, blockNamed, out);
    else if (type == "TRACE") trace(g, out);
    else if (type == "3DFACE") face(g, out);
    else if (type == "XLINE") ray(g, true, out);
    else if (type == "RAY") ray(g, false, out);
    else if (type == "POLYLINE") heavyPolyline(e, g, out);
    else if (type == "MESH") mesh(g, out);
    return out;
}

}  // namespace host::dwgio
