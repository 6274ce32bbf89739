// DialogPicture.cpp - the cairo Canvas that dialog snapshots are painted on, in the look of
// a Windows dialog in its 8-point dialog font (DejaVu Sans stands in).
#include "host/render/DialogPicture.h"

#include <cairo.h>
#include <platform/Session.h>
#include <platform/Ui.h>

#include <algorithm>
#include <vector>

#include "Internal.h"

namespace host::render {
namespace {

// 8 points at 96 dpi is 8 * 96 / 72 = 10.67 pixels, rounded to 11.
constexpr double kFontPixels = 11.0;  // 8 points at 96 dpi, as the dialog font draws them

// COLORREF channels of 0..255 are scaled to cairo's 0..1.
void setColor(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// Implements the platform canvas directly on the caller's cairo context. The font settings and any
// unbalanced state act on that context, which is why paintDialog brackets its use with save and
// restore.
class CairoCanvas : public platform::ui::Canvas {
 public:
  // Sets the font face, size and options once for every text call that follows. cairo copies the
  // options, so the local object is freed at once.
  explicit CairoCanvas(cairo_t* cr) : cr_(cr) {
    cairo_set_font_face(cr_, detail::font().face);
    cairo_set_font_size(cr_, kFontPixels);
    cairo_font_options_t* options = detail::makeFontOptions(true);
    cairo_set_font_options(cr_, options);
    cairo_font_options_destroy(options);
  }

  void save() override { cairo_save(cr_); }
  void restore() override { cairo_restore(cr_); }
  void translate(int dx, int dy) override { cairo_translate(cr_, dx, dy); }
  // Intersects with the current clip; only a later restore widens it again.
  void clip(const RECT& r) override {
    cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(cr_);
  }
  void fillRect(const RECT& r, COLORREF color) override {
    // Empty or inverted rectangles draw nothing.
    if (r.right <= r.left || r.bottom <= r.top) return;
    setColor(cr_, color);
    cairo_rectangle(cr_, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_fill(cr_);
  }
  void frameRect(const RECT& r, COLORREF color) override {
    if (r.right - r.left < 1 || r.bottom - r.top < 1) return;
    setColor(cr_, color);
    cairo_set_line_width(cr_, 1.0);
    // Half-pixel offsets centre the 1-pixel stroke on pixel centres, so a rectangle from 0 to 10
    // outlines pixels 0 and 9 exactly, inside r.
    cairo_rectangle(cr_, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
    cairo_stroke(cr_);
  }
  void line(int x0, int y0, int x1, int y1, COLORREF color) override {
    setColor(cr_, color);
    cairo_set_line_width(cr_, 1.0);
    // Pixel lines as GDI draws them: the end point is left out.
    cairo_move_to(cr_, x0 + 0.5, y0 + 0.5);
    // Steps the end back one pixel along each moving axis: (0,0) to (5,0) strokes to 4.5 and
    // covers pixels 0 to 4.
    cairo_line_to(cr_,
                  x1 + 0.5 -
                      (x1 > x0   ? 1
                       : x1 < x0 ? -1
                                 : 0),
                  y1 + 0.5 -
                      (y1 > y0   ? 1
                       : y1 < y0 ? -1
                                 : 0));
    cairo_stroke(cr_);
    // A zero-length path paints nothing under cairo's default caps, so a line from a point to
    // itself fills that one pixel instead.
    if (x0 == x1 && y0 == y1) fillRect(RECT{x0, y0, x0 + 1, y0 + 1}, color);
  }
  int textWidth(std::wstring_view text) override {
    // The advance is rounded up to whole pixels; empty text returns 0 without a cairo call.
    if (text.empty()) return 0;
    const std::string utf8 = platform::toUtf8(text);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, utf8.c_str(), &e);
    return static_cast<int>(std::ceil(e.x_advance));
  }
  void text(const RECT& r, std::wstring_view text, COLORREF color, UINT format) override {
    if (text.empty()) return;
    std::vector<std::wstring> lines;
    const int width = r.right - r.left;
    // Without DT_WORDBREAK the width is 2^30, so only newlines break lines.
    if (format & DT_SINGLELINE) {
      lines.emplace_back(text);
    } else {
      wrap(text, (format & DT_WORDBREAK) ? width : 1 << 30, lines);
    }
    cairo_font_extents_t fe;
    cairo_font_extents(cr_, &fe);
    const double lineHeight = std::ceil(fe.ascent + fe.descent);
    // At least one line is kept; a 40-pixel box with 13-pixel lines holds 3. Wrapped lines beyond
    // that are dropped and the ellipsis is switched on.
    const int maxLines = std::max(1, static_cast<int>((r.bottom - r.top) / lineHeight));
    if (!(format & DT_SINGLELINE) && static_cast<int>(lines.size()) > maxLines) {
      lines.resize(maxLines);
      format |= DT_END_ELLIPSIS;
    }
    double y = r.top;
    // Lines start at the top unless DT_VCENTER or DT_BOTTOM positions the whole block.
    if (format & DT_VCENTER) y = r.top + (r.bottom - r.top - lineHeight * lines.size()) / 2.0;
    else if (format & DT_BOTTOM) y = r.bottom - lineHeight * lines.size();
    // The clip to r sits inside save and restore, so it ends with the call.
    cairo_save(cr_);
    cairo_rectangle(cr_, r.left, r.top, width, r.bottom - r.top);
    cairo_clip(cr_);
    setColor(cr_, color);
    for (size_t i = 0; i < lines.size(); ++i) {
      std::wstring line = lines[i];
      // An ellipsis goes on a line wider than the box, or on the last kept line when the box is
      // full. Characters are removed until the line plus "..." fits.
      if ((format & DT_END_ELLIPSIS) && (textWidth(line) > width || i + 1 == lines.size())) {
        const bool cut =
            textWidth(line) > width ||
            (i + 1 == lines.size() && !(format & DT_SINGLELINE) && line.size() < text.size() &&
             lines.size() >= static_cast<size_t>(maxLines));
        if (cut) {
          while (!line.empty() && textWidth(line + L"...") > width) line.pop_back();
          line += L"...";
        }
      }
      const int w = textWidth(line);
      double x = r.left;
      if (format & DT_CENTER) x = r.left + (width - w) / 2.0;
      else if (format & DT_RIGHT) x = r.right - w;
      const std::string utf8 = platform::toUtf8(line);
      // Pen position and baseline are rounded to whole pixels; the baseline sits one ascent below
      // the line's top.
      cairo_move_to(cr_, std::round(x), std::round(y + fe.ascent));
      cairo_show_text(cr_, utf8.c_str());
      y += lineHeight;
    }
    cairo_restore(cr_);
  }
  void image(const RECT& dest, const platform::ui::Pixels& image) override {
    // Empty images or destinations draw nothing; a surface that cannot be created is skipped.
    if (image.width <= 0 || image.height <= 0 || dest.right <= dest.left || dest.bottom <= dest.top)
      return;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(s);
      return;
    }
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < image.width; ++x) {
        // Source pixels are straight ARGB words; cairo needs premultiplied colour, rounded as (v *
        // a + 127) / 255.
        const uint32_t c = image.argb[static_cast<size_t>(y) * image.width + x];
        const uint32_t a = c >> 24;
        auto pm = [a](uint32_t v) { return (v * a + 127) / 255; };
        row[x] = a << 24 | pm((c >> 16) & 0xFF) << 16 | pm((c >> 8) & 0xFF) << 8 | pm(c & 0xFF);
      }
    }
    cairo_surface_mark_dirty(s);
    cairo_save(cr_);
    cairo_rectangle(cr_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top);
    cairo_clip(cr_);
    cairo_translate(cr_, dest.left, dest.top);
    // Scales so the whole image fills dest, stretched if the aspect ratios differ.
    cairo_scale(cr_, double(dest.right - dest.left) / image.width,
                double(dest.bottom - dest.top) / image.height);
    cairo_set_source_surface(cr_, s, 0, 0);
    // Nearest filtering keeps pixels blocky when enlarging and GOOD filtering smooths when
    // shrinking. Only the width decides which one is used.
    const bool enlarging = dest.right - dest.left >= image.width;
    cairo_pattern_set_filter(cairo_get_source(cr_),
                             enlarging ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr_);
    cairo_restore(cr_);
    cairo_surface_destroy(s);
  }
  void focusRect(const RECT& r) override {
    // Needs at least 2 by 2 pixels. The 1-on, 1-off dash is set inside save and restore so later
    // strokes stay solid.
    if (r.right - r.left < 2 || r.bottom - r.top < 2) return;
    cairo_save(cr_);
    setColor(cr_, RGB(0, 0, 0));
    cairo_set_line_width(cr_, 1.0);
    const double dash[] = {1.0, 1.0};
    cairo_set_dash(cr_, dash, 2, 0);
    cairo_rectangle(cr_, r.left + 0.5, r.top + 0.5, r.right - r.left - 1, r.bottom - r.top - 1);
    cairo_stroke(cr_);
    cairo_restore(cr_);
  }

