// Dialogs from templates (dialog units, controls, the template font's base units) and the
// modal loop that runs them.
#include "WindowInternal.h"

#include <platform/ResourceTable.h>

#include <algorithm>
#include <cmath>

using namespace platform::ui;
using namespace platform::ui::detail;

namespace {

// Pixels per horizontal and vertical base unit; a template that sets no other font size keeps
// these defaults.
struct BaseUnits {
    int x = 6, y = 13;  // "MS Shell Dlg" 8 points at 96 dpi
};

// Scales the defaults linearly with the template's point size, rounding half away from zero and
// keeping each at least 1: at 10 points x = lround(7.5) = 8 and y = lround(16.25) = 16.
BaseUnits baseUnitsFor(const platform::res::DialogResource& t) {
    BaseUnits units;
    if ((t.style & DS_SETFONT) && t.pointSize > 0 && t.pointSize != 8) {
        units.x = std::max(1, static_cast<int>(std::lround(6.0 * t.pointSize / 8.0)));
        units.y = std::max(1, static_cast<int>(std::lround(13.0 * t.pointSize / 8.0)));
    }
    return units;
}

}  // namespace

namespace platform::ui {

HWND createDialog(HMODULE module, const void* dialogTemplate, HWND parent, DLGPROC proc, LPARAM param) {
    const auto& t = *static_cast<const platform::res::DialogResource*>(dialogTemplate);
    const BaseUnits units = baseUnitsFor(t);
    // A horizontal dialog unit is a quarter of base x and a vertical one an eighth of base y,
    // truncated: with 6 and 13, 100 units wide is 150 pixels and 50 high is 650 / 8 = 81.
    auto px = [&](int dlu) { return dlu * units.x / 4; };
    auto py = [&](int dlu) { return dlu * units.y / 8; };
    // The window starts hidden so controls and WM_INITDIALOG run before it appears; it is shown at
    // the end only if the template asked for WS_VISIBLE.
    const DWORD style = t.style & ~WS_VISIBLE;
    HWND dialog = CreateWindowExW(t.exStyle, L"#32770", t.caption ? t.caption : L"", style, 0, 0, 0, 0, parent, nullptr,
                                  module, nullptr);
    Window* d = find(dialog);
    if (!d)
        return nullptr;
    d->baseX = units.x;
    d->baseY = units.y;
    d->dialogProc = proc;
    // The template gives the client area; the window is that plus its frame.
    const RECT in = frameInsets(*d);
    const int width = px(t.cx) + in.left + in.right;
    const int height = py(t.cy) + in.top + in.bottom;
    int x = px(t.x), y = py(t.y);
    // Top-level dialogs and DS_CENTER ones ignore the template position and are centered on the
    // screen; a 300-pixel width on a 1920-pixel screen gives x = 810.
    if ((t.style & DS_CENTER) || !(t.style & WS_CHILD)) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    d->rect = RECT{x, y, x + width, y + height};
    for (UINT i = 0; i < t.controlCount; ++i) {
        const platform::res::DialogControl& c = t.controls[i];
        const wchar_t* text = c.text.text ? c.text.text : L"";
        // A caption given only as a resource id becomes an empty title, and icon statics load that
        // id as an icon below. WS_CHILD is forced and the control id travels in the menu argument,
        // as child windows take it.
        HWND control = CreateWindowExW(c.exStyle, c.windowClass, c.text.id && !c.text.text ? L"" : text,
                                       c.style | WS_CHILD, px(c.x), py(c.y), px(c.cx), py(c.cy), dialog,
                                       reinterpret_cast<HMENU>(static_cast<intptr_t>(c.id)), module, nullptr);
        // One failed control destroys the whole dialog, so callers never get a partly built one.
        if (!control) {
            DestroyWindow(dialog);
            return nullptr;
        }
        if (!c.text.text && c.text.id && (c.style & SS_TYPEMASK) == SS_ICON)
            SendMessageW(control, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(module, MAKEINTRESOURCEW(c.text.id))),
                         0);
    }
    // Control creation and the dialog procedure can destroy the dialog, so each later step checks
    // that it still exists.
    if (!IsWindow(dialog))
        return nullptr;
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // WM_INITDIALOG gets the first tab stop; a nonzero reply asks for default focus, looked up
    // again because initialization may have changed the controls, and text in an edit-like control
    // is fully selected.
    if (SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(dialog)) {
        first = GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (first) {
            SetFocus(first);
            if (SendMessageW(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                SendMessageW(first, EM_SETSEL, 0, -1);
        }
    }
    if (IsWindow(dialog) && (t.style & WS_VISIBLE))
        ShowWindow(dialog, SW_SHOW);
    return IsWindow(dialog) ? dialog : nullptr;
}

INT_PTR runModal(HWND dialog) {
    // Each pass checks in order: a vanished dialog counts as cancelled, an ended one returns its
    // result, and posted messages are drained before waiting for new input.
    for (;;) {
        Window* d = find(dialog);
        if (!d)
            return IDCANCEL;
        if (d->ended)
            return d->result;
        if (pumpPosted())
            continue;
        if (!backend().waitForInput(dialog)) {
            // No more input: the user pressed Escape; a dialog that refuses still closes.
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            // Runs whatever the cancel handler posted before checking whether it ended the dialog.
            while (pumpPosted()) {
            }
            if ((d = find(dialog)) != nullptr && !d->ended)
                EndDialog(dialog, IDCANCEL);
        }
    }
}

}  // namespace platform::ui

namespace {

const void* findTemplate(HINSTANCE module, LPCWSTR name) {
    platform::res::ResourceName key{0, nullptr};
    std::wstring text;
    if (IS_INTRESOURCE(name)) {
        key.id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    } else {
        // The name is copied so key.text points at storage that lives through the lookup.
        text = name;
        key.text = text.c_str();
    }
    return platform::res::findDialog(module, key);
}

}  // namespace

HWND CreateDialogParamW(HINSTANCE module, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    // A null name or a missing template yields null without creating anything.
    const void* t = name ? findTemplate(module, name) : nullptr;
    return t ? createDialog(module, t, parent, proc, param) : nullptr;
}

// Returns -1 when the dialog cannot be built; otherwise shows it whatever its template style, runs
// it modally and destroys it before returning its result.
INT_PTR DialogBoxParamW(HINSTANCE module, LPCWSTR name, HWND parent, DLGPROC proc, LPARAM param) {
    HWND dialog = CreateDialogParamW(module, name, parent, proc, param);
    if (!dialog)
        return -1;
    ShowWindow(dialog, SW_SHOW);
    const INT_PTR result = runModal(dialog);
    DestroyWindow(dialog);
    return result;
}
