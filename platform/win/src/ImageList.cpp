// Icons (made from bitmaps, loaded from ICON resources, the built-in system icons) and
// image lists, all held as 32-bit pixels with alpha; and the shell's file icons.
#include "GdiInternal.h"
#include "WindowInternal.h"
#include "WinInternal.h"

#include <platform/ImageFiles.h>
#include <platform/Modules.h>
#include <platform/ResourceTable.h>
#include <win/Shell.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

using namespace platform::ui;

namespace {

// Pixels are 0xAARRGGBB; shared icons come from the load caches and are kept by DestroyIcon.
struct Icon {
    Pixels pixels;
    bool shared = false;  // loaded icons are never destroyed
};

// The size every stored image is cut or scaled to, the creation flags (ImageList_Add reads
// ILC_MASK from them), the background used by ImageList_Draw, and the images by index.
struct ImageList {
    int cx = 16, cy = 16;
    UINT flags = 0;
    COLORREF back = CLR_NONE;
    std::vector<Pixels> images;
};

// All live icons and image lists keyed by handle, the cache of loaded and built-in icons, and the
// counter every handle of either kind is taken from.
struct Tables {
    std::unordered_map<HICON, std::unique_ptr<Icon>> icons;
    std::unordered_map<HIMAGELIST, std::unique_ptr<ImageList>> lists;
    std::map<std::wstring, HICON> loaded;  // by module and name
    // Each new handle adds 8 to this, so an icon and a list never get the same handle value.
    uintptr_t next = 0x7000000;
};

// Created on first use and kept for the rest of the program.
Tables& tables() {
    static Tables instance;
    return instance;
}

Icon* iconOf(HICON h) {
    auto it = tables().icons.find(h);
    return it == tables().icons.end() ? nullptr : it->second.get();
}

ImageList* listOf(HIMAGELIST h) {
    auto it = tables().lists.find(h);
    return it == tables().lists.end() ? nullptr : it->second.get();
}

// Takes ownership of the pixels and returns a fresh handle; a shared icon is never erased by
// DestroyIcon.
HICON adoptIcon(Pixels pixels, bool shared) {
    auto icon = std::make_unique<Icon>();
    icon->pixels = std::move(pixels);
    icon->shared = shared;
    auto handle = reinterpret_cast<HICON>(tables().next += 8);
    tables().icons[handle] = std::move(icon);
    return handle;
}

/// The pixels of a bitmap as 0xAARRGGBB; 32-bit bitmaps without any alpha count as opaque.
bool readBitmap(HBITMAP bitmap, Pixels& out) {
    // Returns false for an unknown handle. Since get yields alpha 0 at every depth below 32, those
    // pixels are made opaque afterwards, as are 32-bit pixels whose alpha is 0 everywhere.
    platform::gdi::Bitmap* b = platform::gdi::lookupBitmap(bitmap);
    if (!b)
        return false;
    const platform::gdi::Surface& s = b->surface;
    out.width = s.width;
    out.height = s.height;
    out.argb.resize(static_cast<size_t>(s.width) * s.height);
    bool anyAlpha = false;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const uint32_t c = s.get(x, y);
            anyAlpha |= (c >> 24) != 0;
            out.argb[static_cast<size_t>(y) * s.width + x] = c;
        }
    if (s.bitsPerPixel != 32 || !anyAlpha)
        for (uint32_t& c : out.argb)
            c |= 0xFF000000u;
    return true;
}

