// The EDIT class: text, selection and caret, typing and editing keys, the cue banner and
// the change, update and focus notifications.
#include "WindowInternal.h"

#include <algorithm>

using namespace platform::ui;
using namespace platform::ui::detail;

namespace {

// Per-window state, created at WM_NCCREATE.
struct EditState : ControlState {
    int anchor = 0;  // where the selection started
    int caret = 0;   // where it ends (the caret)
    // Limit in characters. EM_LIMITTEXT with 0 sets 0x7FFFFFFE.
    size_t limit = 30000;
    std::wstring cue;
    bool modified = false;
    // Set by EM_SCROLLCARET to record the request.
    bool caretScrolled = false;
    HWND losingFocusTo = nullptr;  // during WM_KILLFOCUS

    // start and end order anchor and caret, so a selection made leftwards (anchor after caret)
    // gives the same range.
    int start() const { return std::min(anchor, caret); }
    int end() const { return std::max(anchor, caret); }
};

// The read-only state lives in the style bits, which EM_SETREADONLY toggles.
bool readOnly(const Window& w) { return w.style & ES_READONLY; }

/// Replaces the selection by text, as typing or EM_REPLACESEL does, with EN_UPDATE and
/// EN_CHANGE after the change.
void replaceSelection(HWND hwnd, std::wstring_view text) {
    Window* w = find(hwnd);
    auto& s = w->as<EditState>();
    // The selection is clamped to the text length before it is used as a range.
    const int start = std::min<int>(s.start(), static_cast<int>(w->text.size()));
    const int end = std::min<int>(s.end(), static_cast<int>(w->text.size()));
    std::wstring inserted(text);
    // Room is the limit minus the text that stays once the selection is removed. Example: limit
    // 10, text 8, a 2-character selection leaves 6, so room is 4; pasting 6 characters keeps 4 and
    // sends EN_MAXTEXT. When what stays already reaches the limit, room is 0.
    const size_t room = s.limit > w->text.size() - (end - start) ? s.limit - (w->text.size() - (end - start)) : 0;
    if (inserted.size() > room) {
        inserted.resize(room);
        command(*w, EN_MAXTEXT);
        // The EN_MAXTEXT handler may destroy the window.
        if ((w = find(hwnd)) == nullptr)
            return;
    }
    // Nothing to insert and nothing selected means no change and no notifications: for example,
    // backspace at position 0 or typing at the limit.
    if (inserted.empty() && start == end)
        return;
    // Case conversion applies after truncation, to the inserted text only.
    if (w->style & ES_UPPERCASE)
        std::transform(inserted.begin(), inserted.end(), inserted.begin(), ::towupper);
    if (w->style & ES_LOWERCASE)
        std::transform(inserted.begin(), inserted.end(), inserted.begin(), ::towlower);
    w->text.replace(start, end - start, inserted);
    // The caret lands after the inserted text and the selection collapses; modified is set for
    // EM_GETMODIFY.
    auto& st = w->as<EditState>();
    st.anchor = st.caret = start + static_cast<int>(inserted.size());
    st.modified = true;
    changed(*w);
    // EN_UPDATE and then EN_CHANGE are sent after the repaint request, with a lookup between them
    // since either handler may destroy the window.
    command(*w, EN_UPDATE);
    if ((w = find(hwnd)) != nullptr)
        command(*w, EN_CHANGE);
}

}  // namespace

