// The tree view (SysTreeView32): items with texts, images, data and states under parents,
// expansion with its notifications, the selection (caret) with TVN_SELCHANGING and
// TVN_SELCHANGED, deletion with children, rows laid out top-down, scrolling, hit testing,
// clicks and keys.
#include "WindowInternal.h"
#include "WinInternal.h"

#include <algorithm>
#include <unordered_set>

using namespace platform::ui;
using namespace platform::ui::detail;

namespace {

// Fixed pixel height of every row; scrolling, paging and hit testing all count in these rows.
constexpr int kRowHeight = 18;
// Pixels per nesting level, also the width of the button column just left of an item's indent.
constexpr int kIndent = 19;

// One tree item. Its handle is its address; it owns its children, whose parent points back at it.
struct Node {
    std::wstring text;
    int image = 0;
    int selectedImage = 0;
    int childrenFlag = 0;  // cChildren: 1 shows a button before children exist
    LPARAM data = 0;
    UINT state = 0;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
};

struct TreeState : ControlState {
    Node root;  // its children are the top-level items
    // Addresses of every existing item except root. nodeOf accepts a handle only if it is here, so
    // stale or foreign handles resolve to null instead of being used.
    std::unordered_set<const Node*> live;
    // The selected item, or null. Insertion and TVM_SETITEMW strip TVIS_SELECTED, so the flag is
    // set only where the caret is set.
    Node* caret = nullptr;
    HIMAGELIST images = nullptr;
    HIMAGELIST stateImages = nullptr;
    // Index among the visible rows of the first displayed row, kept in range by keepScrollInRange.
    int scrollRow = 0;
};

TreeState& st(Window& w) { return w.as<TreeState>(); }

// A handle is only valid while its address is in live.
HTREEITEM handleOf(const Node* n) { return reinterpret_cast<HTREEITEM>(const_cast<Node*>(n)); }

Node* nodeOf(Window& w, HTREEITEM item) {
    auto* n = reinterpret_cast<Node*>(item);
    return st(w).live.count(n) ? n : nullptr;
}

bool hasButton(const Node* n) { return !n->children.empty() || n->childrenFlag == 1; }
bool expanded(const Node* n) { return n->state & TVIS_EXPANDED; }

// Depth below the top level. The loop stops at root, the only node without a parent, so top-level
// items are 0 and their children 1.
int level(const Node* n) {
    int l = 0;
    for (const Node* p = n->parent; p && p->parent; p = p->parent)
        ++l;
    return l;
}

// Pre-order walk: each child, then its subtree only if it is expanded, which gives the on-screen
// row order.
void visibleRows(Node* n, std::vector<Node*>& out) {
    for (auto& c : n->children) {
        out.push_back(c.get());
        if (expanded(c.get()))
            visibleRows(c.get(), out);
    }
}

// Rebuilt on every call, so row numbers always reflect the current expansion.
std::vector<Node*> rows(Window& w) {
    std::vector<Node*> out;
    visibleRows(&st(w).root, out);
    return out;
}

int rowOf(Window& w, const Node* n) {
    const std::vector<Node*> all = rows(w);
    auto it = std::find(all.begin(), all.end(), n);
    // -1 for an item hidden under a collapsed ancestor.
    return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

int pageRows(Window& w) { return std::max<int>(clientRect(w).bottom / kRowHeight, 1); }

int indentOf(Window& w, const Node* n) {
    const bool atRoot = w.style & TVS_LINESATROOT;
    // TVS_LINESATROOT adds one indent so top-level items get a button column; a level-1 item then
    // starts at 38.
    return (level(n) + (atRoot ? 1 : 0)) * kIndent;
}

int imageWidth(Window& w) {
    if (!st(w).images)
        return 0;
    int cx, cy;
    imageListSize(st(w).images, cx, cy);
    // Icon width plus a 3-pixel gap, or 0 with no image list, which moves the text left.
    return cx + 3;
}

RECT rowRect(Window& w, int row) {
    // Rows are placed relative to scrollRow: row 5 with scrollRow 3 starts at y 36, and rows above
    // the scroll get a negative y.
    const int y = (row - st(w).scrollRow) * kRowHeight;
    return RECT{0, y, clientRect(w).right, y + kRowHeight};
}

RECT textRect(Window& w, Node* n, int row, Canvas* canvas) {
    const RECT r = rowRect(w, row);
    const int x = indentOf(w, n) + imageWidth(w) + 2;
    // Without a canvas, the width is estimated as kCharWidth per character, so hit tests and
    // TVM_GETITEMRECT can differ from the painted width.
    const int width = canvas ? canvas->textWidth(n->text) : static_cast<int>(n->text.size()) * kCharWidth;
    return RECT{x, r.top + 1, x + width + 4, r.bottom - 1};
}

void keepScrollInRange(Window& w) {
    const int total = static_cast<int>(rows(w).size());
    // Scrolling stops when the last row reaches the bottom: 25 rows at 10 per page allow scrollRow
    // 0..15.
    st(w).scrollRow = std::clamp(st(w).scrollRow, 0, std::max(total - pageRows(w), 0));
}

void fillItem(TVITEMW& out, const Node* n, UINT mask) {
    out = TVITEMW{};
    out.mask = mask;
    out.hItem = handleOf(n);
    out.state = n->state;
    // All state bits are reported valid; the struct is zeroed first, so each call starts from
    // nothing.
    out.stateMask = 0xFFFF;
    out.lParam = n->data;
    out.iImage = n->image;
    out.iSelectedImage = n->selectedImage;
    out.cChildren = hasButton(n) ? 1 : 0;
}

/// Expands or collapses with TVN_ITEMEXPANDING (which may refuse) and TVN_ITEMEXPANDED.
bool expand(HWND hwnd, Node* n, UINT code, bool byUser) {
    Window* w = find(hwnd);
    if (!w || !n)
        return false;
    // TVE_TOGGLE covers both action bits, so other flags in code are dropped, and toggle inverts
    // the current state. Asking for the state the item already has succeeds without notifications.
    const UINT action = code & TVE_TOGGLE;
    const bool wantOpen = action == TVE_TOGGLE ? !expanded(n) : action == TVE_EXPAND;
    if (wantOpen == expanded(n))
        return true;
    // A program expanding an item already expanded once sends no notifications; user actions and
    // every collapse do.
    const bool tell = byUser || !(n->state & TVIS_EXPANDEDONCE) || !wantOpen;
    NMTREEVIEWW nm{};
    nm.action = wantOpen ? TVE_EXPAND : TVE_COLLAPSE;
    fillItem(nm.itemNew, n, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    // A nonzero reply to TVN_ITEMEXPANDING vetoes the change.
    if (tell && notify(*w, TVN_ITEMEXPANDINGW, &nm.hdr))
        return false;
    // The handler may have deleted the item or destroyed the window.
    if ((w = find(hwnd)) == nullptr || !nodeOf(*w, handleOf(n)))
        return false;
    // TVIS_EXPANDEDONCE is set on the first expansion and not cleared here, which lets later
    // program expansions stay silent.
    if (wantOpen)
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
        n->state &= ~TVIS_EXPANDED;
    // A collapsed parent takes the selection from a hidden child.
    if (!wantOpen && st(*w).caret) {
        // Walks up from the caret's parent; meeting n means the caret has just been hidden.
        for (Node* p = st(*w).caret->parent; p; p = p->parent)
            if (p == n) {
                st(*w).caret->state &= ~TVIS_SELECTED;
                st(*w).caret = n;
                n->state |= TVIS_SELECTED;
                break;
            }
    }
    // Collapsing removes rows, so the scroll position is clamped again.
    keepScrollInRange(*w);
    changed(*w);
    fillItem(nm.itemNew, n, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    if (tell)
        notify(*w, TVN_ITEMEXPANDEDW, &nm.hdr);
    return true;
}

// Expands each collapsed ancestor as a program call, then scrolls the fewest rows that bring the
// item into the page. Row 14 with 10 rows per page and scrollRow 0 sets scrollRow 5.
void ensureVisible(HWND hwnd, Node* n) {
    for (Node* p = n ? n->parent : nullptr; p && p->parent; p = p->parent)
        if (!expanded(p))
            expand(hwnd, p, TVE_EXPAND, false);
    Window* w = find(hwnd);
    // Expansion handlers may have deleted the item.
    if (!w || !nodeOf(*w, handleOf(n)))
        return;
    const int row = rowOf(*w, n);
    if (row < st(*w).scrollRow)
        st(*w).scrollRow = row;
    else if (row >= st(*w).scrollRow + pageRows(*w))
        st(*w).scrollRow = row - pageRows(*w) + 1;
    keepScrollInRange(*w);
    changed(*w);
}

// Moves the caret to n, or clears it for null, between TVN_SELCHANGING (which may refuse) and
// TVN_SELCHANGED, then scrolls the new item into view. Selecting the current item again only
// scrolls it into view.
bool select(HWND hwnd, Node* n, UINT action) {
    Window* w = find(hwnd);
    if (!w)
        return false;
    Node* old = st(*w).caret;
    if (old == n) {
        if (n)
            ensureVisible(hwnd, n);
        return true;
    }
    NMTREEVIEWW nm{};
    nm.action = action;
    if (old)
        fillItem(nm.itemOld, old, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    if (n)
        fillItem(nm.itemNew, n, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    if (notify(*w, TVN_SELCHANGINGW, &nm.hdr))
        return false;
    if ((w = find(hwnd)) == nullptr || (n && !nodeOf(*w, handleOf(n))))
        return false;
    // If the handler deleted the old item, it is left alone and reported as no old item in
    // TVN_SELCHANGED.
    if (old && nodeOf(*w, handleOf(old)))
        old->state &= ~TVIS_SELECTED;
    else
        old = nullptr;
    st(*w).caret = n;
    if (n) {
        n->state |= TVIS_SELECTED;
        ensureVisible(hwnd, n);
        if ((w = find(hwnd)) == nullptr)
            return false;
    }
    changed(*w);
    nm = NMTREEVIEWW{};
    nm.action = action;
    if (old)
        fillItem(nm.itemOld, old, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    if (n)
        fillItem(nm.itemNew, n, TVIF_HANDLE | TVIF_STATE | TVIF_PARAM);
    notify(*w, TVN_SELCHANGEDW, &nm.hdr);
    return true;
}

// Takes a whole subtree out of live before its nodes are destroyed, so their handles stop
// resolving.
void forget(TreeState& s, Node* n) {
    for (auto& c : n->children)
        forget(s, c.get());
    s.live.erase(n);
}

/// Deletes an item and its children, with TVN_DELETEITEM for each (children first).
void deleteNode(HWND hwnd, Node* n) {
    Window* w = find(hwnd);
    if (!w)
        return;
    // Children go first, last to first. After each one the node itself is checked, because a
    // handler may have deleted it.
    while (!n->children.empty()) {
        deleteNode(hwnd, n->children.back().get());
        if ((w = find(hwnd)) == nullptr || !nodeOf(*w, handleOf(n)))
            return;
    }
    if (st(*w).caret == n) {
        // The selection moves to the next sibling, the previous one or the parent.
        Node* parent = n->parent;
        auto& siblings = parent->children;
        auto it = std::find_if(siblings.begin(), siblings.end(), [n](auto& c) { return c.get() == n; });
        // Deleting the last child of a top-level item selects the previous child, or the parent
        // when it was the only child; a lone top-level item leaves nothing to select.
        Node* next = (it + 1) != siblings.end() ? (it + 1)->get()
                     : it != siblings.begin()   ? (it - 1)->get()
                     : parent->parent           ? parent
                                                : nullptr;
        // If the change is refused, the caret is still cleared, since the item is going away.
        if (!select(hwnd, next, TVC_UNKNOWN)) {
            if ((w = find(hwnd)) == nullptr)
                return;
            st(*w).caret = nullptr;
        }
        if ((w = find(hwnd)) == nullptr || !nodeOf(*w, handleOf(n)))
            return;
    }
    NMTREEVIEWW nm{};
    fillItem(nm.itemOld, n, TVIF_HANDLE | TVIF_PARAM);
    // Sent while the node is still live, so handlers can read its handle and lParam.
    notify(*w, TVN_DELETEITEMW, &nm.hdr);
    if ((w = find(hwnd)) == nullptr || !nodeOf(*w, handleOf(n)))
        return;
    if (st(*w).caret == n)
        st(*w).caret = nullptr;
    forget(st(*w), n);
    auto& siblings = n->parent->children;
    // Erasing the unique_ptr destroys the node and anything still under it; forget has already
    // removed them from live.
    siblings.erase(std::find_if(siblings.begin(), siblings.end(), [n](auto& c) { return c.get() == n; }));
    keepScrollInRange(*w);
    changed(*w);
}

// Maps y to a row and x to a zone. Left of the indent is indent space, except the last kIndent
// pixels before it, which are the button when the item has one. Then come the icon, the label up
// to the text's end, and the space to the right. With indent 38, x 25 is the button and x 10 is
// the indent.
Node* hitTest(Window& w, POINT p, UINT* flags) {
    const std::vector<Node*> all = rows(w);
    const int row = p.y >= 0 ? p.y / kRowHeight + st(w).scrollRow : -1;
    if (row < 0 || row >= static_cast<int>(all.size()) || p.x < 0) {
        if (flags)
            *flags = TVHT_NOWHERE;
        return nullptr;
    }
    Node* n = all[row];
    const int indent = indentOf(w, n);
    const int image = imageWidth(w);
    const RECT text = textRect(w, n, row, nullptr);
    UINT f = TVHT_ONITEMRIGHT;
    if (p.x < indent)
        f = (p.x >= indent - kIndent && hasButton(n)) ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
    else if (p.x < indent + image)
        f = TVHT_ONITEMICON;
    else if (p.x < text.right)
        f = TVHT_ONITEMLABEL;
    if (flags)
        *flags = f;
    return n;
}

// A left press on the button only toggles, with no selection and no NM_CLICK. Other left presses
// select the item when they land on it or to its right, then send NM_CLICK even when nothing was
// hit.
void mouse(HWND hwnd, UINT message, LPARAM lParam) {
    if (GetFocus() != hwnd)
        SetFocus(hwnd);
    Window* w = find(hwnd);
    if (!w)
        return;
    const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    UINT flags = 0;
    Node* n = hitTest(*w, p, &flags);
    if (message == WM_LBUTTONDOWN) {
        if (n && (flags & TVHT_ONITEMBUTTON)) {
            expand(hwnd, n, TVE_TOGGLE, true);
            return;
        }
        if (n && (flags & (TVHT_ONITEM | TVHT_ONITEMRIGHT)))
            select(hwnd, n, TVC_BYMOUSE);
        if ((w = find(hwnd)) != nullptr)
            notify(*w, NM_CLICK, nullptr);
        return;
    }
    if (message == WM_LBUTTONDBLCLK) {
        // A nonzero reply to NM_DBLCLK keeps the double click from toggling the item.
        if (notify(*w, NM_DBLCLK, nullptr))
            return;
        if (n && (flags & TVHT_ONITEM) && hasButton(n))
            expand(hwnd, n, TVE_TOGGLE, true);
        return;
    }
    if (message == WM_RBUTTONDOWN)
        notify(*w, NM_RCLICK, nullptr);
}

// Indents two spaces per level and marks items with children by + or -. The caret gets an
// asterisk, and only expanded items are descended into.
void dumpNode(Window& w, const Node* n, int depth, std::wstring& out) {
    out += std::wstring(2 + depth * 2, L' ');
    out += hasButton(n) ? (expanded(n) ? L"- " : L"+ ") : L"  ";
    out += n->text;
    if (st(w).caret == n)
        out += L" *";
    out += L"\n";
    if (expanded(n))
        for (auto& c : n->children)
            dumpNode(w, c.get(), depth + 1, out);
}

}  // namespace

namespace platform::ui::detail {

LRESULT CALLBACK treeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: w->state = std::make_unique<TreeState>(); return TRUE;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case TVM_INSERTITEMW: {
        const auto* in = reinterpret_cast<const TVINSERTSTRUCTW*>(lParam);
        if (!in)
            return 0;
        auto& s = st(*w);
        // A null parent or TVI_ROOT means top level; an unknown parent handle fails with 0.
        Node* parent = (!in->hParent || in->hParent == TVI_ROOT) ? &s.root : nodeOf(*w, in->hParent);
        if (!parent)
            return 0;
        auto node = std::make_unique<Node>();
        Node* n = node.get();
        const TVITEMW& item = in->item;
        if (item.mask & TVIF_TEXT)
            n->text = item.pszText ? item.pszText : L"";
        if (item.mask & TVIF_IMAGE)
            n->image = item.iImage;
        if (item.mask & TVIF_SELECTEDIMAGE)
            n->selectedImage = item.iSelectedImage;
        if (item.mask & TVIF_PARAM)
            n->data = item.lParam;
        if (item.mask & TVIF_CHILDREN)
            n->childrenFlag = item.cChildren;
        // TVIS_SELECTED is dropped, so an item becomes selected only through the caret.
        if (item.mask & TVIF_STATE)
            n->state = item.state & item.stateMask & ~TVIS_SELECTED;
        n->parent = parent;
        auto& siblings = parent->children;
        auto at = siblings.end();
        if (in->hInsertAfter == TVI_FIRST) {
            at = siblings.begin();
        } else if (in->hInsertAfter == TVI_SORT) {
            // TVI_SORT inserts before the first sibling whose folded text compares greater, so a
            // new item goes after existing ones with equal text.
            at = std::find_if(siblings.begin(), siblings.end(),
                              [n](auto& c) { return platform::detail::compareFolded(c->text, n->text) > 0; });
        } else if (in->hInsertAfter && in->hInsertAfter != TVI_LAST) {
            Node* after = nodeOf(*w, in->hInsertAfter);
            auto it = std::find_if(siblings.begin(), siblings.end(), [after](auto& c) { return c.get() == after; });
            if (it != siblings.end())
                at = it + 1;
        }
        siblings.insert(at, std::move(node));
        s.live.insert(n);
        changed(*w);
        return reinterpret_cast<LRESULT>(handleOf(n));
    }
    case TVM_DELETEITEM: {
        const auto item = reinterpret_cast<HTREEITEM>(lParam);
        // Null or TVI_ROOT deletes every top-level item, last first, each with its subtree and
        // notifications. The window is found again on each pass because handlers may destroy it.
        if (!item || item == TVI_ROOT) {
            for (w = find(hwnd); w && !st(*w).root.children.empty(); w = find(hwnd))
                deleteNode(hwnd, st(*w).root.children.back().get());
            if ((w = find(hwnd)) != nullptr)
                st(*w).scrollRow = 0;
            return TRUE;
        }
        Node* n = nodeOf(*w, item);
        if (!n)
            return FALSE;
        deleteNode(hwnd, n);
        return TRUE;
    }
    case TVM_EXPAND:
        return expand(hwnd, nodeOf(*w, reinterpret_cast<HTREEITEM>(lParam)), static_cast<UINT>(wParam), false);
    case TVM_GETNEXTITEM: {
        auto& s = st(*w);
        Node* n = nodeOf(*w, reinterpret_cast<HTREEITEM>(lParam));
        // Finds x among its parent's children; every inserted node has a parent, root at least.
        auto sibling = [](Node* x, int step) -> Node* {
            if (!x)
                return nullptr;
            auto& list = x->parent->children;
            auto it = std::find_if(list.begin(), list.end(), [x](auto& c) { return c.get() == x; });
            if (step > 0)
                return (it + 1) == list.end() ? nullptr : (it + 1)->get();
            return it == list.begin() ? nullptr : (it - 1)->get();
        };
        Node* result = nullptr;
        switch (wParam) {
        case TVGN_ROOT: result = s.root.children.empty() ? nullptr : s.root.children.front().get(); break;
        case TVGN_NEXT: result = sibling(n, 1); break;
        case TVGN_PREVIOUS: result = sibling(n, -1); break;
        // Top-level items report no parent, since root is not an item.
        case TVGN_PARENT: result = n && n->parent != &s.root ? n->parent : nullptr; break;
        case TVGN_CHILD: {
            // TVGN_CHILD with lParam 0 gives the first top-level item.
            Node* p = lParam ? n : &s.root;
            result = p && !p->children.empty() ? p->children.front().get() : nullptr;
            break;
        }
        case TVGN_CARET: result = s.caret; break;
        case TVGN_FIRSTVISIBLE: {
            const std::vector<Node*> all = rows(*w);
            result = s.scrollRow < static_cast<int>(all.size()) ? all[s.scrollRow] : nullptr;
            break;
        }
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE: {
            const std::vector<Node*> all = rows(*w);
            const int row = rowOf(*w, n);
            // A hidden item, or none, has no visible neighbour.
            const int next = row < 0 ? -1 : row + (wParam == TVGN_NEXTVISIBLE ? 1 : -1);
            result = next >= 0 && next < static_cast<int>(all.size()) ? all[next] : nullptr;
            break;
        }
        default: break;
        }
        return reinterpret_cast<LRESULT>(result ? handleOf(result) : nullptr);
    }
    case TVM_SELECTITEM: {
        Node* n = nodeOf(*w, reinterpret_cast<HTREEITEM>(lParam));
        // lParam 0 is allowed and clears the selection; an unknown handle fails.
        if (lParam && !n)
            return FALSE;
        // TVGN_FIRSTVISIBLE scrolls without selecting: it reveals the item and puts it on the top
        // row, clamped so the view does not scroll past the last row.
        if (wParam == TVGN_FIRSTVISIBLE) {
            if (n) {
                ensureVisible(hwnd, n);
                if ((w = find(hwnd)) != nullptr) {
                    st(*w).scrollRow = rowOf(*w, n);
                    keepScrollInRange(*w);
                }
            }
            return TRUE;
        }
        // Drop highlighting is accepted and has no effect.
        if (wParam == TVGN_DROPHILITE)
            return TRUE;
        return select(hwnd, n, TVC_UNKNOWN);
    }
    case TVM_GETITEMW: {
        auto* out = reinterpret_cast<TVITEMW*>(lParam);
        Node* n = out ? nodeOf(*w, out->hItem) : nullptr;
        if (!n)
            return FALSE;
        if (out->mask & TVIF_TEXT)
            copyText(n->text, out->pszText, out->cchTextMax);
        if (out->mask & TVIF_IMAGE)
            out->iImage = n->image;
        if (out->mask & TVIF_SELECTEDIMAGE)
            out->iSelectedImage = n->selectedImage;
        if (out->mask & TVIF_PARAM)
            out->lParam = n->data;
        if (out->mask & TVIF_STATE)
            out->state = n->state & (out->stateMask ? out->stateMask : 0xFFFFu);
        if (out->mask & TVIF_CHILDREN)
            out->cChildren = hasButton(n) ? 1 : 0;
        return TRUE;
    }
    case TVM_SETITEMW: {
        const auto* in = reinterpret_cast<const TVITEMW*>(lParam);
        Node* n = in ? nodeOf(*w, in->hItem) : nullptr;
        if (!n)
            return FALSE;
        if (in->mask & TVIF_TEXT)
            n->text = in->pszText ? in->pszText : L"";
        if (in->mask & TVIF_IMAGE)
            n->image = in->iImage;
        if (in->mask & TVIF_SELECTEDIMAGE)
            n->selectedImage = in->iSelectedImage;
        if (in->mask & TVIF_PARAM)
            n->data = in->lParam;
        if (in->mask & TVIF_CHILDREN)
            n->childrenFlag = in->cChildren;
        if (in->mask & TVIF_STATE) {
            // TVIS_SELECTED cannot be set or cleared here; selection changes go through select.
            const UINT mask = in->stateMask & ~TVIS_SELECTED;
            n->state = (n->state & ~mask) | (in->state & mask);
        }
        changed(*w);
        return TRUE;
    }
    case TVM_GETITEMSTATE: {
        Node* n = nodeOf(*w, reinterpret_cast<HTREEITEM>(wParam));
        return n ? (n->state & static_cast<UINT>(lParam)) : 0;
    }
    // Counts every item, visible or not.
    case TVM_GETCOUNT: return static_cast<LRESULT>(st(*w).live.size());
    case TVM_ENSUREVISIBLE: {
        Node* n = nodeOf(*w, reinterpret_cast<HTREEITEM>(lParam));
        if (!n)
            return FALSE;
        ensureVisible(hwnd, n);
        return TRUE;
    }
    case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lParam);
        if (!r)
            return FALSE;
        // As in the Win32 message, the RECT holds the item handle on input, and hidden items fail.
        // A nonzero wParam asks for the text rectangle with its estimated width; zero asks for the
        // whole row.
        Node* n = nodeOf(*w, *reinterpret_cast<HTREEITEM*>(r));
        const int row = n ? rowOf(*w, n) : -1;
        if (row < 0)
            return FALSE;
        *r = wParam ? textRect(*w, n, row, nullptr) : rowRect(*w, row);
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
        if (!info)
            return 0;
        Node* n = hitTest(*w, info->pt, &info->flags);
        info->hItem = n ? handleOf(n) : nullptr;
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_SETIMAGELIST: {
        // Any wParam but TVSIL_STATE sets the normal list, which drawing and layout use.
        HIMAGELIST& slot = wParam == TVSIL_STATE ? st(*w).stateImages : st(*w).images;
        HIMAGELIST old = slot;
        slot = reinterpret_cast<HIMAGELIST>(lParam);
        changed(*w);
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST: return reinterpret_cast<LRESULT>(wParam == TVSIL_STATE ? st(*w).stateImages : st(*w).images);
    case TVM_GETVISIBLECOUNT: return pageRows(*w);
    case TVM_GETITEMHEIGHT: return kRowHeight;
    case TVM_GETINDENT: return kIndent;
    // The indent stays kIndent; the request is accepted and ignored.
    case TVM_SETINDENT: return TRUE;
    case WM_VSCROLL: {
        auto& s = st(*w);
        switch (LOWORD(wParam)) {
        case SB_LINEUP: --s.scrollRow; break;
        case SB_LINEDOWN: ++s.scrollRow; break;
        case SB_PAGEUP: s.scrollRow -= pageRows(*w); break;
        case SB_PAGEDOWN: s.scrollRow += pageRows(*w); break;
        case SB_TOP: s.scrollRow = 0; break;
        // Setting the position past the end lets keepScrollInRange settle on the last page.
        case SB_BOTTOM: s.scrollRow = static_cast<int>(rows(*w).size()); break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: s.scrollRow = static_cast<short>(HIWORD(wParam)); break;
        default: break;
        }
        keepScrollInRange(*w);
        changed(*w);
        return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN: mouse(hwnd, message, lParam); return 0;
    case WM_KEYDOWN: {
        NMKEY key{};
        key.nVKey = static_cast<UINT>(wParam);
        notify(*w, TVN_KEYDOWN, &key.hdr);
        if ((w = find(hwnd)) == nullptr)
            return 0;
        // Keys the tree does not move by (F1 among them) take the default way.
        if (!isMoveKey(wParam))
            break;
        auto& s = st(*w);
        const std::vector<Node*> all = rows(*w);
        if (all.empty())
            return 0;
        Node* n = s.caret;
        // Without a caret, row is -1, so Up and Down both select the first row.
        const int row = n ? rowOf(*w, n) : -1;
        switch (wParam) {
        case VK_UP: select(hwnd, all[std::max(row - 1, 0)], TVC_BYKEYBOARD); break;
        case VK_DOWN:
            select(hwnd, all[std::min<int>(row + 1, static_cast<int>(all.size()) - 1)], TVC_BYKEYBOARD);
            break;
        case VK_HOME: select(hwnd, all.front(), TVC_BYKEYBOARD); break;
        case VK_END: select(hwnd, all.back(), TVC_BYKEYBOARD); break;
        // Right expands a closed item that has a button; otherwise it steps into the first child.
        case VK_RIGHT:
            if (n && hasButton(n) && !expanded(n))
                expand(hwnd, n, TVE_EXPAND, true);
            else if (n && !n->children.empty())
                select(hwnd, n->children.front().get(), TVC_BYKEYBOARD);
            break;
        // Left collapses an open item; otherwise it moves to the parent unless the item is
        // top-level.
        case VK_LEFT:
            if (n && expanded(n))
                expand(hwnd, n, TVE_COLLAPSE, true);
            else if (n && n->parent != &s.root)
                select(hwnd, n->parent, TVC_BYKEYBOARD);
            break;
        case VK_RETURN: notify(*w, NM_RETURN, nullptr); break;
        default: break;
        }
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        changed(*w);
        notify(*w, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS, nullptr);
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void paintTreeView(Window& w, Canvas& c) {
    auto& s = st(w);
    const RECT client = clientRect(w);
    c.fillRect(client, kWindowBack);
    const std::vector<Node*> all = rows(w);
    const bool focused = GetFocus() == w.handle;
    // Paints from scrollRow down and stops at the first row below the client.
    for (int row = s.scrollRow; row < static_cast<int>(all.size()); ++row) {
        const RECT r = rowRect(w, row);
        if (r.top > client.bottom)
            break;
        Node* n = all[row];
        const int indent = indentOf(w, n);
        // Top-level items without TVS_LINESATROOT have no indent, so there is no room for a
        // button.
        if (hasButton(n) && (w.style & TVS_HASBUTTONS) && (indent > 0)) {
            // The expand box: a small square with + or -.
            const int cx = indent - kIndent / 2, cy = (r.top + r.bottom) / 2;
            const RECT box{cx - 4, cy - 4, cx + 5, cy + 5};
            c.fillRect(box, kWindowBack);
            c.frameRect(box, RGB(145, 145, 145));
            c.line(cx - 2, cy, cx + 3, cy, kText);
            if (!expanded(n))
                c.line(cx, cy - 2, cx, cy + 3, kText);
        }
        if (s.images) {
            // The caret item uses its selected image.
            if (const Pixels* image = imageListImage(s.images, s.caret == n ? n->selectedImage : n->image)) {
                int iw, ih;
                imageListSize(s.images, iw, ih);
                const int top = r.top + (kRowHeight - ih) / 2;
                c.image(RECT{indent, top, indent + iw, top + ih}, *image);
            }
        }
        // Measured with the canvas, unlike in hit testing.
        RECT text = textRect(w, n, row, &c);
        const bool selected = s.caret == n;
        if (selected && (focused || (w.style & TVS_SHOWSELALWAYS)))
            c.fillRect(text, focused ? kSelection : kInactiveSelection);
        c.text(RECT{text.left + 2, text.top, text.right, text.bottom}, n->text,
               selected && focused ? kSelectionText : kText, DT_SINGLELINE | DT_VCENTER);
        if (selected && focused)
            c.focusRect(text);
    }
}

// Writes a header line, then every top-level item with its expanded subtrees.
void dumpTreeView(Window& w, std::wstring& out) {
    out += L"tree " + std::to_wstring(w.id) + L"\n";
    for (auto& c : st(w).root.children)
        dumpNode(w, c.get(), 0, out);
}

}  // namespace platform::ui::detail
