// The headless backend: while a modal dialog runs, each line of the session's input is a
// dialog action ("click 1", "tree Library/Exit", "type 1001 text", ...) that is turned into
// the input messages Windows would deliver for the same mouse and keyboard use.
#include "WindowInternal.h"
#include "WinInternal.h"

#include <cstring>
#include <platform/Session.h>
#include <platform/text/Blanks.h>

#include <algorithm>
#include <cwctype>

using namespace platform::ui;
using namespace platform::ui::detail;
using platform::text::splitFirst;
using platform::text::trim;

namespace {

class HeadlessBackend : public Backend {
public:
    // Each call consumes exactly one line of session input and runs it as a dialog action. It
    // returns false only when no input is left; a failed action still returns true, because
    // performAction's result is not looked at here.
    bool waitForInput(HWND dialog) override {
        std::wstring line;
        if (!platform::nextInput(line))
            return false;
        performAction(dialog, line);
        return true;
    }
};

HeadlessBackend& headless() {
    // A function-local static, constructed on first use; backend() falls back to it whenever no
    // other backend is installed.
    static HeadlessBackend instance;
    return instance;
}

Backend*& current() {
    // Returns a reference to the pointer itself so that setBackend can assign through it. Null
    // means backend() uses the headless instance.
    static Backend* instance = nullptr;
    return instance;
}

SnapshotWriter& snapshotWriter() {
    // Stays empty until setSnapshotWriter stores one; doSnapshot tests it before calling it.
    static SnapshotWriter instance;
    return instance;
}

// Accepts an optional leading minus and then decimal digits only. An empty string, a lone "-", a
// '+' or any blank is rejected. The bound is tested before each multiply, so at most ten digits
// get through and the largest accepted value is 1000000009, which still fits in an int. For
// example, "-42" gives -42, while "12345678901" fails at its eleventh digit.
bool parseInt(const std::wstring& text, int& out) {
    if (text.empty())
        return false;
    size_t i = text[0] == L'-' ? 1 : 0;
    if (i == text.size())
        return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < L'0' || text[i] > L'9' || value > 100000000)
            return false;
        value = value * 10 + (text[i] - L'0');
    }
    out = static_cast<int>(text[0] == L'-' ? -value : value);
    return true;
}

/// A caption without its accelerator marks ("&OK" is "OK").
std::wstring plainCaption(const std::wstring& text) {
    // An '&' with a character after it is dropped and that next character is kept. So "Save &As"
    // gives "Save As", "A&&B" gives "A&B", and a trailing lone '&' stays.
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// Pre-order depth first: each child is appended before its own descendants, so the results follow
// the tree's order.
void collect(Window* w, std::vector<Window*>& out) {
    for (Window* c : w->children) {
        out.push_back(c);
        collect(c, out);
    }
}

// The dialog itself is not included; an unknown handle gives an empty list.
std::vector<Window*> controls(HWND dialog) {
    std::vector<Window*> out;
    if (Window* d = find(dialog))
        collect(d, out);
    return out;
}

bool visible(Window* w) { return IsWindowVisible(w->handle) != FALSE; }

/// A control by its id, or by its caption (accelerator marks and case ignored).
Window* control(HWND dialog, const std::wstring& idOrCaption) {
    const std::vector<Window*> all = controls(dialog);
    int id = 0;
    // A numeric argument first prefers a direct child of the dialog with that id, then any deeper
    // control with it. If no id matches, the argument is still tried as a caption below. Hidden
    // controls are found only by id.
    if (parseInt(idOrCaption, id)) {
        for (Window* w : all)
            if (w->id == id && w->parent && w->parent->handle == dialog)
                return w;
        for (Window* w : all)
            if (w->id == id)
                return w;
    }
    for (Window* w : all)
        if (visible(w) && platform::detail::equalsNoCase(plainCaption(w->text), plainCaption(idOrCaption)))
            return w;
    return nullptr;
}

// Returns the first visible match in pre-order, so an outer control wins over one nested deeper.
Window* firstOfClass(HWND dialog, const wchar_t* className) {
    for (Window* w : controls(dialog))
        if (visible(w) && platform::detail::equalsNoCase(w->windowClass->name, className))
            return w;
    return nullptr;
}

bool isClass(Window* w, const wchar_t* className) {
    // Tolerates null so that control()'s result can be tested without a separate check.
    return w && platform::detail::equalsNoCase(w->windowClass->name, className);
}

MSG message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return MSG{hwnd, msg, wParam, lParam, 0, {0, 0}}; }