/// Scales with a box filter when shrinking and nearest pixels when enlarging.
Pixels scaled(const Pixels& in, int width, int height) {
    // Equal sizes return a copy. Each output pixel covers source rows from y*in.height/height up
    // to where the next starts, at least one row, and columns likewise. Shrinking 32 to 16, output
    // x 3 covers source 6 and 7; enlarging 16 to 32, it covers source 1 only.
    if (in.width == width && in.height == height)
        return in;
    Pixels out{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    // An empty source yields a fully transparent output of the requested size.
    if (in.width <= 0 || in.height <= 0)
        return out;
    for (int y = 0; y < height; ++y) {
        const int y0 = y * in.height / height, y1 = std::max((y + 1) * in.height / height, y0 + 1);
        for (int x = 0; x < width; ++x) {
            const int x0 = x * in.width / width, x1 = std::max((x + 1) * in.width / width, x0 + 1);
            uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const uint32_t c = in.argb[static_cast<size_t>(sy) * in.width + sx];
                    const uint32_t alpha = c >> 24;
                    a += alpha;
                    // Colours are weighted by alpha so transparent source pixels don't tint the
                    // result, while alpha itself is the plain average over n; a box with no alpha
                    // at all stays 0.
                    r += ((c >> 16) & 0xFF) * alpha;
                    g += ((c >> 8) & 0xFF) * alpha;
                    b += (c & 0xFF) * alpha;
                    ++n;
                }
            uint32_t px = 0;
            if (a > 0)
                px = static_cast<uint32_t>(a / n) << 24 | static_cast<uint32_t>(r / a) << 16 |
                     static_cast<uint32_t>(g / a) << 8 | static_cast<uint32_t>(b / a);
            out.argb[static_cast<size_t>(y) * width + x] = px;
        }
    }
    return out;
}

/// Blends pixels into the bitmap selected in a DC.
bool blend(HDC hdc, int x, int y, const Pixels& image, COLORREF back) {
    // Writes image at (x, y) through Surface::set, skipping pixels outside the bitmap. Each pixel
    // is mixed with back when one is given, else with the pixel already there, and always written
    // opaque. Returns false only for an unknown DC.
    platform::gdi::DeviceContext* dc = platform::gdi::lookupDC(hdc);
    if (!dc)
        return false;
    if (!dc->bitmap || dc->bitmap->stock)
        return true;  // the screen: nothing to see
    platform::gdi::Surface& s = dc->bitmap->surface;
    for (int j = 0; j < image.height; ++j)
        for (int i = 0; i < image.width; ++i) {
            if (!s.contains(x + i, y + j))
                continue;
            const uint32_t c = image.argb[static_cast<size_t>(j) * image.width + i];
            const uint32_t alpha = c >> 24;
            uint32_t under = back == CLR_NONE ? s.get(x + i, y + j) : platform::gdi::fromColorRef(back);
            if (alpha == 255) {
                s.set(x + i, y + j, c | 0xFF000000u);
                continue;
            }
            auto mix = [&](int shift) {
                const uint32_t fg = (c >> shift) & 0xFF, bg = (under >> shift) & 0xFF;
                // Example: white at alpha 128 over black gives (255*128 + 0*127)/255 = 128 per
                // channel.
                return ((fg * alpha + bg * (255 - alpha)) / 255) << shift;
            };
            s.set(x + i, y + j, 0xFF000000u | mix(16) | mix(8) | mix(0));
        }
    return true;
}

// ---- The built-in icons, drawn once ------------------------------------------------------

Pixels canvas32() { return Pixels{32, 32, std::vector<uint32_t>(32 * 32, 0)}; }

// Fills the half-open rectangle from (x0, y0) to (x1, y1), clipped to the canvas.
void fill(Pixels& p, int x0, int y0, int x1, int y1, uint32_t c) {
    for (int y = std::max(y0, 0); y < std::min(y1, p.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, p.width); ++x)
            p.argb[static_cast<size_t>(y) * p.width + x] = c;
}

// Colours every pixel within distance r of (cx, cy), the edge included.
void disc(Pixels& p, int cx, int cy, int r, uint32_t c) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r)
                p.argb[static_cast<size_t>(y) * p.width + x] = c;
}

// Each '#' in rows becomes a scale-by-scale block at left + column*scale, top + row*scale; other
// characters leave pixels as they are. Each row string ends at its NUL, and count rows are drawn.
void glyph(Pixels& p, const char* const rows[], int count, int left, int top, int scale, uint32_t c) {
    for (int j = 0; j < count; ++j)
        for (int i = 0; rows[j][i]; ++i)
            if (rows[j][i] == '#')
                fill(p, left + i * scale, top + j * scale, left + (i + 1) * scale, top + (j + 1) * scale, c);
}

