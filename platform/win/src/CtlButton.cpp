// The BUTTON class: push buttons, check boxes, radio buttons and group boxes, with their
// check state and the clicked notification.
#include "WindowInternal.h"

using namespace platform::ui;
using namespace platform::ui::detail;

namespace {

// Per-button state, created in WM_NCCREATE. check holds a BST_ value; pushed is true from a mouse
// or space-bar press until its release.
struct ButtonState : ControlState {
    UINT check = BST_UNCHECKED;
    bool pushed = false;
};

// The low bits under BS_TYPEMASK pick the kind of button; higher BS_ bits such as BS_NOTIFY do not
// affect it.
DWORD type(const Window& w) { return w.style & BS_TYPEMASK; }
bool isCheck(const Window& w) {
    const DWORD t = type(w);
    return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE;
}
bool isRadio(const Window& w) { return type(w) == BS_RADIOBUTTON || type(w) == BS_AUTORADIOBUTTON; }
// Owner-drawn buttons count as push buttons, so dumpButton lists them with "button".
bool isPush(const Window& w) {
    return type(w) == BS_PUSHBUTTON || type(w) == BS_DEFPUSHBUTTON || type(w) == BS_OWNERDRAW;
}

// Only the automatic styles change their own check. Plain check boxes and radio buttons merely
// notify, leaving the parent to set the check. BS_AUTO3STATE cycles 0, 1, 2, 0. An automatic radio
// button unchecks every automatic radio sibling of the same class under its parent, not just its
// group. The redraw is requested before BN_CLICKED, so the parent's handler already reads the new
// state.
void click(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return;
    auto& s = w->as<ButtonState>();
    if (type(*w) == BS_AUTOCHECKBOX)
        s.check = s.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    else if (type(*w) == BS_AUTO3STATE)
        s.check = (s.check + 1) % 3;
    else if (type(*w) == BS_AUTORADIOBUTTON) {
        s.check = BST_CHECKED;
        if (w->parent)
            for (Window* sibling : w->parent->children)
                if (sibling != w && sibling->windowClass == w->windowClass && type(*sibling) == BS_AUTORADIOBUTTON)
                    sibling->as<ButtonState>().check = BST_UNCHECKED;
    }
    changed(*w);
    command(*w, BN_CLICKED);
}

}  // namespace

