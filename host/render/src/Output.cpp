// Drawing whole scenes into cairo contexts, PNG, SVG and PDF files and memory.
#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>

#include "Output.h"
#include "Painter.h"

namespace host::render {
namespace detail {

// A size passes only when both sides lie in 1..kMaxRasterSide and the pixel count, taken in long
// long so it cannot overflow int, stays within kMaxRasterPixels. For example, 8192 x 8192 is
// exactly 2^26 and passes, while 16384 x 16384 meets each side limit but fails the count.
bool validRasterSize(int width, int height) {
  return width >= 1 && height >= 1 && width <= kMaxRasterSide && height <= kMaxRasterSide &&
         static_cast<long long>(width) * height <= kMaxRasterPixels;
}

// On a failed context or an empty size, the constructor records the status and leaves painter_
// null. That turns draw into a no-op and makes finish return that status. Otherwise it saves the
// context state, which finish restores.
ScenePainting::ScenePainting(cairo_t* cr, const Extents& world, const RenderOptions& opt,
                             double tolerance, Rgb background)
    : cr_(cr), background_(background) {
  if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    status_ = Status::RenderError;
    return;
  }
  if (opt.width < 1 || opt.height < 1) {
    status_ = Status::InvalidArgument;
    return;
  }
  // A non-finite margin becomes -1, which fitView reads as a request for its default margin.
  const double margin = finite(opt.margin) ? opt.margin : -1.0;
  const View view = fitView(world, opt.width, opt.height, margin);

  // This save is paired with the restore in finish, so the antialias and tolerance the Painter
  // sets do not outlast this painting on the caller's context.
  cairo_save(cr);
  if (!opt.transparent) {
    cairo_set_source_rgb(cr, background.r / 255.0, background.g / 255.0, background.b / 255.0);
    cairo_rectangle(cr, 0, 0, opt.width, opt.height);
    cairo_fill(cr);
  }
  Painter::Options po;
  po.antialias = opt.antialias;
  // A non-finite or non-positive hairline falls back to 1 device unit, and larger ones are capped
  // at 1000.
  po.hairline = (finite(opt.hairline) && opt.hairline > 0) ? std::min(opt.hairline, 1000.0) : 1.0;
  po.tolerance = tolerance;
  painter_ = std::make_unique<Painter>(cr, view, po);
}

// Once finished, a second finish returns the stored status without touching the context.
// Destroying a finished painting therefore does nothing more, while an unfinished one is completed
// here.
ScenePainting::~ScenePainting() { (void)finish(); }

void ScenePainting::draw(const Scene& part) {
  if (!painter_) return;
  for (const Primitive& p : part.items) painter_->draw(p, background_);
}

// painter_ is reset before the restore because its destructor draws the pending batch, which must
// happen while its antialias and tolerance are still in force. Later calls see painter_ null and
// return the saved status.
Status ScenePainting::finish() {
  if (!painter_) return status_;
  painter_.reset();
  cairo_restore(cr_);
  status_ = cairo_status(cr_) == CAIRO_STATUS_SUCCESS ? Status::Ok : Status::RenderError;
  return status_;
}

Status paint(cairo_t* cr, const Scene& scene, const RenderOptions& opt, double tolerance,
             Rgb background) {
  if (!cr || cairo_status(cr) != CAIRO_STATUS_SUCCESS) return Status::RenderError;
  if (opt.width < 1 || opt.height < 1) return Status::InvalidArgument;
  const Extents world = (opt.view && opt.view->valid) ? *opt.view : sceneExtents(scene);
  ScenePainting painting(cr, world, opt, tolerance, background);
  painting.draw(scene);
  return painting.finish();
}

cairo_surface_t* renderSurface(const Scene& scene, const RenderOptions& opt, Rgb background,
                               cairo_format_t format, Status& status) {
  // The status is preset so that the size check's early return reports InvalidArgument. A failed
  // surface or paint overwrites it.
  status = Status::InvalidArgument;
  if (!validRasterSize(opt.width, opt.height)) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(format, opt.width, opt.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    status = Status::RenderError;
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  status = paint(cr, scene, opt, kRasterTolerance, background);
  cairo_destroy(cr);
  // The surface is flushed before it is handed out, so callers can read its pixel data directly.
  // On a failed paint the surface is destroyed and null is returned.
  cairo_surface_flush(surface);
  if (status != Status::Ok) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

namespace {

using CreateVector = cairo_surface_t* (*)(const char*, double, double);

Status renderVector(const Scene& scene, const std::string& path, const RenderOptions& opt,
                    CreateVector create,
                    void (*prepare)(cairo_surface_t*, const RenderOptions&) = nullptr) {
  // Vector sides have their own limit, and an empty path is rejected before cairo is asked to
  // create a file.
  if (opt.width < 1 || opt.height < 1 || opt.width > kMaxVectorSide ||
      opt.height > kMaxVectorSide || path.empty())
    return Status::InvalidArgument;
  cairo_surface_t* surface = create(path.c_str(), opt.width, opt.height);
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(surface);
    return Status::IoError;
  }
  if (prepare) prepare(surface, opt);
  cairo_t* cr = cairo_create(surface);
  Status status = paint(cr, scene, opt, kVectorTolerance, scene.background);
  cairo_destroy(cr);
  // cairo_surface_finish completes the file, so write failures appear only in the status read
  // after it. A painting error takes precedence; after that, a write error becomes IoError and any
  // other surface error becomes RenderError.
  cairo_surface_finish(surface);
  const cairo_status_t cs = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (status != Status::Ok) return status;
  if (cs == CAIRO_STATUS_WRITE_ERROR) return Status::IoError;
  return cs == CAIRO_STATUS_SUCCESS ? Status::Ok : Status::RenderError;
}

}  // namespace

// cairo keeps each pixel as one native-endian 32-bit word with premultiplied colour, so reading
// words and shifting yields A, R, G and B whatever the byte order. RGB24 surfaces leave the top
// byte unused and are read as fully opaque.
Image imageFromSurface(cairo_surface_t* surface, int channels) {
  Image img;
  const int w = cairo_image_surface_get_width(surface);
  const int h = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
  const unsigned char* data = cairo_image_surface_get_data(surface);
  img.width = w;
  img.height = h;
  img.channels = channels;
  img.pixels.resize(static_cast<std::size_t>(w) * h * channels);
  std::uint8_t* out = img.pixels.data();
  for (int y = 0; y < h; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t px = row[x];
      unsigned a = alpha ? px >> 24 : 255;
      unsigned r = px >> 16 & 0xFF, g = px >> 8 & 0xFF, b = px & 0xFF;
      // Colour is divided back by alpha with rounding. This is skipped at 0 to avoid dividing by
      // zero, and at 255 where the colour is already straight. For example, a = 128 and stored r =
      // 64 give (64*255 + 64) / 128 = 128.
      if (a != 0 && a != 255) {
        r = (r * 255 + a / 2) / a;
        g = (g * 255 + a / 2) / a;
        b = (b * 255 + a / 2) / a;
      }
      *out++ = static_cast<std::uint8_t>(std::min(r, 255u));
      *out++ = static_cast<std::uint8_t>(std::min(g, 255u));
      *out++ = static_cast<std::uint8_t>(std::min(b, 255u));
      // Only four-channel images keep alpha. Output rows are tightly packed, with no padding such
      // as the surface stride may have.
      if (channels == 4) *out++ = static_cast<std::uint8_t>(a);
    }
  }
  return img;
}

}  // namespace detail

