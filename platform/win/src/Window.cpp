// Headless windows: the handle table, the parent/child tree, texts, styles, rectangles,
// focus and capture, sending and posting, registered messages and the message queue.
#include "GdiInternal.h"
#include "WindowInternal.h"
#include "WinInternal.h"

#include <algorithm>
#include <deque>
#include <map>
#include <unordered_map>

using namespace platform::ui;
using namespace platform::ui::detail;

namespace {

// Keeps every window in one process-wide state: a handle table owning each Window, the
// parent/child lists, registered classes and message names, focus, capture and a FIFO of posted
// messages. Sending runs a window procedure directly through call, which counts nesting depth.
// Destroyed windows go to a graveyard that is emptied only when no procedure is running, so a
// handler whose window is destroyed beneath it still has valid memory. Geometry is stored per
// window in its parent's client coordinates and turned into screen points by adding frame insets
// up the tree. deliverInput feeds one input message through the filter, translation and dispatch,
// then drains the posted queue.
struct State {
    std::unordered_map<HWND, std::unique_ptr<Window>> windows;
    std::vector<std::unique_ptr<Window>> graveyard;  // destroyed, freed when no handler runs
    std::map<std::wstring, WindowClass> classes;     // by upper-case name
    std::map<std::wstring, UINT> registered;
    std::deque<MSG> posted;
    // Each new window takes this value and advances it by 4, so handles are not reused within a
    // process.
    uintptr_t nextHandle = 0x10000;
    HWND focus = nullptr;
    HWND capture = nullptr;
    int depth = 0;  // window procedures running
    // The message DispatchMessageW last sent; GetMessagePos, GetMessageTime and GetCursorPos read
    // it.
    MSG lastMessage{};
};

// Created on first use, so it can be used during static initialisation.
State& state() {
    static State instance;
    return instance;
}

// Keys for classes and registered messages, which makes their lookups ignore case.
std::wstring upper(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out)
        c = platform::detail::upperCase(c);
    return out;
}

/// The frame around a window's client area: left, top, right, bottom.
RECT insets(const Window& w) {
    RECT r{0, 0, 0, 0};
    // Frame widths add up: client edge 2, static edge 1, border 1, and 3 for a top-level dialog; a
    // top-level dialog with a client edge and border is inset 6 on every side.
    int edge = 0;
    if (w.exStyle & WS_EX_CLIENTEDGE)
        edge += 2;
    if (w.exStyle & WS_EX_STATICEDGE)
        edge += 1;
    if (w.style & WS_BORDER)
        edge += 1;
    if (w.dialog && !(w.style & WS_CHILD))
        edge += 3;
    r.left = r.top = r.right = r.bottom = edge;
    // All of WS_CAPTION's bits must be present, so WS_BORDER alone adds no caption; child windows
    // never get one.
    if ((w.style & WS_CAPTION) == WS_CAPTION && !(w.style & WS_CHILD))
        r.top += 23;
    // Each scroll bar takes 17 from the client area, as GetSystemMetrics answers below.
    if (w.style & WS_VSCROLL)
        r.right += GetSystemMetrics(SM_CXVSCROLL);
    if (w.style & WS_HSCROLL)
        r.bottom += GetSystemMetrics(SM_CYHSCROLL);
    return r;
}

// When set, it sees each new handle after the window is in the table but before WM_NCCREATE.
platform::ui::CreationHook& creationHook() {
    static platform::ui::CreationHook instance;
    return instance;
}

// Freeing while a procedure still runs could delete the Window it is using.
void freeGraveyard() {
    if (state().depth == 0)
        state().graveyard.clear();
}

// Every procedure call is wrapped in this, so the outermost return is the point where graveyard
// windows are freed.
struct DepthGuard {
    DepthGuard() { ++state().depth; }
    ~DepthGuard() {
        --state().depth;
        freeGraveyard();
    }
};

// Unknown handles and windows without a procedure answer 0.
LRESULT call(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w || !w->proc)
        return 0;
    DepthGuard guard;
    return w->proc(hwnd, message, wParam, lParam);
}

// Order: WM_DESTROY to this window, then each child destroyed in the same way, WM_NCDESTROY, then
// the window is unhooked from focus, capture, its surface, its parent and the posted queue.
void destroyTree(Window* w) {
    w->destroying = true;
    call(w->handle, WM_DESTROY, 0, 0);
    // Children die after their parent heard WM_DESTROY; a child may already be gone.
    while (!w->children.empty()) {
        // Taken from the back because the child's own destroyTree removes it from this list, which
        // ends the loop.
        Window* child = w->children.back();
        destroyTree(child);
    }
    call(w->handle, WM_NCDESTROY, 0, 0);
    State& s = state();
    if (s.focus == w->handle)
        s.focus = nullptr;
    if (s.capture == w->handle)
        s.capture = nullptr;
    if (w->surface)
        DeleteObject(w->surface);
    if (w->parent) {
        auto& siblings = w->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
    }
    // Posted messages for the dying handle are dropped so they cannot reach a later window or a
    // freed one.
    std::erase_if(s.posted, [w](const MSG& m) { return m.hwnd == w->handle; });
    auto it = s.windows.find(w->handle);
    if (it != s.windows.end()) {
        // Kept in the graveyard rather than freed, since a procedure up the stack may still refer
        // to it.
        s.graveyard.push_back(std::move(it->second));
        s.windows.erase(it);
    }
}

