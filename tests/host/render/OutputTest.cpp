// Scenes drawn to PNG, SVG, PDF and memory; fitting; degenerate input.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>

#include "TestSupport.h"

using namespace host::render;
namespace fs = std::filesystem;

namespace {

// An evacuation sign: green square, white arrow (a wide polyline ending in a tapered head)
// and a caption.
Scene signScene() {
  Scene s;
  FillPrim square;
  square.loops.push_back({{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {}});
  square.color = Color::aci(3);
  s.add(square);
  PolylinePrim arrow;
  // Vertex fields after the point read as start width, end width and a fourth value left at zero.
  // The shaft runs from (2,5) to (6,5) at width 1.2, and the head runs from (6,5) to (9,5),
  // narrowing from 3.5 to 0. At x 6.2 the head's half width is about 1.75 × (1 − 0.2/3) ≈ 1.63, so
  // (6.2, 6.4) is inside it. At 8.9 the half width is about 0.06, so (8.9, 6.4) lies beside the
  // tip.
  arrow.vertices = {{{2, 5}, 1.2, 1.2, 0}, {{6, 5}, 3.5, 0, 0}, {{9, 5}, 0, 0, 0}};
  arrow.color = Color::aci(7);
  s.add(arrow);
  TextPrim caption;
  caption.text =
      "EXIT \xE2\x86\x92 Wyj\xC5\x9B"
      "cie";
  caption.height = 1.2;
  // Halign 1 centres the caption on the alignment point (5, -2) under the square, so the scene's
  // extents reach below y 0.
  caption.halign = 1;
  caption.align = {5, -2};
  caption.color = Color::aci(2);
  s.add(caption);
  return s;
}

std::uintmax_t fileSize(const fs::path& p) {
  // The error_code overload does not throw, so a missing file reports size 0 and fails the size
  // checks instead of aborting the test.
  std::error_code ec;
  const auto n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

std::string readAll(const fs::path& p) {
  // Binary mode keeps the PDF header bytes as written, and a file that cannot be opened reads as
  // an empty string.
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(RenderOutputTest, WritesPngSvgAndPdf) {
  const Scene scene = signScene();
  const fs::path dir = render_test::outputDir();
  RenderOptions opt;
  opt.width = 400;
  opt.height = 400;

  const fs::path png = dir / "sign.png", svg = dir / "sign.svg", pdf = dir / "sign.pdf";
  // Old files are removed first, so the size and content checks below cannot pass on output left
  // by an earlier run.
  for (const auto& p : {png, svg, pdf}) fs::remove(p);
  ASSERT_EQ(renderPng(scene, png.string(), opt), Status::Ok);
  ASSERT_EQ(renderSvg(scene, svg.string(), opt), Status::Ok);
  ASSERT_EQ(renderPdf(scene, pdf.string(), opt), Status::Ok);
  EXPECT_GT(fileSize(png), 1000u);
  EXPECT_GT(fileSize(svg), 500u);
  EXPECT_GT(fileSize(pdf), 1000u);
  // The SVG is checked only for its root tag and the PDF only for its header, not for what they
  // draw.
  EXPECT_NE(readAll(svg).find("<svg"), std::string::npos);
  EXPECT_EQ(readAll(pdf).substr(0, 5), "%PDF-");

  auto back = readPng(png.string());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 400);
  EXPECT_EQ(back->height, 400);
  // The square's middle is green, the arrow's shaft white, the corner background black.
  auto img = renderImage(scene, opt);
  ASSERT_TRUE(img);
  const Extents e = sceneExtents(scene);
  // This mirrors the expected fit: 32 pixels of each side go to margins, the tighter axis sets the
  // scale, the extents' centre lands on pixel (200, 200) and y is flipped. Were the extents only
  // the 10 × 10 square, s would be 36.8 and (5, 8.5) would land at (200, 71.2).
  const double s = std::min((400 - 32) / e.width(), (400 - 32) / e.height());
  auto at = [&](double x, double y) {
    const double px = 200 + s * (x - (e.minX + e.maxX) / 2);
    const double py = 200 - s * (y - (e.minY + e.maxY) / 2);
    return render_test::pixel(*img, static_cast<int>(px), static_cast<int>(py));
  };
  // Colour 3 is green and colour 7 is white, because the background is black, as the corner check
  // shows.
  EXPECT_EQ(at(5, 8.5), (Rgb{0, 255, 0}));
  EXPECT_EQ(at(3, 5), (Rgb{255, 255, 255}));
  EXPECT_EQ(at(6.2, 6.4), (Rgb{255, 255, 255}));  // inside the arrow head
  EXPECT_EQ(at(8.9, 6.4), (Rgb{0, 255, 0}));      // beside the tip
  EXPECT_EQ(render_test::pixel(*img, 1, 1), (Rgb{0, 0, 0}));
  // The file holds the same picture as memory.
  int differing = 0;
  // A single differing pixel fails the test, because the PNG must hold the same raster that
  // renderImage returns.
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) differing += !(render_test::pixel(*back, x, y) == render_test::pixel(*img, x, y));
  EXPECT_EQ(differing, 0);
}

TEST(RenderOutputTest, FitsExtentsWithMarginAndKeepsAspect) {
  Scene scene;
  scene.background = {255, 255, 255};
  LinePrim diag;
  diag.a = {0, 0};
  diag.b = {100, 50};
  scene.add(diag);  // colour 7 turns black on white
  RenderOptions opt;
  opt.width = 300;
  opt.height = 300;
  // With a margin of 10, the 100-unit width fills 280 pixels, 2.8 a unit, so the 50-unit height
  // takes 140 pixels centred on row 150.
  opt.margin = 10;
  auto img = renderImage(scene, opt);
  ASSERT_TRUE(img);
  render_test::PixelBox box;
  ASSERT_TRUE(render_test::inkBox(*img, scene.background, box));
  EXPECT_NEAR(box.x0, 10, 1.5);
  EXPECT_NEAR(box.x1, 290, 1.5);
  EXPECT_NEAR(box.y1 - box.y0, 140, 2);  // half as tall as wide
  EXPECT_NEAR((box.y0 + box.y1) / 2.0, 150, 1.5);
  // y up: the line's high end (x 100) is at the top of the picture.
  EXPECT_LT(render_test::pixel(*img, 286, box.y0 + 2).r, 128);
  EXPECT_EQ(render_test::pixel(*img, 14, box.y0 + 2), (Rgb{255, 255, 255}));
}

TEST(RenderOutputTest, TransparentRgbaKeepsBackgroundClear) {
  Scene scene;
  CirclePrim c;
  c.center = {0, 0};
  c.radius = 5;
  c.color = Color::aci(1);
  scene.add(c);
  RenderOptions opt;
  opt.width = opt.height = 64;
  opt.transparent = true;
  // The third argument asks for four channels; with transparency on, the corner's alpha must be 0
  // instead of the background colour.
  auto img = renderImage(scene, opt, 4);
  ASSERT_TRUE(img);
  EXPECT_EQ(img->channels, 4);
  EXPECT_EQ(img->pixels[3], 0);  // top-left corner: transparent
  render_test::PixelBox box;
  // inkBox compares only RGB, so transparent pixels must hold zero colour bytes; box.y0 is then
  // the top of the circle, read at the centre column 32.
  ASSERT_TRUE(render_test::inkBox(*img, {0, 0, 0}, box));
  const auto* p = &img->pixels[(static_cast<std::size_t>(box.y0) * 64 + 32) * 4];
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 0);
  // The top row may be only partly covered, so alpha need only exceed 100, while red must still
  // read 255 and green 0.
  EXPECT_GT(p[3], 100);
  // Two channels is not an accepted layout, so no image comes back.
  EXPECT_FALSE(renderImage(scene, opt, 2));
}

TEST(RenderOutputTest, ReportsBadSizesAndPaths) {
  const Scene scene = signScene();
  RenderOptions opt;
  // Zero and negative sides, a side of 20000 and a 16384 × 16384 picture must each give
  // InvalidArgument from the PNG writer and no image from renderImage.
  for (auto [w, h] : {std::pair{0, 10}, {10, -1}, {20000, 10}, {16384, 16384}}) {
    opt.width = w;
    opt.height = h;
    EXPECT_EQ(renderPng(scene, (render_test::outputDir() / "bad.png").string(), opt), Status::InvalidArgument)
        << w << "x" << h;
    EXPECT_FALSE(renderImage(scene, opt)) << w << "x" << h;
  }
  // Default options are valid, so the failures below come from the paths alone.
  opt = {};
  EXPECT_EQ(renderPng(scene, "/nonexistent-folder/x.png", opt), Status::IoError);
  EXPECT_EQ(renderSvg(scene, "/nonexistent-folder/x.svg", opt), Status::IoError);
  EXPECT_EQ(renderPdf(scene, "/nonexistent-folder/x.pdf", opt), Status::IoError);
  // An empty path is an argument error, while a folder that does not exist is an I/O error.
  EXPECT_EQ(renderPng(scene, "", opt), Status::InvalidArgument);
  opt.width = 20000;
  // The size limit holds for SVG output too, though SVG is a vector format.
  EXPECT_EQ(renderSvg(scene, (render_test::outputDir() / "bad.svg").string(), opt), Status::InvalidArgument);
  EXPECT_STREQ(statusText(Status::IoError), "input/output error");
}

TEST(RenderOutputTest, DrawsIntoCallersContext) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 50, 50);
  cairo_t* cr = cairo_create(surface);
  Scene scene;
  scene.background = {0, 0, 255};
  RenderOptions opt;
  opt.width = opt.height = 50;
  EXPECT_EQ(drawScene(cr, scene, opt), Status::Ok);
  cairo_surface_flush(surface);
  const auto* px = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  // RGB24 keeps each pixel as a native 32-bit 0x00RRGGBB word with an unused top byte, so the blue
  // background reads 0x0000FF after masking.
  EXPECT_EQ(px[25 * 50 + 25] & 0xFFFFFF, 0x0000FFu);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // A null context is refused; this call needs no surface, so it comes after the surface is
  // destroyed.
  EXPECT_EQ(drawScene(nullptr, scene, opt), Status::InvalidArgument);
}

