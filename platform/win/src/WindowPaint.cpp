// Painting a window tree through a Canvas (frames, the dialog's face and caption, each
// class's own painting, what was drawn on a window's DC), and the dump of every control.
#include "WindowInternal.h"

#include <algorithm>

using namespace platform::ui;
using namespace platform::ui::detail;

namespace {

constexpr int kCaption = 23;

void paintTree(Window& w, Canvas& c, bool top) {
    if (!top && !(w.style & WS_VISIBLE))
        return;
    c.save();
    if (!top)
        c.translate(w.rect.left, w.rect.top);
    const RECT whole{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
    c.clip(whole);
    const RECT in = frameInsets(w);
    if (w.dialog && !(w.style & WS_CHILD)) {
        // A top-level dialog: a thin frame and a caption with the close box.
        c.fillRect(whole, kFace);
        c.frameRect(whole, RGB(100, 100, 100));
        if ((w.style & WS_CAPTION) == WS_CAPTION) {
            const RECT bar{1, 1, whole.right - 1, 1 + kCaption + 2};
            c.fillRect(bar, kWindowBack);
            c.text(RECT{10, 1, whole.right - 50, kCaption + 3}, w.text, kText,
                   DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
            if (w.style & WS_SYSMENU) {
                const int cx = whole.right - 24, cy = 1 + (kCaption + 2) / 2;
                for (int d = -5; d <= 5; ++d) {
                    c.line(cx + d, cy + d, cx + d + 1, cy + d, kText);
                    c.line(cx + d, cy - d, cx + d + 1, cy - d, kText);
                }
            }
        }
    } else if (w.exStyle & WS_EX_CLIENTEDGE) {
        paintSunken(c, whole);
    } else if (w.exStyle & WS_EX_STATICEDGE) {
        c.frameRect(whole, kShadow);
    } else if (w.style & WS_BORDER) {
        c.frameRect(whole, RGB(100, 100, 100));
    }
    c.translate(in.left, in.top);
    const RECT client = clientRect(w);
    // The class paints its client area and may use the scroll bar's place beside it.
    c.save();
    c.clip(RECT{0, 0, whole.right - in.left - std::min<LONG>(in.right, 2),
                whole.bottom - in.top - std::min<LONG>(in.bottom, 2)});
    if (w.windowClass->paint)
        w.windowClass->paint(w, c);
    else
        c.fillRect(client, kFace);
    if (const Pixels* drawn = drawnPixels(w.handle))
        c.image(RECT{0, 0, drawn->width, drawn->height}, *drawn);
    c.restore();
    c.clip(client);
    for (Window* child : std::vector<Window*>(w.children))
        paintTree(*child, c, false);
    c.restore();
}

void dumpTree(Window& w, std::wstring& out) {
    for (Window* child : w.children) {
        if (!(child->style & WS_VISIBLE))
            continue;
        if (child->windowClass->dump) {
            child->windowClass->dump(*child, out);
        } else {
            out += L"window " + std::to_wstring(child->id) + L" " + child->windowClass->name;
            if (!child->text.empty())
                out += L" " + quote(child->text);
            out += L"\n";
            dumpTree(*child, out);
        }
    }
}

}  // namespace

namespace platform::ui::detail {

void paintSunken(Canvas& c, const RECT& r) { c.frameRect(r, RGB(122, 122, 122)); }

void paintDialog(Window& w, Canvas& c) { c.fillRect(clientRect(w), kFace); }

}  // namespace platform::ui::detail

namespace platform::ui {

void paintWindow(HWND window, Canvas& canvas) {
    if (Window* w = find(window))
        paintTree(*w, canvas, true);
}

std::wstring dumpWindow(HWND window) {
    Window* w = find(window);
    if (!w)
        return {};
    std::wstring out = L"dialog " + quote(w->text) + L"\n";
    dumpTree(*w, out);
    if (Window* focus = find(GetFocus()); focus && IsChild(window, focus->handle)) {
        while (focus->parent && focus->parent != w && !focus->parent->dialog)
            focus = focus->parent;  // the edit field of a combo box counts as the combo box
        out += L"focus " + std::to_wstring(focus->id) + L"\n";
    }
    return out;
}

const Pixels* drawnPixels(HWND window) {
    Window* w = find(window);
    if (!w || !w->surface)
        return nullptr;
    if (!bitmapPixels(w->surface, w->drawn))
        return nullptr;
    // GDI knows no transparency: what the DC holds covers the window.
    for (uint32_t& px : w->drawn.argb)
        px |= 0xFF000000u;
    return &w->drawn;
}

}  // namespace platform::ui
