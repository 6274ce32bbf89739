// The command line on a terminal: prompts handed to line editing (readline when the build
// has it), history, and a progress line that overwrites itself.
#pragma once

#include <string>
#include <string_view>

namespace cadhost {

class Terminal {
public:
    /// `typing`: the user types the input here, so the terminal already shows answers.
    /// `historyFile`: where typed lines are kept between runs (empty: none kept).
    Terminal(bool typing, std::string historyFile);
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    /// Command-line output. What the user typed (echo) is already on the screen. The text
    /// after the last line feed is held back: it is the prompt the next read shows.
    void write(std::wstring_view text, bool echo);
    /// Reads one line after the held-back prompt, or after `idlePrompt` when nothing is held
    /// back; false at end of input (Ctrl-D).
    bool readLine(std::wstring& line, std::wstring_view idlePrompt = {});
    /// Shows a held-back partial line.
    void flush();
    /// A progress line ("Reading plan.dwg 42%"), redrawn in place; a negative percentage
    /// clears it.
    void progress(std::wstring_view what, int percent);

    /// True when the build has line editing.
    static bool lineEditing();

private:
    void clearProgress();
    std::string partial_;  // UTF-8, not yet shown
    bool typing_;
    std::wstring typed_;             // the last line read
    bool breakAfterAnswer_ = false;  // an answer other than the typed line is on screen
    std::string historyFile_;
    bool progressShown_ = false;
};

}  // namespace cadhost