TEST(RenderOutputTest, DegenerateInputDoesNotCrash) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  Scene scene;
  // Each primitive below carries a NaN, an infinity, a zero or negative size, an empty list or odd
  // bytes; the test asks only that rendering, the preview icon and SVG output still succeed.
  scene.add(LinePrim{{nan, 0}, {1, 1}, 0, {}});
  scene.add(LinePrim{{0, 0}, {inf, 1}, 0, {}});
  scene.add(LinePrim{{3, 3}, {3, 3}, 5, {}});  // zero length, wide
  scene.add(CirclePrim{{0, 0}, -1, {}});
  scene.add(CirclePrim{{0, 0}, nan, {}});
  scene.add(ArcPrim{{0, 0}, 1, nan, 1, {}});
  scene.add(ArcPrim{{0, 0}, 1, 1, 1, {}});  // equal angles: full circle
  scene.add(PolylinePrim{});
  PolylinePrim pl;
  pl.vertices = {{{0, 0}, 0, 0, 1e300}, {{0, 0}, 0, 0, nan}, {{1, 1}, -5, 1e300, 0}};
  scene.add(pl);
  pl.vertices = {{{0, 0}, 0, 0, 1e300}, {{0, 0}, 1, 1, -1e-300}, {{1, 1}, 2, 0, 1e10}};
  pl.closed = true;
  scene.add(pl);
  FillPrim fill;
  // The loops are an empty loop, a single point, two points with one bulge, and two points with
  // two bulges.
  fill.loops = {{{}, {}}, {{{0, 0}}, {}}, {{{0, 0}, {1, 1}}, {0.5}}, {{{1, 1}, {2, 2}}, {1, 1}}};
  scene.add(fill);
  scene.add(FillPrim{});
  TextPrim t;
  // The explicit length keeps the NUL byte, which a C string would cut off.
  t.text = std::string("\0\x01\xFF", 3);
  scene.add(t);
  t.text = "huge";
  t.height = 1e200;
  t.widthFactor = nan;
  scene.add(t);
  MTextPrim m;
  m.text = "\n\n  \n";
  m.referenceWidth = 1e-300;
  scene.add(m);
  scene.add(PointPrim{{nan, nan}, {}});

  RenderOptions opt;
  opt.width = opt.height = 64;
  EXPECT_TRUE(renderImage(scene, opt));
  EXPECT_FALSE(makePreviewIcon(scene).empty());
  EXPECT_EQ(renderSvg(scene, (render_test::outputDir() / "degenerate.svg").string(), opt), Status::Ok);

  // Huge coordinates: fitted far away, and partly visible from far away.
  Scene far;
  // A line spanning ±1e300 and a circle of radius 1e15 must still be fitted and drawn.
  far.add(LinePrim{{-1e300, -1e300}, {1e300, 1e300}, 0, {}});
  far.add(CirclePrim{{1e15, 0}, 1e15, {}});
  EXPECT_TRUE(renderImage(far, opt));
  Extents window;
  window.add({-1, -1});
  window.add({1, 1});
  opt.view = window;
  opt.margin = 0;  // 32 pixels a unit, origin at the picture's centre
  Scene crossing;
  // A circle of radius 1e9 whose left side passes through the middle of pixel column 32.
  crossing.add(CirclePrim{{1e9 + 0.5 / 32, 0}, 1e9, Color::aci(1)});
  PolylinePrim wide;
  // The band is 0.2 wide about y 0.5, which maps to rows 12.8 to 19.2, so row 16 is inside it and
  // row 22 is below it.
  wide.vertices = {{{-1e12, 0.5}, 0.2, 0.2, 0}, {{1e12, 0.5}, 0.2, 0.2, 0}};
  crossing.add(wide);
  auto img = renderImage(crossing, opt);
  ASSERT_TRUE(img);
  const Rgb onCircle = render_test::pixel(*img, 32, 50);
  EXPECT_GT(onCircle.r, 180);
  EXPECT_EQ(onCircle.g, 0);
  EXPECT_EQ(render_test::pixel(*img, 40, 50), (Rgb{0, 0, 0}));
  EXPECT_EQ(render_test::pixel(*img, 10, 16), (Rgb{255, 255, 255}));  // the wide band
  EXPECT_EQ(render_test::pixel(*img, 32, 16), (Rgb{255, 255, 255}));  // drawn over the circle
  EXPECT_EQ(render_test::pixel(*img, 10, 22), (Rgb{0, 0, 0}));

  TextPrim giant;
  giant.text = "W";
  giant.height = 1e7;
  giant.insert = {-3e6, -3e6};
  // A glyph of height 1e7 straddling the window must not make rendering fail.
  crossing.add(giant);
  EXPECT_TRUE(renderImage(crossing, opt));
}

