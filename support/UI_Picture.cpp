// UI_Picture::showImage: white, then the picture scaled by the smaller ratio and centred.
#include "support/UI_Picture.h"

#include <atlimage.h>

#include <algorithm>

void UI_Picture::showImage(const CString& path) {
    CImage image;
    // A file that fails to load or has no pixels counts as no picture, but the white fill still
    // happens.
    const bool loaded = SUCCEEDED(image.Load(path)) && image.GetWidth() > 0 && image.GetHeight() > 0;
    CClientDC dc(this);
    if (!dc.GetSafeHdc())
        return;
    CRect area;
    GetClientRect(&area);
    dc.FillSolidRect(&area, RGB(255, 255, 255));
    if (!loaded)
        return;
    // Example: a 200 x 100 area and a 400 x 100 image give ratios 0.5 and 1, so the picture is
    // drawn 200 x 50, 25 pixels from the top.
    const double scale = std::min(static_cast<double>(area.Width()) / image.GetWidth(),
                                  static_cast<double>(area.Height()) / image.GetHeight());
    const int width = static_cast<int>(image.GetWidth() * scale + 0.5);
    const int height = static_cast<int>(image.GetHeight() * scale + 0.5);
    dc.SetStretchBltMode(HALFTONE);
    image.StretchBlt(dc.GetSafeHdc(), area.left + (area.Width() - width) / 2, area.top + (area.Height() - height) / 2,
                     width, height, SRCCOPY);
}