// The mark is 8 columns by 9 rows at scale 2, a 16 by 18 block placed at (8, 6) over the disc.
Pixels questionIcon() {
    static const char* const mark[] = {"..####..", ".##..##.", ".....##.", "....##..", "...##...",
                                       "...##...", "........", "...##...", "...##..."};
    Pixels p = canvas32();
    disc(p, 15, 15, 14, 0xFF1E64C8u);
    glyph(p, mark, 9, 8, 6, 2, 0xFFFFFFFFu);
    return p;
}

// Glyphs start at x 12, so a 4-column glyph at scale 2 spans 12 to 20, across the middle of the
// disc.
Pixels signIcon(uint32_t colour, const char* const rows[], int count) {
    Pixels p = canvas32();
    disc(p, 15, 15, 14, colour);
    glyph(p, rows, count, 12, 6, 2, 0xFFFFFFFFu);
    return p;
}

Pixels folderIcon() {
    Pixels p = canvas32();
    fill(p, 2, 6, 14, 10, 0xFFE0A82Eu);   // the tab
    fill(p, 2, 9, 30, 27, 0xFFE0A82Eu);   // the back
    fill(p, 2, 12, 30, 27, 0xFFF8D775u);  // the front
    return p;
}

Pixels documentIcon() {
    Pixels p = canvas32();
    fill(p, 6, 2, 26, 30, 0xFF7A7A7Au);
    fill(p, 7, 3, 25, 29, 0xFFFFFFFFu);
    // Clears the top-right corner back to transparent, then fills its inside light grey.
    fill(p, 19, 2, 26, 9, 0);
    fill(p, 19, 3, 25, 9, 0xFFD0D0D0u);
    for (int line = 0; line < 5; ++line)
        fill(p, 10, 12 + line * 3, 22, 13 + line * 3, 0xFFA0A0A0u);
    return p;
}

Pixels applicationIcon() {
    Pixels p = canvas32();
    fill(p, 2, 4, 30, 28, 0xFF505050u);
    fill(p, 3, 5, 29, 27, 0xFFFFFFFFu);
    fill(p, 3, 5, 29, 10, 0xFF1E64C8u);
    return p;
}

// Returns the cached icon for key, or draws it once with make, registers it as shared and caches
// it, so later calls return the same handle.
HICON sharedIcon(const std::wstring& key, Pixels (*make)()) {
    auto& loaded = tables().loaded;
    auto it = loaded.find(key);
    if (it != loaded.end())
        return it->second;
    HICON icon = adoptIcon(make(), true);
    loaded[key] = icon;
    return icon;
}

// Maps the integer ids handled here to built-in drawings; other ids give null. The lambdas capture
// nothing, so they convert to the function pointer sharedIcon takes.
HICON systemIcon(ULONG_PTR id) {
    static const char* const bang[] = {".##.", ".##.", ".##.", ".##.", ".##.", "....", ".##."};
    static const char* const cross[] = {"#..#", ".##.", ".##.", "#..#"};
    static const char* const info[] = {".##.", "....", ".##.", ".##.", ".##.", ".##.", ".##."};
    switch (id) {
    case 32514: return sharedIcon(L"*question", questionIcon);
    case 32515: return sharedIcon(L"*warning", [] { return signIcon(0xFFE8B400u, bang, 7); });
    case 32513: return sharedIcon(L"*error", [] { return signIcon(0xFFD02020u, cross, 4); });
    case 32516: return sharedIcon(L"*information", [] { return signIcon(0xFF1E64C8u, info, 7); });
    case 32512: return sharedIcon(L"*application", applicationIcon);
    default: return nullptr;
    }
}

