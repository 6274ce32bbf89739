// The transcript and input hooks of the stand-in platform.
#include "platform/Session.h"

#include <cstdio>

#include "platform/text/Unicode.h"

namespace platform {
namespace {

// Each hook is a function-local static, so it is built on first use and a setter called from
// another file's static initialization finds it already constructed.
TranscriptSink& sink() {
    static TranscriptSink instance;
    return instance;
}

InputSource& source() {
    static InputSource instance;
    return instance;
}

ProgressSink& progressSink() {
    static ProgressSink instance;
    return instance;
}

FailureSink& failureSink() {
    static FailureSink instance;
    return instance;
}

}  // namespace

void setProgressSink(ProgressSink newSink) { progressSink() = std::move(newSink); }

void progress(std::wstring_view what, int percent) {
    if (progressSink())
        progressSink()(what, percent);
}

void setFailureSink(FailureSink newSink) { failureSink() = std::move(newSink); }

// With no failure sink installed, the message becomes a transcript line starting with a newline
// and three asterisks, so it still reaches the transcript sink or stdout.
void reportFailure(std::wstring_view message) {
    if (failureSink()) {
        failureSink()(message);
        return;
    }
    std::wstring line = L"\n*** ";
    line += message;
    transcript(line);
}

void setTranscriptSink(TranscriptSink newSink) { sink() = std::move(newSink); }

// Without a sink, the text is converted to UTF-8 and written to stdout, then flushed on every call
// so output stays in order with other writers.
void transcript(std::wstring_view text) {
    if (sink()) {
        sink()(text);
        return;
    }
    const std::string bytes = toUtf8(text);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

// Builds one line of the form "[what] details" plus a newline; for example, what=Ping and
// details=ok give "[Ping] ok\n".
void record(std::wstring_view what, std::wstring_view details) {
    std::wstring line = L"[";
    line += what;
    line += L"] ";
    line += details;
    line += L"\n";
    transcript(line);
}

void setInputSource(InputSource newSource) { source() = std::move(newSource); }

// If no source is installed, this returns false, which callers read as end of input; otherwise the
// source decides the result and fills line.
bool nextInput(std::wstring& line) {
    if (!source())
        return false;
    return source()(line);
}

std::string toUtf8(std::wstring_view text) { return platform::text::utf8FromWide(text); }

std::wstring fromUtf8(std::string_view text) { return platform::text::wideFromUtf8(text); }

}  // namespace platform
