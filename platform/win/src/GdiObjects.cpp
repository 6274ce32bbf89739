// GDI handles: the object table, stock objects, device contexts, selection, bitmap
// creation and object queries.
#include "GdiInternal.h"

#include <cstring>
#include <unordered_map>

namespace platform::gdi {
namespace {

// Lives for the whole process (objects may be released by static destructors at exit).
std::unordered_map<const void*, std::unique_ptr<Object>>& table() {
    // Keys are each object's own address, which adopt also hands out as its handle; the heap map
    // is never deleted here, so lookups and erases made from destructors at exit still find it.
    static auto* objects = new std::unordered_map<const void*, std::unique_ptr<Object>>;
    return *objects;
}

// Marks the object as stock before the table takes it, so DeleteObject later answers TRUE without
// erasing it and selection never records an owner for it; the raw pointer stays valid because the
// table keeps the object.
template <class T>
T* makeStock(std::unique_ptr<T> object) {
    object->stock = true;
    T* raw = object.get();
    adopt(std::move(object));
    return raw;
}

Brush* solidBrush(COLORREF color, bool hollow = false) {
    auto b = std::make_unique<Brush>();
    b->color = color;
    b->hollow = hollow;
    return makeStock(std::move(b));
}

Pen* pen(COLORREF color, bool null = false) {
    auto p = std::make_unique<Pen>();
    p->color = color;
    p->null = null;
    return makeStock(std::move(p));
}

// Indexed directly by the stock object constants, sized so that DC_PEN is the last slot; slots
// with no stock object stay nullptr.
struct Stock {
    Object* objects[DC_PEN + 1] = {};
    Bitmap* bitmap = nullptr;  // the 1 x 1 monochrome bitmap of new memory DCs
    DeviceContext* screen = nullptr;
};

Stock& stock() {
    // Built once on first use; it reaches the table only through adopt and never through lookup,
    // so building it cannot re-enter stock().
    static Stock* s = [] {
        auto* st = new Stock;
        st->objects[WHITE_BRUSH] = solidBrush(RGB(255, 255, 255));
        st->objects[LTGRAY_BRUSH] = solidBrush(RGB(192, 192, 192));
        st->objects[GRAY_BRUSH] = solidBrush(RGB(128, 128, 128));
        st->objects[DKGRAY_BRUSH] = solidBrush(RGB(64, 64, 64));
        st->objects[BLACK_BRUSH] = solidBrush(RGB(0, 0, 0));
        st->objects[NULL_BRUSH] = solidBrush(0, true);
        st->objects[WHITE_PEN] = pen(RGB(255, 255, 255));
        st->objects[BLACK_PEN] = pen(RGB(0, 0, 0));
        st->objects[NULL_PEN] = pen(0, true);
        st->objects[SYSTEM_FONT] = makeStock(std::make_unique<Font>());
        st->objects[DEFAULT_GUI_FONT] = makeStock(std::make_unique<Font>());
        st->objects[DC_BRUSH] = solidBrush(RGB(255, 255, 255));
        st->objects[DC_PEN] = pen(RGB(0, 0, 0));
        // One pixel of one bit, bottom-up, with the two-byte row alignment of device-dependent
        // bitmaps.
        auto bitmap = makeBitmap(1, 1, 1, false, 2);
        bitmap->monochrome = true;
        st->bitmap = makeStock(std::move(bitmap));
        auto screen = std::make_unique<DeviceContext>();
        // Not a memory DC: SelectObject refuses bitmaps for it and GetDeviceCaps reports fixed
        // screen values, while its bitmap stays nullptr.
        screen->memory = false;
        screen->brush = st->objects[WHITE_BRUSH];
        screen->pen = st->objects[BLACK_PEN];
        screen->font = st->objects[SYSTEM_FONT];
        st->screen = makeStock(std::move(screen));
        return st;
    }();
    return *s;
}

// Scans every live entry, so the cost grows with the number of objects; a bitmap counts as
// selected when it is the memory bitmap of any DC.
bool selectedAnywhere(const Object* object) {
    for (const auto& entry : table()) {
        if (entry.second->kind != Kind::DC)
            continue;
        const auto* dc = static_cast<const DeviceContext*>(entry.second.get());
        if (dc->brush == object || dc->pen == object || dc->font == object || dc->bitmap == object)
            return true;
    }
    return false;
}

// Top-down, one bit, WORD-aligned rows, so a width of 10 takes 2 bytes a row; the monochrome flag
// is what GetDeviceCaps and CreateCompatibleBitmap test.
std::unique_ptr<Bitmap> monochromeBitmap(int width, int height) {
    auto bitmap = makeBitmap(width, height, 1, true, 2);
    if (bitmap)
        bitmap->monochrome = true;
    return bitmap;
}

}  // namespace

// A live object's address is unique, so each call adds a fresh entry rather than replacing one.
void* adopt(std::unique_ptr<Object> object) {
    void* handle = object.get();
    table()[handle] = std::move(object);
    return handle;
}

Object* lookup(const void* handle) {
    if (!handle)
        return nullptr;
    // Builds the stock objects before the first search, so stock handles are in the table
    // whichever entry point ran first.
    stock();
    auto it = table().find(handle);
    return it == table().end() ? nullptr : it->second.get();
}

DeviceContext* lookupDC(HDC hdc) {
    Object* o = lookup(hdc);
    // The kind is checked before the cast, so a handle of another kind gives nullptr instead of a
    // wrongly typed pointer.
    return o && o->kind == Kind::DC ? static_cast<DeviceContext*>(o) : nullptr;
}

Bitmap* lookupBitmap(HGDIOBJ handle) {
    Object* o = lookup(handle);
    return o && o->kind == Kind::Bitmap ? static_cast<Bitmap*>(o) : nullptr;
}

}  // namespace platform::gdi

