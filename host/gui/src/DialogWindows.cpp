// The windowed backend: every top-level dialog of the window framework is a GTK window of
// its size, painted by the framework's own painter (the one dialog pictures use); button
// presses, the wheel, keys and typed characters become the window messages Windows would
// deliver, handed to the framework's message loop.
#include "GuiImpl.h"

#include <algorithm>
#include <cwchar>

#include "host/Session.h"
#include "host/render/DialogPicture.h"

namespace host::gui {

namespace {

// A second press of the left button counts as a double click within 500 ms and 4 pixels of the
// first, on the same target.
constexpr guint32 kDoubleClickMs = 500;
constexpr double kDoubleClickDistance = 4;
// The caption is painted by the framework; clicks within its height, above the client area, move
// the window or hit the close box at its right.
constexpr int kCaptionHeight = 26;  // the painted caption, frame included
constexpr int kCloseBoxWidth = 46;
// One notch of the wheel, the unit WM_MOUSEWHEEL counts in.
constexpr int kWheelDelta = 120;  // one notch of the wheel

using Shown = DialogWindows::Shown;

// Each connected signal gets its own Link, owned by the signal's closure and freed by freeLink
// when the handler goes, as it does when the widget is destroyed.
struct Link {
    DialogWindows* backend;
    Shown* shown;
};

/// The top-level window that holds hwnd.
HWND rootOf(HWND hwnd) {
    while (hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)) {
        const HWND parent = GetParent(hwnd);
        if (!parent)
            break;
        hwnd = parent;
    }
    return hwnd;
}

// "#32770" is the class name Windows gives dialog boxes.
bool isDialog(HWND hwnd) {
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    return std::wcscmp(name, L"#32770") == 0;
}

// The low four style bits hold a button's kind. Group boxes are skipped in hit tests so the
// controls inside them get the clicks.
bool isGroupBox(HWND hwnd) {
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    return wcscasecmp(name, L"BUTTON") == 0 && (GetWindowLongW(hwnd, GWL_STYLE) & 0xF) == BS_GROUPBOX;
}

// Right and bottom edges are excluded, as for Windows rectangles.
bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

/// The deepest visible, enabled child of parent under the screen point (of overlapping
/// ones the smallest: a control before the frame around it); parent itself when none.
HWND windowAt(HWND parent, POINT screen) {
    HWND best = nullptr;
    long bestArea = 0;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || isGroupBox(child))
            continue;
        RECT r{};
        GetWindowRect(child, &r);
        if (!contains(r, screen))
            continue;
        const long area = static_cast<long>(r.right - r.left) * (r.bottom - r.top);
        if (!best || area < bestArea) {
            best = child;
            bestArea = area;
        }
    }
    if (!best)
        return parent;
    if (!IsWindowEnabled(best))
        return nullptr;
    return windowAt(best, screen);
}

// Mouse messages carry client coordinates packed into LPARAM.
LPARAM clientPoint(HWND hwnd, POINT screen) {
    POINT p = screen;
    ScreenToClient(hwnd, &p);
    return MAKELPARAM(p.x, p.y);
}

// Keys not listed give 0 and are then treated as typed characters. The F1 to F12 keys are
// contiguous in both GDK and Windows, so one offset maps them.
UINT virtualKey(guint keyval) {
    switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
        return VK_RETURN;
    case GDK_KEY_Escape:
        return VK_ESCAPE;
    case GDK_KEY_Tab:
    case GDK_KEY_ISO_Left_Tab:
        return VK_TAB;
    case GDK_KEY_BackSpace:
        return VK_BACK;
    case GDK_KEY_Delete:
        return VK_DELETE;
    case GDK_KEY_Left:
        return VK_LEFT;
    case GDK_KEY_Right:
        return VK_RIGHT;
    case GDK_KEY_Up:
        return VK_UP;
    case GDK_KEY_Down:
        return VK_DOWN;
    case GDK_KEY_Home:
        return VK_HOME;
    case GDK_KEY_End:
        return VK_END;
    case GDK_KEY_Page_Up:
        return VK_PRIOR;
    case GDK_KEY_Page_Down:
        return VK_NEXT;
    default:
        if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F12)
            return VK_F1 + (keyval - GDK_KEY_F1);
        return 0;
    }
}