 private:
  // Splits the text at '\n' into paragraphs and each paragraph at single spaces into words,
  // filling lines greedily up to width.
  void wrap(std::wstring_view text, int width, std::vector<std::wstring>& lines) {
    size_t start = 0;
    // Using <= lets a trailing newline produce a final empty line. Each paragraph pushes its last
    // line, even when that line is empty.
    while (start <= text.size()) {
      const size_t end = text.find(L'\n', start);
      std::wstring_view paragraph = text.substr(
          start, end == std::wstring_view::npos ? std::wstring_view::npos : end - start);
      std::wstring line;
      size_t i = 0;
      while (i < paragraph.size()) {
        size_t j = i;
        while (j < paragraph.size() && paragraph[j] != L' ') ++j;
        std::wstring word(paragraph.substr(i, j - i));
        std::wstring candidate = line.empty() ? word : line + L" " + word;
        if (!line.empty() && textWidth(candidate) > width) {
          lines.push_back(line);
          line = word;
        } else {
          line = candidate;
        }
        // A word wider than the box breaks at a character.
        while (textWidth(line) > width && line.size() > 1) {
          // The longest prefix that fits is emitted, but at least one character, so the loop
          // always shortens the line.
          size_t fit = line.size() - 1;
          while (fit > 1 && textWidth(line.substr(0, fit)) > width) --fit;
          lines.push_back(line.substr(0, fit));
          line = line.substr(fit);
        }
        // Skips the space that ended the word.
        i = j + 1;
      }
      lines.push_back(line);
      if (end == std::wstring_view::npos) break;
      start = end + 1;
    }
  }

