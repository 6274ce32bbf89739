// The command line on a terminal.
#include "Terminal.h"

#include <platform/Session.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>

#if TAVRIX_HAVE_READLINE
#include <readline/history.h>
#include <readline/readline.h>
#endif

namespace cadhost {

namespace {

constexpr int kHistoryLines = 500;

void put(std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

}  // namespace

Terminal::Terminal(bool typing, std::string historyFile) : typing_(typing), historyFile_(std::move(historyFile)) {
#if TAVRIX_HAVE_READLINE
    using_history();
    stifle_history(kHistoryLines);
    if (!historyFile_.empty())
        read_history(historyFile_.c_str());
#endif
}

Terminal::~Terminal() {
    flush();
#if TAVRIX_HAVE_READLINE
    if (!historyFile_.empty() && write_history(historyFile_.c_str()) == 0)
        history_truncate_file(historyFile_.c_str(), kHistoryLines);
    clear_history();
#endif
}

bool Terminal::lineEditing() { return TAVRIX_HAVE_READLINE != 0; }

void Terminal::write(std::wstring_view text, bool echo) {
    if (text.empty())
        return;
    if (echo && typing_) {
        // The screen shows what was typed and the Enter after it; an answer shown otherwise
        // ("*Cancel*" for ESC) is printed, and so is the line break after it.
        if (text == L"\n" ? !breakAfterAnswer_ : text == typed_)
            return;
        breakAfterAnswer_ = text != L"\n";
    }
    clearProgress();
    partial_ += platform::toUtf8(text);
    const size_t lineEnd = partial_.rfind('\n');
    if (lineEnd == std::string::npos)
        return;
    put(std::string_view(partial_).substr(0, lineEnd + 1));
    partial_.erase(0, lineEnd + 1);
}

void Terminal::flush() {
    clearProgress();
    put(partial_);
    partial_.clear();
}

bool Terminal::readLine(std::wstring& line, std::wstring_view idlePrompt) {
    clearProgress();
    std::string prompt;
    prompt.swap(partial_);
    if (prompt.empty())
        prompt = platform::toUtf8(idlePrompt);
#if TAVRIX_HAVE_READLINE
    char* typed = readline(prompt.c_str());
    if (!typed) {
        put("\n");
        return false;
    }
    std::string bytes(typed);
    std::free(typed);
    if (!bytes.empty() && (!history_length || bytes != history_get(history_base + history_length - 1)->line))
        add_history(bytes.c_str());
#else
    put(prompt);
    std::string bytes;
    if (!std::getline(std::cin, bytes)) {
        put("\n");
        return false;
    }
#endif
    line = platform::fromUtf8(bytes);
    typed_ = line;
    return true;
}

void Terminal::progress(std::wstring_view what, int percent) {
    if (percent < 0) {
        clearProgress();
        return;
    }
    // Shown on a line of its own below what is already there; the held-back partial line
    // waits until the work is over.
    if (!progressShown_ && !partial_.empty()) {
        put(partial_ + "\n");
        partial_.clear();
    }
    // 0 says what the wait is for; later calls add how far it got.
    put("\r\x1b[K" + platform::toUtf8(what) +
        (percent == 0 ? std::string("...") : " " + std::to_string(percent) + "%"));
    progressShown_ = true;
}

void Terminal::clearProgress() {
    if (!progressShown_)
        return;
    progressShown_ = false;
    put("\r\x1b[K");
}

}  // namespace cadhost
