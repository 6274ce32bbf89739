// Primitives mapped through block transforms keep their shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "TestSupport.h"

using namespace host::render;

namespace {

constexpr double kPi = std::numbers::pi;

// Points along an arc of a bulged segment, computed independently of the library.
void sampleBulge(std::vector<Point2>& out, Point2 p0, Point2 p1, double bulge) {
  // A zero bulge is a straight segment, so only its two ends are emitted, and they already bound
  // it exactly.
  if (bulge == 0) {
    out.push_back(p0);
    out.push_back(p1);
    return;
  }
  // The bulge is the tangent of a quarter of the included angle, so theta = 4·atan(bulge). Bulge 1
  // gives theta = π, a half circle; a negative bulge gives a negative, clockwise sweep.
  const double theta = 4 * std::atan(bulge);
  const double chord = std::hypot(p1.x - p0.x, p1.y - p0.y);
  // From chord = 2r·sin(|theta|/2). For (0,0) to (4,0) with bulge 1: theta = π, so r = 4 / (2·1) =
  // 2.
  const double r = chord / (2 * std::sin(std::fabs(theta) / 2));
  const Point2 mid{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2};
  // h is the distance from the chord's midpoint to the centre. For a half circle r² equals
  // chord²/4, so rounding can make the difference slightly negative; the max keeps the root
  // defined and gives h = 0.
  const double h = std::sqrt(std::max(0.0, r * r - chord * chord / 4));
  // n is the unit normal to the left of the direction p0 to p1.
  const Point2 n{-(p1.y - p0.y) / chord, (p1.x - p0.x) / chord};
  // Small counter-clockwise arcs have their centre on the chord's left.
  const double side = (std::fabs(theta) < kPi) == (theta > 0) ? 1 : -1;
  // In the half-circle example above, h = 0, so the centre is the chord midpoint (2,0) whichever
  // side is chosen.
  const Point2 c{mid.x + n.x * h * side, mid.y + n.y * h * side};
  // The sweep starts at p0's angle about the centre and runs theta from there. Positive theta is
  // counter-clockwise, so the last sample lands on p1.
  const double a0 = std::atan2(p0.y - c.y, p0.x - c.x);
  // 2001 samples include both ends, dense enough that the sampled box stays within the test's
  // tolerance of the true one.
  for (int i = 0; i <= 2000; ++i) {
    const double a = a0 + theta * i / 2000;
    out.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
}

// Gives a dense set of points on the primitive's outline. Kinds other than circles, arcs and
// polylines give an empty vector.
std::vector<Point2> samples(const Primitive& p) {
  std::vector<Point2> out;
  if (auto* c = std::get_if<CirclePrim>(&p)) {
    // i stops short of 4000 because that angle would repeat the point at i = 0.
    for (int i = 0; i < 4000; ++i) {
      const double a = 2 * kPi * i / 4000;
      out.push_back({c->center.x + c->radius * std::cos(a), c->center.y + c->radius * std::sin(a)});
    }
  } else if (auto* a = std::get_if<ArcPrim>(&p)) {
    // Arcs run counter-clockwise from start to end, so end is raised by whole turns until it
    // passes start. For start 1.5π and end π/4, end becomes 2.25π: a sweep of 0.75π through angle
    // 0. Equal angles give a full turn.
    double end = a->endAngle;
    while (end <= a->startAngle) end += 2 * kPi;
    for (int i = 0; i <= 4000; ++i) {
      const double t = a->startAngle + (end - a->startAngle) * i / 4000;
      out.push_back({a->center.x + a->radius * std::cos(t), a->center.y + a->radius * std::sin(t)});
    }
  } else if (auto* pl = std::get_if<PolylinePrim>(&p)) {
    // Each vertex's bulge applies to the segment from it to the next vertex, so the last vertex's
    // bulge is never read.
    for (std::size_t i = 0; i + 1 < pl->vertices.size(); ++i)
      sampleBulge(out, pl->vertices[i].p, pl->vertices[i + 1].p, pl->vertices[i].bulge);
  }
  return out;
}

// Because the samples lie on the true curve, mapping them point by point gives a reference box
// that the library's own extents must match.
Extents boxOf(const std::vector<Point2>& pts, const Transform2D& m) {
  Extents e;
  for (Point2 p : pts) e.add(m.apply(p));
  return e;
}

}  // namespace

TEST(RenderTransformTest, BlockTransformMovesBasePointToInsertion) {
  // The checks below show how the arguments are read: base (1,1) goes to the insertion point
  // (10,20), x is scaled by 2, y by 3, and the result is turned by π/2.
  const Transform2D m = blockTransform({1, 1}, {10, 20}, 2, 3, kPi / 2);
  const Point2 base = m.apply({1, 1});
  EXPECT_NEAR(base.x, 10, 1e-12);
  EXPECT_NEAR(base.y, 20, 1e-12);
  const Point2 p = m.apply({2, 1});  // one unit along x: scaled by 2, then turned up
  EXPECT_NEAR(p.x, 10, 1e-12);
  EXPECT_NEAR(p.y, 22, 1e-12);
  const Point2 q = m.apply({1, 2});  // one unit along y: scaled by 3, then turned left
  // (1,2) is the base plus (0,1). Scaled, it becomes (0,3); turned by π/2, (−3,0); moved, (7,20).
  EXPECT_NEAR(q.x, 7, 1e-12);
  EXPECT_NEAR(q.y, 20, 1e-12);
}

TEST(RenderTransformTest, CurvesKeepTheirShapeUnderBlockTransforms) {
  // The second arc runs from 1.5π to π/4 and so crosses angle 0, where the box must reach the
  // circle's rightmost x. The polyline's bulges 1 and −0.4 give a half circle and a clockwise arc.
  const Primitive shapes[] = {
      CirclePrim{{3, 4}, 2, {}},
      ArcPrim{{1, -1}, 3, kPi / 6, kPi * 0.9, {}},
      ArcPrim{{0, 0}, 1, kPi * 1.5, kPi / 4, {}},  // through angle 0
      PolylinePrim{{{{0, 0}, 0, 0, 1}, {{4, 0}, 0, 0, -0.4}, {{6, 1}, 0, 0, 0}}, false, 0, {}},
  };
  // The shear is built straight from the six fields of Transform2D rather than through
  // blockTransform.
  const Transform2D maps[] = {
      blockTransform({0, 0}, {5, 5}, 1, 1, 0.7),
      blockTransform({1, 2}, {-3, 8}, 2.5, 2.5, -2),
      blockTransform({0, 0}, {0, 0}, -1, 1, 0),      // mirrored in x
      blockTransform({0, 0}, {2, 0}, 1.5, -1.5, 1),  // mirrored in y, turned
      blockTransform({0, 0}, {0, 0}, 3, 0.5, 0.3),   // uneven scale
      Transform2D{1, 0, 0.5, 1, 0, 0},               // shear
  };
  int shape = 0;
  for (const Primitive& p : shapes) {
    int map = 0;
    for (const Transform2D& m : maps) {
      // The reference box comes from the mapped samples; the library's box comes from the mapped
      // primitive's exact extents.
      const Extents want = boxOf(samples(p), m);
      const Extents got = primitiveExtents(transformed(p, m));
      ASSERT_TRUE(got.valid);
      // The samples fall a little inside the true extremes between points, so the tolerance is
      // 0.2% of the larger side rather than a fixed amount.
      const double tol = 2e-3 * std::max(want.width(), want.height());
      EXPECT_NEAR(got.minX, want.minX, tol) << "shape " << shape << " map " << map;
      EXPECT_NEAR(got.maxX, want.maxX, tol) << "shape " << shape << " map " << map;
      EXPECT_NEAR(got.minY, want.minY, tol) << "shape " << shape << " map " << map;
      EXPECT_NEAR(got.maxY, want.maxY, tol) << "shape " << shape << " map " << map;
      ++map;
    }
    ++shape;
  }
  // Similarities keep circles as circles; uneven scales make ellipses.
  EXPECT_TRUE(std::holds_alternative<CirclePrim>(transformed(shapes[0], maps[2])));
  // maps[1] scales both axes by 2.5, so the radius 2 becomes 5.
  EXPECT_NEAR(std::get<CirclePrim>(transformed(shapes[0], maps[1])).radius, 5, 1e-12);
  // maps[4] scales by 3 and 0.5, so the circle can only become an ellipse; the shear in maps[5]
  // likewise turns the arc into an elliptical one.
  EXPECT_TRUE(std::holds_alternative<EllipsePrim>(transformed(shapes[0], maps[4])));
  EXPECT_TRUE(std::holds_alternative<EllipsePrim>(transformed(shapes[1], maps[5])));
}

TEST(RenderTransformTest, WidthsScaleWithTheBlock) {
  PolylinePrim pl;
  // The checks show the vertex fields in order: point, start width 1, end width 0.5, bulge 0.
  pl.vertices = {{{0, 0}, 1, 0.5, 0}, {{10, 0}, 0, 0, 0}};
  pl.constantWidth = 0;
  const auto r = std::get<PolylinePrim>(transformed(pl, blockTransform({}, {}, -2, 2, 0)));
  // Widths follow the size of the scale, not its sign: under the mirror scale of −2, width 1
  // becomes 2, not −2.
  EXPECT_NEAR(r.vertices[0].startWidth, 2, 1e-12);
  EXPECT_NEAR(r.vertices[0].endWidth, 1, 1e-12);
  // A line width of 0.5 under a uniform scale of 4 becomes 2.
  const auto l = std::get<LinePrim>(transformed(LinePrim{{0, 0}, {1, 0}, 0.5, {}}, blockTransform({}, {}, 4, 4, 1)));
  EXPECT_NEAR(l.width, 2, 1e-12);
}

TEST(RenderTransformTest, TextsFollowAnyTransform) {
  TextPrim t;
  t.text = "Sign";
  t.height = 2;
  t.insert = {1, 1};
  // None of the maps turns the text, so the images of the plain box's two opposite corners span
  // the mapped box. Each case compares against that.
  const Extents plain = textExtents(t);
  struct Case {
    const char* what;
    Transform2D m;
  } cases[] = {
      {"mirrored", blockTransform({0, 0}, {50, 0}, -1, 1, 0)},
      {"uneven", blockTransform({0, 0}, {0, 0}, 3, 0.5, 0)},
      {"upside down", blockTransform({0, 0}, {0, 0}, 1, -2, 0)},
  };
  for (const Case& c : cases) {
    const Primitive p = transformed(t, c.m);
    Extents want;
    want.add(c.m.apply({plain.minX, plain.minY}));
    want.add(c.m.apply({plain.maxX, plain.maxY}));
    const Extents got = primitiveExtents(p);
    ASSERT_TRUE(got.valid) << c.what;
    EXPECT_NEAR(got.minX, want.minX, 1e-9) << c.what;
    EXPECT_NEAR(got.maxX, want.maxX, 1e-9) << c.what;
    EXPECT_NEAR(got.minY, want.minY, 1e-9) << c.what;
    EXPECT_NEAR(got.maxY, want.maxY, 1e-9) << c.what;
  }
  // The mirrored text is drawn mirrored: its picture is the plain one flipped.
  Scene plainScene, mirroredScene;
  // Both scenes are rendered with the same options, so pixel columns line up between the two
  // pictures.
  plainScene.add(t);
  mirroredScene.add(transformed(t, cases[0].m));
  RenderOptions opt;
  opt.width = 400;
  opt.height = 200;
  auto a = renderImage(plainScene, opt), b = renderImage(mirroredScene, opt);
  ASSERT_TRUE(a && b);
  int ink = 0, differing = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 400; ++x) {
      // Column x of the plain picture is compared with column 399 − x of the mirrored one, which
      // is a horizontal flip. A red value above 128 counts as ink.
      const int p = render_test::pixel(*a, x, y).r, q = render_test::pixel(*b, 399 - x, y).r;
      ink += p > 128;
      differing += std::abs(p - q) > 64;
    }
  }
  // At least 2000 ink pixels keep the comparison from passing on an empty picture. Fewer than 1%
  // of the ink count may differ by more than 64, which leaves room for edge shading.
  EXPECT_GT(ink, 2000);
  EXPECT_LT(differing, ink / 100);

  MTextPrim m;
  m.text = "A\nB";
  m.location = {0, 0};
  const Extents mplain = mtextExtents(m);
  // A pure translation must move the multiline text's box by exactly 10 in x.
  const Extents moved = primitiveExtents(transformed(m, Transform2D::translation(10, 0)));
  EXPECT_NEAR(moved.minX, mplain.minX + 10, 1e-9);
}