using namespace platform::gdi;

namespace platform::gdi {

HBITMAP createDib32(int width, int height, void** bits) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height asks for top-down rows, and 32-bit BI_RGB rows carry no padding, so the
    // pixels form one linear array, top row first.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, bits, nullptr, 0);
}

}  // namespace platform::gdi

// The argument is ignored; each new DC starts with the stock 1 x 1 monochrome bitmap, the white
// brush, the black pen and the system font.
HDC CreateCompatibleDC(HDC) {
    Stock& s = stock();
    auto dc = std::make_unique<DeviceContext>();
    dc->bitmap = s.bitmap;
    dc->brush = s.objects[WHITE_BRUSH];
    dc->pen = s.objects[BLACK_PEN];
    dc->font = s.objects[SYSTEM_FONT];
    return static_cast<HDC>(adopt(std::move(dc)));
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = lookupDC(hdc);
    // The stock screen DC cannot be deleted.
    if (!dc || dc->stock)
        return FALSE;
    // Frees the selected bitmap so another DC can take it or DeleteObject can remove it; erasing
    // the DC does not destroy the bitmap, which the table still owns.
    if (dc->bitmap && !dc->bitmap->stock)
        dc->bitmap->selectedInto = nullptr;
    table().erase(hdc);
    return TRUE;
}

namespace platform::ui::detail {
HDC windowDC(HWND hwnd);
bool releaseWindowDC(HWND hwnd, HDC hdc);
}  // namespace platform::ui::detail

HDC GetDC(HWND hwnd) {
    // A window's DC draws into the window's own pixels, which the window then shows.
    if (hwnd)
        return platform::ui::detail::windowDC(hwnd);
    // Every call without a window returns the same shared screen DC.
    return reinterpret_cast<HDC>(stock().screen);
}

int ReleaseDC(HWND hwnd, HDC hdc) {
    if (hwnd)
        return platform::ui::detail::releaseWindowDC(hwnd, hdc) ? 1 : 0;
    // Nothing is freed for the screen DC; the result only tells whether hdc is a live DC.
    return lookupDC(hdc) ? 1 : 0;
}

int GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc)
        return 0;
    switch (index) {
    case BITSPIXEL:
        // A memory DC reports its selected bitmap, so one holding a 100 x 50 compatible bitmap
        // gives 32 bits, HORZRES 100 and VERTRES 50; the screen DC gives 32 bits and 1920 x 1080.
        return dc->memory && dc->bitmap ? (dc->bitmap->monochrome ? 1 : dc->bitmap->surface.bitsPerPixel) : 32;
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case HORZRES: return dc->memory && dc->bitmap ? dc->bitmap->surface.width : 1920;
    case VERTRES: return dc->memory && dc->bitmap ? dc->bitmap->surface.height : 1080;
    case NUMCOLORS: return -1;
    default: return 0;
    }
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ handle) {
    DeviceContext* dc = lookupDC(hdc);
    Object* object = lookup(handle);
    if (!dc || !object)
        return nullptr;
    switch (object->kind) {
    case Kind::Bitmap: {
        auto* bitmap = static_cast<Bitmap*>(object);
        // A bitmap goes only into memory DCs and into one DC at a time, though reselecting it into
        // the DC that holds it is allowed; the stock bitmap never records an owner, so any number
        // of DCs may hold it.
        if (!dc->memory || (!bitmap->stock && bitmap->selectedInto && bitmap->selectedInto != hdc))
            return nullptr;
        Bitmap* previous = dc->bitmap;
        // The old bitmap is released before the new one is recorded, so reselecting the same
        // bitmap first clears its owner and then sets it back to hdc.
        if (previous && !previous->stock)
            previous->selectedInto = nullptr;
        dc->bitmap = bitmap;
        if (!bitmap->stock)
            bitmap->selectedInto = hdc;
        return previous;
    }
    // Brushes, pens and fonts record no owner and may sit in many DCs at once; DeleteObject finds
    // them through selectedAnywhere instead.
    case Kind::Brush: {
        Object* previous = dc->brush;
        dc->brush = object;
        return previous;
    }
    case Kind::Pen: {
        Object* previous = dc->pen;
        dc->pen = object;
        return previous;
    }
    case Kind::Font: {
        Object* previous = dc->font;
        dc->font = object;
        return previous;
    }
    default: return nullptr;
    }
}

BOOL DeleteObject(HGDIOBJ handle) {
    Object* object = lookup(handle);
    if (!object || object->kind == Kind::DC)
        return FALSE;
    // Stock objects report success but stay in the table.
    if (object->stock)
        return TRUE;
    // An object still selected into any DC is refused, so no DC keeps a pointer to a destroyed
    // object.
    if (selectedAnywhere(object))
        return FALSE;
    table().erase(handle);
    return TRUE;
}

HGDIOBJ GetStockObject(int index) {
    // Indices in range that have no stock object also give nullptr, since the array starts zeroed.
    if (index < 0 || index > DC_PEN)
        return nullptr;
    return stock().objects[index];
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc)
        return nullptr;
    switch (type) {
    case OBJ_BITMAP: return dc->bitmap;
    case OBJ_BRUSH: return dc->brush;
    case OBJ_PEN: return dc->pen;
    case OBJ_FONT: return dc->font;
    default: return nullptr;
    }
}

