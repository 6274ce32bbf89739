// The COMBOBOX class: a list of strings with item data and a current selection, an edit
// field (a child EDIT window, id 1001) for the drop-down styles, the drop-down list with
// its height, the cue banner and the combo notifications.
#include "WindowInternal.h"
#include "WinInternal.h"

#include <algorithm>

using namespace platform::ui;
using namespace platform::ui::detail;

namespace {

// Control id given to the child EDIT that WM_CREATE makes for the drop-down and simple styles.
constexpr int kEditId = 1001;
// Width in pixels of the arrow button at the field's right end. The edit field is narrowed by it,
// and in the editable styles a click must land within it (plus 2 pixels) to toggle the list.
constexpr int kArrowWidth = 17;

struct ComboItem {
    std::wstring text;
    LPARAM data = 0;
};

// Per-window state, created at WM_NCCREATE and reached through st(). The order of items is the
// order of the list, and current is an index into items or -1.
struct ComboState : ControlState {
    std::vector<ComboItem> items;
    // -1 means no selection. Insertion and deletion shift this value so it keeps pointing at the
    // same item.
    int current = -1;
    // Index of the first item shown in the open list; both the click handling and the painting add
    // it to a row number.
    int top = 0;
    bool dropped = false;
    int fieldHeight = 15;  // the selection field's text height (CB_GETITEMHEIGHT -1)
    int itemHeight = 15;   // a list row
    int minVisible = 30;
    std::wstring cue;
    HWND edit = nullptr;
    bool quiet = false;  // a programmatic change of the edit text sends no edit notifications

    // Height of the selection field with a 3-pixel margin above and below the text. With
    // fieldHeight 15 it is 21, so the list starts at y = 21.
    int fieldBox() const { return fieldHeight + 6; }
};

// The low two style bits pick CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST, and callers compare
// them with those constants.
DWORD kind(const Window& w) { return w.style & 3; }

ComboState& st(Window& w) { return w.as<ComboState>(); }

// The text is taken in order of precedence: the edit field's text if the field exists, else the
// selected item's text, else the window's own text.
std::wstring textOf(Window& w) {
    auto& s = st(w);
    if (Window* e = find(s.edit))
        return e->text;
    if (s.current >= 0 && s.current < static_cast<int>(s.items.size()))
        return s.items[s.current].text;
    return w.text;
}

// quiet keeps the edit's EN_CHANGE and EN_UPDATE from being forwarded while the combo box itself
// sets the text. The flag is cleared through a fresh lookup because the combo box may be destroyed
// during SetWindowTextW, which would leave s dangling.
void setEditText(Window& w, const std::wstring& text) {
    auto& s = st(w);
    if (find(s.edit)) {
        s.quiet = true;
        SetWindowTextW(s.edit, text.c_str());
        if (Window* again = find(w.handle))
            st(*again).quiet = false;
    }
}

/// Rows the drop-down list shows: as many as fit in the window below the field.
int visibleRows(Window& w) {
    auto& s = st(w);
    // The window height, less the field box and 2 frame pixels. Example: a window 200 high with
    // fieldBox 21 leaves 177, which at itemHeight 15 is 11 rows.
    const int height = static_cast<int>(w.rect.bottom - w.rect.top) - s.fieldBox() - 2;
    // At least one row even when the window is no taller than the field. The inner max keeps the
    // division away from zero.
    const int fit = std::max(height / std::max(s.itemHeight, 1), 1);
    // Capped by the item count: with 3 items the example above gives 3 rows, and an empty list
    // gives 0.
    return std::min<int>(fit, static_cast<int>(s.items.size()));
}

// A request for the state the list is already in does nothing, so no notification is sent twice.
// CBN_DROPDOWN goes out before the flag flips and CBN_CLOSEUP after it.
void showDropDown(HWND hwnd, bool show) {
    Window* w = find(hwnd);
    if (!w || st(*w).dropped == show)
        return;
    if (show) {
        command(*w, CBN_DROPDOWN);
        // The CBN_DROPDOWN handler may destroy the combo box, so the window is looked up again
        // before it is touched.
        if ((w = find(hwnd)) == nullptr)
            return;
    }
    st(*w).dropped = show;
    changed(*w);
    if (!show)
        command(*w, CBN_CLOSEUP);
}

// Index -1 clears the selection, and an index out of range is ignored. The edit text is replaced
// quietly, and CBN_SELCHANGE is sent only for user actions (a list click or an arrow key), not for
// CB_SETCURSEL or CB_SELECTSTRING.
void select(HWND hwnd, int index, bool byUser) {
    Window* w = find(hwnd);
    if (!w)
        return;
    auto& s = st(*w);
    if (index < -1 || index >= static_cast<int>(s.items.size()))
        return;
    s.current = index;
    setEditText(*w, index >= 0 ? s.items[index].text : std::wstring());
    // Setting the edit text runs the edit's window procedure and its notifications, so the combo
    // box is looked up again.
    if ((w = find(hwnd)) == nullptr)
        return;
    changed(*w);
    if (byUser)
        command(*w, CBN_SELCHANGE);
}

/// CB_GETLBTEXT: the whole text (the caller sized the buffer with CB_GETLBTEXTLEN).
LRESULT copyWhole(const std::wstring& text, LPARAM buffer) {
    // Copies every character plus a terminator, with no length bound, and returns the length
    // without the terminator. A null buffer gives CB_ERR.
    auto* out = reinterpret_cast<LPWSTR>(buffer);
    if (!out)
        return CB_ERR;
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = 0;
    return static_cast<LRESULT>(text.size());
}

// The search starts at the item after `after` and wraps, so each item is checked once, ending with
// `after` itself. With 4 items and after 2 the order is 3, 0, 1, 2; with after -1 it is 0, 1, 2,
// 3. An empty list gives CB_ERR.
int findString(const ComboState& s, int after, LPCWSTR text, bool exact) {
    if (!text)
        return CB_ERR;
    const std::wstring_view wanted(text);
    const int n = static_cast<int>(s.items.size());
    for (int k = 1; k <= n; ++k) {
        const int i = (after + k) % n;
        const std::wstring& item = s.items[i].text;
        // Matching ignores case. Without exact, a match is an item at least as long as the wanted
        // text whose leading characters equal it, so an empty wanted string matches the first item
        // checked.
        if (exact ? platform::detail::equalsNoCase(item, wanted)
                  : item.size() >= wanted.size() &&
                        platform::detail::equalsNoCase(std::wstring_view(item).substr(0, wanted.size()), wanted))
            return i;
    }
    return CB_ERR;
}

}  // namespace