// The first visible, enabled tab stop in child order, or null when there is none.
HWND focusTarget(Window* dialog) {
    for (Window* c : dialog->children)
        if ((c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED))
            return c->handle;
    return nullptr;
}

bool windowDisabled(Window* w) { return (w->style & WS_DISABLED) != 0; }

}  // namespace

namespace platform::ui::detail {

RECT frameInsets(const Window& w) { return insets(w); }

// A null handle never matches, even though it is a valid key type.
Window* find(HWND handle) {
    if (!handle)
        return nullptr;
    auto& windows = state().windows;
    auto it = windows.find(handle);
    return it == windows.end() ? nullptr : it->second.get();
}

// Built-in classes are registered on first lookup, so callers need no start-up call.
const WindowClass* findClass(std::wstring_view name) {
    registerBuiltinClasses();
    auto& classes = state().classes;
    auto it = classes.find(upper(name));
    return it == classes.end() ? nullptr : &it->second;
}

// Example: a 200×100 top-level window with WS_BORDER and WS_CAPTION has insets 1, 24, 1, 1, giving
// a client area of 198×75. Sizes never go below 0.
RECT clientRect(const Window& w) {
    const RECT in = insets(w);
    RECT r{0, 0, (w.rect.right - w.rect.left) - in.left - in.right, (w.rect.bottom - w.rect.top) - in.top - in.bottom};
    r.right = std::max<LONG>(r.right, 0);
    r.bottom = std::max<LONG>(r.bottom, 0);
    return r;
}

// The parent gets the control id in the low word and the code in the high word; a control without
// a parent sends nothing.
void command(Window& control, UINT code) {
    if (!control.parent)
        return;
    SendMessageW(control.parent->handle, WM_COMMAND, MAKEWPARAM(control.id, code),
                 reinterpret_cast<LPARAM>(control.handle));
}

// The header is filled even when there is no parent, so a caller-supplied header always comes back
// addressed; without a parent the result is 0.
LRESULT notify(Window& control, UINT code, NMHDR* header) {
    NMHDR local{};
    NMHDR* h = header ? header : &local;
    h->hwndFrom = control.handle;
    h->idFrom = static_cast<UINT_PTR>(control.id);
    h->code = code;
    if (!control.parent)
        return 0;
    return SendMessageW(control.parent->handle, WM_NOTIFY, static_cast<WPARAM>(control.id),
                        reinterpret_cast<LPARAM>(h));
}

void changed(Window& window) { backend().windowChanged(window.handle); }

// Climbs to the nearest dialog ancestor, or to the topmost window when none is a dialog.
Window* dialogOf(Window* w) {
    while (w && !w->dialog && w->parent)
        w = w->parent;
    return w;
}

// A non-empty table means the built-ins are present: RegisterClassW calls this before adding a
// class, so a user class is never the first entry.
void registerBuiltinClasses() {
    auto& classes = state().classes;
    if (!classes.empty())
        return;
    auto add = [&](const wchar_t* name, WNDPROC proc, PaintFn paint, DumpFn dump) {
        classes[upper(name)] = WindowClass{name, proc, paint, dump};
    };
    add(L"BUTTON", buttonProc, paintButton, dumpButton);
    add(L"EDIT", editProc, paintEdit, dumpEdit);
    add(L"STATIC", staticProc, paintStatic, dumpStatic);
    add(L"COMBOBOX", comboProc, paintCombo, dumpCombo);
    add(WC_LISTVIEWW, listViewProc, paintListView, dumpListView);
    add(WC_TREEVIEWW, treeViewProc, paintTreeView, dumpTreeView);
    // Windows of this class become dialogs, because CreateWindowExW marks any window whose
    // procedure is DefDlgProcW.
    add(L"#32770", DefDlgProcW, paintDialog, nullptr);
}

// Truncates to size - 1 characters plus a terminator and returns the count copied; "hello" into
// size 4 gives "hel" and 3.
LRESULT copyText(std::wstring_view text, LPWSTR buffer, int size) {
    if (!buffer || size <= 0)
        return 0;
    const int n = std::min<int>(static_cast<int>(text.size()), size - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
    return n;
}

// Backslashes and double quotes get a backslash and newlines become \n; other characters are kept
// as they are.
std::wstring quote(std::wstring_view text) {
    std::wstring out = L"\"";
    for (wchar_t c : text) {
        if (c == L'"' || c == L'\\')
            out += L'\\';
        if (c == L'\n') {
            out += L"\\n";
            continue;
        }
        out += c;
    }
    out += L'"';
    return out;
}

// The surface matches the client size, at least 1×1, and is recreated blank when the client size
// has changed. Drawing persists between calls because the same surface is reused. The returned
// memory DC belongs to the caller, who must hand it back through releaseWindowDC.
HDC windowDC(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return nullptr;
    const RECT client = clientRect(*w);
    const int width = std::max<int>(client.right, 1), height = std::max<int>(client.bottom, 1);
    if (w->surface) {
        BITMAP bm{};
        GetObjectW(w->surface, sizeof bm, &bm);
        if (bm.bmWidth != width || bm.bmHeight != height) {
            DeleteObject(w->surface);
            w->surface = nullptr;
        }
    }
    if (!w->surface) {
        void* bits = nullptr;
        w->surface = platform::gdi::createDib32(width, height, &bits);
        if (!w->surface)
            return nullptr;
        // Until someone draws, the window shows its background.
        auto* p = static_cast<uint32_t*>(bits);
        std::fill(p, p + static_cast<size_t>(width) * height, 0x00FFFFFFu);
    }
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, w->surface);
    return dc;
}

// Deleting the DC is what reports the window as changed, so drawing shows only once the DC is
// returned.
bool releaseWindowDC(HWND hwnd, HDC hdc) {
    Window* w = find(hwnd);
    if (!w || !hdc)
        return false;
    const bool ok = DeleteDC(hdc) != FALSE;
    if (ok)
        changed(*w);
    return ok;
}

}  // namespace platform::ui::detail

