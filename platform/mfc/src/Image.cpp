// CImage over the GDI stand-in and the picture-file codecs.
#include <atlimage.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <vector>

#include "platform/ImageFiles.h"

#include <gdiplus.h>
#include "platform/Paths.h"

namespace {

// Compares the two GUIDs byte by byte, so Save can match a format identifier without an equality
// operator.
bool sameGuid(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }

// Returns the lowercased text after the last dot, or an empty string when there is no dot or the
// last dot sits in a directory name; "C:\my.dir\photo" gives "" and "shots/Photo.PNG" gives "png".
std::wstring extensionOf(LPCWSTR path) {
    std::wstring p(path);
    const size_t dot = p.rfind(L'.');
    const size_t slash = p.find_last_of(L"\\/");
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash))
        return {};
    std::wstring ext = p.substr(dot + 1);
    for (auto& c : ext)
        c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return ext;
}

// A 32-bit top-down copy of a bitmap's pixels.
bool readPixels(HBITMAP bitmap, int width, int height, std::vector<uint32_t>& pixels) {
    // Asks GetDIBits for 32-bit BI_RGB rows whatever the bitmap's own depth, so each pixel becomes
    // one uint32_t with blue in the low byte; the negative height makes element 0 the top-left
    // pixel.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // The size_t casts keep width times height from overflowing int, and the vector is sized
    // before the call so every row fits.
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    HDC screen = ::GetDC(nullptr);
    const int lines = GetDIBits(screen, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    // Success only when every row was copied, since GetDIBits returns the number of lines it
    // wrote.
    return lines == height;
}

/// A BITMAPINFO with room for a full 256-entry colour table (zeroed), its header filled in.
std::vector<unsigned char> bitmapInfo(int width, int height, int bitsPerPixel) {
    // The 256 zeroed RGBQUAD slots leave room for the largest 8-bit colour table and for the three
    // BI_BITFIELDS masks; a positive height means bottom-up rows, so callers pass a negative one
    // for top-down.
    std::vector<unsigned char> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    info->bmiHeader.biHeight = height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
    return storage;
}

}  // namespace

CImage::~CImage() { Destroy(); }

BOOL CImage::Create(int width, int height, int bitsPerPixel, DWORD flags) {
    return CreateEx(width, height, bitsPerPixel, BI_RGB, nullptr, flags);
}

BOOL CImage::CreateEx(int width, int height, int bitsPerPixel, DWORD compression, const DWORD* masks, DWORD flags) {
    // Refuses when a bitmap is already held (Destroy comes first), when the width is not positive
    // or when the height is zero; the sign of the height chooses the row order.
    if (bitmap_ || width <= 0 || height == 0)
        return FALSE;
    // BI_BITFIELDS needs the three colour masks and is accepted only at 16 or 32 bits per pixel.
    if (compression == BI_BITFIELDS && (!masks || (bitsPerPixel != 16 && bitsPerPixel != 32)))
        return FALSE;
    std::vector<unsigned char> storage = bitmapInfo(width, height, bitsPerPixel);
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    info->bmiHeader.biCompression = compression;
    if (compression == BI_BITFIELDS) {
        // The masks go where bmiColors starts, right after the header.
        std::memcpy(storage.data() + sizeof(BITMAPINFOHEADER), masks, 3 * sizeof(DWORD));
    } else if (bitsPerPixel <= 8 && bitsPerPixel > 0) {
        // New palette images start with a grey ramp (SetColorTable replaces it).
        const int n = 1 << bitsPerPixel;
        for (int i = 0; i < n; ++i) {
            // Spreads the n entries evenly from black to white; at 2 bits per pixel n is 4 and the
            // greys are 0, 85, 170 and 255.
            const auto v = static_cast<BYTE>(i * 255 / (n - 1));
            info->bmiColors[i] = {v, v, v, 0};
        }
    }
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return FALSE;
    Attach(bitmap, height < 0 ? DIBOR_TOPDOWN : DIBOR_BOTTOMUP);
    // Set after Attach, which clears it; only a 32-bit image created with createAlphaChannel
    // counts as having alpha.
    hasAlpha_ = (flags & createAlphaChannel) && bitsPerPixel == 32;
    return TRUE;
}

