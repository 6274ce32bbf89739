// Thumbnails of sign files: a picture file itself, or the preview a drawing file stores.
#include "library/Zc_File.h"

#include <atlimage.h>
#include <zcdbmain.h>

bool Zc_File::preview(CImage& image) {
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
    // The bitmap and palette handed back belong to this method and are deleted on every path.
    if (!zcdbGetPreviewBitmapFromDwg(entry.path(), &bitmap, &palette) || !bitmap) {
        if (palette)
            DeleteObject(palette);
        return false;
    }
    BITMAP info = {};
    bool copied = false;
    if (GetObjectW(bitmap, sizeof(info), &info) != 0 && info.bmWidth > 0 && info.bmHeight != 0) {
        // A negative bmHeight marks a top-down bitmap, so its absolute value is the height: -48
        // gives 48.
        const int height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
        CImage result;
        HDC source = CreateCompatibleDC(nullptr);
        if (source && result.Create(info.bmWidth, height, 24)) {
            // The bitmap is selected into a memory DC and copied with BitBlt into a 24-bit image.
            // The old object is selected back before DeleteDC.
            HGDIOBJ old = SelectObject(source, bitmap);
            HDC target = result.GetDC();
            copied = ::BitBlt(target, 0, 0, info.bmWidth, height, source, 0, 0, SRCCOPY) != FALSE;
            result.ReleaseDC();
            SelectObject(source, old);
        }
        if (source)
            DeleteDC(source);
        if (copied) {
            // image is replaced only when the copy succeeded.
            image.Destroy();
            image.Attach(result.Detach());
        }
    }
    DeleteObject(bitmap);
    if (palette)
        DeleteObject(palette);
    return copied;
}

bool Zc_File::thumbnail(CImage& image, int size) {
    CImage picture;
    // A drawing file is no picture: the load fails and its stored preview is taken instead.
    if (FAILED(picture.Load(entry.path())))
        picture.Destroy();
    // preview replaces picture only when the file stores a preview; otherwise a loaded picture
    // stays.
    preview(picture);
    if (picture.IsNull() || picture.GetWidth() <= 0 || picture.GetHeight() <= 0 || size <= 0)
        return false;
    image.Destroy();
    if (!image.Create(size, size, 24))
        return false;
    HDC dc = image.GetDC();
    // WHITENESS ignores the source and whitens the whole square, leaving white margins around the
    // fitted picture.
    picture.StretchBlt(dc, 0, 0, size, size, WHITENESS);
    const double scaleX = static_cast<double>(size) / picture.GetWidth();
    const double scaleY = static_cast<double>(size) / picture.GetHeight();
    // The smaller scale fits both sides. A 200x100 picture at size 64 has scale 0.32, giving 64x32
    // placed at y offset 16.
    const double scale = scaleX < scaleY ? scaleX : scaleY;
    const double width = picture.GetWidth() * scale;
    const double height = picture.GetHeight() * scale;
    picture.StretchBlt(dc, static_cast<int>((size - width) * 0.5), static_cast<int>((size - height) * 0.5),
                       static_cast<int>(width), static_cast<int>(height), SRCCOPY);
    image.ReleaseDC();
    return true;
}