// ---------------------------------------------------------------------------------------
// Classes and creation.

ATOM RegisterClassW(const WNDCLASSW* wc) {
    // Needs a name and a procedure; a name already present, in any letter case and including the
    // built-ins, returns 0. User classes have no paint or dump function. The atom is 0xC000 plus
    // the table size; with the seven built-ins, the first user class gets 0xC008.
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
        return 0;
    registerBuiltinClasses();
    auto& classes = state().classes;
    const std::wstring key = upper(wc->lpszClassName);
    if (classes.count(key))
        return 0;
    classes[key] = WindowClass{wc->lpszClassName, wc->lpfnWndProc, nullptr, nullptr};
    return static_cast<ATOM>(0xC000 + classes.size());
}

// Only the procedure and class name are filled; the name points into the class table's own string.
BOOL GetClassInfoW(HINSTANCE, LPCWSTR className, WNDCLASSW* wc) {
    const WindowClass* c = className ? findClass(className) : nullptr;
    if (!c || !wc)
        return FALSE;
    *wc = WNDCLASSW{};
    wc->lpfnWndProc = c->proc;
    wc->lpszClassName = c->name.c_str();
    return TRUE;
}

// Returns the stored class name truncated to maxCount - 1 characters.
int GetClassNameW(HWND hwnd, LPWSTR buffer, int maxCount) {
    Window* w = find(hwnd);
    if (!w || !buffer || maxCount <= 0)
        return 0;
    const std::wstring& name = w->windowClass->name;
    const int n = std::min<int>(static_cast<int>(name.size()), maxCount - 1);
    std::copy_n(name.c_str(), n, buffer);
    buffer[n] = 0;
    return n;
}

HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    const WindowClass* wc = className ? findClass(className) : nullptr;
    Window* parentWindow = find(parent);
    // A child needs a live parent; a top-level window may name an unknown parent, which is then
    // kept as its owner.
    if (!wc || ((style & WS_CHILD) && !parentWindow)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    State& s = state();
    auto owned = std::make_unique<Window>();
    Window* w = owned.get();
    w->handle = reinterpret_cast<HWND>(s.nextHandle);
    s.nextHandle += 4;
    w->windowClass = wc;
    w->proc = wc->proc;
    w->style = style;
    w->exStyle = exStyle;
    w->text = windowName ? windowName : L"";
    w->rect = RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->dialog = wc->proc == DefDlgProcW;
    // Children join the parent's list and take their id from the menu argument; top-level windows
    // keep the parent only as an owner.
    if (style & WS_CHILD) {
        w->parent = parentWindow;
        w->id = static_cast<int>(reinterpret_cast<intptr_t>(menu));
        parentWindow->children.push_back(w);
    } else {
        w->owner = parent;
    }
    // New windows start with the parent's font, if any.
    if (parentWindow)
        w->font = parentWindow->font;
    const HWND handle = w->handle;
    // The window is in the table before any message, so its procedure can call find and other
    // functions on it during creation.
    s.windows[handle] = std::move(owned);

    if (creationHook())
        creationHook()(handle);
    CREATESTRUCTW cs{param,      instance,  menu,   parent, height, width, y, x, static_cast<LONG>(style),
                     windowName, className, exStyle};
    // Creation fails when WM_NCCREATE returns 0 or WM_CREATE returns -1. The procedure may already
    // have destroyed the window, so it is looked up again before anything is done.
    if (!call(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        (find(handle) && call(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1)) {
        if (Window* again = find(handle))
            destroyTree(again);
        // destroyTree puts the window in the graveyard after its last procedure call has returned,
        // so nothing else would free it now.
        freeGraveyard();
        return nullptr;
    }
    if (Window* created = find(handle))
        changed(*created);
    return handle;
}

// A window already being destroyed answers TRUE without starting again, which keeps destruction
// from running twice when a handler calls DestroyWindow.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w || w->destroying)
        return w ? TRUE : FALSE;
    if (w->parent && !(w->exStyle & WS_EX_NOPARENTNOTIFY)) {
        // The parent hears of it first (WM_PARENTNOTIFY is not modelled).
    }
    Window* parent = w->parent;
    destroyTree(w);
    // The parent is redrawn because it lost a child.
    if (parent)
        changed(*parent);
    // As in CreateWindowExW, nothing else frees what destroyTree just moved to the graveyard.
    freeGraveyard();
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return find(hwnd) != nullptr; }

// A child answers with its parent, a top-level window with its owner.
HWND GetParent(HWND hwnd) {
    Window* w = find(hwnd);
    if (!w)
        return nullptr;
    return w->parent ? w->parent->handle : w->owner;
}

// Moves the window to the end of the new parent's children and returns the old parent, or null if
// there was none. The style, id and owner are left as they are.
HWND SetParent(HWND child, HWND newParent) {
    Window* w = find(child);
    Window* p = find(newParent);
    if (!w || !p)
        return nullptr;
    HWND old = w->parent ? w->parent->handle : nullptr;
    if (w->parent) {
        auto& siblings = w->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
    }
    w->parent = p;
    p->children.push_back(w);
    return old;
}

// Siblings are the parent's child list in creation order; a top-level window has none, so the
// sibling relations return null for it.
HWND GetWindow(HWND hwnd, UINT relation) {
    Window* w = find(hwnd);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front()->handle;
    if (relation == GW_OWNER)
        return w->owner;
    if (!w->parent)
        return nullptr;
    auto& siblings = w->parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), w);
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front()->handle;
    case GW_HWNDLAST: return siblings.back()->handle;
    case GW_HWNDNEXT: return (it + 1) == siblings.end() ? nullptr : (*(it + 1))->handle;
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : (*(it - 1))->handle;
    default: return nullptr;
    }
}

// Any ancestor counts, not only the direct parent; a window is not its own child.
BOOL IsChild(HWND parent, HWND hwnd) {
    Window* w = find(hwnd);
    for (Window* p = w ? w->parent : nullptr; p; p = p->parent)
        if (p->handle == parent)
            return TRUE;
    return FALSE;
}

// Only direct children are searched, and with repeated ids the first created wins.
HWND GetDlgItem(HWND dialog, int id) {
    Window* d = find(dialog);
    if (!d)
        return nullptr;
    for (Window* c : d->children)
        if (c->id == id)
            return c->handle;
    return nullptr;
}

// Top-level windows answer 0 whatever id they hold.
int GetDlgCtrlID(HWND hwnd) {
    Window* w = find(hwnd);
    return w && w->parent ? w->id : 0;
}

LONG_PTR GetWindowLongPtrW(HWND hwnd, int index) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (index) {
    // Styles go through LONG, so a style with the high bit set comes back sign-extended.
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->exStyle);
    case GWLP_ID: return w->id;
    case GWLP_USERDATA: return w->userData;
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case DWLP_MSGRESULT: return w->dialog ? w->msgResult : 0;
    default: return 0;
    }
}

// The previous value comes from the getter, so it has the same sign extension. An unknown index
// changes nothing and returns 0. A null procedure is ignored but the old one is still returned.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtrW(hwnd, index);
    switch (index) {
    case GWL_STYLE: {
        const bool wasVisible = w->style & WS_VISIBLE;
        w->style = static_cast<DWORD>(value);
        // Only a change of visibility causes a redraw; other style bits take effect silently.
        if (wasVisible != bool(w->style & WS_VISIBLE))
            changed(*w);
        break;
    }
    case GWL_EXSTYLE: w->exStyle = static_cast<DWORD>(value); break;
    case GWLP_ID: w->id = static_cast<int>(value); break;
    case GWLP_USERDATA: w->userData = value; break;
    case GWLP_WNDPROC:
        if (value)
            w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case DWLP_MSGRESULT: w->msgResult = value; break;
    default: return 0;
    }
    return old;
}

