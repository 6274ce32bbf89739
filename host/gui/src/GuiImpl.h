// The state behind host::gui::Gui: the main window and the dialog windows.
#pragma once

#include <windows.h>

#include <gtk/gtk.h>
#include <platform/Session.h>
#include <platform/Ui.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/gui/Gui.h"
#include "host/render/DrawingView.h"

namespace host::gui {

/// The windowed backend: each top-level dialog of the window framework shown as a GTK
/// window of its size, painted by the framework's painter, its mouse and keys delivered as
/// window messages.
class DialogWindows : public platform::ui::Backend {
public:
    explicit DialogWindows(Gui::Impl& gui) : gui_(gui) {}
    ~DialogWindows() override;

    bool waitForInput(HWND dialog) override;
    void windowChanged(HWND window) override;
    /// Brings the GTK windows in line with the framework's: new dialogs shown, hidden ones
    /// hidden, destroyed ones closed, changed ones repainted.
    void sync();

    struct Shown {
        HWND hwnd = nullptr;
        GtkWidget* window = nullptr;
        GtkWidget* area = nullptr;
        int width = 0, height = 0;
    };

    // Input from the GTK windows (DialogWindows.cpp).
    void button(Shown& shown, GdkEventButton* event);
    void motion(Shown& shown, GdkEventMotion* event);
    void scroll(Shown& shown, GdkEventScroll* event);
    void key(Shown& shown, GdkEventKey* event);
    void closeBox(Shown& shown);

private:
    void deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    Shown* shownFor(HWND root);

    Gui::Impl& gui_;
    std::set<HWND> roots_;
    std::map<HWND, Shown*> shown_;
    bool delivered_ = false;
    // The last press, for double clicks.
    HWND lastPressWindow_ = nullptr;
    guint32 lastPressTime_ = 0;
    double lastPressX_ = 0, lastPressY_ = 0;
    bool pressed_ = false;
    bool closePressed_ = false;
};

struct Gui::Impl {
    explicit Impl(const std::string& title);
    ~Impl();

    // The main window.
    GtkWidget* window = nullptr;
    GtkWidget* area = nullptr;
    GtkWidget* history = nullptr;
    GtkWidget* historyScroll = nullptr;
    GtkWidget* prompt = nullptr;
    GtkWidget* entry = nullptr;
    GtkWidget* status = nullptr;
    bool closed = false;

    // The command line.
    std::string partial;               // the line being written (the prompt), UTF-8
    std::vector<std::string> typed;    // lines typed, oldest first
    size_t recall = 0;                 // where Up/Down are in `typed`
    std::optional<std::wstring> line;  // the line the user gave, until readLine takes it
    bool atCommandPrompt = true;
    std::wstring command;  // the command running (its name as typed)

    // The drawing.
    host::render::DrawingView view;
    const void* database = nullptr;  // the drawing shown, to zoom to a new one's extents
    bool zoomPending = true;
    bool panning = false;
    double panX = 0, panY = 0;
    guint refreshTimer = 0;
    bool cursorInside = false;
    double cursorX = 0, cursorY = 0;
    std::optional<host::render::Point2> lastPoint;  // world; the rubber band's start

    DialogWindows dialogs{*this};
    bool dialogRunning = false;

    void write(std::wstring_view text);
    void submit(std::wstring text);
    void updateScene();
    void schedulePanRefresh();
    void showCursor(double x, double y);
    bool rubberBand() const;
};

}  // namespace host::gui
