// The list view (SysListView32) in icon view: items with labels, images, data and states,
// the selection mark, an icon grid laid out from the client width and the icon spacing,
// vertical scrolling with begin and end notifications, hit testing, clicks and keys.
#include "WindowInternal.h"
#include "WinInternal.h"

#include <algorithm>

using namespace platform::ui;
using namespace platform::ui::detail;

namespace {

// One icon-view entry. Text, image index and lParam are stored as given; state holds the LVIS_
// bits that setState changes.
struct ListItem {
    std::wstring text;
    int image = 0;
    LPARAM data = 0;
    UINT state = 0;
};

// Per-window data of a list view, created on WM_NCCREATE. Items sit in display order, so an item's
// index is also its place on the grid.
struct ListState : ControlState {
    std::vector<ListItem> items;
    HIMAGELIST normal = nullptr;
    HIMAGELIST small = nullptr;
    HIMAGELIST stateList = nullptr;
    // Default cell size of the icon grid in pixels, restored by LVM_SETICONSPACING with -1. Each
    // item takes one spacingX by spacingY cell.
    int spacingX = 75;
    int spacingY = 70;
    // Pixels the view is scrolled down, kept in 0..maxScroll by updateScrollBar and the scroll
    // paths.
    int scrollY = 0;
    // Index of the selection mark, -1 for none. Inserts and deletes before it shift it, and clicks
    // and keyboard moves set it through selectOnly.
    int mark = -1;
    // CLR_NONE paints as kWindowBack.
    COLORREF back = kWindowBack;
};

ListState& st(Window& w) { return w.as<ListState>(); }

// Falls back to 32 by 32 when no normal image list is set, so the grid and hit testing still work
// without images.
void iconSize(Window& w, int& cx, int& cy) {
    cx = cy = 32;
    if (st(w).normal)
        imageListSize(st(w).normal, cx, cy);
}

/// The width the icons are laid out in (the client width without borders, and without the
/// scroll bar when the icons need one).
int layoutWidth(Window& w) { return static_cast<int>(clientRect(w).right); }

// Whole cells that fit across, at least one: a 230-pixel width with spacingX 75 gives 3. The inner
// max keeps a zero spacing from dividing by zero.
int columns(Window& w) { return std::max(layoutWidth(w) / std::max(st(w).spacingX, 1), 1); }

// Rows needed, rounded up, times the row height: 7 items in 3 columns take 3 rows, 210 pixels at
// spacingY 70.
int contentHeight(Window& w) {
    const int n = static_cast<int>(st(w).items.size());
    const int cols = columns(w);
    return ((n + cols - 1) / cols) * st(w).spacingY;
}

// Largest scrollY; 0 when everything fits, so an empty or short list cannot scroll.
int maxScroll(Window& w) { return std::max(contentHeight(w) - static_cast<int>(clientRect(w).bottom), 0); }

/// Shows the vertical scroll bar when the icons do not fit; the layout then narrows.
void updateScrollBar(Window& w) {
    const bool had = w.style & WS_VSCROLL;
    // The bar bit is cleared before measuring, so the need is judged on the layout without the
    // bar.
    w.style &= ~WS_VSCROLL;
    const bool need = !(w.style & LVS_NOSCROLL) && contentHeight(w) > clientRect(w).bottom;
    if (need)
        w.style |= WS_VSCROLL;
    if (need && contentHeight(w) <= clientRect(w).bottom && !had)
        w.style &= ~WS_VSCROLL;
    // Clamps scrollY after the content or size changed, for example when deleting items leaves the
    // content shorter than the current offset.
    st(w).scrollY = std::clamp(st(w).scrollY, 0, maxScroll(w));
}

// Cell of an item in client coordinates, in row-major order and shifted up by scrollY. Index 4
// with 3 columns, spacing 75 by 70 and scrollY 30 gives left 75 and top 40.
RECT itemBounds(Window& w, int index) {
    auto& s = st(w);
    const int cols = columns(w);
    const int x = (index % cols) * s.spacingX;
    const int y = (index / cols) * s.spacingY - s.scrollY;
    return RECT{x, y, x + s.spacingX, y + s.spacingY};
}

// The icon is centred horizontally 2 pixels below the cell top (left 21 for a 75-wide cell and a
// 32-pixel icon). The label starts 2 pixels under the icon and spans the cell less one pixel on
// each side. It is two lines tall but never passes the cell bottom.
RECT itemPart(Window& w, int index, int part) {
    const RECT b = itemBounds(w, index);
    int cx, cy;
    iconSize(w, cx, cy);
    const RECT icon{b.left + (b.right - b.left - cx) / 2, b.top + 2, b.left + (b.right - b.left - cx) / 2 + cx,
                    b.top + 2 + cy};
    const RECT label{b.left + 1, icon.bottom + 2, b.right - 1,
                     std::min<LONG>(icon.bottom + 2 + 2 * kLineHeight + 2, b.bottom)};
    switch (part) {
    case LVIR_ICON: return icon;
    case LVIR_LABEL: return label;
    // The selection bounds cover icon and label together.
    case LVIR_SELECTBOUNDS: {
        RECT r;
        UnionRect(&r, &icon, &label);
        return r;
    }
    // Any other part code, LVIR_BOUNDS included, gets the whole cell.
    default: return b;  // the item's cell of the grid
    }
}

// Scans items in order and returns the first whose icon or label holds the point; the icon is
// tested first, so it decides the flag. Padding inside a cell counts as nowhere and returns -1.
int hitTest(Window& w, POINT p, UINT* flags) {
    for (int i = 0; i < static_cast<int>(st(w).items.size()); ++i) {
        const RECT icon = itemPart(w, i, LVIR_ICON);
        const RECT label = itemPart(w, i, LVIR_LABEL);
        if (PtInRect(&icon, p)) {
            if (flags)
                *flags = LVHT_ONITEMICON;
            return i;
        }
        if (PtInRect(&label, p)) {
            if (flags)
                *flags = LVHT_ONITEMLABEL;
            return i;
        }
    }
    if (flags)
        *flags = LVHT_NOWHERE;
    return -1;
}

/// Changes an item's state with LVN_ITEMCHANGING (which may refuse) and LVN_ITEMCHANGED.
bool setState(HWND hwnd, int index, UINT state, UINT mask) {
    Window* w = find(hwnd);
    if (!w || index < 0 || index >= static_cast<int>(st(*w).items.size()))
        return false;
    ListItem& item = st(*w).items[index];
    const UINT old = item.state;
    // Only bits in mask change. With old selected|focused, state 0 and mask LVIS_SELECTED, now
    // keeps only the focused bit.
    const UINT now = (old & ~mask) | (state & mask);
    // An unchanged state sends no notifications and still counts as success.
    if (now == old)
        return true;
    NMLISTVIEW nm{};
    nm.iItem = index;
    nm.uChanged = LVIF_STATE;
    nm.uOldState = old;
    nm.uNewState = now;
    nm.lParam = item.data;
    // A nonzero reply from the parent vetoes the change and leaves the item untouched.
    if (notify(*w, LVN_ITEMCHANGING, &nm.hdr))
        return false;
    // The handler may have destroyed the window or removed items, so both are checked again before
    // writing.
    if ((w = find(hwnd)) == nullptr || index >= static_cast<int>(st(*w).items.size()))
        return false;
    st(*w).items[index].state = now;
    changed(*w);
    // The structure is rebuilt for LVN_ITEMCHANGED, with lParam read again from the item.
    nm = NMLISTVIEW{};
    nm.iItem = index;
    nm.uChanged = LVIF_STATE;
    nm.uOldState = old;
    nm.uNewState = now;
    nm.lParam = st(*w).items[index].data;
    notify(*w, LVN_ITEMCHANGED, &nm.hdr);
    return true;
}

/// Selects one item (or none) as a click does: others lose selection, it gets the focus.
void selectOnly(HWND hwnd, int index) {
    Window* w = find(hwnd);
    if (!w)
        return;
    // n is read once. The loop re-finds the window and checks i on each pass because handlers of
    // setState's notifications may delete items or the window.
    const int n = static_cast<int>(st(*w).items.size());
    for (int i = 0; i < n; ++i) {
        // The target is skipped so it is not cleared and set again, which would send extra
        // notifications.
        if (i == index)
            continue;
        if ((w = find(hwnd)) == nullptr || i >= static_cast<int>(st(*w).items.size()))
            return;
        if (st(*w).items[i].state & (LVIS_SELECTED | LVIS_FOCUSED))
            setState(hwnd, i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // An index of -1, a click on empty space, leaves nothing selected and the mark unchanged.
    if (index >= 0) {
        setState(hwnd, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        if ((w = find(hwnd)) != nullptr)
            st(*w).mark = index;
    }
}

// Scrolls to y, clamped to 0..maxScroll, between LVN_BEGINSCROLL (dy is the change about to
// happen) and LVN_ENDSCROLL (dy 0). The scroll bar is settled first so maxScroll uses the current
// layout.
void scrollTo(HWND hwnd, int y) {
    Window* w = find(hwnd);
    if (!w)
        return;
    updateScrollBar(*w);
    const int target = std::clamp(y, 0, maxScroll(*w));
    NMLVSCROLL nm{};
    nm.dy = target - st(*w).scrollY;
    notify(*w, LVN_BEGINSCROLL, &nm.hdr);
    // The begin handler may destroy the control.
    if ((w = find(hwnd)) == nullptr)
        return;
    st(*w).scrollY = target;
    changed(*w);
    nm = NMLVSCROLL{};
    nm.dy = 0;
    notify(*w, LVN_ENDSCROLL, &nm.hdr);
}

// Scrolls the least distance that brings an item's cell into view. Returns false only for a bad
// window or index.
bool ensureVisible(HWND hwnd, int index) {
    Window* w = find(hwnd);
    if (!w || index < 0 || index >= static_cast<int>(st(*w).items.size()))
        return false;
    updateScrollBar(*w);
    const RECT b = itemBounds(*w, index);
    const int height = static_cast<int>(clientRect(*w).bottom);
    if (b.top < 0)
        scrollTo(hwnd, st(*w).scrollY + b.top);
    else if (b.bottom > height)
        scrollTo(hwnd, st(*w).scrollY + std::min<int>(b.bottom - height, b.top));
    return true;
}

// Removes one item; callers check the index. LVN_DELETEITEM goes out while the item still exists,
// so the handler can read its lParam.
void deleteItem(HWND hwnd, int index) {
    Window* w = find(hwnd);
    NMLISTVIEW nm{};
    nm.iItem = index;
    nm.lParam = st(*w).items[index].data;
    notify(*w, LVN_DELETEITEM, &nm.hdr);
    // The handler may delete items or the window, so the index is checked again.
    if ((w = find(hwnd)) == nullptr || index >= static_cast<int>(st(*w).items.size()))
        return;
    auto& s = st(*w);
    s.items.erase(s.items.begin() + index);
    // The mark follows its item: removing the marked item clears the mark, and removing an earlier
    // item moves it down by one.
    if (s.mark == index)
        s.mark = -1;
    else if (s.mark > index)
        --s.mark;
    updateScrollBar(*w);
    changed(*w);
}

// Copies only the fields named in mask; a null text becomes empty. State is left to callers, which
// either set it directly or pass it through setState's notifications.
void applyItem(ListItem& item, const LVITEMW& in) {
    if (in.mask & LVIF_TEXT)
        item.text = in.pszText ? in.pszText : L"";
    if (in.mask & LVIF_IMAGE)
        item.image = in.iImage;
    if (in.mask & LVIF_PARAM)
        item.data = in.lParam;
}

// Takes the focus first. A left press selects the hit item alone, or clears the selection when it
// hits nothing; double clicks and right presses only notify. The parent gets NM_CLICK, NM_DBLCLK
// or NM_RCLICK with the index (-1 for none) and the point.
void mouse(HWND hwnd, UINT message, LPARAM lParam) {
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    Window* w = find(hwnd);
    if (!w)
        return;
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const int index = hitTest(*w, p, nullptr);
    if (message == WM_LBUTTONDOWN) {
        selectOnly(hwnd, index);
        if ((w = find(hwnd)) == nullptr)
            return;
    }
    NMITEMACTIVATE nm{};
    nm.iItem = index;
    nm.ptAction = p;
    notify(*w, message == WM_LBUTTONDBLCLK ? NM_DBLCLK : message == WM_RBUTTONDOWN ? NM_RCLICK : NM_CLICK, &nm.hdr);
}

}  // namespace

namespace platform::ui::detail {

// Each handled message returns from its case. Anything unhandled, and keys the list does not move
// by, reaches DefWindowProcW at the end.
LRESULT CALLBACK listViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    // The state must exist before any other message, since every case reads it through st.
    case WM_NCCREATE: w->state = std::make_unique<ListState>(); return TRUE;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SIZE: updateScrollBar(*w); return 0;
    case LVM_GETBKCOLOR: return st(*w).back;
    case LVM_SETBKCOLOR:
        st(*w).back = static_cast<COLORREF>(lParam);
        changed(*w);
        return TRUE;
    case LVM_SETIMAGELIST: {
        auto& s = st(*w);
        // Any wParam other than LVSIL_SMALL or LVSIL_STATE picks the normal list, the only one
        // used for drawing and icon size.
        HIMAGELIST& slot = wParam == LVSIL_SMALL ? s.small : wParam == LVSIL_STATE ? s.stateList : s.normal;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        changed(*w);
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST: {
        auto& s = st(*w);
        return reinterpret_cast<LRESULT>(wParam == LVSIL_SMALL   ? s.small
                                         : wParam == LVSIL_STATE ? s.stateList
                                                                 : s.normal);
    }
    case LVM_GETITEMCOUNT: return static_cast<LRESULT>(st(*w).items.size());
    case LVM_INSERTITEMW: {
        const auto* in = reinterpret_cast<const LVITEMW*>(lParam);
        // Icon view has no subitems, so subitem inserts fail with -1.
        if (!in || in->iSubItem != 0)
            return -1;
        auto& s = st(*w);
        // The position is clamped, not rejected: iItem 99 in a list of 4 appends at 4, and a
        // negative one inserts at 0.
        const int at = std::clamp(in->iItem, 0, static_cast<int>(s.items.size()));
        ListItem item;
        applyItem(item, *in);
        // Insertion sets state without notifications; only bits in stateMask are kept.
        if (in->mask & LVIF_STATE)
            item.state = in->state & in->stateMask;
        s.items.insert(s.items.begin() + at, item);
        // An item inserted at or before the mark pushes the marked item down one place.
        if (s.mark >= at)
            ++s.mark;
        updateScrollBar(*w);
        changed(*w);
        NMLISTVIEW nm{};
        nm.iItem = at;
        // LVN_INSERTITEM follows the layout update, so the handler sees the item in place.
        notify(*w, LVN_INSERTITEM, &nm.hdr);
        return at;
    }
    case LVM_SETITEMW: {
        const auto* in = reinterpret_cast<const LVITEMW*>(lParam);
        if (!in || in->iItem < 0 || in->iItem >= static_cast<int>(st(*w).items.size()))
            return FALSE;
        // Text, image and lParam are set directly. State goes through setState so it is announced
        // and may be refused, though the reply stays TRUE.
        applyItem(st(*w).items[in->iItem], *in);
        changed(*w);
        if (in->mask & LVIF_STATE)
            setState(hwnd, in->iItem, in->state, in->stateMask);
        return TRUE;
    }
    case LVM_GETITEMW: {
        auto* out = reinterpret_cast<LVITEMW*>(lParam);
        if (!out || out->iItem < 0 || out->iItem >= static_cast<int>(st(*w).items.size()))
            return FALSE;
        const ListItem& item = st(*w).items[out->iItem];
        if (out->mask & LVIF_TEXT)
            copyText(item.text, out->pszText, out->cchTextMax);
        if (out->mask & LVIF_IMAGE)
            out->iImage = item.image;
        if (out->mask & LVIF_PARAM)
            out->lParam = item.data;
        if (out->mask & LVIF_STATE)
            out->state = item.state & out->stateMask;
        return TRUE;
    }
    case LVM_GETITEMTEXTW: {
        auto* out = reinterpret_cast<LVITEMW*>(lParam);
        const int index = static_cast<int>(wParam);
        if (!out || index < 0 || index >= static_cast<int>(st(*w).items.size()))
            return 0;
        // Subitems have no text here, so any iSubItem but 0 copies an empty string; the reply is
        // copyText's result.
        return copyText(out->iSubItem == 0 ? st(*w).items[index].text : std::wstring(), out->pszText, out->cchTextMax);
    }
    case LVM_SETITEMTEXTW: {
        const auto* in = reinterpret_cast<const LVITEMW*>(lParam);
        const int index = static_cast<int>(wParam);
        if (!in || in->iSubItem != 0 || index < 0 || index >= static_cast<int>(st(*w).items.size()))
            return FALSE;
        st(*w).items[index].text = in->pszText ? in->pszText : L"";
        changed(*w);
        return TRUE;
    }
    case LVM_SETITEMSTATE: {
        const auto* in = reinterpret_cast<const LVITEMW*>(lParam);
        if (!in)
            return FALSE;
        const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
        // wParam -1 applies the state to every item in turn, re-finding the window after each
        // because handlers may delete items.
        if (index == -1) {
            for (int i = 0; w && i < static_cast<int>(st(*w).items.size()); ++i, w = find(hwnd))
                setState(hwnd, i, in->state, in->stateMask);
            return TRUE;
        }
        // With LVS_SINGLESEL, selecting one item first deselects every other, each with its own
        // notifications.
        if ((in->state & in->stateMask & LVIS_SELECTED) && (w->style & LVS_SINGLESEL)) {
            for (int i = 0; w && i < static_cast<int>(st(*w).items.size()); ++i, w = find(hwnd))
                if (i != index && (st(*w).items[i].state & LVIS_SELECTED))
                    setState(hwnd, i, 0, LVIS_SELECTED);
        }
        return setState(hwnd, index, in->state, in->stateMask);
    }
    case LVM_GETITEMSTATE: {
        const int index = static_cast<int>(wParam);
        if (index < 0 || index >= static_cast<int>(st(*w).items.size()))
            return 0;
        // lParam is the mask of bits to return.
        return st(*w).items[index].state & static_cast<UINT>(lParam);
    }
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(st(*w).items.begin(), st(*w).items.end(),
                             [](const ListItem& i) { return (i.state & LVIS_SELECTED) != 0; });
    case LVM_GETNEXTITEM: {
        const int n = static_cast<int>(st(*w).items.size());
        // Only the selected and focused flags count; with neither, wanted is 0 and the first item
        // after wParam matches. The search starts after wParam, so -1 starts at item 0, and it
        // does not wrap.
        const UINT wanted = static_cast<UINT>(lParam) & (LVNI_SELECTED | LVNI_FOCUSED);
        for (int i = static_cast<int>(static_cast<INT_PTR>(wParam)) + 1; i < n; ++i)
            if ((st(*w).items[i].state & wanted) == wanted)
                return i;
        return -1;
    }
    case LVM_DELETEITEM: {
        const int index = static_cast<int>(wParam);
        if (index < 0 || index >= static_cast<int>(st(*w).items.size()))
            return FALSE;
        deleteItem(hwnd, index);
        return TRUE;
    }
    case LVM_DELETEALLITEMS: {
        // LVN_DELETEALLITEMS comes first. Then each item gets its own LVN_DELETEITEM, deleted from
        // the end so the indexes of the remaining items do not shift.
        notify(*w, LVN_DELETEALLITEMS, nullptr);
        for (w = find(hwnd); w && !st(*w).items.empty(); w = find(hwnd))
            deleteItem(hwnd, static_cast<int>(st(*w).items.size()) - 1);
        if ((w = find(hwnd)) != nullptr) {
            st(*w).scrollY = 0;
            st(*w).mark = -1;
            updateScrollBar(*w);
        }
        return TRUE;
    }
    case LVM_GETITEMRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        const int index = static_cast<int>(wParam);
        if (!out || index < 0 || index >= static_cast<int>(st(*w).items.size()))
            return FALSE;
        // The scroll bar is settled first because it changes the column count and so the
        // rectangle. On input out->left carries the LVIR_ part code.
        updateScrollBar(*w);
        *out = itemPart(*w, index, out->left);
        return TRUE;
    }
    case LVM_GETITEMPOSITION: {
        auto* out = reinterpret_cast<POINT*>(lParam);
        const int index = static_cast<int>(wParam);
        if (!out || index < 0 || index >= static_cast<int>(st(*w).items.size()))
            return FALSE;
        // The cell's top-left corner in client coordinates, already shifted by the scroll.
        const RECT b = itemBounds(*w, index);
        *out = POINT{b.left, b.top};
        return TRUE;
    }
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (!info)
            return -1;
        // iItem is -1 and flags LVHT_NOWHERE when the point is on no icon or label.
        info->iItem = hitTest(*w, info->pt, &info->flags);
        info->iSubItem = 0;
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE: return ensureVisible(hwnd, static_cast<int>(wParam));
    // lParam is the vertical distance in pixels; wParam is not used.
    case LVM_SCROLL: scrollTo(hwnd, st(*w).scrollY + static_cast<int>(lParam)); return TRUE;
    case LVM_REDRAWITEMS:
    case LVM_UPDATE: changed(*w); return TRUE;
    case LVM_ARRANGE:
        // Icons always sit on the grid, row by row.
        updateScrollBar(*w);
        changed(*w);
        return TRUE;
    // Each half of lParam is a signed short. -1 restores that axis's default (75 or 70); other
    // values are raised to the icon size, so cx 20 with 32-pixel icons gives 32. Returns the old
    // spacing packed the same way.
    case LVM_SETICONSPACING: {
        auto& s = st(*w);
        const LRESULT old = MAKELONG(s.spacingX, s.spacingY);
        const int cx = static_cast<short>(LOWORD(lParam));
        const int cy = static_cast<short>(HIWORD(lParam));
        int iconX, iconY;
        iconSize(*w, iconX, iconY);
        s.spacingX = cx == -1 ? 75 : std::max(cx, iconX);
        s.spacingY = cy == -1 ? 70 : std::max(cy, iconY);
        updateScrollBar(*w);
        changed(*w);
        return old;
    }
    case LVM_GETITEMSPACING: return MAKELONG(st(*w).spacingX, st(*w).spacingY);
    // Estimates the view for count items laid out in width; -1 for either uses the current count
    // or layout width. Columns are clamped to 1..count, so 5 items in width 400 at spacing 75 take
    // 5 columns and one row: 375 by 70.
    case LVM_APPROXIMATEVIEWRECT: {
        auto& s = st(*w);
        int count = static_cast<int>(static_cast<INT_PTR>(wParam));
        if (count < 0)
            count = static_cast<int>(s.items.size());
        int width = static_cast<short>(LOWORD(lParam));
        if (width < 0)
            width = layoutWidth(*w);
        const int cols = std::clamp(width / std::max(s.spacingX, 1), 1, std::max(count, 1));
        const int rows = count > 0 ? (count + cols - 1) / cols : 0;
        return MAKELONG(cols * s.spacingX, rows * s.spacingY);
    }
    case LVM_GETTOPINDEX: {
        if (st(*w).items.empty())
            return 0;
        // The top row is the one holding scrollY, even if partly hidden. scrollY 100 with spacingY
        // 70 is row 1, so the reply is row 1's first item, clamped to the last item.
        const int row = st(*w).scrollY / std::max(st(*w).spacingY, 1);
        return std::min<int>(row * columns(*w), static_cast<int>(st(*w).items.size()) - 1);
    }
    case LVM_GETCOUNTPERPAGE:
        // Counts only rows that fit wholly, but at least one.
        return columns(*w) * std::max<int>(clientRect(*w).bottom / std::max(st(*w).spacingY, 1), 1);
    case LVM_GETORIGIN: {
        auto* out = reinterpret_cast<POINT*>(lParam);
        if (!out)
            return FALSE;
        *out = POINT{0, st(*w).scrollY};
        return TRUE;
    }
    case LVM_GETVIEWRECT: {
        auto* out = reinterpret_cast<RECT*>(lParam);
        if (!out)
            return FALSE;
        *out = RECT{0, -st(*w).scrollY, columns(*w) * st(*w).spacingX, contentHeight(*w) - st(*w).scrollY};
        return TRUE;
    }
    case LVM_GETSELECTIONMARK: return st(*w).mark;
    case LVM_SETSELECTIONMARK: {
        const int old = st(*w).mark;
        // The new mark is stored without checking it, and the old one is returned.
        st(*w).mark = static_cast<int>(lParam);
        return old;
    }
    case LVM_FINDITEMW: {
        const auto* info = reinterpret_cast<const LVFINDINFOW*>(lParam);
        if (!info)
            return -1;
        const int n = static_cast<int>(st(*w).items.size());
        // Searches after wParam to the end without wrapping. LVFI_PARAM matches lParam exactly and
        // LVFI_STRING matches the whole text case-insensitively; either flag is enough.
        for (int i = static_cast<int>(static_cast<INT_PTR>(wParam)) + 1; i < n; ++i) {
            const ListItem& item = st(*w).items[i];
            if ((info->flags & LVFI_PARAM) && item.data == info->lParam)
                return i;
            if ((info->flags & LVFI_STRING) && info->psz && platform::detail::equalsNoCase(item.text, info->psz))
                return i;
        }
        return -1;
    }
    case WM_VSCROLL: {
        auto& s = st(*w);
        // A page is the client height; a line is half a row.
        const int page = static_cast<int>(clientRect(*w).bottom);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: s.scrollY -= s.spacingY / 2; break;
        case SB_LINEDOWN: s.scrollY += s.spacingY / 2; break;
        case SB_PAGEUP: s.scrollY -= page; break;
        case SB_PAGEDOWN: s.scrollY += page; break;
        case SB_TOP: s.scrollY = 0; break;
        case SB_BOTTOM: s.scrollY = maxScroll(*w); break;
        case SB_THUMBPOSITION:
        // The thumb position is the signed 16-bit HIWORD.
        case SB_THUMBTRACK: s.scrollY = static_cast<short>(HIWORD(wParam)); break;
        // SB_ENDSCROLL moves nothing and only reports the end.
        case SB_ENDSCROLL: {
            NMLVSCROLL nm{};
            notify(*w, LVN_ENDSCROLL, &nm.hdr);
            return 0;
        }
        default: break;
        }
        if (LOWORD(wParam) != SB_ENDSCROLL) {
            const int before = s.scrollY;
            // Line and page steps can overshoot, so the offset is clamped before the notification
            // and repaint.
            s.scrollY = std::clamp(s.scrollY, 0, maxScroll(*w));
            (void)before;
            NMLVSCROLL nm{};
            notify(*w, LVN_BEGINSCROLL, &nm.hdr);
            if ((w = find(hwnd)) != nullptr)
                changed(*w);
        }
        return 0;
    }
    case WM_MOUSEWHEEL: {
        const int delta = static_cast<short>(HIWORD(wParam));
        // One row per 120-unit wheel notch: delta -240 scrolls down 2 rows, 140 pixels at spacingY
        // 70. Deltas under 120 divide to 0 and do nothing.
        scrollTo(hwnd, st(*w).scrollY - delta / 120 * st(*w).spacingY);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: mouse(hwnd, message, lParam); return 0;
    case WM_KEYDOWN: {
        auto& s = st(*w);
        const int n = static_cast<int>(s.items.size());
        NMKEY key{};
        key.nVKey = static_cast<UINT>(wParam);
        // The parent sees every key before the list acts on it.
        notify(*w, LVN_KEYDOWN, &key.hdr);
        if ((w = find(hwnd)) == nullptr)
            return 0;
        // Keys the list does not move by (F1 among them) take the default way.
        if (!isMoveKey(wParam))
            break;
        if (n == 0)
            return 0;
        // The focused item is the last one with LVIS_FOCUSED, or -1 when none has it.
        int focus = -1;
        for (int i = 0; i < n; ++i)
            if (st(*w).items[i].state & LVIS_FOCUSED)
                focus = i;
        const int cols = columns(*w);
        int next = focus;
        switch (wParam) {
        case VK_LEFT: next = focus - 1; break;
        case VK_RIGHT: next = focus + 1; break;
        // Up and down move by a whole row of the grid.
        case VK_UP: next = focus - cols; break;
        case VK_DOWN: next = focus < 0 ? 0 : focus + cols; break;
        case VK_HOME: next = 0; break;
        case VK_END: next = n - 1; break;
        case VK_RETURN: {
            NMITEMACTIVATE nm{};
            nm.iItem = focus;
            // Return does not move; it reports the focused index, -1 when none.
            notify(*w, NM_RETURN, &nm.hdr);
            return 0;
        }
        // Any other key isMoveKey accepts does nothing here.
        default: return 0;
        }
        // Without a focused item every move lands on item 0.
        if (focus < 0)
            next = 0;
        // Moves past either end stop at the first or last item: 7 items in 3 columns with focus on
        // 5 and Down give 8, clamped to 6.
        next = std::clamp(next, 0, n - 1);
        // A keyboard move selects like a click and then scrolls the new item into view.
        selectOnly(hwnd, next);
        ensureVisible(hwnd, next);
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Focus changes repaint because selected items are drawn differently with and without
        // focus.
        changed(*w);
        notify(*w, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS, nullptr);
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void paintListView(Window& w, Canvas& c) {
    auto& s = st(w);
    // The scroll bar is settled first so the layout and client width used below agree.
    updateScrollBar(w);
    const RECT client = clientRect(w);
    c.fillRect(client, s.back == CLR_NONE ? kWindowBack : s.back);
    const bool focused = GetFocus() == w.handle;
    for (int i = 0; i < static_cast<int>(s.items.size()); ++i) {
        const RECT bounds = itemBounds(w, i);
        // Cells wholly above or below the client are skipped.
        if (bounds.bottom < 0 || bounds.top > client.bottom)
            continue;
        const ListItem& item = s.items[i];
        const RECT icon = itemPart(w, i, LVIR_ICON);
        // An image is drawn only when a normal list exists and returns pixels for the index.
        if (const Pixels* image = s.normal ? imageListImage(s.normal, item.image) : nullptr)
            c.image(icon, *image);
        const bool selected = item.state & LVIS_SELECTED;
        if (selected && focused) {
            // The selected icon is tinted with the selection colour.
            Pixels tint{1, 1, {0x550078D7u}};
            c.image(icon, tint);
        }
        const RECT label = itemPart(w, i, LVIR_LABEL);
        // The label box fits the text plus 4 pixels, capped at the label width. A capped width is
        // taken as text that wraps onto two lines, as with 100-pixel text in a 73-pixel label.
        const int textWidth = std::min<int>(c.textWidth(item.text) + 4, label.right - label.left);
        const int lines = textWidth >= label.right - label.left ? 2 : 1;
        RECT box{label.left + (label.right - label.left - textWidth) / 2, label.top,
                 label.left + (label.right - label.left + textWidth) / 2, label.top + lines * kLineHeight + 2};
        // Without focus, a selection shows only with LVS_SHOWSELALWAYS, in the inactive colour.
        if (selected && (focused || (w.style & LVS_SHOWSELALWAYS)))
            c.fillRect(box, focused ? kSelection : kInactiveSelection);
        c.text(RECT{label.left, label.top + 1, label.right, label.bottom}, item.text,
               selected && focused ? kSelectionText : kText, DT_CENTER | DT_WORDBREAK | DT_END_ELLIPSIS);
        // The focus rectangle shows only while the control has the keyboard focus.
        if (focused && (item.state & LVIS_FOCUSED))
            c.focusRect(box);
    }
    if (w.style & WS_VSCROLL) {
        // The scroll bar: a track and a thumb in proportion to the view.
        const RECT whole{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
        const int edge = (w.exStyle & WS_EX_CLIENTEDGE) ? 2 : (w.style & WS_BORDER) ? 1 : 0;
        // The track sits just right of the client area.
        const RECT track{client.right, 0, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom};
        (void)whole;
        (void)edge;
        c.fillRect(track, RGB(240, 240, 240));
        const int content = std::max(contentHeight(w), 1);
        // Thumb top and height scale by client height over content height, computed in 64 bits.
        // Client 200, content 800 and scrollY 300 give a thumb at 75 that is 50 high. The height
        // is at least 8, and the thumb is cut at the client bottom.
        const int thumbTop = static_cast<int>(static_cast<long long>(s.scrollY) * client.bottom / content);
        const int thumbHeight =
            std::max<int>(static_cast<int>(static_cast<long long>(client.bottom) * client.bottom / content), 8);
        c.fillRect(
            RECT{track.left + 2, thumbTop, track.right - 2, std::min<LONG>(thumbTop + thumbHeight, client.bottom)},
            RGB(193, 193, 193));
    }
}

// Writes a header with the id, the item count and the mark when set, then one quoted line per
// item, with selected items marked by an asterisk.
void dumpListView(Window& w, std::wstring& out) {
    auto& s = st(w);
    out += L"list " + std::to_wstring(w.id) + L" items " + std::to_wstring(s.items.size());
    if (s.mark >= 0)
        out += L" mark " + std::to_wstring(s.mark);
    out += L"\n";
    for (const ListItem& item : s.items)
        out += ((item.state & LVIS_SELECTED) ? L"  * " : L"    ") + quote(item.text) + L"\n";
}

}  // namespace platform::ui::detail
