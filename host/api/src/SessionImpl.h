// The session's state, shared by the session engine and its directives (not part of the API).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "HostSessionState.h"
#include "host/Session.h"

namespace host {

struct Session::Impl {
    Session* owner = nullptr;
    std::deque<std::wstring> input;
    std::function<bool(std::wstring&)> interactive;
    std::wstring transcript;
    std::vector<OutputSink> sinks;
    bool strict = true;
    int failures = 0;
    std::function<int()> openCounter;
    std::function<void()> newDrawingHandler;
    std::map<FileAction, FileHandler> fileHandlers;
    LayoutHandler layoutHandler;

    void deliver(std::wstring_view text, bool echo) {
        transcript += text;
        for (const OutputSink& sink : sinks)
            sink(text, echo);
    }

    bool nextLine(std::wstring& line);
    /// Prints "*** message" and counts a failure of the session.
    void fail(const std::wstring& message) {
        detail::writeOutput(L"\n*** " + message);
        ++failures;
    }
    bool directive(const std::wstring& line);
    bool command(const std::wstring& name, bool prompted);
    void afterAction() { detail::flushQueuedExpressions(); }
};

namespace detail {

/// What a directive's handler is given: the session, the directive word as typed and the
/// rest of the line (trimmed). The handler reports its own problems with fail().
struct DirectiveCall {
    Session::Impl& session;
    const std::wstring& word;
    const std::wstring& rest;
};

/// One host directive: ".name args". Usage and help are what `cadhost --help` lists.
struct Directive {
    const wchar_t* name;   ///< lower case, without the dot
    const wchar_t* usage;  ///< the whole line as typed, e.g. ".setvar NAME VALUE"
    const wchar_t* help;   ///< what it does, one line
    bool (*handler)(const DirectiveCall& call);
};

/// The directives of the session language, in the order they are documented.
std::span<const Directive> directiveTable();

}  // namespace detail

}  // namespace host