const char* statusText(Status s) {
  switch (s) {
    case Status::Ok: return "ok";
    case Status::InvalidArgument: return "invalid argument";
    case Status::IoError: return "input/output error";
    case Status::RenderError: return "rendering error";
  }
  return "unknown status";
}

Status drawScene(cairo_t* cr, const Scene& scene, const RenderOptions& opt) {
  if (!cr) return Status::InvalidArgument;
  // Image targets get the coarser raster tolerance, and every other surface type gets the finer
  // vector tolerance.
  const cairo_surface_type_t type = cairo_surface_get_type(cairo_get_target(cr));
  const double tolerance =
      type == CAIRO_SURFACE_TYPE_IMAGE ? detail::kRasterTolerance : detail::kVectorTolerance;
  return detail::paint(cr, scene, opt, tolerance, scene.background);
}

Status renderPng(const Scene& scene, const std::string& path, const RenderOptions& opt) {
  if (path.empty()) return Status::InvalidArgument;
  Status status;
  cairo_surface_t* surface =
      detail::renderSurface(scene, opt, scene.background, CAIRO_FORMAT_ARGB32, status);
  if (!surface) return status;
  const cairo_status_t cs = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return cs == CAIRO_STATUS_SUCCESS ? Status::Ok : Status::IoError;
}

Status renderSvg(const Scene& scene, const std::string& path, const RenderOptions& opt) {
  return detail::renderVector(scene, path, opt, &cairo_svg_surface_create);
}

Status renderPdf(const Scene& scene, const std::string& path, const RenderOptions& opt) {
  return detail::renderVector(scene, path, opt, &cairo_pdf_surface_create,
                              [](cairo_surface_t* surface, const RenderOptions& o) {
                                // The creation date is set only when one is supplied.
                                if (!o.pdfDate.empty())
                                  cairo_pdf_surface_set_metadata(
                                      surface, CAIRO_PDF_METADATA_CREATE_DATE, o.pdfDate.c_str());
                              });
}

std::optional<Image> renderImage(const Scene& scene, const RenderOptions& opt, int channels) {
  // Three channels force an opaque render on an RGB24 surface, since that format has no alpha in
  // which to keep transparency.
  if (channels != 3 && channels != 4) return std::nullopt;
  RenderOptions o = opt;
  if (channels == 3) o.transparent = false;
  Status status;
  cairo_surface_t* surface = detail::renderSurface(
      scene, o, scene.background, channels == 4 ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24, status);
  if (!surface) return std::nullopt;
  Image img = detail::imageFromSurface(surface, channels);
  cairo_surface_destroy(surface);
  return img;
}

}  // namespace host::render