// The whole dialog is painted from the framework's state on every draw.
gboolean onDraw(GtkWidget*, cairo_t* cr, gpointer data) {
    const Link& link = *static_cast<Link*>(data);
    host::render::paintDialog(cr, link.shown->hwnd);
    return TRUE;
}

/// A GTK event handed to the backend's handler for the window it came from.
template <typename Event, void (DialogWindows::*handler)(Shown&, Event*)>
gboolean forward(GtkWidget*, Event* event, gpointer data) {
    const Link& link = *static_cast<Link*>(data);
    (link.backend->*handler)(*link.shown, event);
    return TRUE;
}

// Returning TRUE keeps GTK from destroying the window; the close goes to the dialog as SC_CLOSE,
// and sync later hides or destroys the window as the framework decides.
gboolean onDelete(GtkWidget*, GdkEvent*, gpointer data) {
    const Link& link = *static_cast<Link*>(data);
    link.backend->closeBox(*link.shown);
    return TRUE;
}

void freeLink(gpointer data, GClosure*) { delete static_cast<Link*>(data); }

}  // namespace

// Destroying each GTK window disconnects its handlers, which frees their Links, before the Shown
// itself is deleted.
DialogWindows::~DialogWindows() {
    for (auto& [hwnd, shown] : shown_) {
        gtk_widget_destroy(shown->window);
        delete shown;
    }
}

// Only the top-level window is recorded; sync decides later whether it is shown, hidden or gone.
void DialogWindows::windowChanged(HWND window) {
    if (const HWND root = rootOf(window))
        roots_.insert(root);
}

// Returns the one GTK window for a root, creating it on first use; its size and position are set
// by sync.
DialogWindows::Shown* DialogWindows::shownFor(HWND root) {
    if (auto it = shown_.find(root); it != shown_.end())
        return it->second;
    auto* shown = new Shown;
    shown->hwnd = root;
    shown->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(shown->window);
    // The framework paints the frame and caption itself, as in the dialog's picture.
    gtk_window_set_decorated(window, FALSE);
    gtk_window_set_resizable(window, FALSE);
    // Transient and modal: it stays above the drawing window and blocks input to it.
    gtk_window_set_transient_for(window, GTK_WINDOW(gui_.window));
    gtk_window_set_modal(window, TRUE);
    wchar_t title[256] = {};
    GetWindowTextW(root, title, 256);
    gtk_window_set_title(window, platform::toUtf8(title).c_str());
    shown->area = gtk_drawing_area_new();
    gtk_widget_set_can_focus(shown->area, TRUE);
    gtk_widget_add_events(shown->area, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK | GDK_POINTER_MOTION_MASK |
                                           GDK_SCROLL_MASK | GDK_KEY_PRESS_MASK);
    gtk_container_add(GTK_CONTAINER(shown->window), shown->area);
    auto connect = [&](GtkWidget* widget, const char* signal, GCallback callback) {
        // The Link is freed with its connection, so no handler outlives the Shown it points to.
        g_signal_connect_data(widget, signal, callback, new Link{this, shown}, freeLink, GConnectFlags(0));
    };
    connect(shown->area, "draw", G_CALLBACK(onDraw));
    connect(shown->area, "button-press-event", G_CALLBACK((forward<GdkEventButton, &DialogWindows::button>)));
    connect(shown->area, "button-release-event", G_CALLBACK((forward<GdkEventButton, &DialogWindows::button>)));
    connect(shown->area, "motion-notify-event", G_CALLBACK((forward<GdkEventMotion, &DialogWindows::motion>)));
    connect(shown->area, "scroll-event", G_CALLBACK((forward<GdkEventScroll, &DialogWindows::scroll>)));
    connect(shown->window, "key-press-event", G_CALLBACK((forward<GdkEventKey, &DialogWindows::key>)));
    connect(shown->window, "delete-event", G_CALLBACK(onDelete));
    shown_[root] = shown;
    return shown;
}