DWORD GetObjectType(HGDIOBJ handle) {
    Object* object = lookup(handle);
    if (!object)
        return 0;
    switch (object->kind) {
    case Kind::Bitmap: return OBJ_BITMAP;
    case Kind::Brush: return OBJ_BRUSH;
    case Kind::Pen: return OBJ_PEN;
    case Kind::Font: return OBJ_FONT;
    // The screen DC is OBJ_DC; DCs from CreateCompatibleDC are OBJ_MEMDC.
    case Kind::DC: return static_cast<DeviceContext*>(object)->memory ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
}

int GetObjectW(HANDLE handle, int size, LPVOID buffer) {
    Object* object = lookup(handle);
    if (!object)
        return 0;
    // A null buffer asks for the size needed; pens, fonts and DCs give 0 in every case.
    if (object->kind == Kind::Brush) {
        if (!buffer)
            return sizeof(LOGBRUSH);
        if (size < static_cast<int>(sizeof(LOGBRUSH)))
            return 0;
        const auto* brush = static_cast<Brush*>(object);
        // The hatch member is always 0.
        LOGBRUSH lb{brush->hollow ? static_cast<UINT>(BS_NULL) : static_cast<UINT>(BS_SOLID), brush->color, 0};
        std::memcpy(buffer, &lb, sizeof lb);
        return sizeof(LOGBRUSH);
    }
    if (object->kind != Kind::Bitmap)
        return 0;
    const auto* bitmap = static_cast<Bitmap*>(object);
    const Surface& s = bitmap->surface;
    if (!buffer)
        return bitmap->dibSection ? sizeof(DIBSECTION) : sizeof(BITMAP);
    // A buffer too small for BITMAP fails; a device-dependent bitmap, or a DIB section given room
    // for BITMAP but not DIBSECTION, gets only the BITMAP part.
    if (size < static_cast<int>(sizeof(BITMAP)))
        return 0;
    DIBSECTION ds{};
    ds.dsBm.bmType = 0;
    ds.dsBm.bmWidth = s.width;
    ds.dsBm.bmHeight = s.height;
    ds.dsBm.bmWidthBytes = s.stride;
    ds.dsBm.bmPlanes = 1;
    ds.dsBm.bmBitsPixel = static_cast<WORD>(s.bitsPerPixel);
    // Only DIB sections expose their pixel pointer.
    ds.dsBm.bmBits = bitmap->dibSection ? s.bits : nullptr;
    if (!bitmap->dibSection || size < static_cast<int>(sizeof(DIBSECTION))) {
        std::memcpy(buffer, &ds.dsBm, sizeof(BITMAP));
        return sizeof(BITMAP);
    }
    BITMAPINFOHEADER& h = ds.dsBmih;
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = s.width;
    // A negative height marks top-down rows, as CreateDIBSection takes it.
    h.biHeight = s.topDown ? -s.height : s.height;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(s.bitsPerPixel);
    // A 16-bit surface reports BI_BITFIELDS only when its masks differ from 5-5-5: masks 0xF800,
    // 0x07E0, 0x001F give BI_BITFIELDS, while 0x7C00, 0x03E0, 0x001F give BI_RGB.
    const bool fields = s.bitfields32 || (s.bitsPerPixel == 16 &&
                                          !(s.masks[0] == 0x7C00 && s.masks[1] == 0x03E0 && s.masks[2] == 0x001F));
    h.biCompression = fields ? BI_BITFIELDS : BI_RGB;
    // For example a stride of 32 bytes and a height of 5 give 160.
    h.biSizeImage = static_cast<DWORD>(s.stride) * static_cast<DWORD>(s.height);
    h.biClrUsed = static_cast<DWORD>(s.palette.size());
    // The masks are filled for every 16-bit surface, even under BI_RGB; otherwise they keep the
    // zeros of ds{}.
    if (s.bitsPerPixel == 16 || s.bitfields32) {
        ds.dsBitfields[0] = s.masks[0];
        ds.dsBitfields[1] = s.masks[1];
        ds.dsBitfields[2] = s.masks[2];
    }
    std::memcpy(buffer, &ds, sizeof ds);
    return sizeof(DIBSECTION);
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc)
        return CLR_INVALID;
    const COLORREF previous = dc->background;
    // Only the low 24 bits are kept, so anything in the high byte is dropped.
    dc->background = color & 0xFFFFFF;
    return previous;
}

COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = lookupDC(hdc);
    return dc ? dc->background : CLR_INVALID;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc)
        return CLR_INVALID;
    const COLORREF previous = dc->text;
    dc->text = color & 0xFFFFFF;
    return previous;
}

COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = lookupDC(hdc);
    return dc ? dc->text : CLR_INVALID;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = lookupDC(hdc);
    // A mode other than these two returns 0, the failure value, and changes nothing.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int previous = dc->backgroundMode;
    dc->backgroundMode = mode;
    return previous;
}

int GetBkMode(HDC hdc) {
    DeviceContext* dc = lookupDC(hdc);
    return dc ? dc->backgroundMode : 0;
}

