// The objects behind window handles and the helpers the control classes share (internal
// to the platform library).
#pragma once

#include <win/CommCtrl.h>
#include <platform/Ui.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::ui::detail {

/// The state a control class keeps beyond what every window has.
class ControlState {
public:
    virtual ~ControlState() = default;
};

struct Window;
using PaintFn = void (*)(Window&, Canvas&);
using DumpFn = void (*)(Window&, std::wstring&);

/// A window class: its procedure, and for the built-in classes their painting and dump.
struct WindowClass {
    std::wstring name;
    WNDPROC proc = nullptr;
    PaintFn paint = nullptr;
    DumpFn dump = nullptr;
};

struct Window {
    HWND handle = nullptr;
    const WindowClass* windowClass = nullptr;
    WNDPROC proc = nullptr;  // the current procedure (subclassing replaces it)
    Window* parent = nullptr;
    HWND owner = nullptr;
    std::vector<Window*> children;  // in creation order (the tab order of a dialog)
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::wstring text;
    RECT rect{};  // relative to the parent's client area; screen position for top-level windows
    LONG_PTR userData = 0;
    LONG_PTR msgResult = 0;
    HFONT font = nullptr;
    std::unique_ptr<ControlState> state;
    bool destroying = false;
    // The device context's pixels (GetDC), made on first use.
    HBITMAP surface = nullptr;
    Pixels drawn;  // the surface's pixels as last read
    // Dialogs.
    bool dialog = false;
    DLGPROC dialogProc = nullptr;
    int baseX = 6, baseY = 13;  // the template font's base units
    bool ended = false;
    INT_PTR result = 0;
    HWND lastFocus = nullptr;

    template <typename T>
    T& as() {
        return static_cast<T&>(*state);
    }
};

Window* find(HWND handle);
/// The frame around the client area (borders, caption, scroll bars): left, top, right, bottom.
RECT frameInsets(const Window& window);
const WindowClass* findClass(std::wstring_view name);
/// The window's client rectangle (0, 0, width, height) less borders and scroll bars.
RECT clientRect(const Window& window);
/// The keys a list or tree acts on itself (moving between items, Enter); the others go
/// the default way (F1 asks for help).
inline bool isMoveKey(WPARAM key) {
    switch (key) {
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_RETURN: return true;
    default: return false;
    }
}
/// WM_COMMAND with the control's id and code to its parent.
void command(Window& control, UINT code);
/// WM_NOTIFY to the parent with the header filled in; returns the parent's answer.
LRESULT notify(Window& control, UINT code, NMHDR* header);
/// Repaint request to the backend.
void changed(Window& window);
/// The window that is a dialog or the top-level window holding control.
Window* dialogOf(Window* control);
/// The built-in classes (BUTTON, EDIT, ...), registered at first use.
void registerBuiltinClasses();
/// Escapes a text for the dump ("..." with \" and \\).
std::wstring quote(std::wstring_view text);
/// The dialog font's average character width (layout without a canvas).
constexpr int kCharWidth = 6;
constexpr int kLineHeight = 13;

// Colours of the classic Windows look.
constexpr COLORREF kFace = RGB(240, 240, 240);
constexpr COLORREF kShadow = RGB(160, 160, 160);
constexpr COLORREF kDarkShadow = RGB(105, 105, 105);
constexpr COLORREF kHighlight = RGB(255, 255, 255);
constexpr COLORREF kWindowBack = RGB(255, 255, 255);
constexpr COLORREF kText = RGB(0, 0, 0);
constexpr COLORREF kGrayText = RGB(109, 109, 109);
constexpr COLORREF kSelection = RGB(0, 120, 215);
constexpr COLORREF kSelectionText = RGB(255, 255, 255);
constexpr COLORREF kInactiveSelection = RGB(217, 217, 217);

/// A sunken client edge (edit boxes, lists, trees).
void paintSunken(Canvas& canvas, const RECT& rect);

// Built-in class procedures and painting (one source each).
LRESULT CALLBACK buttonProc(HWND, UINT, WPARAM, LPARAM);
void paintButton(Window&, Canvas&);
void dumpButton(Window&, std::wstring&);
LRESULT CALLBACK editProc(HWND, UINT, WPARAM, LPARAM);
void paintEdit(Window&, Canvas&);
void dumpEdit(Window&, std::wstring&);
LRESULT CALLBACK staticProc(HWND, UINT, WPARAM, LPARAM);
void paintStatic(Window&, Canvas&);
void dumpStatic(Window&, std::wstring&);
LRESULT CALLBACK comboProc(HWND, UINT, WPARAM, LPARAM);
void paintCombo(Window&, Canvas&);
void dumpCombo(Window&, std::wstring&);
LRESULT CALLBACK listViewProc(HWND, UINT, WPARAM, LPARAM);
void paintListView(Window&, Canvas&);
void dumpListView(Window&, std::wstring&);
LRESULT CALLBACK treeViewProc(HWND, UINT, WPARAM, LPARAM);
void paintTreeView(Window&, Canvas&);
void dumpTreeView(Window&, std::wstring&);
void paintDialog(Window&, Canvas&);

/// Copies text into a caller's buffer of size characters (cut to fit, terminated); the
/// characters copied.
LRESULT copyText(std::wstring_view text, LPWSTR buffer, int size);

/// The text of an edit control (the combo box's edit field included).
std::wstring editText(Window& edit);

/// Image lists and icons as pixels (ImageList.cpp).
const Pixels* imageListImage(HIMAGELIST list, int index);
void imageListSize(HIMAGELIST list, int& cx, int& cy);
const Pixels* iconPixels(HICON icon);
const Pixels* bitmapPixels(HBITMAP bitmap, Pixels& scratch);

}  // namespace platform::ui::detail