/// The best entry of an .ico file (the 32-pixel one, else the largest) as pixels.
bool decodeIco(const unsigned char* data, size_t size, Pixels& out) {
    // Little-endian readers that return 0 past the end, so a truncated directory reads zeros
    // instead of bytes outside the data.
    auto word = [&](size_t at) { return at + 2 <= size ? static_cast<unsigned>(data[at] | data[at + 1] << 8) : 0u; };
    auto dword = [&](size_t at) { return at + 4 <= size ? static_cast<uint32_t>(word(at) | word(at + 2) << 16) : 0u; };
    // The directory begins with a reserved 0, type 1 and the entry count.
    if (size < 6 || word(0) != 0 || word(2) != 1)
        return false;
    const unsigned count = word(4);
    int best = -1, bestScore = -1;
    // Entries are 16 bytes from offset 6; the loop stops at the first entry not wholly inside the
    // data.
    for (unsigned i = 0; i < count && 6 + (i + 1) * 16 <= size; ++i) {
        const size_t e = 6 + i * 16;
        // A width byte of 0 stands for 256; equal scores keep the earlier entry.
        const int w = data[e] ? data[e] : 256;
        const int score = w == 32 ? 100000 : w;
        if (score > bestScore) {
            bestScore = score;
            best = static_cast<int>(i);
        }
    }
    if (best < 0)
        return false;
    const size_t e = 6 + static_cast<size_t>(best) * 16;
    const uint32_t length = dword(e + 8), offset = dword(e + 12);
    // The chosen entry's image must lie wholly inside the data.
    if (offset >= size || length > size - offset)
        return false;
    const unsigned char* image = data + offset;
    // PNG-compressed entries are decoded by decodePicture.
    if (length >= 8 && std::memcmp(image, "\x89PNG", 4) == 0) {
        // Read through the picture reader by way of a temporary buffer file is avoided:
        // PNG entries are decoded from memory by the reader's own entry.
        auto picture = platform::image::decodePicture(image, length);
        if (!picture)
            return false;
        out = Pixels{picture->width, picture->height, std::move(picture->pixels)};
        return true;
    }
    if (length < sizeof(BITMAPINFOHEADER))
        return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, image, sizeof header);
    // The header height counts the colour rows and the AND-mask rows together, so the image is
    // half of it: 64 becomes 32.
    const int width = header.biWidth, height = header.biHeight / 2;
    if (width <= 0 || height <= 0 || width > 256 || height > 256)
        return false;
    // A writable copy, so the height can be patched to the real value before describeDib reads it.
    std::vector<unsigned char> info(image, image + length);
    auto* bi = reinterpret_cast<BITMAPINFO*>(info.data());
    bi->bmiHeader.biHeight = height;
    const int colours =
        header.biBitCount <= 8 ? (header.biClrUsed ? static_cast<int>(header.biClrUsed) : 1 << header.biBitCount) : 0;
    // Colour pixels follow the header and a table of 4-byte entries: biClrUsed of them, or 2^bpp
    // when that is 0, none above 8 bpp. A 40-byte header at 4 bpp puts the pixels at 40 + 16*4 =
    // 104.
    const size_t bitsAt = header.biSize + static_cast<size_t>(colours) * 4;
    const size_t xorSize = static_cast<size_t>(platform::gdi::Surface::strideFor(width, header.biBitCount)) * height;
    // The AND mask is 1 bpp with rows padded by strideFor; width 32 gives 4 bytes per row.
    const size_t andStride = static_cast<size_t>(platform::gdi::Surface::strideFor(width, 1));
    if (bitsAt + xorSize > length)
        return false;
    platform::gdi::Surface surface;
    if (!platform::gdi::describeDib(bi, info.data() + bitsAt, surface))
        return false;
    out = Pixels{width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height)};
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = surface.get(x, y);
            // Only 32-bit entries carry alpha; one nonzero alpha makes the whole image keep its
            // alpha and skip the mask.
            anyAlpha |= header.biBitCount == 32 && (c >> 24) != 0;
            out.argb[static_cast<size_t>(y) * width + x] = c;
        }
    // A mask cut off by the end of the data is not used, and every pixel then becomes opaque.
    const bool haveMask = bitsAt + xorSize + andStride * height <= length;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            uint32_t& c = out.argb[static_cast<size_t>(y) * width + x];
            if (anyAlpha)
                continue;
            bool transparent = false;
            if (haveMask) {
                // Mask rows are stored bottom-up, so image row y reads mask row height-1-y; a set
                // bit marks a transparent pixel.
                const unsigned char* row = info.data() + bitsAt + xorSize + andStride * (height - 1 - y);
                transparent = (row[x >> 3] >> (7 - (x & 7))) & 1;
            }
            c = transparent ? 0u : (c | 0xFF000000u);
        }
    return true;
}

}  // namespace

