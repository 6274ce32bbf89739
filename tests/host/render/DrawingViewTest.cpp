// The drawing window's view: pan and zoom arithmetic, extents, and the cached picture
// moved while panning against the picture drawn anew.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <limits>

#include "host/render/DrawingView.h"

using namespace host::render;

namespace {

constexpr int kW = 200, kH = 100;

Scene squareScene() {
  Scene s;
  FillPrim square;
  square.loops.push_back({{{0, 0}, {40, 0}, {40, 20}, {0, 20}}, {}});
  square.color = Color::aci(3);
  s.add(square);
  LinePrim diagonal;
  diagonal.a = {0, 0};
  diagonal.b = {40, 20};
  diagonal.color = Color::aci(1);
  s.add(diagonal);
  return s;
}

struct Picture {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
  ~Picture() { cairo_surface_destroy(surface); }
  void paint(DrawingView& view, bool refresh) {
    cairo_t* cr = cairo_create(surface);
    view.paint(cr, refresh);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
  }
  uint32_t at(int x, int y) const {
    const auto* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
  }
};

void expectNear(Point2 a, Point2 b, double tolerance) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
}

TEST(DrawingViewTest, ZoomKeepsThePointUnderTheCursorAndPanFollowsTheHand) {
  DrawingView view;
  view.setScene(squareScene());
  view.resize(kW, kH);
  view.zoomExtents();
  struct Case {
    double px, py, factor;
  } cases[] = {{0, 0, 2}, {199, 99, 0.5}, {37, 80, 1.25}, {100, 50, 1e6}, {10, 10, 1e-6}};
  for (const Case& c : cases) {
    const Point2 before = view.toWorld(c.px, c.py);
    view.zoomAt(c.px, c.py, c.factor);
    expectNear(view.toWorld(c.px, c.py), before, 1e-6 * std::max(1.0, 1 / view.scale()));
    expectNear(view.toPixels(view.toWorld(c.px, c.py)), Point2{c.px, c.py}, 1e-6);
  }
  // A hand dragging by (dx, dy) takes the world point under it along.
  const Point2 grabbed = view.toWorld(50, 40);
  view.pan(30, -12);
  expectNear(view.toWorld(80, 28), grabbed, 1e-6 / view.scale());
  // Factors that are no zoom change nothing.
  const double scale = view.scale();
  for (double bad : {0.0, -2.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    view.zoomAt(10, 10, bad);
    EXPECT_EQ(view.scale(), scale) << bad;
  }
}

TEST(DrawingViewTest, ZoomExtentsShowsTheWholeSceneOrTheOriginWhenEmpty) {
  DrawingView view;
  view.setScene(squareScene());
  view.resize(kW, kH);
  view.zoomExtents();
  for (Point2 corner : {Point2{0, 0}, Point2{40, 20}}) {
    const Point2 p = view.toPixels(corner);
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, kW);
    EXPECT_GE(p.y, 0);
    EXPECT_LE(p.y, kH);
  }
  // The limiting side nearly fills the window (a small margin is left).
  EXPECT_NEAR(view.toPixels({0, 20}).y - view.toPixels({0, 0}).y, -kH * 0.92, 1.0);

  DrawingView empty;
  empty.resize(kW, kH);
  empty.zoomExtents();
  EXPECT_TRUE(std::isfinite(empty.scale()));
  expectNear(empty.toPixels({0, 0}), Point2{kW / 2.0, kH / 2.0}, 1e-9);
}

TEST(DrawingViewTest, PanningMovesTheCachedPictureAndSettlingDrawsTheSame) {
  DrawingView view;
  view.setScene(squareScene());
  view.resize(kW, kH);
  view.zoomExtents();
  Picture first, moved, settled;
  first.paint(view, true);
  EXPECT_TRUE(view.cacheCurrent());

  view.pan(15, 7);
  moved.paint(view, false);
  EXPECT_FALSE(view.cacheCurrent());  // still the old picture, moved
  settled.paint(view, true);
  EXPECT_TRUE(view.cacheCurrent());

  int same = 0, different = 0;
  for (int y = 7; y < kH; ++y)
    for (int x = 15; x < kW; ++x) {
      EXPECT_EQ(moved.at(x, y), first.at(x - 15, y - 7));
      (settled.at(x, y) == moved.at(x, y) ? same : different)++;
    }
  EXPECT_LT(different, (same + different) / 100);
  // What the moved picture does not cover shows the background.
  EXPECT_EQ(moved.at(3, 3), 0u);

  // A new scene is drawn at the next paint, even without a refresh.
  Scene empty;
  view.setScene(empty);
  moved.paint(view, false);
  EXPECT_EQ(moved.at(kW / 2, kH / 2), 0u);
}

}  // namespace
