// What an interactive window shows of a scene: a centre and a scale that pan and zoom, and
// a cached picture of the view so that panning repaints by moving pixels, not by drawing
// the scene again.
#pragma once

#include "host/render/Scene.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace host::render {

class DrawingView {
 public:
  DrawingView();
  ~DrawingView();
  DrawingView(const DrawingView&) = delete;
  DrawingView& operator=(const DrawingView&) = delete;

  /// The scene shown; the cached picture is made again at the next paint.
  void setScene(Scene scene);
  const Scene& scene() const { return scene_; }

  /// The size of the window area in pixels (at least 1 x 1).
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  /// Shows the scene's extents with a small margin (a unit square about the origin when
  /// the scene is empty).
  void zoomExtents();
  /// Moves the drawing by dx, dy pixels (right and down positive), as a hand drags it.
  void pan(double dx, double dy);
  /// Scales by factor about the pixel (px, py): the world point under it stays there.
  void zoomAt(double px, double py, double factor);

  Point2 toWorld(double px, double py) const;
  Point2 toPixels(Point2 world) const;
  /// Pixels per drawing unit.
  double scale() const { return scale_; }

  /// Paints the view over (0,0)-(width,height) of cr. With refresh, a cached picture that
  /// no longer matches the view is drawn again first; without it, a picture of the same
  /// scale is moved to where the view now is (panning) and only a changed scale or scene
  /// draws anew.
  void paint(cairo_t* cr, bool refresh = true);
  /// True when the cached picture shows exactly the current view.
  bool cacheCurrent() const;

 private:
  void render();

  Scene scene_;
  Extents extents_;
  int width_ = 1, height_ = 1;
  Point2 centre_{0, 0};
  double scale_ = 1;
  cairo_surface_t* cache_ = nullptr;
  Point2 cacheCentre_{0, 0};
  double cacheScale_ = 0;
  bool sceneChanged_ = true;
};

}  // namespace host::render