/// A press and release of the left button at a point of the window; twice as a double click.
void clickAt(HWND hwnd, POINT p, bool twice) {
    const LPARAM at = MAKELPARAM(p.x, p.y);
    deliverInput(message(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at));
    deliverInput(message(hwnd, WM_LBUTTONUP, 0, at));
    if (twice) {
        deliverInput(message(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at));
        deliverInput(message(hwnd, WM_LBUTTONUP, 0, at));
    }
}

// Key-down goes to the focused window. Key-up goes to whatever holds the focus afterwards, because
// handling the key may move the focus or destroy the window; with no focus left, key-up is
// skipped. In both lParams the repeat count is 1, and the key-up value also sets bits 30 and 31
// (previous state down, transition to up).
void pressKey(UINT vk) {
    const HWND focus = GetFocus();
    if (!focus)
        return;
    deliverInput(message(focus, WM_KEYDOWN, vk, 1));
    if (HWND now = GetFocus())
        deliverInput(message(now, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u)));
}

void focus(Window* w) {
    const HWND f = GetFocus();
    // Focus already inside the control, such as an edit within a combo box, is left where it is,
    // so no needless focus change is delivered.
    if (f != w->handle && !IsChild(w->handle, f))
        SetFocus(w->handle);
}

struct Key {
    const wchar_t* name;
    UINT vk;
};
// Names are matched without regard to case, and several keys have two spellings.
const Key kKeys[] = {{L"ENTER", VK_RETURN},   {L"RETURN", VK_RETURN}, {L"ESCAPE", VK_ESCAPE}, {L"ESC", VK_ESCAPE},
                     {L"TAB", VK_TAB},        {L"LEFT", VK_LEFT},     {L"RIGHT", VK_RIGHT},   {L"UP", VK_UP},
                     {L"DOWN", VK_DOWN},      {L"HOME", VK_HOME},     {L"END", VK_END},       {L"DELETE", VK_DELETE},
                     {L"BACKSPACE", VK_BACK}, {L"SPACE", VK_SPACE},   {L"F1", VK_F1},         {L"F2", VK_F2},
                     {L"F4", VK_F4}};

// ---- Items of lists and trees ------------------------------------------------------------

std::wstring itemText(HWND list, int index) {
    // Reads column 0 only, up to 1023 characters. The zeroed buffer makes a failed read come back
    // as an empty string.
    wchar_t buffer[1024] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = buffer;
    item.cchTextMax = 1024;
    SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return buffer;
}

int listItem(HWND list, const std::wstring& labelOrIndex) {
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    int index = -1;
    // "#N" is a zero-based index; one outside the list gives -1. A bare "#" or "#x" falls through
    // to matching by label, where the first item equal to it without regard to case wins.
    if (labelOrIndex.size() > 1 && labelOrIndex[0] == L'#' && parseInt(labelOrIndex.substr(1), index))
        return index >= 0 && index < count ? index : -1;
    for (int i = 0; i < count; ++i)
        if (platform::detail::equalsNoCase(itemText(list, i), labelOrIndex))
            return i;
    return -1;
}

POINT listItemPoint(HWND list, int index) {
    // The item is scrolled into view first so that its rectangle lies in the visible client area.
    // LVIR_ICON in left asks for the icon's rectangle, and the click goes to its centre.
    SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), FALSE);
    RECT r{};
    r.left = LVIR_ICON;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::wstring treeText(HWND tree, HTREEITEM item) {
    wchar_t buffer[1024] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = 1024;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    return buffer;
}

