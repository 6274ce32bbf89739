// cadhost's windows: the drawing with its command line, and every dialog of the window
// framework as a top-level window of its own (GTK 3).
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace host::gui {

/// Opens the display; false, with the reason in one line, when there is none.
bool openDisplay(std::string& why);

/// The main window and the windowed backend of the dialogs. While it lives, modal dialogs
/// show as windows and take the user's mouse and keys; the session reads its lines from
/// readLine. Needs openDisplay first.
class Gui {
public:
    explicit Gui(const std::string& title);
    ~Gui();
    Gui(const Gui&) = delete;
    Gui& operator=(const Gui&) = delete;

    /// What the command line shows (the session's output).
    void write(std::wstring_view text, bool echo);
    /// The user's next line: typed at the command line (Up and Down recall earlier ones), a
    /// point picked in the drawing at a prompt (user coordinates), "" for Enter, "ESC" for
    /// Escape. False when the window was closed.
    bool readLine(std::wstring& line);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace host::gui
