// The session engine: input queue, command line, command runner and host directives.
#include "host/Session.h"

#include <platform/Session.h>

#include <cwctype>
#include <exception>

#include "SessionImpl.h"
#include "host/ScriptText.h"
#include "host/db/Codec.h"
#include "host/SysVars.h"
#include "host/db/SessionHooks.h"
#include "zcedads.h"
#include "zcedcmd.h"

namespace host {

namespace {

// Holds the session that output goes to. The constructor sets it, and a destructor clears it only
// while it still names that same session.
Session*& active() {
    static Session* session = nullptr;
    return session;
}

// Command-line state for the whole process, reset whenever a Session is constructed or destroyed.
struct CommandLineState {
    bool pendingEnter = false;  // the user pressed Enter; the next output starts a new line
    bool midLine = false;       // the last character shown was not a line feed
};

CommandLineState& line() {
    static CommandLineState state;
    return state;
}

// Empty text returns early because back() on an empty view is undefined. The echo flag tells the
// session whether the text is the user's answer. With no active session, the text goes straight to
// the platform transcript.
void emit(std::wstring_view text, bool echo) {
    if (text.empty())
        return;
    line().midLine = text.back() != L'\n';
    if (Session* session = active())
        session->impl().deliver(text, echo);
    else
        platform::transcript(text);
}

/// Drops a comment (';' at the start or after a blank), carriage returns and trailing
/// blanks. False when the line held only a comment (it is then no answer at all).
bool stripLine(std::wstring& text) {
    std::erase(text, L'\r');
    bool comment = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // A ';' inside a word is kept, so "a;b" stays whole while "a ;b" becomes "a".
        if (text[i] == L';' && (i == 0 || std::iswspace(text[i - 1]))) {
            text.erase(i);
            comment = true;
            break;
        }
    }
    while (!text.empty() && std::iswspace(text.back()))
        text.pop_back();
    // A blank line without a comment still returns true and so counts as Enter. For example, ";
    // note" gives false, but "  " gives true with empty text.
    return !comment || !text.empty();
}

// Falls back to "?" for any value outside the listed actions.
const wchar_t* actionName(Session::FileAction action) {
    switch (action) {
    case Session::FileAction::Open:
        return L"open";
    case Session::FileAction::Save:
        return L"save";
    case Session::FileAction::Png:
        return L"png";
    case Session::FileAction::Svg:
        return L"svg";
    case Session::FileAction::Pdf:
        return L"pdf";
    }
    return L"?";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The command line, shared with the editor.

namespace detail {

// A pending Enter becomes its line feed first. A leading "\n" in text is then dropped so the break
// is not doubled: a pending Enter followed by "\nCommand: " shows a single break.
void writeOutput(std::wstring_view text) {
    if (text.empty())
        return;
    if (line().pendingEnter) {
        line().pendingEnter = false;
        emit(L"\n", true);
        if (text.front() == L'\n')
            text.remove_prefix(1);
    }
    emit(text, false);
}

// The answer stays on the prompt's line. Its own line break is deferred as pendingEnter, so the
// next output decides where the break falls. An older pending Enter is written out first.
void echoAnswer(std::wstring_view answer) {
    if (line().pendingEnter)
        emit(L"\n", true);
    emit(answer, true);
    line().pendingEnter = true;
}

// A pending Enter is written as echoed input. Otherwise, output that stopped mid-line gets a plain
// line feed, and a line that already ended gets nothing.
void finishLine() {
    if (line().pendingEnter) {
        line().pendingEnter = false;
        emit(L"\n", true);
    } else if (line().midLine) {
        emit(L"\n", false);
    }
}

void resetCommandLine() { line() = CommandLineState{}; }

bool readAnswer(std::wstring& text) { return platform::nextInput(text); }

Records& records() {
    static Records instance;
    return instance;
}

// The list is swapped out, so records().pending is empty before the first expression is written.
void flushQueuedExpressions() {
    // The host hands queued expressions to its interpreter once the command is over; the
    // history shows each as a line entered at the command prompt.
    std::vector<std::wstring> pending;
    pending.swap(records().pending);
    for (const std::wstring& expression : pending)
        writeOutput(L"\nCommand: " + expression);
}

// Texts of different lengths never match. Otherwise each character pair is compared after
// towupper.
bool equalsNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i]))
            return false;
    return true;
}

