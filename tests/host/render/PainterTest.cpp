// Strokes drawn with a linetype's dashes: pattern, dots, scale, transforms, polylines.
#include <gtest/gtest.h>

#include <memory>
#include <numbers>
#include <vector>

#include "TestSupport.h"
#include "host/render/Transform.h"

using namespace host::render;

namespace {

Dashes dashes(std::vector<double> pattern, double scale = 1) {
  return {std::make_shared<const std::vector<double>>(std::move(pattern)), scale};
}

/// The runs of inked columns of a 1000 x 40 picture of `p` drawn over x = 0..100.
std::vector<std::pair<int, int>> inkRuns(const Primitive& p) {
  Scene s;
  s.add(p);
  RenderOptions opt;
  opt.width = 1000;
  opt.height = 40;
  Extents view;
  view.add({0, -2});
  view.add({100, 2});
  opt.view = view;
  const auto img = renderImage(s, opt);
  std::vector<std::pair<int, int>> runs;
  if (!img) return runs;
  for (int x = 0; x < img->width; ++x) {
    bool ink = false;
    for (int y = 0; y < img->height && !ink; ++y) ink = render_test::pixel(*img, x, y).r > 64;
    if (!ink) continue;
    if (!runs.empty() && runs.back().second == x - 1) runs.back().second = x;
    else runs.push_back({x, x});
  }
  return runs;
}

TEST(PainterTest, LinesAreDrawnWithTheirDashes) {
  struct Case {
    const char* what;
    Dashes dashes;
    std::size_t runs;
  };
  const Case cases[] = {
      {"solid", {}, 1},
      {"dash 10, gap 5: dashes start at 0, 15, ..., 90", dashes({10, -5}), 7},
      {"the same at scale 2: 0, 30, 60, 90", dashes({10, -5}, 2), 4},
      {"a dot every 5", dashes({0, -5}), 20},
      {"dash, gap, dot, gap: 20 a period", dashes({10, -5, 0, -5}), 10},
      {"a pattern without gaps is solid", dashes({10}), 1},
      {"a line shorter than one pattern is solid", dashes({150, -5}), 1},
      {"a pattern too fine to see is solid", dashes({0.05, -0.05}), 1},
  };
  for (const Case& c : cases) {
    LinePrim line{{0, 0}, {100, 0}, 0, Color::aci(7), c.dashes};
    EXPECT_EQ(inkRuns(line).size(), c.runs) << c.what;
  }
  // Dots are dots: at most a few pixels across.
  for (auto [from, to] : inkRuns(LinePrim{{0, 0}, {100, 0}, 0, Color::aci(7), dashes({0, -5})}))
    EXPECT_LE(to - from, 3);
}

TEST(PainterTest, DashesFollowTransformsAndCurves) {
  // A line of 50 with dashes of 10 every 15, doubled by a block's scale: 0, 30, 60, 90.
  const LinePrim shortLine{{0, 0}, {50, 0}, 0, Color::aci(7), dashes({10, -5})};
  EXPECT_EQ(inkRuns(transformed(shortLine, Transform2D::scaling(2, 2))).size(), 4u);
  // Along a curve: an arc of length 100 (nearly straight in this window), counter-clockwise
  // from its right end, dashed like the line.
  const double r = 1e4, half = 50 / r;
  const ArcPrim arc{{50, -r},        r, std::numbers::pi / 2 - half, std::numbers::pi / 2 + half, Color::aci(7),
                    dashes({10, -5})};
  EXPECT_EQ(inkRuns(arc).size(), 7u);
}

TEST(PainterTest, PolylineDashesStartAtEachVertexUnlessContinuous) {
  // Ten segments of 10 with dash 6, gap 6: each segment is shorter than the pattern and is
  // drawn solid; run on over the vertices the pattern shows its gaps.
  PolylinePrim pl;
  for (int i = 0; i <= 10; ++i) pl.vertices.push_back({{i * 10.0, 0}});
  pl.color = Color::aci(7);
  pl.dashes = dashes({6, -6});
  EXPECT_EQ(inkRuns(pl).size(), 1u);
  pl.continuousPattern = true;
  EXPECT_EQ(inkRuns(pl).size(), 9u);
}

TEST(PainterTest, FarDashedGeometryIsCutToThePicture) {
  // A dashed line two billion units long seen through a window of about 108 (x from -4 to
  // 104): drawn at once, with its dashes where the pattern puts them. It starts a whole
  // number of periods left of 0, so dashes cover 0..10, 20..30, ..., 80..90 and 100..104.
  const LinePrim far{{-1e9, 0}, {1e9, 0}, 0, Color::aci(7), dashes({10, -10})};
  EXPECT_EQ(inkRuns(far).size(), 6u);
}

}  // namespace