  cairo_t* cr_;
};

}  // namespace

void paintDialog(cairo_t* cr, HWND dialog) {
  // A handle that is not a window draws nothing.
  if (!IsWindow(dialog)) return;
  cairo_save(cr);
  {
    CairoCanvas canvas(cr);
    platform::ui::paintWindow(dialog, canvas);
  }
  cairo_restore(cr);
}

std::optional<Image> renderDialog(HWND dialog) {
  RECT r{};
  if (!IsWindow(dialog) || !GetWindowRect(dialog, &r)) return std::nullopt;
  const int width = r.right - r.left, height = r.bottom - r.top;
  // Each side must be between 1 and 16384 pixels.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return std::nullopt;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  // Painted white first, so any area the dialog leaves unpainted stays white.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  paintDialog(cr, dialog);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  Image image;
  image.width = width;
  image.height = height;
  image.channels = 3;
  image.pixels.resize(static_cast<size_t>(width) * height * 3);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) {
      uint8_t* px = &image.pixels[(static_cast<size_t>(y) * width + x) * 3];
      // RGB24 pixels are native words with red in bits 16..23.
      px[0] = static_cast<uint8_t>(row[x] >> 16);
      px[1] = static_cast<uint8_t>(row[x] >> 8);
      px[2] = static_cast<uint8_t>(row[x]);
    }
  }
  cairo_surface_destroy(surface);
  return image;
}

Status renderDialogPng(HWND dialog, const std::string& path) {
  const std::optional<Image> image = renderDialog(dialog);
  // A missing window or an unusable size gives InvalidArgument.
  if (!image) return Status::InvalidArgument;
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, image->width, image->height);
  unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < image->height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < image->width; ++x) {
      const uint8_t* px = &image->pixels[(static_cast<size_t>(y) * image->width + x) * 3];
      // Repacked as opaque RGB24 words for cairo's PNG writer; a failed write gives IoError.
      row[x] = 0xFF000000u | uint32_t(px[0]) << 16 | uint32_t(px[1]) << 8 | px[2];
    }
  }
  cairo_surface_mark_dirty(surface);
  const cairo_status_t written = cairo_surface_write_to_png(surface, path.c_str());
  cairo_surface_destroy(surface);
  return written == CAIRO_STATUS_SUCCESS ? Status::Ok : Status::IoError;
}

}  // namespace host::render
