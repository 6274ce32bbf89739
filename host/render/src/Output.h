// Whole-scene drawing shared by the file writers and the bitmap makers.
#pragma once

#include <memory>

#include "Internal.h"

namespace host::render::detail {

class Painter;

constexpr int kMaxRasterSide = 16384;
constexpr long long kMaxRasterPixels = 1LL << 26;
constexpr int kMaxVectorSide = 14400;
constexpr double kRasterTolerance = 0.2;
constexpr double kVectorTolerance = 0.05;

bool validRasterSize(int width, int height);

/// Draws the scene fitted into opt.width x opt.height of cr's user space over `background`.
Status paint(cairo_t* cr, const Scene& scene, const RenderOptions& opt, double tolerance,
             Rgb background);

/// `paint` of a scene handed over in parts: the world area shown (`world`, the extents of
/// the whole scene) is fixed first, then each part is drawn over what came before.
class ScenePainting {
 public:
  ScenePainting(cairo_t* cr, const Extents& world, const RenderOptions& opt, double tolerance,
                Rgb background);
  ~ScenePainting();
  ScenePainting(const ScenePainting&) = delete;
  ScenePainting& operator=(const ScenePainting&) = delete;

  void draw(const Scene& part);
  /// Ends the drawing; RenderError when the context is in an error state.
  Status finish();

 private:
  cairo_t* cr_;
  Rgb background_;
  std::unique_ptr<Painter> painter_;
  Status status_ = Status::Ok;
};

/// A new image surface of `format` with the scene drawn; null (and `status`) on failure.
cairo_surface_t* renderSurface(const Scene& scene, const RenderOptions& opt, Rgb background,
                               cairo_format_t format, Status& status);

/// The surface's pixels as RGB or RGBA (alpha un-premultiplied).
Image imageFromSurface(cairo_surface_t* surface, int channels);

}  // namespace host::render::detail