void CImage::describe(DIBOrientation orientation) {
    DIBSECTION ds{};
    // GetObjectW fills a whole DIBSECTION only for DIB sections; for other bitmaps it returns less
    // and the image gets no direct pixel pointer.
    const int size = GetObjectW(bitmap_, sizeof ds, &ds);
    dibSection_ = size == static_cast<int>(sizeof(DIBSECTION));
    width_ = ds.dsBm.bmWidth;
    height_ = ds.dsBm.bmHeight;
    bitsPerPixel_ = ds.dsBm.bmBitsPixel;
    const int stride = ds.dsBm.bmWidthBytes;
    if (!dibSection_ || !ds.dsBm.bmBits) {
        bits_ = nullptr;
        pitch_ = stride;
        return;
    }
    // The orientation argument overrides the sign stored in the header; any other value keeps what
    // the header says.
    bool topDown = ds.dsBmih.biHeight < 0;
    if (orientation == DIBOR_TOPDOWN)
        topDown = true;
    else if (orientation == DIBOR_BOTTOMUP)
        topDown = false;
    auto* base = static_cast<unsigned char*>(ds.dsBm.bmBits);
    // bits_ always points at the top row and pitch_ steps downwards, so y counts from the top
    // either way; bottom-up with 10 rows of 40 bytes gives bits_ = base + 360 and pitch_ = -40,
    // putting row 9 at base.
    if (topDown) {
        bits_ = base;
        pitch_ = stride;
    } else {
        bits_ = base + static_cast<ptrdiff_t>(height_ - 1) * stride;
        pitch_ = -stride;
    }
}

void CImage::Attach(HBITMAP bitmap, DIBOrientation orientation) {
    // Any bitmap held before is deleted; the image then owns the new handle until Detach or
    // Destroy.
    Destroy();
    bitmap_ = bitmap;
    if (bitmap_)
        describe(orientation);
}

HBITMAP CImage::Detach() {
    // Every outstanding GetDC is released first so the bitmap is no longer selected into the
    // memory DC when it is handed back or deleted.
    while (dcCount_ > 0)
        ReleaseDC();
    HBITMAP bitmap = bitmap_;
    bitmap_ = nullptr;
    // Hands the handle back undeleted and resets every description field, hasAlpha_ included.
    width_ = height_ = bitsPerPixel_ = pitch_ = 0;
    bits_ = nullptr;
    dibSection_ = hasAlpha_ = false;
    return bitmap;
}

void CImage::Destroy() {
    if (HBITMAP bitmap = Detach())
        DeleteObject(bitmap);
}

void* CImage::GetPixelAddress(int x, int y) {
    if (!bits_)
        return nullptr;
    // x and y must lie inside the image. The byte offset is x * bitsPerPixel / 8, so at 24 bits x
    // = 5 is 15 bytes in, and below 8 bits it lands on the byte holding the pixel.
    return static_cast<unsigned char*>(bits_) + static_cast<ptrdiff_t>(y) * pitch_ +
           static_cast<ptrdiff_t>(x) * bitsPerPixel_ / 8;
}

void CImage::GetColorTable(UINT first, UINT count, RGBQUAD* colors) const {
    if (!bitmap_ || !colors || bitsPerPixel_ > 8)
        return;
    std::vector<unsigned char> storage = bitmapInfo(width_, height_, bitsPerPixel_);
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    HDC screen = ::GetDC(nullptr);
    // With no bits buffer and zero lines GetDIBits fills only the header and colour table of info.
    GetDIBits(screen, bitmap_, 0, 0, nullptr, info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, screen);
    const UINT n = 1u << bitsPerPixel_;
    // Stops at the end of the table: for a 4-bit image (16 entries), first 14 and count 5 copy
    // only 2 entries.
    for (UINT i = 0; i < count && first + i < n; ++i)
        colors[i] = info->bmiColors[first + i];
}

void CImage::SetColorTable(UINT first, UINT count, const RGBQUAD* colors) {
    if (!bitmap_ || !colors || bitsPerPixel_ > 8 || !bits_)
        return;
    // Rebuild the section with the new table and the same indices.
    std::vector<RGBQUAD> table(1u << bitsPerPixel_);
    // Starts from the current table so entries outside first..first+count keep their colours.
    GetColorTable(0, static_cast<UINT>(table.size()), table.data());
    for (UINT i = 0; i < count && first + i < table.size(); ++i)
        table[first + i] = colors[i];
    // A positive height rebuilds a bottom-up section when the current one is bottom-up (pitch_ <
    // 0) and a negative one otherwise, so the pixel bytes can be copied across unchanged.
    std::vector<unsigned char> storage = bitmapInfo(width_, pitch_ < 0 ? height_ : -height_, bitsPerPixel_);
    auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
    std::memcpy(info->bmiColors, table.data(), table.size() * sizeof(RGBQUAD));
    void* bits = nullptr;
    HBITMAP replacement = CreateDIBSection(nullptr, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!replacement)
        return;
    const size_t bytes = static_cast<size_t>(pitch_ < 0 ? -pitch_ : pitch_) * static_cast<size_t>(height_);
    const auto* from = static_cast<const unsigned char*>(bits_);
    // For a bottom-up image bits_ is the top row at the highest address; stepping height - 1 rows
    // by the negative pitch reaches the start of the block.
    std::memcpy(bits, pitch_ < 0 ? from + static_cast<ptrdiff_t>(height_ - 1) * pitch_ : from, bytes);
    // Kept across Attach, which clears hasAlpha_.
    const bool alpha = hasAlpha_;
    Attach(replacement, pitch_ < 0 ? DIBOR_BOTTOMUP : DIBOR_TOPDOWN);
    hasAlpha_ = alpha;
}