// For each recorded root: a destroyed window loses its GTK window and its record; a hidden one or
// one that is not a dialog is hidden; a visible dialog is created if needed, sized, shown and
// redrawn.
void DialogWindows::sync() {
    for (auto it = roots_.begin(); it != roots_.end();) {
        const HWND root = *it;
        auto found = shown_.find(root);
        if (!IsWindow(root)) {
            if (found != shown_.end()) {
                gtk_widget_destroy(found->second->window);
                delete found->second;
                shown_.erase(found);
            }
            it = roots_.erase(it);
            continue;
        }
        // The iterator moves on here, since this root stays recorded.
        ++it;
        const bool visible = IsWindowVisible(root) && isDialog(root);
        if (!visible) {
            if (found != shown_.end())
                gtk_widget_hide(found->second->window);
            continue;
        }
        Shown* shown = shownFor(root);
        RECT r{};
        GetWindowRect(root, &r);
        // At least one pixel each way, even for an empty rectangle.
        const int width = std::max<int>(1, r.right - r.left), height = std::max<int>(1, r.bottom - r.top);
        // Centring happens only when the size changes, so a dialog the user moved stays where it
        // is.
        if (width != shown->width || height != shown->height) {
            shown->width = width;
            shown->height = height;
            gtk_widget_set_size_request(shown->area, width, height);
            gtk_window_resize(GTK_WINDOW(shown->window), width, height);
            // Over the middle of the drawing window.
            int x = 0, y = 0, w = 0, h = 0;
            gtk_window_get_position(GTK_WINDOW(gui_.window), &x, &y);
            gtk_window_get_size(GTK_WINDOW(gui_.window), &w, &h);
            // For a dialog larger than the drawing window, max keeps it at the window's left or
            // top edge.
            gtk_window_move(GTK_WINDOW(shown->window), x + std::max(0, (w - width) / 2),
                            y + std::max(0, (h - height) / 2));
        }
        if (!gtk_widget_get_visible(shown->window)) {
            gtk_widget_show_all(shown->window);
            gtk_window_present(GTK_WINDOW(shown->window));
            gtk_widget_grab_focus(shown->area);
        }
        // Redrawn on every sync, since any delivered message may have changed what the dialog
        // shows.
        gtk_widget_queue_draw(shown->area);
    }
}

// Blocks until one input message has been delivered to the framework or the main window is closed;
// false when closed. While a script still has lines, one line becomes a dialog action instead and
// no window takes part.
bool DialogWindows::waitForInput(HWND dialog) {
    // Lines of a script that runs before the window takes over are dialog actions, as in a
    // session without windows.
    if (const host::Session* session = host::Session::current(); session && session->pendingInput() > 0) {
        std::wstring line;
        if (platform::nextInput(line)) {
            platform::ui::performAction(dialog, line);
            return true;
        }
    }
    gui_.dialogRunning = true;
    sync();
    delivered_ = false;
    while (!delivered_ && !gui_.closed) {
        // Runs GTK one event at a time; only deliver ends the wait, so caption drags and plain
        // pointer moves keep it going.
        gtk_main_iteration();
    }
    gui_.dialogRunning = false;
    // Reflects dialogs opened, closed or changed while the message was handled.
    sync();
    return !gui_.closed;
}

// Messages for a null or destroyed window are dropped and do not end the wait.
void DialogWindows::deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hwnd || !IsWindow(hwnd))
        return;
    platform::ui::deliverInput(MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
    delivered_ = true;
}