namespace platform::ui::detail {

LRESULT CALLBACK buttonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    // Creating the state here lets every later as<ButtonState>() call in this procedure and in
    // paintButton rely on it existing.
    case WM_NCCREATE: w->state = std::make_unique<ButtonState>(); return TRUE;
    case WM_GETDLGCODE:
        if (type(*w) == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type(*w) == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        return isRadio(*w) ? DLGC_BUTTON | DLGC_RADIOBUTTON : DLGC_BUTTON;
    // Push buttons and group boxes always report unchecked, whatever their stored state.
    case BM_GETCHECK: return isCheck(*w) || isRadio(*w) ? w->as<ButtonState>().check : BST_UNCHECKED;
    case BM_SETCHECK:
        if (isCheck(*w) || isRadio(*w)) {
            // Only the two low bits are kept: wParam 5 stores 1, and 3 is stored as it is.
            w->as<ButtonState>().check = static_cast<UINT>(wParam) & 3;
            changed(*w);
        }
        return 0;
    case BM_GETSTATE: {
        auto& s = w->as<ButtonState>();
        return s.check | (s.pushed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    }
    case BM_SETSTATE:
        w->as<ButtonState>().pushed = wParam != 0;
        changed(*w);
        return 0;
    case BM_SETSTYLE:
        // Only the low 16 bits, the button type and BS_ flags, are replaced. The high half, which
        // holds the window styles, is kept.
        w->style = (w->style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        changed(*w);
        return 0;
    case BM_CLICK: {
        // As the user's click: down and up at the button's centre.
        const RECT r = clientRect(*w);
        // The centre of the client area: for a 75 by 23 client it is (37, 11).
        const LPARAM at = MAKELPARAM(r.right / 2, r.bottom / 2);
        SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(hwnd, WM_LBUTTONUP, 0, at);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Group boxes ignore presses: they never take focus, capture or a pushed look.
        if (type(*w) == BS_GROUPBOX)
            return 0;
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        // SetFocus can run other windows' handlers that destroy this button, so it is looked up
        // again before use.
        if ((w = find(hwnd)) == nullptr)
            return 0;
        // Capture sends the release here even when the mouse leaves the button.
        SetCapture(hwnd);
        w->as<ButtonState>().pushed = true;
        changed(*w);
        return 0;
    case WM_LBUTTONUP: {
        auto& s = w->as<ButtonState>();
        const bool wasPushed = s.pushed;
        s.pushed = false;
        if (GetCapture() == hwnd)
            ReleaseCapture();
        const RECT r = clientRect(*w);
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The click fires only when the press began here and the release falls inside the client
        // area; dragging out before releasing cancels it.
        if (wasPushed && PtInRect(&r, p))
            click(hwnd);
        return 0;
    }
    case WM_KEYDOWN:
        // The space bar behaves like the mouse: pressing marks the button pushed and releasing
        // clicks it.
        if (wParam == VK_SPACE) {
            w->as<ButtonState>().pushed = true;
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && w->as<ButtonState>().pushed) {
            w->as<ButtonState>().pushed = false;
            click(hwnd);
            return 0;
        }
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        changed(*w);
        // Focus changes always trigger a redraw for the focus rectangle, but the parent hears of
        // them only with BS_NOTIFY.
        if (w->style & BS_NOTIFY)
            command(*w, message == WM_SETFOCUS ? BN_SETFOCUS : BN_KILLFOCUS);
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void paintButton(Window& w, Canvas& c) {
    const RECT r = clientRect(w);
    const auto& s = w.as<ButtonState>();
    const bool disabled = w.style & WS_DISABLED;
    const COLORREF textColor = disabled ? kGrayText : kText;
    if (type(w) == BS_GROUPBOX) {
        // The frame starts half a line down, so the caption sits across its top edge. Two frames
        // one pixel apart give the etched look. Filling the label with kFace erases the frame
        // behind the caption.
        RECT frame{r.left, r.top + kLineHeight / 2, r.right, r.bottom};
        c.frameRect(RECT{frame.left + 1, frame.top + 1, frame.right, frame.bottom}, kHighlight);
        c.frameRect(RECT{frame.left, frame.top, frame.right - 1, frame.bottom - 1}, kShadow);
        const int width = c.textWidth(w.text) + 4;
        RECT label{r.left + 6, r.top, r.left + 8 + width, r.top + kLineHeight};
        c.fillRect(label, kFace);
        c.text(label, w.text, textColor, DT_CENTER | DT_SINGLELINE);
        return;
    }
    if (isCheck(w) || isRadio(w)) {
        const int box = 13;
        // The 13-pixel box is centred vertically: a client 20 high puts its top at 3.
        const int top = (r.bottom - box) / 2;
        RECT boxRect{r.left, top, r.left + box, top + box};
        c.fillRect(boxRect, disabled ? kFace : kWindowBack);
        c.frameRect(boxRect, RGB(51, 51, 51));
        if (s.check == BST_CHECKED) {
            // A tick.
            const COLORREF ink = textColor;
            // Each stroke is drawn twice, one pixel lower the second time, for a two-pixel-thick
            // tick.
            for (int d = 0; d < 2; ++d) {
                c.line(boxRect.left + 3, top + 6 + d, boxRect.left + 5, top + 8 + d, ink);
                c.line(boxRect.left + 5, top + 8 + d, boxRect.left + 10, top + 3 + d, ink);
            }
        } else if (s.check == BST_INDETERMINATE) {
            c.fillRect(RECT{boxRect.left + 3, top + 3, boxRect.right - 3, boxRect.bottom - 3}, textColor);
        }
        RECT label{r.left + box + 4, r.top, r.right, r.bottom};
        c.text(label, w.text, textColor, DT_VCENTER | DT_SINGLELINE);
        if (GetFocus() == w.handle) {
            // The focus rectangle hugs the caption but never grows wider than the label area.
            const int width = std::min<int>(c.textWidth(w.text) + 4, label.right - label.left);
            c.focusRect(RECT{label.left - 2, (r.bottom - kLineHeight) / 2 - 1, label.left - 2 + width,
                             (r.bottom + kLineHeight) / 2 + 1});
        }
        return;
    }
    // Push buttons: raised, pressed while held; the default button has a dark frame.
    const bool isDefault = type(w) == BS_DEFPUSHBUTTON;
    c.fillRect(r, RGB(225, 225, 225));
    c.frameRect(r, isDefault ? kSelection : RGB(173, 173, 173));
    if (isDefault)
        c.frameRect(RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, kSelection);
    // The pressed look overlays everything inside the two-pixel frame.
    if (s.pushed)
        c.fillRect(RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, RGB(204, 228, 247));
    c.text(r, w.text, textColor, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (GetFocus() == w.handle)
        c.focusRect(RECT{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
}

// Appends one line per button: kind, id, quoted text, then the default, check or disabled marks,
// for example check 5, the text, [x], disabled.
void dumpButton(Window& w, std::wstring& out) {
    const auto& s = w.as<ButtonState>();
    if (isPush(w)) {
        out += L"button " + std::to_wstring(w.id) + L" " + quote(w.text);
        if (type(w) == BS_DEFPUSHBUTTON)
            out += L" default";
    } else if (type(w) == BS_GROUPBOX) {
        out += L"group " + std::to_wstring(w.id) + L" " + quote(w.text);
    } else {
        out += (isRadio(w) ? L"radio " : L"check ") + std::to_wstring(w.id) + L" " + quote(w.text) +
               (s.check == BST_CHECKED         ? L" [x]"
                : s.check == BST_INDETERMINATE ? L" [-]"
                                               : L" [ ]");
    }
    if (w.style & WS_DISABLED)
        out += L" disabled";
    out += L"\n";
}

}  // namespace platform::ui::detail