TEST(RenderOutputTest, ManyPrimitivesStayBounded) {
  Scene scene;
  // Each of the 100000 passes adds two primitives on a grid 317 wide, cycling colour indices 1 to
  // 255; only success is checked.
  scene.items.reserve(200000);
  for (int i = 0; i < 100000; ++i) {
    const double x = i % 317, y = i / 317;
    scene.add(LinePrim{{x, y}, {x + 0.5, y + 0.5}, 0, Color::aci(1 + i % 255)});
    scene.add(CirclePrim{{x, y}, 0.3, Color::aci(1 + i % 7)});
  }
  RenderOptions opt;
  opt.width = opt.height = 256;
  EXPECT_TRUE(renderImage(scene, opt));
}

TEST(RenderOutputTest, HugeTextIsDrawnAsClippedOutlines) {
  // A window 20000 units wide across the left edge of an "I" whose em is ten million units:
  // far beyond what cairo draws as glyphs, so the outline is clipped and filled here.
  TextPrim t;
  t.text = "I";
  t.height = 1e7;
  Scene scene;
  scene.add(t);
  // The window is built from the measured ink box, so the stem's left edge, ink.minX, sits at its
  // centre.
  const Extents ink = textExtents(t);
  ASSERT_TRUE(ink.valid);
  const double midY = (ink.minY + ink.maxY) / 2;
  Extents window;
  window.add({ink.minX - 1e4, midY - 1e3});
  window.add({ink.minX + 1e4, midY + 1e3});
  RenderOptions opt;
  opt.width = 200;
  opt.height = 20;
  opt.margin = 0;
  opt.view = window;
  auto img = renderImage(scene, opt);
  ASSERT_TRUE(img);
  render_test::PixelBox box;
  ASSERT_TRUE(render_test::inkBox(*img, scene.background, box));
  EXPECT_NEAR(box.x0, 100, 3);  // the stem's edge, 100 units a pixel
  // The stem covers the rest of the width and the whole 2000-unit height, so ink reaches the
  // right, top and bottom edges.
  EXPECT_EQ(box.x1, 199);
  EXPECT_EQ(box.y0, 0);
  EXPECT_EQ(box.y1, 19);
}

