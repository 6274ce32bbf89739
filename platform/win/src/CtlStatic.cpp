// The STATIC class: labels, frames and pictures (a bitmap or an icon set on the control).
#include "WindowInternal.h"

using namespace platform::ui;
using namespace platform::ui::detail;

namespace {

// Picture handles set through STM_SETIMAGE or STM_SETICON and read by the paint code.
struct StaticState : ControlState {
    HBITMAP bitmap = nullptr;
    HICON icon = nullptr;
};

// SS_TYPEMASK isolates the type field from flag bits such as SS_NOTIFY and SS_CENTERIMAGE, so
// types can be compared with ==.
DWORD type(const Window& w) { return w.style & SS_TYPEMASK; }

}  // namespace

namespace platform::ui::detail {

LRESULT CALLBACK staticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: w->state = std::make_unique<StaticState>(); return TRUE;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETIMAGE: {
        auto& s = w->as<StaticState>();
        LRESULT old = 0;
        // Stores a bitmap or an icon by the type in wParam and returns that type's previous
        // handle. Any other type stores nothing, returns 0 and still repaints.
        if (wParam == IMAGE_BITMAP) {
            old = reinterpret_cast<LRESULT>(s.bitmap);
            s.bitmap = reinterpret_cast<HBITMAP>(lParam);
        } else if (wParam == IMAGE_ICON) {
            old = reinterpret_cast<LRESULT>(s.icon);
            s.icon = reinterpret_cast<HICON>(lParam);
        }
        changed(*w);
        return old;
    }
    case STM_GETIMAGE:
        // Any type other than IMAGE_BITMAP reads the icon.
        return wParam == IMAGE_BITMAP ? reinterpret_cast<LRESULT>(w->as<StaticState>().bitmap)
                                      : reinterpret_cast<LRESULT>(w->as<StaticState>().icon);
    case STM_SETICON: {
        auto& s = w->as<StaticState>();
        const LRESULT old = reinterpret_cast<LRESULT>(s.icon);
        // STM_SETICON passes the icon in wParam, not lParam.
        s.icon = reinterpret_cast<HICON>(wParam);
        changed(*w);
        return old;
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(w->as<StaticState>().icon);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Clicks notify the parent only with SS_NOTIFY.
        if (w->style & SS_NOTIFY)
            command(*w, message == WM_LBUTTONDOWN ? STN_CLICKED : STN_DBLCLK);
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void paintStatic(Window& w, Canvas& c) {
    const RECT r = clientRect(w);
    auto& s = w.as<StaticState>();
    switch (type(w)) {
    case SS_BLACKRECT: c.fillRect(r, kText); return;
    case SS_WHITERECT: c.fillRect(r, kWindowBack); return;
    case SS_BLACKFRAME: c.frameRect(r, kText); return;
    case SS_ETCHEDFRAME:
        c.frameRect(RECT{r.left + 1, r.top + 1, r.right, r.bottom}, kHighlight);
        c.frameRect(RECT{r.left, r.top, r.right - 1, r.bottom - 1}, kShadow);
        return;
    case SS_BITMAP:
    case SS_ICON: {
        Pixels scratch;
        // The style type decides which handle is drawn. scratch lives until the end of this case,
        // so whatever bitmapPixels puts in it outlasts the draw.
        const Pixels* image = type(w) == SS_ICON ? iconPixels(s.icon) : bitmapPixels(s.bitmap, scratch);
        if (image && image->width > 0) {
            // Pictures draw at their own size from the top-left, or centred in the client with
            // SS_CENTERIMAGE.
            RECT dest{0, 0, image->width, image->height};
            if (w.style & SS_CENTERIMAGE)
                OffsetRect(&dest, (r.right - image->width) / 2, (r.bottom - image->height) / 2);
            c.image(dest, *image);
        }
        return;
    }
    default: break;
    }
    UINT format = DT_WORDBREAK;
    if (type(w) == SS_CENTER)
        format |= DT_CENTER;
    else if (type(w) == SS_RIGHT)
        format |= DT_RIGHT;
    // For text, SS_CENTERIMAGE means a single vertically centred line with no wrapping.
    if (w.style & SS_CENTERIMAGE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    if (w.style & SS_SUNKEN) {
        c.frameRect(r, kShadow);
    }
    c.text(r, w.text, (w.style & WS_DISABLED) ? kGrayText : kText, format);
}

void dumpStatic(Window& w, std::wstring& out) {
    const DWORD t = type(w);
    // Picture, frame and white-rectangle types are listed without text, marked drawn when
    // drawnPixels is true for the window.
    if (t == SS_BITMAP || t == SS_ICON || t == SS_BLACKFRAME || t == SS_ETCHEDFRAME || t == SS_WHITERECT) {
        out += L"picture " + std::to_wstring(w.id);
        if (drawnPixels(w.handle))
            out += L" drawn";
        out += L"\n";
        return;
    }
    // A text static with no text and nothing drawn is left out of the dump.
    if (w.text.empty() && !drawnPixels(w.handle))
        return;
    out += L"text " + std::to_wstring(w.id) + L" " + quote(w.text) + L"\n";
}

}  // namespace platform::ui::detail
