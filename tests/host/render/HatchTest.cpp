// Pattern fills: a pattern's line families cut to the boundary by the even-odd rule, with
// their dashes; refusals of patterns that cannot be drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "host/render/Hatch.h"

using namespace host::render;

namespace {

FillPrim::Loop square(double x0, double y0, double size) {
  return {{{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}}, {}};
}

double totalLength(const std::vector<LinePrim>& lines) {
  double sum = 0;
  for (const LinePrim& l : lines) sum += std::hypot(l.b.x - l.a.x, l.b.y - l.a.y);
  return sum;
}

// Lines at 45 degrees one unit apart: the drawn length is the area inside.
PatternLine diagonal(std::vector<double> dashes = {}) {
  const double k = std::sqrt(0.5);
  return {std::numbers::pi / 4, {0.3, 0.1}, {-k, k}, std::move(dashes)};
}

TEST(HatchPatternTest, StrokesFillTheAreaInsideTheLoopsAndNothingElse) {
  struct Case {
    const char* name;
    std::vector<FillPrim::Loop> loops;
    std::vector<double> dashes;
    double area;  // of the inside, times the share of each line drawn
  };
  FillPrim::Loop circle{{{-5, 30}, {5, 30}}, {1, 1}};  // radius 5 about (0, 30)
  const Case cases[] = {
      {"square", {square(0, 0, 10)}, {}, 100},
      {"square with a hole", {square(0, 0, 10), square(3, 3, 4)}, {}, 84},
      {"dashed half and half", {square(0, 0, 10)}, {0.25, -0.25}, 50},
      {"dots only draw points", {square(0, 0, 10)}, {0, -0.5}, 0},
      {"circle of bulges", {circle}, {}, std::numbers::pi * 25},
  };
  for (const Case& c : cases) {
    std::vector<LinePrim> out;
    ASSERT_TRUE(patternStrokes(c.loops, {diagonal(c.dashes)}, Color::aci(3), out)) << c.name;
    ASSERT_FALSE(out.empty()) << c.name;
    EXPECT_NEAR(totalLength(out), c.area, 0.03 * c.area + 0.5) << c.name;
    for (const LinePrim& l : out) {
      const Point2 mid{(l.a.x + l.b.x) / 2, (l.a.y + l.b.y) / 2};
      if (c.loops.size() == 1 && c.loops[0].bulges.empty()) {
        EXPECT_TRUE(mid.x >= -1e-9 && mid.x <= 10 + 1e-9 && mid.y >= -1e-9 && mid.y <= 10 + 1e-9) << c.name;
      }
      if (c.loops.size() == 2) {
        EXPECT_FALSE(mid.x > 3 && mid.x < 7 && mid.y > 3 && mid.y < 7) << c.name;
      }
      EXPECT_EQ(l.color, Color::aci(3));
    }
  }
}

TEST(HatchPatternTest, PatternsThatCannotBeDrawnAreRefusedWhole) {
  const std::vector<FillPrim::Loop> loops{square(0, 0, 10)};
  PatternLine dense = diagonal();
  dense.offset = {-1e-7, 1e-7};
  PatternLine still = diagonal();
  still.offset = {1, 1};  // along the lines: they never advance
  PatternLine broken = diagonal();
  broken.base.x = std::nan("");
  for (const PatternLine& p : {dense, still, broken}) {
    std::vector<LinePrim> out;
    EXPECT_FALSE(patternStrokes(loops, {diagonal(), p}, {}, out));
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