namespace {

TEST(RenderOutputTest, ConstructionLinesCrossThePictureAndRaysRunOneWay) {
  // A 10 x 10 box; a horizontal construction line through its middle and a ray going right
  // from its centre along a quarter height, both far longer than anything in the view.
  Scene s;
  s.add(PolylinePrim{{{{0, 0}}, {{10, 0}}, {{10, 10}}, {{0, 10}}}, true, 0, Color::aci(7)});
  // The fourth field picks the kind: true draws a construction line through (5, 5) both ways, and
  // false draws a ray one way. The ray's direction is only 1e-9 long and must still count as
  // pointing right.
  s.add(RayPrim{{5, 5}, {1, 0}, true, Color::aci(1)});
  s.add(RayPrim{{5, 2.5}, {1e-9, 0}, false, Color::aci(3)});
  const Extents e = sceneExtents(s);
  EXPECT_DOUBLE_EQ(e.maxX, 10);  // only base points count
  RenderOptions opt;
  opt.width = 200;
  opt.height = 100;
  // Without antialiasing, edge pixels keep exact colours, so the exact-match search below finds
  // them.
  opt.antialias = false;
  const auto img = renderImage(s, opt);
  ASSERT_TRUE(img);
  // Scans the whole picture for pixels of exactly `want` and records the leftmost and rightmost
  // columns, or -1 if none match.
  auto inkRow = [&](Rgb want, int& first, int& last) {
    first = -1;
    last = -1;
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x)
        if (render_test::pixel(*img, x, y) == want) {
          if (first < 0 || x < first) first = x;
          last = std::max(last, x);
        }
  };
  int first = 0, last = 0;
  inkRow(aciToRgb(1), first, last);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, img->width - 1);
  inkRow(aciToRgb(3), first, last);
  // The extents run 0..10 in x, so the ray's base at x 5 is the window centre, pixel 100.
  EXPECT_NEAR(first, img->width / 2, 2);
  EXPECT_EQ(last, img->width - 1);
}

}  // namespace
