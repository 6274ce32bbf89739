// GDI+ as far as pictures are loaded with it: start-up and shut-down, bitmaps from BMP,
// PNG and JPEG files, and their conversion to a GDI bitmap.
#pragma once

#include <windows.h>

namespace Gdiplus {

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    Win32Error = 7,
    FileNotFound = 10,
    UnknownImageFormat = 13,
    GdiplusNotInitialized = 18,
};

typedef DWORD ARGB;

struct GdiplusStartupInput {
    UINT GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};

struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

/// Starts the library (counted); token identifies the start for GdiplusShutdown.
Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
void GdiplusShutdown(ULONG_PTR token);

class Color {
public:
    Color() = default;
    Color(BYTE r, BYTE g, BYTE b) : argb_(0xFF000000u | (ARGB(r) << 16) | (ARGB(g) << 8) | b) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : argb_((ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | b) {}
    explicit Color(ARGB argb) : argb_(argb) {}
    ARGB GetValue() const { return argb_; }
    BYTE GetA() const { return static_cast<BYTE>(argb_ >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(argb_ >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(argb_ >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(argb_); }
    COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }

private:
    ARGB argb_ = 0xFF000000u;
};

class Image {
public:
    virtual ~Image() = default;
    UINT GetWidth() const { return static_cast<UINT>(width_); }
    UINT GetHeight() const { return static_cast<UINT>(height_); }
    Status GetLastStatus() const { return status_; }

protected:
    int width_ = 0;
    int height_ = 0;
    Status status_ = Ok;
};

/// A picture in memory, 32-bit with alpha.
class Bitmap : public Image {
public:
    /// Loads a BMP, PNG or JPEG file; GetLastStatus tells whether it worked
    /// (GdiplusNotInitialized before GdiplusStartup).
    explicit Bitmap(const WCHAR* fileName, BOOL useIcm = FALSE);
    ~Bitmap() override;
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;
    static Bitmap* FromFile(const WCHAR* fileName, BOOL useIcm = FALSE) { return new Bitmap(fileName, useIcm); }
    /// A new 32-bit DIB section of the picture blended over background (the caller
    /// deletes it).
    Status GetHBITMAP(const Color& background, HBITMAP* bitmap) const;
    Status GetPixel(INT x, INT y, Color* color) const;

private:
    struct Pixels;
    Pixels* pixels_ = nullptr;
};

}  // namespace Gdiplus