namespace platform::ui::detail {

std::wstring editText(Window& edit) { return edit.text; }

// Gives null for any window that is not an EDIT, so the combo box can call it on whatever its edit
// handle resolves to.
HWND editLosingFocusTo(Window& edit) {
    return edit.windowClass->name == L"EDIT" ? edit.as<EditState>().losingFocusTo : nullptr;
}

LRESULT CALLBACK editProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: w->state = std::make_unique<EditState>(); return TRUE;
    case WM_GETDLGCODE: {
        // A multiline box with ES_WANTRETURN asks for all keys, so Enter reaches it rather than
        // the dialog.
        LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if ((w->style & ES_MULTILINE) && (w->style & ES_WANTRETURN))
            code |= DLGC_WANTALLKEYS;
        return code;
    }
    // New text puts the caret at the start and clears the modified flag. Only single-line boxes
    // send EN_UPDATE and EN_CHANGE here.
    case WM_SETTEXT: {
        auto& s = w->as<EditState>();
        w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        s.anchor = s.caret = 0;
        s.modified = false;
        changed(*w);
        if (!(w->style & ES_MULTILINE)) {
            command(*w, EN_UPDATE);
            if ((w = find(hwnd)) != nullptr)
                command(*w, EN_CHANGE);
        }
        return TRUE;
    }
    case EM_GETSEL: {
        auto& s = w->as<EditState>();
        if (wParam)
            *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(s.start());
        if (lParam)
            *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(s.end());
        // MAKELONG packs the start into the low word and the end into the high word. The pointer
        // outputs carry the full values.
        return MAKELONG(s.start(), s.end());
    }
    case EM_SETSEL: {
        auto& s = w->as<EditState>();
        const int length = static_cast<int>(w->text.size());
        int start = static_cast<int>(static_cast<INT_PTR>(wParam));
        int end = static_cast<int>(lParam);
        // A start of -1 removes the selection and keeps the caret. An end below 0 or past the text
        // means the end of the text, so (0, -1) selects all. The start is clamped, and (5, 2)
        // selects 2..5 with the caret at 2.
        if (start == -1) {
            s.anchor = s.caret;  // no selection
        } else {
            if (end < 0 || end > length)
                end = length;
            start = std::clamp(start, 0, length);
            s.anchor = start;
            s.caret = end;
        }
        changed(*w);
        return 0;
    }
    case EM_REPLACESEL: replaceSelection(hwnd, lParam ? reinterpret_cast<LPCWSTR>(lParam) : L""); return 0;
    case EM_SCROLLCARET: w->as<EditState>().caretScrolled = true; return TRUE;
    case EM_LIMITTEXT: w->as<EditState>().limit = wParam ? wParam : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(w->as<EditState>().limit);
    case EM_SETREADONLY:
        w->style = wParam ? (w->style | ES_READONLY) : (w->style & ~ES_READONLY);
        changed(*w);
        return TRUE;
    case EM_GETMODIFY: return w->as<EditState>().modified;
    case EM_SETMODIFY: w->as<EditState>().modified = wParam != 0; return 0;
    // Counts '\n' plus one, so empty text has 1 line.
    case EM_GETLINECOUNT: return 1 + std::count(w->text.begin(), w->text.end(), L'\n');
    case EM_SETCUEBANNER:
        w->as<EditState>().cue = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        changed(*w);
        return TRUE;
    case EM_GETCUEBANNER: {
        // wParam is the buffer and lParam its size in characters. copyText is given that size.
        if (!wParam || lParam <= 0)
            return FALSE;
        copyText(w->as<EditState>().cue, reinterpret_cast<LPWSTR>(wParam), static_cast<int>(lParam));
        return TRUE;
    }
    case WM_CHAR: {
        const auto ch = static_cast<wchar_t>(wParam);
        // Backspace with no selection first selects the character before the caret, then deletes
        // it. At position 0 the selection stays empty and replaceSelection does nothing.
        if (ch == 0x08) {
            if (readOnly(*w))
                return 0;
            auto& s = w->as<EditState>();
            if (s.anchor == s.caret && s.caret > 0)
                s.anchor = s.caret - 1;
            replaceSelection(hwnd, L"");
            return 0;
        }
        if (ch < 0x20 && !(ch == L'\r' && (w->style & ES_MULTILINE)))
            return 0;  // Enter, Escape and Tab type nothing into a one-line box
        // ES_NUMBER accepts only the digits 0 to 9. Other characters, and any character in a
        // read-only box, beep instead.
        if (readOnly(*w) || ((w->style & ES_NUMBER) && (ch < L'0' || ch > L'9'))) {
            MessageBeep(0);
            return 0;
        }
        // Enter in a multiline box is stored as '\n', which EM_GETLINECOUNT counts.
        const wchar_t typed[2] = {ch == L'\r' ? L'\n' : ch, 0};
        replaceSelection(hwnd, typed);
        return 0;
    }
    case WM_KEYDOWN: {
        // The edit field of a combo box leaves the list keys to the combo box.
        if (w->parent && w->parent->windowClass->name == L"COMBOBOX" &&
            (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_F4))
            return SendMessageW(w->parent->handle, WM_KEYDOWN, wParam, lParam);
        auto& s = w->as<EditState>();
        const int length = static_cast<int>(w->text.size());
        switch (wParam) {
        case VK_LEFT:
            // With a selection, Left and Right collapse to its near edge instead of moving.
            // Otherwise the caret moves one character, clamped to the text.
            s.caret = s.anchor != s.caret ? s.start() : std::max(s.caret - 1, 0);
            s.anchor = s.caret;
            break;
        case VK_RIGHT:
            s.caret = s.anchor != s.caret ? s.end() : std::min(s.caret + 1, length);
            s.anchor = s.caret;
            break;
        case VK_HOME: s.anchor = s.caret = 0; break;
        case VK_END: s.anchor = s.caret = length; break;
        // Delete with no selection selects the character after the caret. At the end of the text
        // it does nothing.
        case VK_DELETE:
            if (readOnly(*w))
                return 0;
            if (s.anchor == s.caret) {
                if (s.caret >= length)
                    return 0;
                s.anchor = s.caret + 1;
            }
            replaceSelection(hwnd, L"");
            return 0;
        // Other keys change nothing and request no repaint.
        default: return 0;
        }
        changed(*w);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        // SetFocus can run focus handlers that destroy the window, hence the lookup that follows.
        if (GetFocus() != hwnd)
            SetFocus(hwnd);
        if ((w = find(hwnd)) == nullptr)
            return 0;
        auto& s = w->as<EditState>();
        const int x = GET_X_LPARAM(lParam);
        // The x position, less 2 pixels of padding, is divided by the fixed kCharWidth, rounding
        // to the nearest character boundary, so a click at or past the middle of the first
        // character lands after it.
        const int at = std::clamp((x - 2 + kCharWidth / 2) / kCharWidth, 0, static_cast<int>(w->text.size()));
        // A double click selects all the text, whatever the click position.
        if (message == WM_LBUTTONDBLCLK) {
            s.anchor = 0;
            s.caret = static_cast<int>(w->text.size());
        } else {
            s.anchor = s.caret = at;
        }
        changed(*w);
        return 0;
    }
    case WM_SETFOCUS:
        changed(*w);
        command(*w, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: {
        // The destination is kept only while EN_KILLFOCUS is handled, so the combo box can read it
        // through editLosingFocusTo. It is cleared afterwards, if the window still exists.
        w->as<EditState>().losingFocusTo = reinterpret_cast<HWND>(wParam);
        changed(*w);
        command(*w, EN_KILLFOCUS);
        if ((w = find(hwnd)) != nullptr)
            w->as<EditState>().losingFocusTo = nullptr;
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void paintEdit(Window& w, Canvas& c) {
    const auto& s = w.as<EditState>();
    RECT r = clientRect(w);
    // A disabled parent, such as a combo box, also greys this field.
    const bool disabled = (w.style & WS_DISABLED) || (w.parent && (w.parent->style & WS_DISABLED));
    // The colours are the parent's answer to WM_CTLCOLOREDIT (WM_CTLCOLORSTATIC for a
    // read-only box): the brush, the DC's text colour and background mode.
    COLORREF back = disabled || readOnly(w) ? kFace : kWindowBack;
    COLORREF ink = disabled ? kGrayText : kText;
    bool transparent = false;
    if (w.parent && !disabled) {
        const HWND self = w.handle;
        // A memory DC carrying the default ink is passed to the parent, which may change the text
        // colour and background mode. The returned brush's colour is used only when it is a solid
        // brush.
        HDC dc = CreateCompatibleDC(nullptr);
        SetTextColor(dc, ink);
        const auto brush =
            reinterpret_cast<HBRUSH>(SendMessageW(w.parent->handle, readOnly(w) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT,
                                                  reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(self)));
        ink = GetTextColor(dc);
        transparent = GetBkMode(dc) == TRANSPARENT;
        LOGBRUSH logical{};
        if (brush && GetObjectW(brush, sizeof logical, &logical) == sizeof logical && logical.lbStyle == BS_SOLID)
            back = logical.lbColor;
        DeleteDC(dc);
        // The parent's handler may destroy this edit, so painting stops when the lookup no longer
        // returns the same window.
        if (find(self) != &w)
            return;
    }
    // A transparent background mode skips the fill and leaves the parent's pixels.
    if (!transparent)
        c.fillRect(r, back);
    RECT textRect{r.left + 2, r.top + 1, r.right - 2, r.bottom - 1};
    const bool focused = GetFocus() == w.handle;
    const UINT format =
        DT_SINGLELINE | DT_VCENTER | ((w.style & ES_CENTER) ? DT_CENTER : 0) | ((w.style & ES_RIGHT) ? DT_RIGHT : 0);
    if (w.text.empty()) {
        if (!s.cue.empty() && !focused)
            c.text(textRect, s.cue, kGrayText, format);
    } else {
        std::wstring shown = w.text;
        // Each character is shown as one bullet, so the shown text has the same length and the
        // selection offsets still apply.
        if (w.style & ES_PASSWORD)
            shown.assign(w.text.size(), L'\x25CF');
        // The whole text is drawn in the normal ink, then drawn again clipped to the selection in
        // the selection colour, so only the selected part changes colour.
        if (focused && s.start() != s.end()) {
            // The selection, highlighted.
            const int x0 = textRect.left + c.textWidth(std::wstring_view(shown).substr(0, s.start()));
            const int x1 = textRect.left + c.textWidth(std::wstring_view(shown).substr(0, s.end()));
            c.fillRect(RECT{x0, textRect.top + 1, x1, textRect.bottom - 1}, kSelection);
            c.text(textRect, shown, ink, format);
            c.save();
            c.clip(RECT{x0, textRect.top, x1, textRect.bottom});
            c.text(textRect, shown, kSelectionText, format);
            c.restore();
        } else {
            c.text(textRect, shown, ink, format);
        }
    }
    // The caret is a vertical line at the width of the text before it, drawn only when focused
    // with no selection.
    if (focused && s.start() == s.end()) {
        const int x =
            textRect.left + c.textWidth(std::wstring_view(w.text).substr(0, std::min<size_t>(s.caret, w.text.size())));
        c.line(x, textRect.top + 2, x, textRect.bottom - 2, kText);
    }
}

// One line with id, text, selection range, cue, read-only state and disabled state.
void dumpEdit(Window& w, std::wstring& out) {
    const auto& s = w.as<EditState>();
    out += L"edit " + std::to_wstring(w.id) + L" " + quote(w.text);
    if (s.start() != s.end())
        out += L" selected " + std::to_wstring(s.start()) + L"-" + std::to_wstring(s.end());
    if (w.text.empty() && !s.cue.empty())
        out += L" cue " + quote(s.cue);
    if (readOnly(w))
        out += L" read-only";
    if (w.style & WS_DISABLED)
        out += L" disabled";
    out += L"\n";
}

}  // namespace platform::ui::detail