COLORREF CImage::GetPixel(int x, int y) const {
    // Goes through the shared memory DC and gives CLR_INVALID when none can be made; ReleaseDC
    // ignores a zero count, so calling it then does nothing.
    HDC dc = GetDC();
    const COLORREF c = dc ? ::GetPixel(dc, x, y) : CLR_INVALID;
    ReleaseDC();
    return c;
}

void CImage::SetPixel(int x, int y, COLORREF color) {
    HDC dc = GetDC();
    if (dc)
        ::SetPixel(dc, x, y, color);
    ReleaseDC();
}

void CImage::SetPixelIndexed(int x, int y, int index) {
    // Writes the palette index straight into the pixel byte, only for 8-bit images and coordinates
    // inside the image; the index is cut to one byte.
    if (bitsPerPixel_ != 8 || x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    if (auto* p = static_cast<BYTE*>(GetPixelAddress(x, y)))
        *p = static_cast<BYTE>(index);
}

HDC CImage::GetDC() const {
    if (!bitmap_)
        return nullptr;
    // The DC is shared and counted: only the first call creates it and selects the bitmap, later
    // calls just raise dcCount_. dc_, oldBitmap_ and dcCount_ change even in const methods such as
    // GetPixel.
    if (dcCount_ == 0) {
        dc_ = CreateCompatibleDC(nullptr);
        oldBitmap_ = SelectObject(dc_, bitmap_);
        // When the bitmap cannot be selected the DC is dropped and the count stays zero, so the
        // next call tries again.
        if (!oldBitmap_) {
            DeleteDC(dc_);
            dc_ = nullptr;
            return nullptr;
        }
    }
    ++dcCount_;
    return dc_;
}

void CImage::ReleaseDC() const {
    if (dcCount_ == 0)
        return;
    // Only the last release puts the old bitmap back before deleting the DC, leaving the bitmap
    // free to be selected elsewhere or deleted.
    if (--dcCount_ == 0) {
        SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
        dc_ = nullptr;
        oldBitmap_ = nullptr;
    }
}

BOOL CImage::BitBlt(HDC dest, int x, int y, DWORD rop) const { return BitBlt(dest, x, y, width_, height_, 0, 0, rop); }

BOOL CImage::BitBlt(HDC dest, int x, int y, int width, int height, int sourceX, int sourceY, DWORD rop) const {
    HDC source = GetDC();
    if (!source)
        return FALSE;
    const BOOL ok = ::BitBlt(dest, x, y, width, height, source, sourceX, sourceY, rop);
    ReleaseDC();
    return ok;
}

BOOL CImage::StretchBlt(HDC dest, int x, int y, int width, int height, DWORD rop) const {
    return StretchBlt(dest, x, y, width, height, 0, 0, width_, height_, rop);
}

BOOL CImage::StretchBlt(HDC dest, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                        int sourceHeight, DWORD rop) const {
    HDC source = GetDC();
    if (!source)
        return FALSE;
    const BOOL ok = ::StretchBlt(dest, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight, rop);
    ReleaseDC();
    return ok;
}

BOOL CImage::Draw(HDC dest, int x, int y, int width, int height) const {
    // Without alpha this is a plain stretched copy; with alpha it blends per pixel at constant
    // alpha 255, which AlphaBlend expects on premultiplied colours, always taking the whole image
    // as source.
    if (!hasAlpha_)
        return StretchBlt(dest, x, y, width, height, SRCCOPY);
    HDC source = GetDC();
    if (!source)
        return FALSE;
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const BOOL ok = ::AlphaBlend(dest, x, y, width, height, source, 0, 0, width_, height_, blend);
    ReleaseDC();
    return ok;
}

HRESULT CImage::Load(LPCWSTR path) {
    // The image support starts GDI+ on first use and keeps it for the process.
    static const ULONG_PTR gdiplus = [] {
        // Runs only on the first Load, as the initialiser of a function-local static;
        // GdiplusShutdown is never called, so GDI+ stays started.
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        return token;
    }();
    (void)gdiplus;
    if (!path)
        return E_FAIL;
    const std::string file = platform::toUnixPath(path);
    if (file.empty())
        return E_FAIL;
    const auto picture = platform::image::readPicture(file);
    if (!picture)
        return E_FAIL;
    // Decodes into a separate image so this one keeps its old picture when anything fails; only
    // success replaces it.
    CImage loaded;
    if (!loaded.Create(picture->width, picture->height, picture->hasAlpha ? 32 : 24,
                       picture->hasAlpha ? createAlphaChannel : 0))
        return E_FAIL;
    for (int y = 0; y < picture->height; ++y) {
        // loaded is bottom-up, but GetPixelAddress counts y from the top, so source row y lands on
        // displayed row y.
        auto* row = static_cast<unsigned char*>(loaded.GetPixelAddress(0, y));
        for (int x = 0; x < picture->width; ++x) {
            // Source pixels are read as 0xAARRGGBB: the 24-bit branch stores the low byte first,
            // and DIB pixels hold blue, green, red in memory.
            uint32_t c =
                picture->pixels[static_cast<size_t>(y) * static_cast<size_t>(picture->width) + static_cast<size_t>(x)];
            if (picture->hasAlpha) {
                // DIB sections with alpha hold premultiplied colours.
                const uint32_t a = c >> 24;
                uint32_t premultiplied = a << 24;
                // Each channel becomes round(channel * a / 255): for 0x80FF4000, a is 128, red 255
                // becomes 128, green 64 becomes 32 and blue stays 0, giving 0x80802000.
                for (int k = 0; k < 3; ++k)
                    premultiplied |= ((((c >> (8 * k)) & 0xFF) * a + 127) / 255) << (8 * k);
                c = premultiplied;
                std::memcpy(row + 4 * x, &c, 4);
            } else {
                row[3 * x] = static_cast<unsigned char>(c);
                row[3 * x + 1] = static_cast<unsigned char>(c >> 8);
                row[3 * x + 2] = static_cast<unsigned char>(c >> 16);
            }
        }
    }
    // Moves the handle out of loaded so its destructor finds nothing to delete; hasAlpha_ follows
    // Attach, which clears it.
    Attach(loaded.Detach(), DIBOR_BOTTOMUP);
    hasAlpha_ = picture->hasAlpha;
    return S_OK;
}

HRESULT CImage::Save(LPCWSTR path, REFGUID format) const {
    if (!bitmap_ || !path)
        return E_FAIL;
    // An explicit format GUID wins; GUID_NULL picks the format from the extension (png, or bmp and
    // dib), and any other GUID or extension fails.
    bool png;
    if (sameGuid(format, ImageFormatPNG)) {
        png = true;
    } else if (sameGuid(format, ImageFormatBMP)) {
        png = false;
    } else if (sameGuid(format, GUID_NULL)) {
        const std::wstring ext = extensionOf(path);
        if (ext == L"png")
            png = true;
        else if (ext == L"bmp" || ext == L"dib")
            png = false;
        else
            return E_FAIL;
    } else {
        return E_FAIL;
    }
    const std::string file = platform::toUnixPath(path);
    if (file.empty())
        return E_FAIL;
    platform::image::Picture picture;
    picture.width = width_;
    picture.height = height_;
    picture.hasAlpha = hasAlpha_;
    // readPixels gives top-down rows in the 0xAARRGGBB layout that Load expects from readPicture.
    if (!readPixels(bitmap_, width_, height_, picture.pixels))
        return E_FAIL;
    for (uint32_t& c : picture.pixels) {
        if (!hasAlpha_) {
            // Without alpha the top byte is forced to 255 so the written picture is fully opaque.
            c |= 0xFF000000u;
            continue;
        }
        // Back from premultiplied colours.
        const uint32_t a = c >> 24;
        uint32_t straight = a << 24;
        // Undoes premultiplication with rounding: for 0x80802000, red 128 gives (128*255+64)/128 =
        // 255 and green 32 gives 64, recovering 0x80FF4000. Zero alpha leaves all colour bits
        // zero, and std::min caps a channel above alpha at 255.
        for (int k = 0; k < 3 && a > 0; ++k)
            straight |= std::min<uint32_t>(255, (((c >> (8 * k)) & 0xFF) * 255 + a / 2) / a) << (8 * k);
        c = straight;
    }
    const bool ok = png ? platform::image::writePng(file, picture) : platform::image::writeBmp(file, picture);
    return ok ? S_OK : E_FAIL;
}