LONG GetWindowLongW(HWND hwnd, int index) { return static_cast<LONG>(GetWindowLongPtrW(hwnd, index)); }
LONG SetWindowLongW(HWND hwnd, int index, LONG value) {
    return static_cast<LONG>(SetWindowLongPtrW(hwnd, index, value));
}

// Goes through WM_SETTEXT so a procedure that handles the text sees the change; null sets an empty
// text.
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
    if (!find(hwnd))
        return FALSE;
    return SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : L"")) != 0;
}

int GetWindowTextW(HWND hwnd, LPWSTR buffer, int maxCount) {
    if (!buffer || maxCount <= 0)
        return 0;
    // Emptied first, so a procedure that does not answer WM_GETTEXT leaves an empty string.
    buffer[0] = 0;
    return static_cast<int>(
        SendMessageW(hwnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthW(HWND hwnd) { return static_cast<int>(SendMessageW(hwnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) { return SetWindowTextW(GetDlgItem(dialog, id), text); }

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int maxCount) {
    return static_cast<UINT>(GetWindowTextW(GetDlgItem(dialog, id), buffer, maxCount));
}

// Any command except SW_HIDE shows the window. The result is the previous visibility;
// WM_SHOWWINDOW and the redraw happen only when it actually changes.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    const bool show = command != SW_HIDE;
    if (show != bool(wasVisible)) {
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        SendMessageW(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        changed(*w);
    }
    return wasVisible;
}

// Visible only when the window and every ancestor have WS_VISIBLE.
BOOL IsWindowVisible(HWND hwnd) {
    for (Window* w = find(hwnd); w; w = w->parent)
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    return find(hwnd) ? TRUE : FALSE;
}

// Returns whether the window was disabled before. WM_ENABLE is sent only when the state flips,
// which is when the old disabled state equals the new enable flag.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    const BOOL wasDisabled = windowDisabled(w) ? TRUE : FALSE;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (bool(wasDisabled) == bool(enable)) {
        SendMessageW(hwnd, WM_ENABLE, enable, 0);
        changed(*w);
    }
    // A window that loses enablement also loses the focus.
    if (!enable && state().focus == hwnd)
        SetFocus(nullptr);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = find(hwnd);
    return w && !windowDisabled(w) ? TRUE : FALSE;
}

// rect is relative to the parent's client area for children, so the parent's client origin in
// screen terms is added.
BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    Window* w = find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = w->rect;
    if (w->parent) {
        POINT origin{0, 0};
        ClientToScreen(w->parent->handle, &origin);
        OffsetRect(rect, origin.x, origin.y);
    }
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    Window* w = find(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = clientRect(*w);
    return TRUE;
}

// The insert-after window is ignored. Show and hide happen before WM_MOVE and WM_SIZE, and WM_SIZE
// carries the new client size rather than the outer one. Each message goes only when that aspect
// changed.
BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    Window* w = find(hwnd);
    if (!w)
        return FALSE;
    RECT r = w->rect;
    if (!(flags & SWP_NOMOVE))
        OffsetRect(&r, x - r.left, y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        r.right = r.left + std::max(cx, 0);
        r.bottom = r.top + std::max(cy, 0);
    }
    const bool resized =
        (r.right - r.left) != (w->rect.right - w->rect.left) || (r.bottom - r.top) != (w->rect.bottom - w->rect.top);
    const bool moved = r.left != w->rect.left || r.top != w->rect.top;
    w->rect = r;
    if (flags & SWP_SHOWWINDOW)
        ShowWindow(hwnd, SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowWindow(hwnd, SW_HIDE);
    if (moved)
        SendMessageW(hwnd, WM_MOVE, 0, MAKELPARAM(r.left, r.top));
    if (resized) {
        const RECT client = clientRect(*w);
        SendMessageW(hwnd, WM_SIZE, 0, MAKELPARAM(client.right, client.bottom));
    }
    // A handler of WM_MOVE or WM_SIZE may have destroyed the window.
    if (Window* again = find(hwnd))
        changed(*again);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Adds the origin and frame insets of the window and every ancestor. Example: a child at (10, 20)
// with no frame, inside a top-level window at (100, 50) with a 1-pixel border, maps client (0, 0)
// to (111, 71).
BOOL ClientToScreen(HWND hwnd, LPPOINT point) {
    Window* w = find(hwnd);
    if (!w || !point)
        return FALSE;
    for (; w; w = w->parent) {
        const RECT in = insets(*w);
        point->x += w->rect.left + in.left;
        point->y += w->rect.top + in.top;
    }
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT point) {
    POINT origin{0, 0};
    if (!point || !ClientToScreen(hwnd, &origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// A null window on either side stands for the screen. The return packs the x and y offsets that
// were added to every point.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from)
        ClientToScreen(from, &a);
    if (to)
        ClientToScreen(to, &b);
    for (UINT i = 0; i < count; ++i) {
        points[i].x += a.x - b.x;
        points[i].y += a.y - b.y;
    }
    return MAKELONG(a.x - b.x, a.y - b.y);
}

// Horizontal values are scaled by baseX / 4 and vertical ones by baseY / 8; with baseX 6, a left
// of 8 becomes 12.
BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    Window* d = find(dialog);
    if (!d || !rect)
        return FALSE;
    rect->left = rect->left * d->baseX / 4;
    rect->right = rect->right * d->baseX / 4;
    rect->top = rect->top * d->baseY / 8;
    rect->bottom = rect->bottom * d->baseY / 8;
    return TRUE;
}

LONG GetDialogBaseUnits() { return MAKELONG(8, 16); }

// A null window means the whole screen and succeeds without a redraw; the rectangle and erase flag
// do not change what is redrawn.
BOOL InvalidateRect(HWND hwnd, const RECT*, BOOL) {
    Window* w = find(hwnd);
    if (hwnd && !w)
        return FALSE;
    if (w)
        changed(*w);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd) { return IsWindow(hwnd); }

BOOL RedrawWindow(HWND hwnd, const RECT* rect, void*, UINT) { return InvalidateRect(hwnd, rect, TRUE); }

// rcPaint is always the whole client area; EndPaint returns the DC through ReleaseDC, which
// redraws the window.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    if (!paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = GetDC(hwnd);
    GetClientRect(hwnd, &paint->rcPaint);
    return paint->hdc;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) { return paint && ReleaseDC(hwnd, paint->hdc); }

// ---------------------------------------------------------------------------------------
// Focus and capture.

HWND SetFocus(HWND hwnd) {
    State& s = state();
    const HWND old = s.focus;
    // An unknown target changes nothing and returns null.
    if (hwnd && !find(hwnd))
        return nullptr;
    if (old == hwnd)
        return old;
    if (old && find(old))
        SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // A handler of WM_KILLFOCUS may have moved the focus or destroyed the new window.
    if (hwnd && !find(hwnd))
        return old;
    s.focus = hwnd;
    if (hwnd) {
        // The dialog remembers the control so it can hand the focus back when it regains it.
        if (Window* d = dialogOf(find(hwnd)); d && d->handle != hwnd)
            d->lastFocus = hwnd;
        SendMessageW(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

// A focus whose window has gone reads as none.
HWND GetFocus() { return find(state().focus) ? state().focus : nullptr; }

// The top-level ancestor of the focused window, or null when nothing has the focus.
HWND GetActiveWindow() {
    Window* w = find(GetFocus());
    while (w && w->parent)
        w = w->parent;
    return w ? w->handle : nullptr;
}

HWND SetCapture(HWND hwnd) {
    const HWND old = state().capture;
    // An unknown window clears the capture; the window that had it gets no WM_CAPTURECHANGED here.
    state().capture = find(hwnd) ? hwnd : nullptr;
    return old;
}

BOOL ReleaseCapture() {
    const HWND old = state().capture;
    state().capture = nullptr;
    if (old && find(old))
        SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture() { return find(state().capture) ? state().capture : nullptr; }

// ---------------------------------------------------------------------------------------
// Messages.

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Synchronous: the procedure runs on this call, with no queue involved.
    return call(hwnd, message, wParam, lParam);
}

// A null window is allowed, which is how WM_QUIT is queued.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd && !find(hwnd))
        return FALSE;
    state().posted.push_back(MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
    return TRUE;
}

void PostQuitMessage(int exitCode) { PostMessageW(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

// Takes the first match in posting order. A window filter also accepts that window's descendants
// but skips messages with no window; min and max both 0 accept every message.
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    auto& q = state().posted;
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (hwnd && it->hwnd != hwnd && !IsChild(hwnd, it->hwnd))
            continue;
        if ((filterMin || filterMax) && (it->message < filterMin || it->message > filterMax))
            continue;
        if (msg)
            *msg = *it;
        if (remove & PM_REMOVE)
            q.erase(it);
        return TRUE;
    }
    return FALSE;
}

// Only Return, Escape, Tab, Backspace, Space, letters and digits produce a character; letters
// always come out lower case.
BOOL TranslateMessage(const MSG* msg) {
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    wchar_t ch = 0;
    const auto vk = static_cast<UINT>(msg->wParam);
    if (vk == VK_RETURN)
        ch = L'\r';
    else if (vk == VK_ESCAPE)
        ch = 0x1B;
    else if (vk == VK_TAB)
        ch = L'\t';
    else if (vk == VK_BACK)
        ch = 0x08;
    else if (vk == VK_SPACE)
        ch = L' ';
    else if (vk >= 'A' && vk <= 'Z')
        ch = static_cast<wchar_t>(vk - 'A' + 'a');
    else if (vk >= '0' && vk <= '9')
        ch = static_cast<wchar_t>(vk);
    if (!ch)
        return FALSE;
    // The character comes before anything posted later.
    state().posted.push_front(MSG{msg->hwnd, WM_CHAR, static_cast<WPARAM>(ch), msg->lParam, 0, {0, 0}});
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg) {
    // Messages without a window, such as WM_QUIT, are not delivered.
    if (!msg || !msg->hwnd)
        return 0;
    state().lastMessage = *msg;
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(GetDlgItem(dialog, id), message, wParam, lParam);
}

// Counted like call, so a chained procedure keeps the graveyard alive while it runs.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc)
        return 0;
    DepthGuard guard;
    return proc(hwnd, message, wParam, lParam);
}

// The same name in any letter case gets the same id; ids count up from 0xC000 in order of
// registration, and 0 is returned once they would pass 0xFFFF.
UINT RegisterWindowMessageW(LPCWSTR name) {
    if (!name || !*name)
        return 0;
    auto& table = state().registered;
    const std::wstring key = upper(name);
    auto it = table.find(key);
    if (it != table.end())
        return it->second;
    const UINT id = static_cast<UINT>(0xC000 + table.size());
    if (id > 0xFFFF)
        return 0;
    table[key] = id;
    return id;
}

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_NCCREATE: return TRUE;
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<LPCWSTR>(lParam) : L"";
        changed(*w);
        return TRUE;
    case WM_GETTEXT: return copyText(w->text, reinterpret_cast<LPWSTR>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETFONT: w->font = reinterpret_cast<HFONT>(wParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(w->font);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are masked off before it is compared with SC_CLOSE.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageW(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_KEYDOWN:
        if (wParam == VK_F1) {
            // F1 asks for help on the window that has the focus.
            HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, w->id, hwnd, 0, {0, 0}};
            SendMessageW(hwnd, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        }
        return 0;
    case WM_HELP:
        // A child passes the request on to its parent.
        if (w->parent)
            return SendMessageW(w->parent->handle, WM_HELP, wParam, lParam);
        // The request climbs to the top-level window, whose TRUE is what the sender gets.
        return TRUE;
    case WM_NOTIFY:
    case WM_COMMAND:
    case WM_GETDLGCODE: return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return 0;
    default: return 0;
    }
}

// ---------------------------------------------------------------------------------------
// Dialogs.

LRESULT DefDlgProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = find(hwnd);
    if (!w)
        return 0;
    // msgResult is cleared first so a TRUE answer without DWLP_MSGRESULT returns 0, not an old
    // value. The dialog procedure may destroy the window, so it is looked up again either way.
    if (w->dialogProc) {
        w->msgResult = 0;
        if (w->dialogProc(hwnd, message, wParam, lParam)) {
            Window* again = find(hwnd);
            return again ? again->msgResult : 0;
        }
        w = find(hwnd);
        if (!w)
            return 0;
    }
    switch (message) {
    case WM_CLOSE: {
        // The close box is the Cancel button.
        SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    }
    case WM_SETFOCUS: {
        // The last focused control is preferred while it still lives inside the dialog; otherwise
        // the first tab stop is used.
        HWND target = find(w->lastFocus) && IsChild(hwnd, w->lastFocus) ? w->lastFocus : focusTarget(w);
        if (target)
            SetFocus(target);
        return 0;
    }
    case DM_GETDEFID: {
        // The first BUTTON child styled as the default push button supplies the id.
        for (Window* c : w->children)
            if (c->windowClass->name == L"BUTTON" && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                return MAKELONG(c->id, DC_HASDEFID);
        return 0;
    }
    // Makes the named push button the default and turns every other default push button into a
    // plain one; buttons of other types are left alone.
    case DM_SETDEFID: {
        for (Window* c : w->children) {
            if (c->windowClass->name != L"BUTTON")
                continue;
            const DWORD type = c->style & BS_TYPEMASK;
            if (c->id == static_cast<int>(wParam) && type == BS_PUSHBUTTON)
                c->style = (c->style & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON;
            else if (c->id != static_cast<int>(wParam) && type == BS_DEFPUSHBUTTON)
                c->style = (c->style & ~BS_TYPEMASK) | BS_PUSHBUTTON;
        }
        return TRUE;
    }
    case WM_GETDLGCODE: return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// Tab order is the child order of visible, enabled tab stops, wrapping at both ends; an unknown or
// non-stop control leads to the first stop.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    Window* d = find(dialog);
    if (!d || d->children.empty())
        return nullptr;
    std::vector<Window*> stops;
    for (Window* c : d->children)
        if ((c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED))
            stops.push_back(c);
    if (stops.empty())
        return nullptr;
    // A control inside a control (the edit field of a combo box) counts as its parent.
    Window* current = find(control);
    while (current && current->parent && current->parent != d)
        current = current->parent;
    auto it = std::find(stops.begin(), stops.end(), current);
    if (it == stops.end())
        return stops.front()->handle;
    if (previous)
        return it == stops.begin() ? stops.back()->handle : (*(it - 1))->handle;
    return (it + 1) == stops.end() ? stops.front()->handle : (*(it + 1))->handle;
}

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
    Window* d = find(dialog);
    if (!d || !msg || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    if (msg->message != WM_KEYDOWN && msg->message != WM_CHAR)
        return FALSE;
    const auto key = static_cast<UINT>(msg->wParam);
    const bool keyDown = msg->message == WM_KEYDOWN;
    const bool isReturn = keyDown ? key == VK_RETURN : key == L'\r';
    const bool isEscape = keyDown ? key == VK_ESCAPE : key == 0x1B;
    const bool isTab = keyDown ? key == VK_TAB : key == L'\t';
    if (!isReturn && !isEscape && !isTab)
        return FALSE;
    // The control may claim the key, in which case the message goes on to normal dispatch.
    const LRESULT code = SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    if (code & DLGC_WANTALLKEYS)
        return FALSE;
    if (isTab && (code & DLGC_WANTTAB))
        return FALSE;
    // The WM_CHAR that TranslateMessage makes from a handled key is swallowed so the control does
    // not see it twice.
    if (!keyDown)
        return TRUE;  // the character of a key the dialog handled
    if (isTab) {
        HWND next = GetNextDlgTabItem(dialog, msg->hwnd, FALSE);
        if (next) {
            SetFocus(next);
            // A control that reports DLGC_HASSETSEL gets all its text selected when tabbed into.
            if (SendMessageW(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
                SendMessageW(next, EM_SETSEL, 0, -1);
        }
        return TRUE;
    }
    if (isEscape) {
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return TRUE;
    }
    // Enter: the focused push button, else the default button, else IDOK.
    Window* focused = find(msg->hwnd);
    int id = IDOK;
    // The two push-button types compare at or below BS_DEFPUSHBUTTON; check boxes and other
    // buttons fall back to the default id.
    if (focused && focused->windowClass->name == L"BUTTON" && (focused->style & BS_TYPEMASK) <= BS_DEFPUSHBUTTON) {
        id = focused->id;
    } else {
        const LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(def) == DC_HASDEFID)
            id = LOWORD(def);
    }
    HWND button = GetDlgItem(dialog, id);
    // A disabled target beeps and sends nothing; when no control has the id, WM_COMMAND still goes
    // out with a null control.
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return TRUE;
    }
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return TRUE;
}

// Stores the result and hides the dialog; the window itself is not destroyed here.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    Window* d = find(dialog);
    if (!d || !d->dialog)
        return FALSE;
    d->ended = true;
    d->result = result;
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND button = GetDlgItem(dialog, id);
    if (!button)
        return FALSE;
    SendMessageW(button, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    return static_cast<UINT>(SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0));
}

BOOL MessageBeep(UINT) { return TRUE; }

// Both values come from the last dispatched message, so they stay unchanged until another one is
// dispatched.
DWORD GetMessagePos() {
    const POINT p = state().lastMessage.pt;
    return static_cast<DWORD>(MAKELONG(p.x, p.y));
}

LONG GetMessageTime() { return static_cast<LONG>(state().lastMessage.time); }

BOOL GetCursorPos(LPPOINT point) {
    if (!point)
        return FALSE;
    *point = state().lastMessage.pt;
    return TRUE;
}

// Fixed screen values; unknown indices answer 0.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return 1920;
    case SM_CYSCREEN: return 1080;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    default: return 0;
    }
}

BOOL InitCommonControls() { return TRUE; }

// ---------------------------------------------------------------------------------------
// The message loop's side: filter, delivery of input, posted messages.

namespace platform::ui {
namespace {

MessageFilter& filter() {
    static MessageFilter instance;
    return instance;
}

// A filter that returns true consumes the message before translation and dispatch.
void run(MSG& msg) {
    if (filter() && filter()(msg))
        return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

}  // namespace

void setMessageFilter(MessageFilter f) { filter() = std::move(f); }

void setCreationHook(CreationHook hook) { creationHook() = std::move(hook); }

// Handles at most one posted message. WM_QUIT is removed but not run, and still counts as handled.
bool pumpPosted() {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        return false;
    if (msg.message != WM_QUIT)
        run(msg);
    return true;
}

// Input for an unknown window is dropped. Each input advances the message clock by 10, starting at
// 10. Messages the handlers post are drained before returning, including ones posted while
// draining.
void deliverInput(MSG msg) {
    if (!find(msg.hwnd))
        return;
    // Mouse input at a point records where the cursor was (GetMessagePos).
    if (msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST) {
        POINT p{GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam)};
        ClientToScreen(msg.hwnd, &p);
        msg.pt = p;
    }
    static DWORD clock = 0;
    msg.time = clock += 10;
    run(msg);
    while (pumpPosted()) {
    }
    freeGraveyard();
}

}  // namespace platform::ui