int SetStretchBltMode(HDC hdc, int mode) {
    DeviceContext* dc = lookupDC(hdc);
    // Accepts each mode from BLACKONWHITE through HALFTONE.
    if (!dc || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    const int previous = dc->stretchMode;
    dc->stretchMode = mode;
    return previous;
}

int GetStretchBltMode(HDC hdc) {
    DeviceContext* dc = lookupDC(hdc);
    return dc ? dc->stretchMode : 0;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (planes != 1 || bitsPerPixel == 0 || bitsPerPixel > 32 || width < 0 || height < 0)
        return nullptr;
    // Zero width or height gives the shared stock 1 x 1 bitmap, not a new one.
    if (width == 0 || height == 0)
        return reinterpret_cast<HBITMAP>(stock().bitmap);
    std::unique_ptr<Bitmap> bitmap =
        bitsPerPixel == 1 ? monochromeBitmap(width, height) : makeBitmap(width, height, 32, true, 2);
    if (!bitmap)
        return nullptr;
    if (bits) {
        // The initial pixels: rows of the given depth, WORD-aligned, top row first.
        Surface source;
        source.width = width;
        source.height = height;
        source.bitsPerPixel = static_cast<int>(bitsPerPixel);
        source.topDown = true;
        // Source rows are WORD-aligned, so a 24-bit width of 3 takes 9 bytes padded to 10.
        source.stride = Surface::strideFor(width, source.bitsPerPixel, 2);
        source.bits = static_cast<unsigned char*>(const_cast<void*>(bits));
        // Indexed source depths read their indices through the default colour table.
        source.palette = defaultPalette(source.bitsPerPixel);
        const int bpp = source.bitsPerPixel;
        // Any other depth up to 32 leaves the zeroed pixels as they are.
        if (bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32) {
            // Equal depths share width and alignment, so they share the stride and rows copy byte
            // for byte; other depths pass through 0xAARRGGBB one pixel at a time.
            if (bpp == bitmap->surface.bitsPerPixel) {
                for (int y = 0; y < height; ++y)
                    std::memcpy(bitmap->surface.row(y), source.row(y), static_cast<size_t>(source.stride));
            } else {
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        bitmap->surface.set(x, y, source.get(x, y));
            }
        }
    }
    return static_cast<HBITMAP>(adopt(std::move(bitmap)));
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    DeviceContext* dc = lookupDC(hdc);
    if (!dc || width < 0 || height < 0)
        return nullptr;
    if (width == 0 || height == 0)
        return reinterpret_cast<HBITMAP>(stock().bitmap);
    std::unique_ptr<Bitmap> bitmap;
    const Bitmap* selected = dc->memory ? dc->bitmap : nullptr;
    // A fresh memory DC holds the stock monochrome bitmap, so its compatible bitmaps are 1-bit
    // until a colour bitmap is selected; the screen DC and device-dependent bitmaps give 32 bits.
    if (selected && selected->monochrome) {
        bitmap = monochromeBitmap(width, height);
    } else if (selected && selected->dibSection) {
        // A DIB section of the selected one's format.
        const Surface& f = selected->surface;
        bitmap = makeBitmap(width, height, f.bitsPerPixel, f.topDown, 4);
        if (bitmap) {
            bitmap->dibSection = true;
            // The palette, masks and bitfields flag are copied so that GetObject reports the same
            // format as the selected bitmap.
            bitmap->surface.palette = f.palette;
            std::memcpy(bitmap->surface.masks, f.masks, sizeof f.masks);
            bitmap->surface.bitfields32 = f.bitfields32;
        }
    } else {
        bitmap = makeBitmap(width, height, 32, true, 2);
    }
    return bitmap ? static_cast<HBITMAP>(adopt(std::move(bitmap))) : nullptr;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE, DWORD) {
    // Cleared first, so every failure leaves the caller's pointer null.
    if (bits)
        *bits = nullptr;
    Surface format;
    // Only colour-table usage is taken; describeDib is given no bits and serves here only to read
    // the format.
    if (usage != DIB_RGB_COLORS || !describeDib(info, nullptr, format))
        return nullptr;
    auto bitmap = makeBitmap(format.width, format.height, format.bitsPerPixel, format.topDown, 4);
    if (!bitmap)
        return nullptr;
    bitmap->dibSection = true;
    // A colour table is kept only for palette depths.
    if (format.bitsPerPixel <= 8)
        bitmap->surface.palette = format.palette;
    std::memcpy(bitmap->surface.masks, format.masks, sizeof format.masks);
    bitmap->surface.bitfields32 = format.bitfields32;
    if (bits)
        *bits = bitmap->surface.bits;
    return static_cast<HBITMAP>(adopt(std::move(bitmap)));
}

HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
    if (!header || header->biWidth <= 0 || header->biHeight == 0)
        return nullptr;
    const int height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    // A null hdc makes the bitmap compatible with the screen DC, so it is 32 bits; the height is
    // taken as its absolute value.
    HBITMAP bitmap = CreateCompatibleBitmap(hdc ? hdc : GetDC(nullptr), header->biWidth, height);
    if (!bitmap)
        return nullptr;
    if ((init & CBM_INIT) && bits && info &&
        SetDIBits(hdc, bitmap, 0, static_cast<UINT>(height), bits, info, usage) == 0) {
        // If loading the pixels copies no lines, the new bitmap is deleted and the call fails.
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}
