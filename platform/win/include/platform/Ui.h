// The seam between the headless window framework and whatever shows it: the painting
// interface every window paints through, the backend that supplies user input while a
// modal dialog runs, and the dialog actions of a session. See platform/README.md.
#pragma once

#include <win/User.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

/// Pixels of an image, top row first, 0xAARRGGBB.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
};

/// What a window paints on. Coordinates are pixels of the current window's client area
/// (the painter translates and clips before it paints a window). Texts are drawn in the
/// dialog font; format takes the DrawText flags DT_LEFT, DT_CENTER, DT_RIGHT, DT_VCENTER,
/// DT_SINGLELINE, DT_WORDBREAK and DT_END_ELLIPSIS.
class Canvas {
public:
    virtual ~Canvas() = default;
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(int dx, int dy) = 0;
    /// Narrows painting to rect (current coordinates) until the matching restore.
    virtual void clip(const RECT& rect) = 0;
    virtual void fillRect(const RECT& rect, COLORREF color) = 0;
    /// A one-pixel outline just inside rect.
    virtual void frameRect(const RECT& rect, COLORREF color) = 0;
    virtual void line(int x0, int y0, int x1, int y1, COLORREF color) = 0;
    virtual void text(const RECT& rect, std::wstring_view text, COLORREF color, UINT format) = 0;
    /// Width of text in pixels in the dialog font.
    virtual int textWidth(std::wstring_view text) = 0;
    /// Draws image scaled into dest, blending by its alpha.
    virtual void image(const RECT& dest, const Pixels& image) = 0;
    /// The dotted rectangle of the keyboard focus.
    virtual void focusRect(const RECT& rect) = 0;
};

/// Paints the window and its visible children, each through its class's painting.
void paintWindow(HWND window, Canvas& canvas);
/// Every control's state, one control a block (what the dump action prints).
std::wstring dumpWindow(HWND window);

/// What shows windows to a user and turns the user's input into messages.
class Backend {
public:
    virtual ~Backend() = default;
    /// Called by a modal loop when no posted message is left: delivers the user's next
    /// input to the dialog (through deliverInput) and returns true, or returns false when
    /// the user's input has run out.
    virtual bool waitForInput(HWND dialog) = 0;
    /// A window was shown, hidden, moved, destroyed or needs painting.
    virtual void windowChanged(HWND) {}
};
/// The backend in use; the headless one (session actions) unless another is set.
Backend& backend();
/// Installs a backend (nullptr: the headless one again). The caller keeps it alive.
void setBackend(Backend* backend);

/// Filters a message before it is dispatched (the class library's PreTranslateMessage
/// walk); true when the message was taken.
using MessageFilter = std::function<bool(MSG&)>;
void setMessageFilter(MessageFilter filter);
/// Delivers one input message as the message loop would: filter, TranslateMessage,
/// DispatchMessage; then runs every message posted meanwhile.
void deliverInput(MSG msg);
/// Runs one posted message (filtered and dispatched); false when none is queued.
bool pumpPosted();

/// Creates a dialog and its controls from a template of module (dialog units to pixels
/// with the template font's base units), sends WM_SETFONT and WM_INITDIALOG (through
/// proc, when given) and shows it when the template says so. nullptr when a control's
/// class is unknown.
HWND createDialog(HMODULE module, const void* dialogTemplate, HWND parent, DLGPROC proc, LPARAM param);
/// Runs the modal loop of a created dialog until EndDialog: posted messages first, then
/// the backend's next input. Input that runs out closes the dialog as Escape would. The
/// result is EndDialog's.
INT_PTR runModal(HWND dialog);

/// Called for every window as it is created, before WM_NCCREATE (the class library
/// attaches its window objects here).
using CreationHook = std::function<void(HWND)>;
void setCreationHook(CreationHook hook);

/// Performs one dialog action of a session line on the dialog ("click 1", "type 1001
/// abc", "tree Library/Exit", "dump", ...). A bad action prints one line starting with
/// "***" through platform::reportFailure and returns false.
bool performAction(HWND dialog, std::wstring_view line);

/// Writes a picture of the dialog to a PNG file; installed by the host's renderer.
using SnapshotWriter = std::function<bool(HWND dialog, const std::wstring& path)>;
void setSnapshotWriter(SnapshotWriter writer);

/// Pixels of a window's own device context, when someone drew on it (GetDC): a window
/// shows them over what its class paints.
const Pixels* drawnPixels(HWND window);

}  // namespace platform::ui
