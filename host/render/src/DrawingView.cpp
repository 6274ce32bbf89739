// DrawingView.cpp - the pan and zoom state of a drawing window and its cached picture.
#include "host/render/DrawingView.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "host/render/Render.h"

namespace host::render {

namespace {
// Scale is in pixels per world unit; fitting and zooming clamp it to this range, which keeps it
// positive for the divisions in pan and toWorld.
constexpr double kMinScale = 1e-9;
constexpr double kMaxScale = 1e9;
// For an 800 by 600 window the margin is 0.04 * 600 = 24 pixels on each side.
constexpr double kExtentsMargin = 0.04;  // of the shorter side, as exported pictures have
}  // namespace

DrawingView::DrawingView() = default;

DrawingView::~DrawingView() {
  if (cache_) cairo_surface_destroy(cache_);
}

void DrawingView::setScene(Scene scene) {
  scene_ = std::move(scene);
  extents_ = sceneExtents(scene_);
  // Forces the next paint to redraw the cached picture even when scale and centre are unchanged.
  sceneChanged_ = true;
}

void DrawingView::resize(int width, int height) {
  // Sizes are clamped to 1..16384 so the cache surface never gets a zero or oversized dimension;
  // an unchanged size keeps the cache as it is.
  width = std::clamp(width, 1, 16384);
  height = std::clamp(height, 1, 16384);
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  sceneChanged_ = true;
}

void DrawingView::zoomExtents() {
  Extents e = extents_;
  // An empty scene, or a scene that is a single point, has no size to fit, so a 2 by 2 box is
  // built around that point, or around the origin when there are no extents.
  if (!e.valid || (e.width() <= 0 && e.height() <= 0)) {
    const double cx = e.valid ? e.minX : 0, cy = e.valid ? e.minY : 0;
    e = Extents{};
    e.add({cx - 1, cy - 1});
    e.add({cx + 1, cy + 1});
  }
  // Each bound is halved before adding, so very large coordinates don't overflow the sum.
  centre_ = {e.minX / 2 + e.maxX / 2, e.minY / 2 + e.maxY / 2};
  const double margin = kExtentsMargin * std::min(width_, height_);
  const double w = std::max(1.0, width_ - 2 * margin), h = std::max(1.0, height_ - 2 * margin);
  // Example: in 800 by 600 the usable area is 752 by 552; extents 100 wide and 50 high give sx
  // 7.52 and sy 11.04, so the scale is 7.52. A zero-height line leaves sy at kMaxScale, so sx
  // decides.
  const double sx = e.width() > 0 ? w / e.width() : kMaxScale;
  const double sy = e.height() > 0 ? h / e.height() : kMaxScale;
  scale_ = std::clamp(std::min(sx, sy), kMinScale, kMaxScale);
}

void DrawingView::pan(double dx, double dy) {
  // dx and dy are pixel moves; world y grows upward while pixel y grows downward, hence the
  // opposite signs.
  centre_.x -= dx / scale_;
  centre_.y += dy / scale_;
}

void DrawingView::zoomAt(double px, double py, double factor) {
  // Zero, negative, NaN and infinite factors leave the view unchanged.
  if (!(factor > 0) || !std::isfinite(factor)) return;
  const Point2 anchor = toWorld(px, py);
  scale_ = std::clamp(scale_ * factor, kMinScale, kMaxScale);
  // The anchor stays under the pixel: centre = anchor - (pixel - middle) / scale.
  centre_.x = anchor.x - (px - width_ / 2.0) / scale_;
  centre_.y = anchor.y + (py - height_ / 2.0) / scale_;
}

Point2 DrawingView::toWorld(double px, double py) const {
  // The window's middle pixel maps to centre_, and pixel rows are flipped into world y.
  return {centre_.x + (px - width_ / 2.0) / scale_, centre_.y - (py - height_ / 2.0) / scale_};
}

Point2 DrawingView::toPixels(Point2 world) const {
  return {width_ / 2.0 + (world.x - centre_.x) * scale_,
          height_ / 2.0 - (world.y - centre_.y) * scale_};
}

bool DrawingView::cacheCurrent() const {
  return cache_ && !sceneChanged_ && cacheScale_ == scale_ && cacheCentre_ == centre_;
}

void DrawingView::render() {
  if (!cache_ || cairo_image_surface_get_width(cache_) != width_ ||
      cairo_image_surface_get_height(cache_) != height_) {
    if (cache_) cairo_surface_destroy(cache_);
    cache_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width_, height_);
  }
  cairo_t* cr = cairo_create(cache_);
  RenderOptions options;
  options.width = width_;
  options.height = height_;
  options.margin = 0;
  Extents view;
  // The bottom-left and top-right pixel corners give the visible world rectangle, which is passed
  // with a zero margin.
  view.add(toWorld(0, height_));
  view.add(toWorld(width_, 0));
  options.view = view;
  (void)drawScene(cr, scene_, options);
  cairo_destroy(cr);
  // Flushes pending drawing before paint uses the surface as a source.
  cairo_surface_flush(cache_);
  cacheCentre_ = centre_;
  cacheScale_ = scale_;
  sceneChanged_ = false;
}

void DrawingView::paint(cairo_t* cr, bool refresh) {
  // When only the centre has moved since the last render, the old picture is shifted instead of
  // redrawn unless refresh is set; a new scale or scene always redraws.
  const bool sameScale = cache_ && !sceneChanged_ && cacheScale_ == scale_;
  if (!cacheCurrent() && (refresh || !sameScale)) render();
  const Rgb& back = scene_.background;
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, width_, height_);
  cairo_clip(cr);
  // Background first, so the strip the shifted picture no longer covers shows the scene colour.
  cairo_set_source_rgb(cr, back.r / 255.0, back.g / 255.0, back.b / 255.0);
  cairo_paint(cr);
  // The cached picture, moved by the pan made since it was drawn (whole pixels, so that
  // lines stay sharp).
  const double dx = std::round((cacheCentre_.x - centre_.x) * scale_);
  // Example: at scale 10, moving the centre 2 world units right shifts the picture 20 pixels left.
  const double dy = std::round((centre_.y - cacheCentre_.y) * scale_);
  cairo_set_source_surface(cr, cache_, dx, dy);
  // Nearest filtering copies the cached pixels without blending them.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_paint(cr);
  cairo_restore(cr);
}

}  // namespace host::render