// The drawing area covers the whole window rectangle, frame included, so the screen point is the
// window's corner plus the event offset.
void DialogWindows::button(Shown& shown, GdkEventButton* event) {
    if (event->type != GDK_BUTTON_PRESS && event->type != GDK_BUTTON_RELEASE)
        return;  // GTK's own double-click events: the framework's come from the timing below
    const bool press = event->type == GDK_BUTTON_PRESS;
    RECT r{};
    GetWindowRect(shown.hwnd, &r);
    const POINT screen{r.left + static_cast<LONG>(event->x), r.top + static_cast<LONG>(event->y)};
    // The caption: the close box closes the dialog, the rest moves the window.
    RECT client{};
    GetClientRect(shown.hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(shown.hwnd, &origin);
    const bool inCaption = event->y < origin.y - r.top && event->y < kCaptionHeight;
    // While a control holds the mouse, caption presses go to it instead.
    if (event->button == 1 && inCaption && GetCapture() == nullptr) {
        // Closing needs both the press and the release on the close box; a press anywhere else
        // clears closePressed_.
        const bool onClose = event->x >= (r.right - r.left) - kCloseBoxWidth;
        if (press && onClose) {
            closePressed_ = true;
        } else if (!press && onClose && closePressed_) {
            closePressed_ = false;
            closeBox(shown);
        } else if (press) {
            gtk_window_begin_move_drag(GTK_WINDOW(shown.window), 1, static_cast<gint>(event->x_root),
                                       static_cast<gint>(event->y_root), event->time);
        }
        return;
    }
    closePressed_ = false;
    HWND target = GetCapture();
    if (!target)
        target = windowAt(shown.hwnd, screen);
    if (!target)
        return;
    const LPARAM at = clientPoint(target, screen);
    if (event->button == 1) {
        if (press) {
            // Example: presses at 1000 ms and 1300 ms, 2 pixels apart on the same control, give
            // WM_LBUTTONDOWN then WM_LBUTTONDBLCLK; clearing lastPressWindow_ after a double click
            // makes a third press at 1500 ms a plain WM_LBUTTONDOWN.
            const bool twice = target == lastPressWindow_ && event->time - lastPressTime_ <= kDoubleClickMs &&
                               std::abs(event->x - lastPressX_) <= kDoubleClickDistance &&
                               std::abs(event->y - lastPressY_) <= kDoubleClickDistance;
            lastPressWindow_ = twice ? nullptr : target;
            lastPressTime_ = event->time;
            lastPressX_ = event->x;
            lastPressY_ = event->y;
            pressed_ = true;
            deliver(target, twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, MK_LBUTTON, at);
        } else {
            pressed_ = false;
            deliver(target, WM_LBUTTONUP, 0, at);
        }
    } else if (event->button == 3) {
        // Only the left and right buttons are passed on.
        deliver(target, press ? WM_RBUTTONDOWN : WM_RBUTTONUP, press ? MK_RBUTTON : 0, at);
    }
}

void DialogWindows::motion(Shown& shown, GdkEventMotion* event) {
    // Moves matter to a control that holds the mouse or while the button is down.
    HWND target = GetCapture();
    if (!target && !pressed_)
        return;
    RECT r{};
    GetWindowRect(shown.hwnd, &r);
    const POINT screen{r.left + static_cast<LONG>(event->x), r.top + static_cast<LONG>(event->y)};
    if (!target)
        target = windowAt(shown.hwnd, screen);
    if (target)
        deliver(target, WM_MOUSEMOVE, pressed_ ? MK_LBUTTON : 0, clientPoint(target, screen));
}

// Only whole notches up or down count; other scroll directions give delta 0 and are dropped. The
// signed delta goes in the high word of wParam, e.g. -120 for one notch down.
void DialogWindows::scroll(Shown& shown, GdkEventScroll* event) {
    int delta = 0;
    if (event->direction == GDK_SCROLL_UP)
        delta = kWheelDelta;
    else if (event->direction == GDK_SCROLL_DOWN)
        delta = -kWheelDelta;
    if (delta == 0)
        return;
    RECT r{};
    GetWindowRect(shown.hwnd, &r);
    const POINT screen{r.left + static_cast<LONG>(event->x), r.top + static_cast<LONG>(event->y)};
    // The wheel turns the window under the pointer (its position in screen coordinates).
    if (const HWND target = windowAt(shown.hwnd, screen))
        deliver(target, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(delta))),
                MAKELPARAM(screen.x, screen.y));
}

void DialogWindows::key(Shown& shown, GdkEventKey* event) {
    HWND focus = GetFocus();
    // When the framework's focus is not inside this dialog, keys go to the dialog itself.
    if (!focus || !IsChild(shown.hwnd, focus))
        focus = shown.hwnd;
    if (const UINT vk = virtualKey(event->keyval)) {
        // A key-down, then a key-up to whatever holds the focus afterwards, since a key such as
        // Tab may have moved it. lParam 1 is a repeat count of one; 0xC0000001 also sets the
        // previous-state and transition bits a key-up carries.
        deliver(focus, WM_KEYDOWN, vk, 1);
        if (const HWND now = GetFocus())
            deliver(now, WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
        return;
    }
    // Control and Alt combinations are not typed characters.
    if (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))
        return;
    // A typed character, as the keyboard layout gives it.
    const gunichar ch = gdk_keyval_to_unicode(event->keyval);
    // Only characters that fit one UTF-16 unit, from the space up, are sent as WM_CHAR.
    if (ch >= 0x20 && ch <= 0xFFFF)
        deliver(focus, WM_CHAR, static_cast<WPARAM>(ch), 1);
}

// Both the painted close box and the window manager's close come here, as the close command
// Windows would send.
void DialogWindows::closeBox(Shown& shown) { deliver(shown.hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

}  // namespace host::gui
