// Pattern fills: each family's parallel lines are cut by the boundary's edges (even-odd),
// then the inside spans are cut into dashes.
#include "host/render/Hatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Internal.h"

namespace host::render {
namespace {

// Straight pieces a full turn of a bulged boundary segment is cut into.
constexpr double kPiecesPerTurn = 72;

double dot(Point2 a, Point2 b) { return a.x * b.x + a.y * b.y; }

struct Edge {
  Point2 a, b;
};

// The loops as straight edges; arcs are cut into short chords.
std::vector<Edge> boundaryEdges(const std::vector<FillPrim::Loop>& loops) {
  std::vector<Edge> edges;
  for (const auto& loop : loops) {
    const std::size_t n = loop.points.size();
    const bool bulged = loop.bulges.size() == n;
    for (std::size_t i = 0; i < n; ++i) {
      const Point2 p0 = loop.points[i], p1 = loop.points[(i + 1) % n];
      detail::ArcGeom arc;
      if (!bulged || !detail::bulgeArc(p0, p1, loop.bulges[i], arc)) {
        edges.push_back({p0, p1});
        continue;
      }
      const double pieces = std::clamp(
          std::ceil(std::fabs(arc.sweep) / (2 * std::numbers::pi) * kPiecesPerTurn), 2.0, 256.0);
      Point2 prev = p0;
      for (double k = 1; k <= pieces; ++k) {
        const double t = arc.a0 + arc.sweep * k / pieces;
        const Point2 next =
            k == pieces ? p1 : Point2{arc.c.x + arc.r * std::cos(t), arc.c.y + arc.r * std::sin(t)};
        edges.push_back({prev, next});
        prev = next;
      }
    }
  }
  return edges;
}

}  // namespace

bool patternStrokes(const std::vector<FillPrim::Loop>& loops,
                    const std::vector<PatternLine>& pattern, Color color,
                    std::vector<LinePrim>& out, std::size_t maxStrokes) {
  for (const auto& loop : loops) {
    for (Point2 p : loop.points) {
      if (!detail::finite(p)) return false;
    }
  }
  const std::vector<Edge> edges = boundaryEdges(loops);
  if (edges.empty()) return true;
  std::vector<LinePrim> strokes;
  auto add = [&](Point2 a, Point2 b) {
    strokes.push_back({a, b, 0, color});
    return strokes.size() <= maxStrokes;
  };
  for (const PatternLine& family : pattern) {
    if (!detail::finite(family.angle) || !detail::finite(family.base) ||
        !detail::finite(family.offset))
      return false;
    const Point2 dir{std::cos(family.angle), std::sin(family.angle)};
    const Point2 normal{-dir.y, dir.x};
    // Line k of the family runs through base + k * offset: at normal distance k * spacing,
    // its dashes starting k * shift further along than those of line 0.
    const double spacing = dot(family.offset, normal);
    const double shift = dot(family.offset, dir);
    if (!(std::fabs(spacing) > 0)) return false;
    auto across = [&](Point2 p) { return dot({p.x - family.base.x, p.y - family.base.y}, normal); };
    auto along = [&](Point2 p) { return dot({p.x - family.base.x, p.y - family.base.y}, dir); };
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const Edge& e : edges) {
      lo = std::min({lo, across(e.a), across(e.b)});
      hi = std::max({hi, across(e.a), across(e.b)});
    }
    const double k0 = std::ceil(std::min(lo / spacing, hi / spacing));
    const double k1 = std::floor(std::max(lo / spacing, hi / spacing));
    if (k1 < k0) continue;
    if (!(k1 - k0 + 1 <= static_cast<double>(maxStrokes))) return false;
    const auto lines = static_cast<std::size_t>(k1 - k0 + 1);
    // Each edge adds its crossings to the lines it spans: the work follows the crossings.
    std::vector<std::vector<double>> cuts(lines);
    for (const Edge& e : edges) {
      const double sa = across(e.a), sb = across(e.b);
      if (sa == sb) continue;  // parallel to the family: touches, never crosses
      const double from = std::max(k0, std::ceil(std::min(sa / spacing, sb / spacing)));
      const double to = std::min(k1, std::floor(std::max(sa / spacing, sb / spacing)));
      for (double k = from; k <= to; ++k) {
        const double s = k * spacing;
        // Half-open at the upper end, so that a vertex on a line counts once.
        if (s == std::max(sa, sb)) continue;
        const double f = (s - sa) / (sb - sa);
        cuts[static_cast<std::size_t>(k - k0)].push_back(
            along({e.a.x + (e.b.x - e.a.x) * f, e.a.y + (e.b.y - e.a.y) * f}));
      }
    }
    double period = 0;
    bool draws = family.dashes.empty();
    for (double d : family.dashes) {
      period += std::fabs(d);
      draws = draws || d >= 0;
    }
    if (!draws) continue;  // gaps only
    const bool dashed = !family.dashes.empty();
    if (dashed && !(period > 0 && detail::finite(period))) return false;
    for (std::size_t i = 0; i < lines; ++i) {
      auto& t = cuts[i];
      if (t.size() < 2) continue;
      std::sort(t.begin(), t.end());
      const double k = k0 + static_cast<double>(i);
      const double phase = k * shift;  // where line k's dashes start, measured like t
      auto at = [&](double u) {
        return Point2{family.base.x + k * family.offset.x + dir.x * (u - phase),
                      family.base.y + k * family.offset.y + dir.y * (u - phase)};
      };
      for (std::size_t j = 0; j + 1 < t.size(); j += 2) {
        const double ta = t[j], tb = t[j + 1];
        if (!dashed) {
          if (!add(at(ta), at(tb))) return false;
          continue;
        }
        double start = phase + std::floor((ta - phase) / period) * period;
        for (std::size_t d = 0; start <= tb; d = (d + 1) % family.dashes.size()) {
          const double len = family.dashes[d], end = start + std::fabs(len);
          if (len > 0 && end > ta && !add(at(std::max(start, ta)), at(std::min(end, tb))))
            return false;
          if (len == 0 && start >= ta && !add(at(start), at(start))) return false;
          start = end;
        }
      }
    }
  }
  out.insert(out.end(), strokes.begin(), strokes.end());
  return true;
}

}  // namespace host::render