std::wstring toUpper(std::wstring_view text) {
    std::wstring result(text);
    for (wchar_t& c : result)
        c = static_cast<wchar_t>(std::towupper(c));
    return result;
}

// Splits at the last backslash or slash. Without either, a drive prefix is dropped: "C:plan.dwg"
// gives "plan.dwg", and "a/b.dwg" gives "b.dwg".
std::wstring fileNamePart(std::wstring_view path) {
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    if (slash == std::wstring_view::npos && name.size() >= 2 && name[1] == L':')
        name.remove_prefix(2);
    return std::wstring(name);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------
// Session.

Session::Session() : impl_(std::make_unique<Impl>()) {
    // Makes this session the active one and resets the process-wide command line, editor state and
    // records, so a newer Session takes over output from an older one. The platform sinks are
    // installed before the drawing and export hooks and newDrawing, so anything those calls print
    // or fail reaches this session.
    impl_->owner = this;
    active() = this;
    detail::resetCommandLine();
    detail::resetEditorState();
    detail::records() = detail::Records{};
    platform::setTranscriptSink([](std::wstring_view text) { detail::writeOutput(text); });
    platform::setInputSource([this](std::wstring& text) { return impl_->nextLine(text); });
    platform::setFailureSink([this](std::wstring_view message) { impl_->fail(std::wstring(message)); });
    // The drawing database provides the working drawing, strict mode's counter, opening,
    // saving and layouts; the renderer the pictures.
    host::db::installDrawingHooks(*this);
    detail::installExportHooks(*this);
    newDrawing();
}

Session::~Session() {
    // Modules are unloaded first, while this session is still active and its sinks still
    // installed. Then the module table, registered commands, editor state, records and system
    // variables go back to their defaults.
    unloadAll();
    detail::clearModuleTable();
    zcedRegCmds()->clear();
    detail::resetEditorState();
    detail::records() = detail::Records{};
    sysVars().resetToDefaults();
    platform::setInputSource({});
    platform::setFailureSink({});
    platform::setTranscriptSink({});
    if (active() == this)
        active() = nullptr;
    detail::resetCommandLine();
}

Session* Session::current() { return active(); }

// Queued lines are used before the interactive source. Comment-only lines are skipped and another
// line is read. It returns false only when the queue is empty and there is no interactive source
// or that source has run out.
bool Session::Impl::nextLine(std::wstring& text) {
    for (;;) {
        if (!input.empty()) {
            text = std::move(input.front());
            input.pop_front();
        } else if (!interactive || !interactive(text)) {
            return false;
        }
        if (stripLine(text))
            return true;
    }
}

// Queues one line per '\n'. An empty line between two line feeds is kept as an Enter, but a final
// line feed adds no empty line: "A\n\nB\n" queues "A", "", "B". Carriage returns are left for
// stripLine.
void Session::feed(std::wstring_view script) {
    size_t start = 0;
    while (start <= script.size()) {
        const size_t end = script.find(L'\n', start);
        if (end == std::wstring_view::npos) {
            if (start < script.size())
                impl_->input.emplace_back(script.substr(start));
            break;
        }
        impl_->input.emplace_back(script.substr(start, end - start));
        start = end + 1;
    }
}

void Session::feed(std::initializer_list<std::wstring_view> lines) {
    // Each view is queued as one line, even if it holds line feeds.
    for (std::wstring_view text : lines)
        impl_->input.emplace_back(text);
}

size_t Session::pendingInput() const { return impl_->input.size(); }

void Session::setInteractiveSource(std::function<bool(std::wstring&)> source) {
    impl_->interactive = std::move(source);
}

const std::wstring& Session::transcript() const { return impl_->transcript; }

// Moves the transcript out and leaves the session's transcript empty.
std::wstring Session::takeTranscript() {
    std::wstring text;
    text.swap(impl_->transcript);
    return text;
}

void Session::clearTranscript() { impl_->transcript.clear(); }

void Session::addOutputSink(OutputSink sink) { impl_->sinks.push_back(std::move(sink)); }

void Session::finishLine() { detail::finishLine(); }

int Session::run() {
    for (;;) {
        // The prompt is shown and the answer echoed only when the queue is empty and an
        // interactive source exists; queued commands are echoed by command() instead. Lines that
        // start with '.' are host directives. The return value is the failure count.
        const bool prompted = impl_->input.empty() && impl_->interactive;
        if (prompted)
            detail::writeOutput(L"\nCommand: ");
        std::wstring text;
        if (!platform::nextInput(text))
            break;
        if (prompted)
            detail::echoAnswer(text);
        const std::wstring command = script::trim(text);
        if (command.empty())
            continue;
        if (command[0] == L'.')
            impl_->directive(command);
        else
            impl_->command(command, prompted);
    }
    detail::finishLine();
    return impl_->failures;
}

// Blank and comment-only lines return true. Otherwise the result of the directive or command is
// returned.
bool Session::runLine(std::wstring_view text) {
    std::wstring copy(text);
    if (!stripLine(copy))
        return true;
    const std::wstring command = script::trim(copy);
    if (command.empty())
        return true;
    if (command[0] == L'.')
        return impl_->directive(command);
    return impl_->command(command, false);
}

bool Session::runCommand(std::wstring_view name) { return impl_->command(script::trim(name), false); }

bool Session::Impl::command(const std::wstring& typed, bool prompted) {
    if (detail::equalsNoCase(typed, L"ESC")) {
        // Escape at the command prompt cancels nothing, as the host shows it.
        if (!prompted)
            detail::writeOutput(L"\nCommand: ");
        detail::echoAnswer(L"*Cancel*");
        return true;
    }
    // A scripted command prints the prompt and echoes itself, so the transcript reads as though it
    // had been typed.
    if (!prompted) {
        detail::writeOutput(L"\nCommand: ");
        detail::echoAnswer(typed);
    }
    std::wstring name = typed;
    if (!name.empty() && name[0] == L'\'')
        name.erase(0, 1);  // transparent prefix
    ZcEdCommandStack* stack = zcedRegCmds();
    ZcEdCommand* cmd = nullptr;
    // A leading '_' looks up the global name directly. Otherwise the local name is tried first,
    // and the whole name is tried as a global name if nothing was found. For example, "_LINE"
    // looks up "LINE" globally, while "LINE" is tried locally and then globally.
    if (!name.empty() && name[0] == L'_')
        cmd = stack->lookupGlobalCmd(name.c_str() + 1);
    else if (!name.empty())
        cmd = stack->lookupLocalCmd(name.c_str());
    if (!cmd && !name.empty())
        cmd = stack->lookupGlobalCmd(name.c_str());
    // An unknown command returns false but is not counted as a failure.
    if (!cmd) {
        detail::writeOutput(L"\nUnknown command \"" + detail::toUpper(name) + L"\".");
        afterAction();
        return false;
    }
    // The global name is kept as a copy for the messages written after the handler has run.
    const std::wstring global = cmd->globalName();
    const ZcRxFunctionPtr handler = cmd->functionAddr();
    // Editor state is reset before and after the handler, so one command's prompt settings do not
    // carry over to the next.
    detail::resetEditorState();
    // An exception counts as a failure, but the command was still found, so the method returns
    // true.
    try {
        handler();
    } catch (const std::exception& e) {
        fail(global + L" ended with an exception: " + platform::fromUtf8(e.what()));
    } catch (...) {
        fail(global + L" ended with an exception.");
    }
    detail::resetEditorState();
    afterAction();
    // In strict mode, objects left open count as one failure, for example "2 object(s) still open
    // after LINE".
    if (strict && openCounter) {
        const int open = openCounter();
        if (open > 0)
            fail(std::to_wstring(open) + L" object(s) still open after " + global);
    }
    return true;
}

bool Session::Impl::directive(const std::wstring& text) {
    // The word after '.' is matched case-insensitively, and the first matching table entry wins.
    // afterAction runs only for a found directive, and an unknown directive counts as a failure.
    const auto [word, rest] = script::splitFirst(std::wstring_view(text).substr(1));
    for (const detail::Directive& d : detail::directiveTable()) {
        if (detail::equalsNoCase(word, d.name)) {
            const bool ok = d.handler({*this, word, rest});
            afterAction();
            return ok;
        }
    }
    fail(L"Unknown directive ." + word);
    return false;
}

std::vector<Session::DirectiveHelp> Session::directives() {
    std::vector<DirectiveHelp> list;
    for (const detail::Directive& d : detail::directiveTable())
        list.push_back({d.usage, d.help});
    return list;
}

int Session::failures() const { return impl_->failures; }

void Session::setStrict(bool strict) { impl_->strict = strict; }

void Session::setOpenObjectCounter(std::function<int()> counter) { impl_->openCounter = std::move(counter); }

int Session::openObjectCount() const { return impl_->openCounter ? impl_->openCounter() : 0; }

void Session::newDrawing() {
    // System variables are reset before the handler runs, so the handler sees the defaults.
    sysVars().resetToDefaults();
    if (impl_->newDrawingHandler)
        impl_->newDrawingHandler();
}

void Session::setNewDrawingHandler(std::function<void()> handler) { impl_->newDrawingHandler = std::move(handler); }

void Session::setFileHandler(FileAction action, FileHandler handler) {
    impl_->fileHandlers[action] = std::move(handler);
}

// A missing or empty handler is a failure. For open and save, the codec's error is cleared first
// so that a reason left by an earlier call is not reported. A failed save shows, for example,
// ".save x.dwg: failed: " followed by the reason.
bool Session::fileAction(FileAction action, const std::wstring& path) {
    const auto found = impl_->fileHandlers.find(action);
    if (found == impl_->fileHandlers.end() || !found->second) {
        impl_->fail(std::wstring(L".") + actionName(action) + L": not available yet");
        return false;
    }
    const bool drawingFile = action == FileAction::Open || action == FileAction::Save;
    if (drawingFile)
        host::db::setDrawingFileError({});
    if (!found->second(path)) {
        // Opening and saving say why, as the drawing codec found it.
        const std::wstring& reason = drawingFile ? host::db::drawingFileError() : std::wstring();
        impl_->fail(std::wstring(L".") + actionName(action) + L" " + path + L": failed" +
                    (reason.empty() ? L"" : L": " + reason));
        return false;
    }
    if (action == FileAction::Open) {
        // A drawing of its own: the editor's variables start afresh (those kept in the
        // drawing's header answer from the drawing).
        sysVars().resetToDefaults();
    }
    return true;
}

void Session::setLayoutHandler(LayoutHandler handler) { impl_->layoutHandler = std::move(handler); }

bool Session::loadModule(const std::wstring& path) {
    // Only RTNORM counts as success, and afterAction runs either way.
    const bool ok = zcedZrxLoad(path.c_str()) == RTNORM;
    impl_->afterAction();
    return ok;
}

bool Session::unloadModule(const std::wstring& nameOrPath) {
    const bool ok = zcedZrxUnload(nameOrPath.c_str()) == RTNORM;
    impl_->afterAction();
    return ok;
}

void Session::unloadAll() {
    detail::unloadAllModules();
    impl_->afterAction();
}

void Session::addLoadedName(const std::wstring& name) { detail::addPhantomModule(name); }

void* Session::registerApplication(const std::wstring& name) { return detail::registerStaticApplication(name); }

std::vector<ModuleInfo> Session::modules() const { return detail::moduleList(); }

const std::vector<std::wstring>& Session::recordedQueue() const { return detail::records().queue; }

const std::vector<HelpRecord>& Session::recordedHelp() const { return detail::records().help; }

// Support paths are kept; only the queue, pending and help records are cleared.
void Session::clearRecords() {
    detail::records().queue.clear();
    detail::records().pending.clear();
    detail::records().help.clear();
}

void Session::setSupportPaths(std::vector<std::wstring> folders) {
    detail::records().supportPaths = std::move(folders);
}

const std::vector<std::wstring>& Session::supportPaths() const { return detail::records().supportPaths; }

}  // namespace host