namespace platform::ui::detail {

// The pointer is into the list's vector, so adding or removing images can invalidate it. Null for
// an unknown list or index.
const Pixels* imageListImage(HIMAGELIST list, int index) {
    ImageList* l = listOf(list);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size()))
        return nullptr;
    return &l->images[index];
}

// Both sizes are 0 for an unknown list.
void imageListSize(HIMAGELIST list, int& cx, int& cy) {
    ImageList* l = listOf(list);
    cx = l ? l->cx : 0;
    cy = l ? l->cy : 0;
}

const Pixels* iconPixels(HICON icon) {
    Icon* i = iconOf(icon);
    return i ? &i->pixels : nullptr;
}

// Fills scratch and returns its address, so the result is valid only while scratch is.
const Pixels* bitmapPixels(HBITMAP bitmap, Pixels& scratch) { return readBitmap(bitmap, scratch) ? &scratch : nullptr; }

}  // namespace platform::ui::detail

// ---------------------------------------------------------------------------------------
// Icons.

HICON CreateIconIndirect(PICONINFO info) {
    // Builds a new unshared icon from the colour bitmap; null info or an unreadable colour bitmap
    // gives null.
    Pixels colour;
    if (!info || !readBitmap(info->hbmColor, colour))
        return nullptr;
    Pixels mask;
    platform::gdi::Bitmap* c = platform::gdi::lookupBitmap(info->hbmColor);
    bool hasAlpha = false;
    // Alpha counts only for a 32-bit bitmap with some pixel below 0xFF; readBitmap has already
    // made an alpha-free bitmap opaque, so it counts as having none.
    if (c && c->surface.bitsPerPixel == 32)
        for (uint32_t px : colour.argb)
            hasAlpha |= (px >> 24) != 0xFF;
    // Without alpha, a mask of the same width clears every pixel where the mask isn't black;
    // otherwise the colour bitmap is taken as it is.
    if (!hasAlpha && info->hbmMask && readBitmap(info->hbmMask, mask) && mask.width == colour.width)
        for (size_t i = 0; i < colour.argb.size() && i < mask.argb.size(); ++i)
            if ((mask.argb[i] & 0xFFFFFF) != 0)  // white mask bits: transparent
                colour.argb[i] = 0;
    return adoptIcon(std::move(colour), false);
}

BOOL GetIconInfo(HICON icon, PICONINFO info) {
    Icon* i = iconOf(icon);
    if (!i || !info)
        return FALSE;
    const Pixels& p = i->pixels;
    void* bits = nullptr;
    // The colour bitmap is a new 32-bit DIB holding the icon's pixels word for word.
    HBITMAP colour = platform::gdi::createDib32(p.width, p.height, &bits);
    if (!colour)
        return FALSE;
    std::memcpy(bits, p.argb.data(), p.argb.size() * 4);
    // Monochrome mask rows are padded to 16-bit words here: width 20 gives (20+15)/16*2 = 4 bytes
    // per row. A bit is set where alpha is 0, and the hotspot is reported at the centre.
    std::vector<unsigned char> maskBits(static_cast<size_t>((p.width + 15) / 16 * 2) * p.height, 0);
    const int stride = (p.width + 15) / 16 * 2;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if ((p.argb[static_cast<size_t>(y) * p.width + x] >> 24) == 0)
                maskBits[static_cast<size_t>(y) * stride + (x >> 3)] |= static_cast<unsigned char>(0x80 >> (x & 7));
    *info = ICONINFO{TRUE, static_cast<DWORD>(p.width / 2), static_cast<DWORD>(p.height / 2),
                     CreateBitmap(p.width, p.height, 1, 1, maskBits.data()), colour};
    return TRUE;
}

