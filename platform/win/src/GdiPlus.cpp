// The GDI+ stand-in: start-up, bitmaps read by the picture reader, conversion to GDI.
#include <gdiplus.h>

#include <platform/ImageFiles.h>
#include <platform/Paths.h>

#include "GdiInternal.h"

#include <cstring>
#include <vector>

namespace Gdiplus {

namespace {
// Counts the start-ups not yet shut down; each token is the count right after its start-up, and
// Bitmap refuses to load while the count is zero.
int& starts() {
    static int count = 0;
    return count;
}
}  // namespace

struct Bitmap::Pixels {
    std::vector<uint32_t> argb;
};

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
    // Only version 1 is accepted.
    if (!token || !input || input->GdiplusVersion != 1)
        return InvalidParameter;
    if (output)
        *output = GdiplusStartupOutput{};
    *token = static_cast<ULONG_PTR>(++starts());
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
    // Any nonzero token decrements the count; the token is not matched to a start-up.
    if (token && starts() > 0)
        --starts();
}

Bitmap::Bitmap(const WCHAR* fileName, BOOL) {
    if (starts() == 0) {
        status_ = GdiplusNotInitialized;
        return;
    }
    const std::string path = fileName ? platform::toUnixPath(fileName) : std::string();
    if (path.empty()) {
        status_ = InvalidParameter;
        return;
    }
    auto picture = platform::image::readPicture(path);
    if (!picture) {
        // Any read failure on a non-empty path reports FileNotFound.
        status_ = platform::toUnixPath(fileName).empty() ? InvalidParameter : FileNotFound;
        return;
    }
    // Owned through a raw pointer that the destructor deletes; pixels are row-major, top row
    // first.
    pixels_ = new Pixels{std::move(picture->pixels)};
    width_ = picture->width;
    height_ = picture->height;
}

Bitmap::~Bitmap() { delete pixels_; }

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* bitmap) const {
    if (!bitmap)
        return InvalidParameter;
    *bitmap = nullptr;
    // A failure from construction is returned as it stands.
    if (status_ != Ok || !pixels_)
        return status_ != Ok ? status_ : GenericError;
    void* bits = nullptr;
    HBITMAP made = platform::gdi::createDib32(width_, height_, &bits);
    if (!made)
        return OutOfMemory;
    auto* out = static_cast<uint32_t*>(bits);
    const ARGB back = background.GetValue();
    // Composites each pixel over the background: channel = (colour * alpha + back * (255 - alpha))
    // / 255, with the result opaque; 0x80FF0000 over white gives 0xFFFF7F7F.
    for (size_t i = 0; i < pixels_->argb.size(); ++i) {
        const uint32_t c = pixels_->argb[i];
        const uint32_t a = c >> 24;
        auto mix = [&](int shift) {
            return ((((c >> shift) & 0xFF) * a + ((back >> shift) & 0xFF) * (255 - a)) / 255) << shift;
        };
        out[i] = 0xFF000000u | mix(16) | mix(8) | mix(0);
    }
    *bitmap = made;
    return Ok;
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
    if (!color || !pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return InvalidParameter;
    *color = Color(pixels_->argb[static_cast<size_t>(y) * width_ + x]);
    return Ok;
}

}  // namespace Gdiplus