namespace platform::ui::detail {

// Reports where focus is going while an EDIT handles WM_KILLFOCUS, and null otherwise.
HWND editLosingFocusTo(Window& edit);

LRESULT CALLBACK comboProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    // The state is created before WM_CREATE so that every later message finds a ComboState.
    case WM_NCCREATE: w->state = std::make_unique<ComboState>(); return TRUE;
    case WM_CREATE: {
        // Only the drop-down and simple styles get an edit field. A drop-down list paints its own
        // text.
        if (kind(*w) == CBS_DROPDOWN || kind(*w) == CBS_SIMPLE) {
            const int width = static_cast<int>(w->rect.right - w->rect.left);
            const std::wstring initial = w->text;
            // The field sits 3 pixels in and leaves room for the arrow: a width of 120 gives 120 -
            // 6 - 17 = 97, and never less than 1. The initial text was copied to a local because w
            // may not survive this call.
            HWND edit = CreateWindowExW(0, L"EDIT", initial.c_str(), WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 3, 3,
                                        std::max(width - 6 - kArrowWidth, 1), st(*w).fieldHeight, hwnd,
                                        reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)), nullptr, nullptr);
            // Creating the child can run code that destroys the combo box. Returning -1 then fails
            // the creation.
            if ((w = find(hwnd)) == nullptr)
                return -1;
            st(*w).edit = edit;
        }
        return 0;
    }
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WM_SETTEXT:
        // The text is stored and, when there is an edit field, mirrored into it quietly, so no
        // CBN_EDITCHANGE results.
        w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        if (find(st(*w).edit))
            setEditText(*w, w->text);
        changed(*w);
        return TRUE;
    // Goes through textOf, so a drop-down list reports its selected item.
    case WM_GETTEXT: return detail::copyText(textOf(*w), reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(textOf(*w).size());
    case CB_ADDSTRING:
    case CB_INSERTSTRING: {
        auto& s = st(*w);
        const std::wstring text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        // The CB_INSERTSTRING index is sign-extended so that -1 (append) survives the cast.
        int at = message == CB_ADDSTRING ? -1 : static_cast<int>(static_cast<INT_PTR>(wParam));
        // CBS_SORT applies only to CB_ADDSTRING. The new string goes after every item that
        // compares less than or equal to it, so equal strings keep the order they were added in.
        if (message == CB_ADDSTRING && (w->style & CBS_SORT)) {
            at = 0;
            while (at < static_cast<int>(s.items.size()) &&
                   platform::detail::compareFolded(s.items[at].text, text) <= 0)
                ++at;
        }
        // CB_ADDSTRING, or an index of -1, appends at the end. Any other out-of-range index
        // becomes -2 and returns CB_ERR.
        if (at < 0 || at > static_cast<int>(s.items.size()))
            at = message == CB_ADDSTRING || at == -1 ? static_cast<int>(s.items.size()) : -2;
        if (at == -2)
            return CB_ERR;
        s.items.insert(s.items.begin() + at, ComboItem{text, 0});
        // Inserting at or before the selected item shifts it down by one, so current follows it.
        if (s.current >= at)
            ++s.current;
        changed(*w);
        return at;
    }
    case CB_DELETESTRING: {
        auto& s = st(*w);
        const int at = static_cast<int>(wParam);
        if (at < 0 || at >= static_cast<int>(s.items.size()))
            return CB_ERR;
        s.items.erase(s.items.begin() + at);
        // Deleting the selected item clears the selection, and later items move up by one. The
        // result is the number of items left.
        if (s.current == at)
            s.current = -1;
        else if (s.current > at)
            --s.current;
        changed(*w);
        return static_cast<LRESULT>(s.items.size());
    }
    case CB_RESETCONTENT:
        // Only the items and the selection are cleared: the edit text and the dropped flag stay as
        // they are.
        st(*w).items.clear();
        st(*w).current = -1;
        changed(*w);
        return 0;
    case CB_GETCOUNT: return static_cast<LRESULT>(st(*w).items.size());
    case CB_GETCURSEL: return st(*w).current;
    case CB_SETCURSEL: {
        const int at = static_cast<int>(static_cast<INT_PTR>(wParam));
        // An out-of-range index, including -1, clears the selection and returns CB_ERR.
        if (at < 0 || at >= static_cast<int>(st(*w).items.size())) {
            select(hwnd, -1, false);
            return CB_ERR;
        }
        select(hwnd, at, false);
        return at;
    }
    case CB_SELECTSTRING: {
        // Prefix search starting after wParam. A hit is selected without CBN_SELCHANGE, and the
        // result is the index found or CB_ERR.
        const int at = findString(st(*w), static_cast<int>(static_cast<INT_PTR>(wParam)),
                                  reinterpret_cast<LPCWSTR>(lParam), false);
        if (at != CB_ERR)
            select(hwnd, at, false);
        return at;
    }
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
        return findString(st(*w), static_cast<int>(static_cast<INT_PTR>(wParam)), reinterpret_cast<LPCWSTR>(lParam),
                          message == CB_FINDSTRINGEXACT);
    case CB_GETLBTEXT: {
        auto& s = st(*w);
        const int at = static_cast<int>(wParam);
        if (at < 0 || at >= static_cast<int>(s.items.size()))
            return CB_ERR;
        return copyWhole(s.items[at].text, lParam);
    }
    case CB_GETLBTEXTLEN: {
        auto& s = st(*w);
        const int at = static_cast<int>(wParam);
        if (at < 0 || at >= static_cast<int>(s.items.size()))
            return CB_ERR;
        return static_cast<LRESULT>(s.items[at].text.size());
    }
    case CB_GETITEMDATA:
    case CB_SETITEMDATA: {
        auto& s = st(*w);
        const int at = static_cast<int>(wParam);
        if (at < 0 || at >= static_cast<int>(s.items.size()))
            return CB_ERR;
        if (message == CB_GETITEMDATA)
            return s.items[at].data;
        s.items[at].data = lParam;
        return TRUE;
    }
    // wParam -1 addresses the field height; any other value returns the single row height that all
    // items share.
    case CB_GETITEMHEIGHT: return static_cast<INT_PTR>(wParam) == -1 ? st(*w).fieldHeight : st(*w).itemHeight;
    case CB_SETITEMHEIGHT:
        // Only heights from 1 to 255 are accepted.
        if (lParam <= 0 || lParam > 255)
            return CB_ERR;
        (static_cast<INT_PTR>(wParam) == -1 ? st(*w).fieldHeight : st(*w).itemHeight) = static_cast<int>(lParam);
        changed(*w);
        return 0;
    case CB_SHOWDROPDOWN: showDropDown(hwnd, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return st(*w).dropped;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (!out)
            return CB_ERR;
        // The rectangle is in screen coordinates and starts below the field. Example: screen top
        // 100, fieldBox 21 and 5 rows of 15 give top 121 and bottom 121 + 75 + 2 = 198.
        GetWindowRect(hwnd, out);
        out->top += st(*w).fieldBox();
        out->bottom = out->top + visibleRows(*w) * st(*w).itemHeight + 2;
        return TRUE;
    }
    case CB_SETMINVISIBLE: st(*w).minVisible = static_cast<int>(wParam); return TRUE;
    case CB_GETMINVISIBLE: return st(*w).minVisible;
    case CB_SETCUEBANNER:
        // The cue is kept here for painting when there is no edit field, and otherwise also
        // forwarded to the field with the same pointer.
        st(*w).cue = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        if (find(st(*w).edit))
            SendMessageW(st(*w).edit, EM_SETCUEBANNER, 0, lParam);
        changed(*w);
        return TRUE;
    case CB_GETEDITSEL: return find(st(*w).edit) ? SendMessageW(st(*w).edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETEDITSEL:
        if (!find(st(*w).edit))
            return CB_ERR;
        // Each half is sign-extended through short, so 0xFFFF reaches EM_SETSEL as -1.
        // MAKELPARAM(0, -1) therefore selects from 0 to the end.
        SendMessageW(st(*w).edit, EM_SETSEL,
                     static_cast<WPARAM>(static_cast<INT_PTR>(static_cast<short>(LOWORD(lParam)))),
                     static_cast<short>(HIWORD(lParam)));
        return TRUE;
    case CB_LIMITTEXT:
        if (find(st(*w).edit))
            SendMessageW(st(*w).edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case WM_COMMAND: {
        // Notifications of the edit field become the combo box's own.
        auto& s = st(*w);
        // Only commands from this combo box's own edit field are translated.
        if (reinterpret_cast<HWND>(lParam) != s.edit)
            return 0;
        switch (HIWORD(wParam)) {
        case EN_CHANGE:
            // quiet is set only while setEditText runs, so typing is forwarded and programmatic
            // changes are not.
            if (!s.quiet)
                command(*w, CBN_EDITCHANGE);
            break;
        case EN_UPDATE:
            if (!s.quiet)
                command(*w, CBN_EDITUPDATE);
            break;
        case EN_SETFOCUS: command(*w, CBN_SETFOCUS); break;
        case EN_KILLFOCUS: {
            // The destination is read from the edit's state, which holds it only during the edit's
            // WM_KILLFOCUS. Focus moving to the combo box or another of its children keeps the
            // list open and sends no CBN_KILLFOCUS.
            Window* edit = find(s.edit);
            const HWND to = edit ? editLosingFocusTo(*edit) : nullptr;
            if (to != hwnd && !IsChild(hwnd, to)) {
                showDropDown(hwnd, false);
                if ((w = find(hwnd)) != nullptr)
                    command(*w, CBN_KILLFOCUS);
            }
            break;
        }
        default: break;
        }
        return 0;
    }
    case WM_SETFOCUS:
        // With an edit field, focus passes to it, and the field's EN_SETFOCUS becomes
        // CBN_SETFOCUS, so no CBN_SETFOCUS is sent from here.
        if (find(st(*w).edit)) {
            SetFocus(st(*w).edit);
            return 0;
        }
        changed(*w);
        command(*w, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS: {
        const HWND to = reinterpret_cast<HWND>(wParam);
        // Focus moving into its own edit field is not a loss for the combo box.
        if (to != st(*w).edit) {
            showDropDown(hwnd, false);
            if ((w = find(hwnd)) != nullptr) {
                changed(*w);
                command(*w, CBN_KILLFOCUS);
            }
        }
        return 0;
    }
    case WM_LBUTTONDOWN: {
        auto& s = st(*w);
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // A click in the open list is turned into a row below the field and 1 frame pixel. With
        // fieldBox 21 and itemHeight 15, y = 40 gives (40 - 21 - 1) / 15 = 1, plus top. The order
        // is CBN_SELCHANGE, then close-up, then CBN_SELENDOK.
        if (s.dropped && p.y >= s.fieldBox()) {
            const int row = (p.y - s.fieldBox() - 1) / std::max(s.itemHeight, 1) + s.top;
            if (row >= 0 && row < static_cast<int>(s.items.size())) {
                select(hwnd, row, true);
                if ((w = find(hwnd)) == nullptr)
                    return 0;
                showDropDown(hwnd, false);
                if ((w = find(hwnd)) != nullptr)
                    command(*w, CBN_SELENDOK);
            }
            // A click in the list below the last item is swallowed without any change.
            return 0;
        }
        // SetFocus can run focus handlers that destroy the window, hence the lookup that follows.
        if (GetFocus() != hwnd && !IsChild(hwnd, GetFocus()))
            SetFocus(hwnd);
        if ((w = find(hwnd)) == nullptr)
            return 0;
        const int width = static_cast<int>(w->rect.right - w->rect.left);
        // A drop-down list toggles on any click in the field. The editable styles toggle only near
        // the arrow: with a width of 120, that is x >= 101.
        if (kind(*w) == CBS_DROPDOWNLIST || p.x >= width - kArrowWidth - 2)
            showDropDown(hwnd, !st(*w).dropped);
        return 0;
    }
    case WM_KEYDOWN: {
        auto& s = st(*w);
        if (wParam == VK_F4) {
            // F4 toggles the list. Up and down move one step, clamped to the ends, so with nothing
            // selected (-1) both keys pick item 0, and at either end nothing is sent.
            showDropDown(hwnd, !s.dropped);
        } else if (wParam == VK_DOWN || wParam == VK_UP) {
            const int n = static_cast<int>(s.items.size());
            if (n > 0) {
                const int next = std::clamp(s.current + (wParam == VK_DOWN ? 1 : -1), 0, n - 1);
                if (next != s.current)
                    select(hwnd, next, true);
            }
        }
        return 0;
    }
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The field and arrow are always drawn. The text, cue and focus rectangle are drawn only when
// there is no edit field, which paints itself.
void paintCombo(Window& w, Canvas& c) {
    auto& s = st(w);
    const int width = static_cast<int>(w.rect.right - w.rect.left);
    const RECT field{0, 0, width, s.fieldBox()};
    const bool disabled = w.style & WS_DISABLED;
    c.fillRect(field, disabled ? kFace : kWindowBack);
    c.frameRect(field, RGB(122, 122, 122));
    const RECT arrow{width - kArrowWidth - 1, 1, width - 1, s.fieldBox() - 1};
    c.fillRect(arrow, RGB(225, 225, 225));
    const int cx = (arrow.left + arrow.right) / 2, cy = (arrow.top + arrow.bottom) / 2;
    // Four rows, each one pixel narrower on both sides than the one above, draw a downward
    // triangle centred in the arrow box.
    for (int i = 0; i < 4; ++i)
        c.line(cx - 3 + i, cy - 2 + i, cx + 4 - i, cy - 2 + i, kText);
    if (!find(s.edit)) {
        const RECT textRect{4, 0, arrow.left - 2, s.fieldBox()};
        const std::wstring text = textOf(w);
        if (text.empty() && !s.cue.empty())
            c.text(textRect, s.cue, kGrayText, DT_SINGLELINE | DT_VCENTER);
        else
            c.text(textRect, text, disabled ? kGrayText : kText, DT_SINGLELINE | DT_VCENTER);
        if (GetFocus() == w.handle)
            c.focusRect(RECT{2, 2, arrow.left - 1, s.fieldBox() - 2});
    }
    if (s.dropped) {
        const int rows = visibleRows(w);
        // The same rectangle CB_GETDROPPEDCONTROLRECT reports, here in client coordinates.
        const RECT list{0, s.fieldBox(), width, s.fieldBox() + rows * s.itemHeight + 2};
        c.fillRect(list, kWindowBack);
        c.frameRect(list, kText);
        // Rows start at top and stop at the visible-row count or the last item, whichever comes
        // first. The selected row is filled with the selection colour.
        for (int i = 0; i < rows && s.top + i < static_cast<int>(s.items.size()); ++i) {
            const int index = s.top + i;
            const RECT row{1, list.top + 1 + i * s.itemHeight, width - 1, list.top + 1 + (i + 1) * s.itemHeight};
            const bool selected = index == s.current;
            if (selected)
                c.fillRect(row, kSelection);
            c.text(RECT{row.left + 2, row.top, row.right - 2, row.bottom}, s.items[index].text,
                   selected ? kSelectionText : kText, DT_SINGLELINE | DT_VCENTER);
        }
    }
}

// One header line with id, text, cue, dropped state and row count, then one line per item, with
// the current item marked by an asterisk.
void dumpCombo(Window& w, std::wstring& out) {
    auto& s = st(w);
    out += L"combo " + std::to_wstring(w.id) + L" " + quote(textOf(w));
    if (textOf(w).empty() && !s.cue.empty())
        out += L" cue " + quote(s.cue);
    if (s.dropped)
        out += L" dropped";
    out += L" rows " + std::to_wstring(visibleRows(w));
    if (w.style & WS_DISABLED)
        out += L" disabled";
    out += L"\n";
    for (size_t i = 0; i < s.items.size(); ++i)
        out += (static_cast<int>(i) == s.current ? L"  * " : L"    ") + quote(s.items[i].text) + L"\n";
}

}  // namespace platform::ui::detail