HTREEITEM treeChild(HWND tree, HTREEITEM parent, const std::wstring& label) {
    // A null parent walks the top-level items from TVGN_ROOT; otherwise it walks the parent's
    // children. It stops at the first sibling whose label equals the argument without regard to
    // case.
    auto item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, parent ? TVGN_CHILD : TVGN_ROOT, reinterpret_cast<LPARAM>(parent)));
    for (; item; item = reinterpret_cast<HTREEITEM>(
                     SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item))))
        if (platform::detail::equalsNoCase(treeText(tree, item), label))
            return item;
    return nullptr;
}

/// Where on the item's row a click lands: the label, or the expand button.
bool treePoint(HWND tree, HTREEITEM item, bool button, POINT& out) {
    SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    RECT r{};
    std::memcpy(&r, &item, sizeof item);  // the item goes in, as TVM_GETITEMRECT wants
    // With wParam TRUE the rectangle covers only the item's text. A failure here, for an item that
    // cannot be shown, fails the whole lookup.
    if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)))
        return false;
    const int y = (r.top + r.bottom) / 2;
    if (!button) {
        out = POINT{r.left + 2, y};
        return true;
    }
    // Scans the row's middle line from x = 0 up to the text's left edge until a hit test lands on
    // this item's button. It fails if no such point exists, as for an item with no button drawn.
    for (int x = 0; x < r.left; ++x) {
        TVHITTESTINFO hit{};
        hit.pt = POINT{x, y};
        SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.hItem == item && (hit.flags & TVHT_ONITEMBUTTON)) {
            out = hit.pt;
            return true;
        }
    }
    return false;
}