// The copy owns its own pixels and is never shared, even when the source is, so DestroyIcon can
// free it.
HICON CopyIcon(HICON icon) {
    Icon* i = iconOf(icon);
    return i ? adoptIcon(i->pixels, false) : nullptr;
}

// Shared icons stay in the table and still report success, so handles from the load caches stay
// valid.
BOOL DestroyIcon(HICON icon) {
    Icon* i = iconOf(icon);
    if (!i)
        return FALSE;
    if (!i->shared)
        tables().icons.erase(icon);
    return TRUE;
}

BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT, HBRUSH, UINT) {
    Icon* i = iconOf(icon);
    if (!i)
        return FALSE;
    // A width or height of 0 or less means the icon's own size; the icon is always mixed over the
    // bitmap's existing pixels.
    const Pixels image = scaled(i->pixels, width > 0 ? width : i->pixels.width, height > 0 ? height : i->pixels.height);
    return blend(hdc, x, y, image, CLR_NONE) ? TRUE : FALSE;
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) { return DrawIconEx(hdc, x, y, icon, 0, 0, 0, nullptr, DI_NORMAL); }

HICON LoadIconW(HINSTANCE module, LPCWSTR name) {
    // Without a module, integer names select built-in icons. Built-in modules yield only shell32's
    // icon 1. For other modules the group icon resource bytes go through decodeIco and the result
    // is cached as shared; failures aren't cached, so a later call tries again.
    if (!name)
        return nullptr;
    if (!module)
        return IS_INTRESOURCE(name) ? systemIcon(reinterpret_cast<ULONG_PTR>(name)) : nullptr;
    const std::wstring builtin = platform::builtinModuleName(module);
    if (!builtin.empty()) {
        // The shell's icon 1: the document of an unknown type.
        if (platform::detail::equalsNoCase(builtin, L"shell32.dll") && IS_INTRESOURCE(name) &&
            reinterpret_cast<ULONG_PTR>(name) == 1)
            return sharedIcon(L"*shell32#1", documentIcon);
        return nullptr;
    }
    HRSRC found = FindResourceW(module, name, RT_GROUP_ICON);
    if (!found)
        return nullptr;
    const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(module, found)));
    const DWORD size = SizeofResource(module, found);
    // Key of the module address and the id or name in decimal text, for example "4096#5" for id 5
    // in a module at address 4096.
    std::wstring key = std::to_wstring(reinterpret_cast<uintptr_t>(module)) + L"#" +
                       (IS_INTRESOURCE(name) ? std::to_wstring(reinterpret_cast<ULONG_PTR>(name)) : std::wstring(name));
    auto& loaded = tables().loaded;
    if (auto it = loaded.find(key); it != loaded.end())
        return it->second;
    Pixels pixels;
    if (!data || !decodeIco(data, size, pixels))
        return nullptr;
    HICON icon = adoptIcon(std::move(pixels), true);
    loaded[key] = icon;
    return icon;
}

// ---------------------------------------------------------------------------------------
// Image lists.

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
    // The initial and growth counts don't affect anything; only the size and flags are kept. The
    // handle comes from the same counter as icons.
    if (cx <= 0 || cy <= 0)
        return nullptr;
    auto list = std::make_unique<ImageList>();
    list->cx = cx;
    list->cy = cy;
    list->flags = flags;
    auto handle = reinterpret_cast<HIMAGELIST>(tables().next += 8);
    tables().lists[handle] = std::move(list);
    return handle;
}

// erase returns the number removed, so an unknown handle gives FALSE.
BOOL ImageList_Destroy(HIMAGELIST list) { return tables().lists.erase(list) ? TRUE : FALSE; }