bool expanded(HWND tree, HTREEITEM item) {
    return (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

/// Finds the item of a path ("A/B/C", labels without regard to case), opening each parent
/// on the way as the user would, with a click on its expand button. The failure names
/// the label that is missing.
HTREEITEM treePath(HWND tree, const std::wstring& path, std::wstring& why) {
    HTREEITEM item = nullptr;
    size_t start = 0;
    // Each label is trimmed. For "Library/Exit", the first pass finds the top-level item
    // "Library"; the second pass opens it if it is closed and then looks for "Exit" under it. If
    // no button point is found, no click is sent, but the child lookup still runs. A trailing
    // slash leaves an empty last label to match.
    while (start <= path.size()) {
        const size_t slash = path.find(L'/', start);
        const std::wstring label =
            trim(path.substr(start, slash == std::wstring::npos ? std::wstring::npos : slash - start));
        if (item && !expanded(tree, item)) {
            POINT p;
            if (treePoint(tree, item, true, p))
                clickAt(tree, p, false);
            // The click may make the dialog close or rebuild the tree, so the handle is checked
            // before it is used again.
            if (!IsWindow(tree)) {
                why = L"the tree went away";
                return nullptr;
            }
        }
        HTREEITEM next = treeChild(tree, item, label);
        if (!next) {
            why = L"no item \"" + label + L"\"" + (item ? L" under \"" + treeText(tree, item) + L"\"" : L"");
            return nullptr;
        }
        item = next;
        if (slash == std::wstring::npos)
            break;
        start = slash + 1;
    }
    return item;
}

// ---- The actions ------------------------------------------------------------------------

struct Context {
    HWND dialog;
    std::wstring name;  // the action's word as typed
    std::wstring args;
    std::wstring why;  // a failure's reason
};

using Handler = bool (*)(Context&);

// A disabled or hidden control fails. The message says "hidden" whenever the control is not
// visible, even if it is also disabled.
bool needControl(Context& c, const std::wstring& idOrCaption, Window*& out) {
    out = control(c.dialog, idOrCaption);
    if (!out) {
        c.why = L"no control \"" + idOrCaption + L"\"";
        return false;
    }
    if (!IsWindowVisible(out->handle) || !IsWindowEnabled(out->handle)) {
        c.why = L"control \"" + idOrCaption + L"\" is " + (IsWindowVisible(out->handle) ? L"disabled" : L"hidden");
        return false;
    }
    return true;
}

bool doClick(Context& c) {
    Window* w = nullptr;
    if (c.args.empty()) {
        c.why = L"expected a control id or caption";
        return false;
    }
    if (!needControl(c, c.args, w))
        return false;
    const RECT r = clientRect(*w);
    // The centre of the client area, for example (37, 11) for a 75×23 control.
    clickAt(w->handle, POINT{r.right / 2, r.bottom / 2}, false);
    return true;
}

bool doDoubleClick(Context& c) {
    // The first word names the control and the rest is the item. A list view takes a label or
    // "#N", a tree view takes a path, and any other control takes no item and is double-clicked at
    // its centre.
    auto [id, item] = splitFirst(c.args);
    Window* w = nullptr;
    if (!needControl(c, id, w))
        return false;
    if (isClass(w, WC_LISTVIEWW)) {
        const int index = listItem(w->handle, item);
        if (index < 0) {
            c.why = L"no list item \"" + item + L"\"";
            return false;
        }
        clickAt(w->handle, listItemPoint(w->handle, index), true);
        return true;
    }
    if (isClass(w, WC_TREEVIEWW)) {
        HTREEITEM found = treePath(w->handle, item, c.why);
        POINT p;
        if (!found || !treePoint(w->handle, found, false, p)) {
            // Keeps treePath's own reason; the generic one is used only when the path was found
            // but no point on it was.
            if (c.why.empty())
                c.why = L"item \"" + item + L"\" cannot be shown";
            return false;
        }
        clickAt(w->handle, p, true);
        return true;
    }
    if (!item.empty()) {
        c.why = L"control \"" + id + L"\" has no items";
        return false;
    }
    const RECT r = clientRect(*w);
    clickAt(w->handle, POINT{r.right / 2, r.bottom / 2}, true);
    return true;
}

/// The control an item action names: "ID rest" when the first word is the id of such a
/// control, else the dialog's first visible one.
Window* itemControl(Context& c, const wchar_t* className, std::wstring& rest) {
    // The first word counts as an id only when more text follows, it parses as a number, and the
    // control with that id is of the wanted class. So "tree 1001 A/B" picks control 1001 with path
    // "A/B", while "tree 12 Months" with no tree 12 searches the first visible tree for "12
    // Months". A control chosen by id is not checked for visibility or being enabled.
    auto [first, remainder] = splitFirst(c.args);
    int id = 0;
    if (!remainder.empty() && parseInt(first, id)) {
        Window* w = control(c.dialog, first);
        if (isClass(w, className)) {
            rest = remainder;
            return w;
        }
    }
    rest = c.args;
    return firstOfClass(c.dialog, className);
}

bool doTree(Context& c) {
    std::wstring path;
    Window* w = itemControl(c, WC_TREEVIEWW, path);
    if (!w) {
        c.why = L"the dialog shows no tree";
        return false;
    }
    if (path.empty()) {
        c.why = L"expected a path";
        return false;
    }
    HTREEITEM item = treePath(w->handle, path, c.why);
    POINT p;
    if (!item || !treePoint(w->handle, item, false, p)) {
        if (c.why.empty())
            c.why = L"item cannot be shown";
        return false;
    }
    clickAt(w->handle, p, false);
    return true;
}

bool doList(Context& c) {
    std::wstring label;
    Window* w = itemControl(c, WC_LISTVIEWW, label);
    if (!w) {
        c.why = L"the dialog shows no list";
        return false;
    }
    const int index = listItem(w->handle, label);
    if (index < 0) {
        c.why = L"no list item \"" + label + L"\"";
        return false;
    }
    clickAt(w->handle, listItemPoint(w->handle, index), false);
    return true;
}

bool doType(Context& c) {
    // The line is split by hand rather than with splitFirst so that exactly one blank is dropped:
    // "type 1001  x" types " x".
    const std::wstring args = c.args;
    size_t blank = 0;
    while (blank < args.size() && !std::iswspace(args[blank]))
        ++blank;
    const std::wstring id = args.substr(0, blank);
    // The text is the rest of the line after one blank; it may start with blanks.
    const std::wstring text = blank < args.size() ? args.substr(blank + 1) : std::wstring();
    Window* w = nullptr;
    if (!needControl(c, id, w))
        return false;
    // The low two style bits hold the combo box's kind; a drop-down list has no edit to type into
    // and is rejected.
    const bool combo = isClass(w, L"COMBOBOX") && (w->style & 3) != CBS_DROPDOWNLIST;
    if (!isClass(w, L"EDIT") && !combo) {
        c.why = L"control \"" + id + L"\" takes no text";
        return false;
    }
    if (w->style & ES_READONLY && isClass(w, L"EDIT")) {
        c.why = L"control \"" + id + L"\" is read-only";
        return false;
    }
    focus(w);
    // The focus may now be on a child of the control, such as a combo box's edit, so text goes to
    // whatever window actually holds it.
    HWND target = GetFocus();
    if (!target)
        return true;
    // Selects all existing text, so the first typed character replaces it and Delete clears it.
    SendMessageW(target, EM_SETSEL, 0, -1);
    if (text.empty()) {
        pressKey(VK_DELETE);
        return true;
    }
    // Each character goes to the current focus, and typing stops if the focus is lost part way
    // through.
    for (wchar_t ch : text) {
        const HWND now = GetFocus();
        if (!now)
            break;
        deliverInput(message(now, WM_CHAR, static_cast<WPARAM>(ch), 1));
    }
    return true;
}

bool doKey(Context& c) {
    auto [id, keyName] = splitFirst(c.args);
    Window* w = nullptr;
    if (!needControl(c, id, w))
        return false;
    const Key* key = nullptr;
    // Names in the table are unique, so at most one entry matches.
    for (const Key& k : kKeys)
        if (platform::detail::equalsNoCase(keyName, k.name))
            key = &k;
    if (!key) {
        c.why = L"unknown key \"" + keyName + L"\"";
        return false;
    }
    focus(w);
    pressKey(key->vk);
    return true;
}

bool doFocus(Context& c) {
    Window* w = nullptr;
    if (!needControl(c, c.args, w))
        return false;
    // Unlike focus(), this always calls SetFocus, even when the focus is already inside the
    // control.
    SetFocus(w->handle);
    return true;
}

bool doScroll(Context& c) {
    auto [id, where] = splitFirst(c.args);
    Window* w = nullptr;
    if (!needControl(c, id, w))
        return false;
    UINT code;
    if (platform::detail::equalsNoCase(where, L"end"))
        code = SB_BOTTOM;
    else if (platform::detail::equalsNoCase(where, L"top"))
        code = SB_TOP;
    else if (platform::detail::equalsNoCase(where, L"down"))
        code = SB_PAGEDOWN;
    else if (platform::detail::equalsNoCase(where, L"up"))
        code = SB_PAGEUP;
    else {
        c.why = L"expected end, top, down or up";
        return false;
    }
    // A page or end scroll followed by SB_ENDSCROLL, as a scroll bar sends them. The second
    // message is sent only if the control survived the first.
    deliverInput(message(w->handle, WM_VSCROLL, MAKEWPARAM(code, 0), 0));
    if (IsWindow(w->handle))
        deliverInput(message(w->handle, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0));
    return true;
}

bool doClose(Context& c) {
    // The same system command as the title bar's close box, so the dialog's own close handling
    // runs.
    deliverInput(message(c.dialog, WM_SYSCOMMAND, SC_CLOSE, 0));
    return true;
}

bool doSnapshot(Context& c) {
    if (c.args.empty()) {
        c.why = L"expected a file name";
        return false;
    }
    if (!snapshotWriter()) {
        c.why = L"no picture writer in this program";
        return false;
    }
    // The whole rest of the line, blanks included, is passed on as the file name.
    if (!snapshotWriter()(c.dialog, c.args)) {
        c.why = L"cannot write " + c.args;
        return false;
    }
    return true;
}

bool doDump(Context& c) {
    // Ends with its line feed, so that the next record starts a line of its own.
    platform::transcript(L"\n" + dumpWindow(c.dialog));
    return true;
}

bool doEscape(Context&) {
    // Goes to the focused window, not to any named control.
    pressKey(VK_ESCAPE);
    return true;
}

bool doEnter(Context&) {
    pressKey(VK_RETURN);
    return true;
}

bool doHelp(Context& c);

// Looked up by name without regard to case; the table's order is also the order help lists them
// in.
struct Action {
    const wchar_t* name;
    const wchar_t* usage;  // what `help` shows
    Handler handler;
};

const Action kActions[] = {
    {L"click", L"click ID|caption          a button, by control id or caption", doClick},
    {L"dblclick", L"dblclick ID LABEL|#N      a list item (or a tree path) double-clicked", doDoubleClick},
    {L"tree", L"tree [ID] PATH            the tree item of labels joined with \"/\"", doTree},
    {L"list", L"list [ID] LABEL|#N        a list item selected by label or index", doList},
    {L"type", L"type ID TEXT              the box's text replaced by TEXT (empty: cleared)", doType},
    {L"key", L"key ID KEY                ENTER ESCAPE TAB LEFT RIGHT UP DOWN HOME END DELETE F1 ...", doKey},
    {L"focus", L"focus ID                  the keyboard focus to the control", doFocus},
    {L"scroll", L"scroll ID end|top|down|up the control scrolled", doScroll},
    {L"close", L"close                     the close box", doClose},
    {L"snapshot", L"snapshot FILE.png         a picture of the dialog", doSnapshot},
    {L"dump", L"dump                      every control's state", doDump},
    {L"help", L"help                      this list and the dialog's controls", doHelp},
    {L"ESC", L"ESC, an empty line        Escape, Enter where the focus is", doEscape}};

/// The actions, then the dialog's controls: the first line of each control's dump (its kind,
/// id and caption).
bool doHelp(Context& c) {
    std::wstring text = L"\nDialog actions:";
    for (const Action& a : kActions)
        text += L"\n  " + std::wstring(a.usage);
    const std::wstring dump = dumpWindow(c.dialog);
    // The heading takes the dump's first line. After it, only lines that start with a non-blank
    // character and are not "dialog " or "focus " lines are listed, so indented detail lines are
    // left out.
    text += L"\nControls of the " + dump.substr(0, dump.find(L'\n')) + L":";
    size_t at = 0;
    while (at < dump.size()) {
        size_t end = dump.find(L'\n', at);
        if (end == std::wstring::npos)
            end = dump.size();
        const std::wstring line = dump.substr(at, end - at);
        const bool control =
            !line.empty() && line[0] != L' ' && line.rfind(L"dialog ", 0) != 0 && line.rfind(L"focus ", 0) != 0;
        if (control)
            text += L"\n  " + line;
        at = end + 1;
    }
    platform::transcript(text + L"\n");
    return true;
}

}  // namespace

namespace platform::ui {

// An installed backend takes precedence; otherwise the headless one is used.
Backend& backend() { return current() ? *current() : headless(); }

// Passing null restores the headless backend.
void setBackend(Backend* b) { current() = b; }

void setSnapshotWriter(SnapshotWriter writer) { snapshotWriter() = std::move(writer); }

bool performAction(HWND dialog, std::wstring_view line) {
    // A blank line trims to empty and counts as Enter. Every other line is recorded before it
    // runs, so a failure report follows its own record.
    const std::wstring text = trim(line);
    auto [word, rest] = splitFirst(text);
    Context c{dialog, word, rest, {}};
    if (text.empty()) {
        // Enter, where the keyboard focus is.
        platform::record(L"Dialog", L"Enter");
        return doEnter(c);
    }
    platform::record(L"Dialog", text);
    // The first action whose name matches the word runs. Its failure is reported with the whole
    // line and the handler's reason, and any other word is reported as unknown.
    for (const Action& a : kActions) {
        if (platform::detail::equalsNoCase(word, a.name)) {
            if (a.handler(c))
                return true;
            platform::reportFailure(text + L": " + c.why);
            return false;
        }
    }
    platform::reportFailure(text + L": unknown dialog action");
    return false;
}

}  // namespace platform::ui