int ImageList_GetImageCount(HIMAGELIST list) {
    ImageList* l = listOf(list);
    return l ? static_cast<int>(l->images.size()) : 0;
}

BOOL ImageList_SetImageCount(HIMAGELIST list, UINT count) {
    ImageList* l = listOf(list);
    if (!l)
        return FALSE;
    // Growing appends blank transparent images of the list's size; shrinking drops images from the
    // end.
    l->images.resize(count, Pixels{l->cx, l->cy, std::vector<uint32_t>(static_cast<size_t>(l->cx) * l->cy, 0)});
    return TRUE;
}

BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy) {
    ImageList* l = listOf(list);
    if (!l || !cx || !cy)
        return FALSE;
    *cx = l->cx;
    *cy = l->cy;
    return TRUE;
}

// Cuts the bitmap into cx-wide strips from the left and appends each. Returns the first new index,
// or -1 when the list is unknown, the bitmap unreadable or narrower than cx. A 40-wide bitmap with
// cx 16 adds two images and drops the last 8 columns; rows past the bitmap's height stay
// transparent.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask) {
    ImageList* l = listOf(list);
    Pixels all;
    if (!l || !readBitmap(image, all) || all.width < l->cx)
        return -1;
    Pixels maskPixels;
    // The mask is applied only with ILC_MASK and a same-width mask; non-black mask pixels become
    // transparent.
    const bool masked = (l->flags & ILC_MASK) && mask && readBitmap(mask, maskPixels) && maskPixels.width == all.width;
    const int first = static_cast<int>(l->images.size());
    for (int x0 = 0; x0 + l->cx <= all.width; x0 += l->cx) {
        Pixels one{l->cx, l->cy, std::vector<uint32_t>(static_cast<size_t>(l->cx) * l->cy, 0)};
        for (int y = 0; y < std::min(l->cy, all.height); ++y)
            for (int x = 0; x < l->cx; ++x) {
                const size_t at = static_cast<size_t>(y) * all.width + x0 + x;
                uint32_t c = all.argb[at];
                if (masked && (maskPixels.argb[at] & 0xFFFFFF))
                    c = 0;
                one.argb[static_cast<size_t>(y) * l->cx + x] = c;
            }
        l->images.push_back(std::move(one));
    }
    return first;
}

int ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon) {
    ImageList* l = listOf(list);
    Icon* i = iconOf(icon);
    // Index -1 appends; any other valid index is replaced in place. The icon is scaled to the
    // list's size first.
    if (!l || !i || index < -1 || index >= static_cast<int>(l->images.size()))
        return -1;
    Pixels image = scaled(i->pixels, l->cx, l->cy);
    if (index == -1) {
        l->images.push_back(std::move(image));
        return static_cast<int>(l->images.size()) - 1;
    }
    l->images[index] = std::move(image);
    return index;
}

// The mask bitmap is not read; the image is scaled to the list's size.
BOOL ImageList_Replace(HIMAGELIST list, int index, HBITMAP image, HBITMAP) {
    ImageList* l = listOf(list);
    Pixels p;
    if (!l || index < 0 || index >= static_cast<int>(l->images.size()) || !readBitmap(image, p))
        return FALSE;
    l->images[index] = scaled(p, l->cx, l->cy);
    return TRUE;
}

BOOL ImageList_Remove(HIMAGELIST list, int index) {
    ImageList* l = listOf(list);
    if (!l || index < -1 || index >= static_cast<int>(l->images.size()))
        return FALSE;
    // -1 removes every image; erasing one shifts later indices down by one.
    if (index == -1)
        l->images.clear();
    else
        l->images.erase(l->images.begin() + index);
    return TRUE;
}

COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF color) {
    ImageList* l = listOf(list);
    // An unknown list reports CLR_NONE, the same value as a new list's background.
    if (!l)
        return CLR_NONE;
    const COLORREF old = l->back;
    l->back = color;
    return old;
}

COLORREF ImageList_GetBkColor(HIMAGELIST list) {
    ImageList* l = listOf(list);
    return l ? l->back : CLR_NONE;
}

BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style) {
    ImageList* l = listOf(list);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size()))
        return FALSE;
    // ILD_TRANSPARENT, or a list background of CLR_NONE, mixes over the DC's pixels; otherwise
    // over the list's background colour.
    const COLORREF back = (style & ILD_TRANSPARENT) ? CLR_NONE : l->back;
    return blend(hdc, x, y, l->images[index], back) ? TRUE : FALSE;
}

HICON ImageList_GetIcon(HIMAGELIST list, int index, UINT) {
    ImageList* l = listOf(list);
    if (!l || index < 0 || index >= static_cast<int>(l->images.size()))
        return nullptr;
    // Each call creates a new unshared icon that the caller can destroy.
    return adoptIcon(l->images[index], false);
}

// ---------------------------------------------------------------------------------------
// The shell's file icons.

DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT size, UINT flags) {
    // Reports whether a path is a folder or a document and hands out icons from a two-image system
    // list per size. Returns 0 for a null path or, without SHGFI_USEFILEATTRIBUTES, a path that
    // doesn't exist.
    if (!path)
        return 0;
    bool folder = false;
    // The file system is not consulted here; the given attributes alone decide folder or document.
    if (flags & SHGFI_USEFILEATTRIBUTES) {
        folder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    } else {
        // The system's own folders are there even where no drive holds them.
        wchar_t windows[MAX_PATH] = {};
        GetWindowsDirectoryW(windows, MAX_PATH);
        std::wstring_view wanted(path);
        // Trailing separators are stripped but at least 3 characters stay, so "D:\" keeps its
        // backslash while "D:\Dir\" compares as "D:\Dir".
        while (wanted.size() > 3 && (wanted.back() == L'\\' || wanted.back() == L'/'))
            wanted.remove_suffix(1);
        const DWORD found =
            platform::detail::equalsNoCase(wanted, windows) ? FILE_ATTRIBUTE_DIRECTORY : GetFileAttributesW(path);
        if (found == INVALID_FILE_ATTRIBUTES)
            return 0;
        folder = (found & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    // The system image list holds the document (0) and the folder (1), large or small.
    const bool small = flags & SHGFI_SMALLICON;
    // One list per size, large 32 pixels and small 16, created on first use and created again if
    // it was destroyed.
    static HIMAGELIST systemLists[2] = {nullptr, nullptr};
    HIMAGELIST& system = systemLists[small ? 1 : 0];
    if (!listOf(system)) {
        system = ImageList_Create(small ? 16 : 32, small ? 16 : 32, ILC_COLOR32, 2, 1);
        ImageList_ReplaceIcon(system, -1, sharedIcon(L"*shell32#1", documentIcon));
        ImageList_ReplaceIcon(system, -1, sharedIcon(L"*folder", folderIcon));
    }
    const int index = folder ? 1 : 0;
    // The structure is filled only when size covers all of it, and is zeroed first, which also
    // leaves the display name NUL-terminated.
    if (info && size >= sizeof(SHFILEINFOW)) {
        *info = SHFILEINFOW{};
        info->iIcon = index;
        info->dwAttributes = folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
        if (flags & SHGFI_ICON) {
            const Pixels* pixels = platform::ui::detail::imageListImage(system, index);
            // A new unshared icon per call; the image exists because the list was filled when
            // created.
            info->hIcon = adoptIcon(*pixels, false);
        }
        if (flags & SHGFI_DISPLAYNAME) {
            std::wstring_view p(path);
            const size_t cut = p.find_last_of(L"\\/");
            std::wstring name(cut == std::wstring_view::npos ? p : p.substr(cut + 1));
            name.resize(std::min<size_t>(name.size(), MAX_PATH - 1));
            std::copy(name.begin(), name.end(), info->szDisplayName);
        }
    }
    // With SHGFI_SYSICONINDEX the list handle is returned, otherwise 1.
    if (flags & SHGFI_SYSICONINDEX)
        return reinterpret_cast<DWORD_PTR>(system);
    return 1;
}
