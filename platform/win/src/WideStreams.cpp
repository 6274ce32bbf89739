// _wfopen_s and _wfopen: C runtime streams with the Microsoft text modes. Binary streams
// are plain stdio streams. Text streams are stdio cookie streams whose bytes, as stdio sees
// them, are UTF-8 with "\n" line ends; the cookie converts to and from the file's encoding
// (Windows-1250, UTF-8 or UTF-16LE) and line ends (CR LF) as the file is read and written.
#include "Codepage.h"
#include "WinInternal.h"
#include "platform/Paths.h"
#include "platform/Session.h"
#include "platform/TextStreams.h"
#include "platform/text/Unicode.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

using namespace platform;
using namespace platform::detail;

namespace {

// Opens files for wide-character names and Microsoft mode strings, returning either a plain stdio
// stream or a cookie stream. openStream parses the mode with parseMode, opens a descriptor and,
// for binary modes without ccs=, wraps it with fdopen. Otherwise it builds a TextStream and hands
// it to fopencookie. stdio then calls the cookie functions, which forward to TextStream's read,
// write, seek and close. A mutex-guarded table maps each cookie FILE* to its descriptor so that
// _fileno and isTranslatedStream can recognise these streams; cookieClose removes the entry and
// frees the TextStream.
enum class Encoding { Ansi, Utf8, Utf16le };

// The parsed form of a mode string; binary without ccs selects a plain stdio stream, anything else
// a translated one.
struct Mode {
    char access = 'r';  // r, w, a
    bool update = false;
    bool binary = false;
    bool exclusive = false;
    // Set only by a ",ccs=" option; when set, a byte-order mark may override it on reading and
    // appending.
    std::optional<Encoding> ccs;
};

// Guards translatedStreams; every access to the table takes this lock.
std::mutex& tableMutex() {
    static std::mutex m;
    return m;
}

// Every open translated stream with the descriptor its cookie writes to.
std::unordered_map<FILE*, int>& translatedStreams() {
    static std::unordered_map<FILE*, int> table;
    return table;
}

// Strips spaces only (not tabs) from both ends, so " r+ " parses like "r+".
std::wstring trim(std::wstring_view text) {
    while (!text.empty() && text.front() == L' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == L' ')
        text.remove_suffix(1);
    return std::wstring(text);
}

// Returns nullopt for anything it does not know, which openStream reports as EINVAL. Example:
// "a+t, ccs=UTF-8" gives access 'a', update, text, ccs Utf8; "rbt" fails because only one of b and
// t may appear.
std::optional<Mode> parseMode(const wchar_t* text) {
    std::wstring_view all(text);
    // With no comma, npos makes substr take the whole text as flags.
    const size_t comma = all.find(L',');
    const std::wstring flags = trim(all.substr(0, comma));
    Mode mode;
    if (flags.empty() || (flags[0] != L'r' && flags[0] != L'w' && flags[0] != L'a'))
        return std::nullopt;
    mode.access = static_cast<char>(flags[0]);
    bool sawType = false;
    for (size_t i = 1; i < flags.size(); ++i) {
        switch (flags[i]) {
        case L'+': mode.update = true; break;
        case L'b':
        case L't':
            // A second type letter, even the same one ("rbb"), is rejected.
            if (sawType)
                return std::nullopt;
            sawType = true;
            mode.binary = flags[i] == L'b';
            break;
        case L'x': mode.exclusive = true; break;
        // Microsoft's cache and commit hints change nothing here.
        case L'c':
        case L'n':
        case L'N':
        case L'S':
        case L'R':
        case L'T':
        case L'D': break;
        default: return std::nullopt;
        }
    }
    if (comma != std::wstring_view::npos) {
        const std::wstring option = trim(all.substr(comma + 1));
        // The option must start with "ccs=" in any letter case; any other option after the comma
        // is an error.
        if (option.size() < 4 || !equalsNoCase(std::wstring_view(option).substr(0, 4), L"ccs="))
            return std::nullopt;
        const std::wstring name = trim(std::wstring_view(option).substr(4));
        // "UNICODE" and "UTF-16LE" both select UTF-16LE, matched without regard to case after
        // trimming.
        if (equalsNoCase(name, L"UNICODE") || equalsNoCase(name, L"UTF-16LE"))
            mode.ccs = Encoding::Utf16le;
        else if (equalsNoCase(name, L"UTF-8"))
            mode.ccs = Encoding::Utf8;
        else
            return std::nullopt;
    }
    return mode;
}

// The state of one translated stream.
class TextStream {
public:
    int fd = -1;
    FILE* file = nullptr;
    Encoding encoding = Encoding::Ansi;
    // False for "b" with ccs=, which keeps the encoding conversion but leaves CR and LF as they
    // are.
    bool translateNewlines = true;
    bool detectBom = false;   // reading: a byte-order mark decides the encoding
    bool bomChecked = false;  // reading: the start of the file has been examined
    // Counts stdio-side UTF-8 bytes, so it differs from the file offset whenever conversion or CR
    // LF changes the length.
    long long position = 0;   // bytes handed to or taken from stdio

    // Reading.
    std::string raw;  // file bytes not yet decoded
    // raw[0, rawPos) is already decoded; fill drops that prefix before reading more.
    size_t rawPos = 0;
    std::string decoded;  // UTF-8 waiting for stdio
    size_t decodedPos = 0;
    bool endOfFile = false;  // the descriptor reported the end
    bool finished = false;   // everything up to the end has been decoded
    // A CR read but not yet emitted, because the next character, possibly in the next chunk,
    // decides whether it joins an LF.
    bool pendingCr = false;
    char32_t pendingHigh = 0;  // UTF-16 high surrogate waiting for its partner

    // Writing.
    std::string partialUtf8;  // an incomplete sequence from the end of the last write
    std::string encodedOut;   // encoded bytes not yet written (the byte-order mark at first)

    // Each pass of the loop reads one chunk from the descriptor and decodes it. It returns 0 only
    // after the end has been decoded, -1 on a read error, and otherwise at most size bytes; the
    // rest of decoded waits for the next call.
    ssize_t read(char* buffer, size_t size) {
        while (decodedPos == decoded.size()) {
            decoded.clear();
            decodedPos = 0;
            if (finished)
                return 0;
            if (!fill())
                return -1;
            // With a mark to look for, decoding waits until three bytes are at hand (the longest
            // mark) or the file has ended, so a mark split across reads is still seen.
            if (!bomChecked && (raw.size() - rawPos >= 3 || endOfFile))
                checkBom();
            if (bomChecked)
                decode();
            // Once the descriptor reports the end, held characters are flushed and later calls
            // return 0 until a rewind.
            if (endOfFile) {
                finishDecoding();
                finished = true;
            }
        }
        // decoded is not empty here: the loop above exits only with unread bytes.
        const size_t n = std::min(size, decoded.size() - decodedPos);
        std::memcpy(buffer, decoded.data() + decodedPos, n);
        decodedPos += n;
        position += static_cast<long long>(n);
        return static_cast<ssize_t>(n);
    }

    // stdio's bytes are taken as UTF-8 and re-encoded; output is written at once rather than
    // buffered here.
    ssize_t write(const char* buffer, size_t size) {
        std::string text = std::move(partialUtf8);
        partialUtf8.clear();
        text.append(buffer, size);
        size_t pos = 0;
        while (pos < text.size()) {
            const auto [ch, used, valid] = platform::text::decodeUtf8(text, pos, false);
            // decodeUtf8 with final false consumes nothing for an incomplete trailing sequence; it
            // is kept and completed by the next write's bytes. Example: "\xC3" then "\xA9" in two
            // calls produce one character.
            if (used == 0) {
                partialUtf8 = text.substr(pos);
                break;
            }
            pos += used;
            // Each LF becomes CR LF; a CR already in the text is passed through, so "\r\n" from
            // stdio is written as CR CR LF.
            if (translateNewlines && ch == U'\n')
                encode(U'\r');
            encode(ch);
        }
        if (!flushEncoded())
            return -1;
        // The whole size is reported as taken even when a partial sequence is still held, because
        // the next write or close consumes it.
        position += static_cast<long long>(size);
        return static_cast<ssize_t>(size);
    }

    // Supports only "where am I" and "back to the start"; anything else fails.
    int seek(off64_t* offset, int whence) {
        // The position is stdio-side, not a descriptor offset.
        if (*offset == 0 && whence == SEEK_CUR) {
            *offset = position;
            return 0;
        }
        if (*offset == 0 && whence == SEEK_SET) {
            if (!finishWriting() || lseek(fd, 0, SEEK_SET) < 0)
                return -1;
            raw.clear();
            rawPos = 0;
            decoded.clear();
            decodedPos = 0;
            endOfFile = false;
            finished = false;
            pendingCr = false;
            pendingHigh = 0;
            // The mark is examined again after a rewind so it is skipped once more; the encoding
            // already chosen stays.
            bomChecked = !detectBom;
            position = 0;
            return 0;
        }
        errno = EINVAL;  // positions in translated text have no byte offset
        return -1;
    }

    // The descriptor is closed even when pending output fails to write, and the write error is the
    // one reported.
    int close() {
        const bool written = finishWriting();
        // Saved because ::close may overwrite errno.
        const int error = errno;
        const int closed = ::close(fd);
        if (!written) {
            errno = error;
            return -1;
        }
        return closed == 0 ? 0 : -1;
    }

    // A sequence still incomplete at this point can never be completed, so it is written as U+FFFD
    // before flushing.
    bool finishWriting() {
        if (!partialUtf8.empty()) {
            partialUtf8.clear();
            encode(0xFFFD);
        }
        return flushEncoded();
    }

private:
    // Performs one read of up to 64 KiB and appends it; returns false only on an error other than
    // EINTR.
    bool fill() {
        // Dropping the decoded prefix keeps raw from growing across a large file.
        if (rawPos > 0) {
            raw.erase(0, rawPos);
            rawPos = 0;
        }
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return false;
            // A zero-byte read marks the end; appending nothing is harmless.
            if (n == 0)
                endOfFile = true;
            raw.append(chunk, static_cast<size_t>(n));
            return true;
        }
    }

    // Without a mark the encoding chosen at open stays; with one, the mark's bytes are skipped and
    // never reach stdio.
    void checkBom() {
        bomChecked = true;
        const std::string_view head = std::string_view(raw).substr(rawPos);
        // The UTF-16LE mark is tested first; a file starting with the UTF-8 mark cannot match it.
        if (head.substr(0, 2) == "\xFF\xFE") {
            encoding = Encoding::Utf16le;
            rawPos += 2;
        } else if (head.substr(0, 3) == "\xEF\xBB\xBF") {
            encoding = Encoding::Utf8;
            rawPos += 3;
        }
    }

    // Turns CR LF into "\n" across chunk boundaries. Example: "a\r\rb" gives 'a', then the second
    // CR flushes the first as '\r' and is held, then 'b' flushes it, so the text stays "a\r\rb".
    void emit(char32_t ch) {
        if (translateNewlines) {
            if (pendingCr) {
                pendingCr = false;
                if (ch == U'\n') {
                    decoded += '\n';
                    return;
                }
                decoded += '\r';
            }
            if (ch == U'\r') {
                pendingCr = true;
                return;
            }
        }
        platform::text::appendUtf8(decoded, ch);
    }

    // Consumes as much of raw as forms whole characters, leaving a trailing fragment for the next
    // chunk or for finishDecoding.
    void decode() {
        const std::string_view bytes(raw);
        switch (encoding) {
        case Encoding::Ansi:
            for (; rawPos < bytes.size(); ++rawPos)
                emit(static_cast<char32_t>(cp1250ToUnicode(static_cast<unsigned char>(bytes[rawPos]))));
            break;
        case Encoding::Utf8:
            while (rawPos < bytes.size()) {
                // At the end of the file decodeUtf8 is told the input is final so a truncated
                // sequence is consumed instead of waiting forever.
                const auto [ch, used, valid] = platform::text::decodeUtf8(bytes, rawPos, endOfFile);
                if (used == 0)
                    break;
                rawPos += used;
                emit(ch);
            }
            break;
        case Encoding::Utf16le:
            // Units are read as little-endian pairs; a lone last byte waits for the next chunk.
            while (rawPos + 1 < bytes.size()) {
                const char32_t unit = static_cast<unsigned char>(bytes[rawPos]) |
                                      (static_cast<char32_t>(static_cast<unsigned char>(bytes[rawPos + 1])) << 8);
                rawPos += 2;
                if (pendingHigh) {
                    const char32_t high = pendingHigh;
                    pendingHigh = 0;
                    // Example: 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                    if (unit >= 0xDC00 && unit <= 0xDFFF) {
                        emit(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
                        continue;
                    }
                    // A high surrogate not followed by a low one becomes U+FFFD, and the current
                    // unit is still handled below on its own.
                    emit(0xFFFD);
                }
                if (unit >= 0xD800 && unit <= 0xDBFF)
                    pendingHigh = unit;
                else if (unit >= 0xDC00 && unit <= 0xDFFF)
                    emit(0xFFFD);
                else
                    emit(unit);
            }
            break;
        }
    }

    // The end of the file: whatever waits for a partner is given out as it stands.
    void finishDecoding() {
        if (pendingHigh) {
            pendingHigh = 0;
            emit(0xFFFD);
        }
        // Only UTF-16LE can leave bytes behind here; the UTF-8 branch consumes everything once
        // endOfFile is set.
        if (encoding == Encoding::Utf16le && rawPos < raw.size()) {
            rawPos = raw.size();  // an odd byte at the end
            emit(0xFFFD);
        }
        if (pendingCr) {
            pendingCr = false;
            decoded += '\r';
        }
    }

    // Appends one character in the file's encoding to encodedOut; nothing is written until
    // flushEncoded.
    void encode(char32_t ch) {
        switch (encoding) {
        case Encoding::Ansi: {
            const int byte = unicodeToCp1250(ch);
            // A character with no Windows-1250 byte is written as '?'.
            encodedOut += static_cast<char>(byte < 0 ? '?' : byte);
            break;
        }
        case Encoding::Utf8: platform::text::appendUtf8(encodedOut, ch); break;
        case Encoding::Utf16le: platform::text::appendUtf16le(encodedOut, ch); break;
        }
    }

    // Writes encodedOut completely, retrying short writes and EINTR. On any other error the
    // buffered bytes are dropped and errno is left from write.
    bool flushEncoded() {
        size_t done = 0;
        while (done < encodedOut.size()) {
            const ssize_t n = ::write(fd, encodedOut.data() + done, encodedOut.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                encodedOut.clear();
                return false;
            }
            done += static_cast<size_t>(n);
        }
        encodedOut.clear();
        return true;
    }
};

ssize_t cookieRead(void* cookie, char* buffer, size_t size) {
    return static_cast<TextStream*>(cookie)->read(buffer, size);
}

ssize_t cookieWrite(void* cookie, const char* buffer, size_t size) {
    return static_cast<TextStream*>(cookie)->write(buffer, size);
}

int cookieSeek(void* cookie, off64_t* offset, int whence) {
    return static_cast<TextStream*>(cookie)->seek(offset, whence);
}

int cookieClose(void* cookie) {
    // Owns the TextStream from here, so it is deleted however close turns out.
    std::unique_ptr<TextStream> stream(static_cast<TextStream*>(cookie));
    {
        std::lock_guard lock(tableMutex());
        // The entry goes before the descriptor is closed, so _fileno cannot return a descriptor
        // number that is being released.
        translatedStreams().erase(stream->file);
    }
    return stream->close();
}

// The encoding named by the byte-order mark at the start of a file, if any; empty tells
// whether the file holds nothing yet. The descriptor being appended to may be write-only,
// so the mark is read through a descriptor of its own.
std::optional<Encoding> markOf(int fd, const std::string& path, bool& empty) {
    // A failed fstat counts as empty, which makes an appending stream write a new mark.
    struct stat st {};
    empty = fstat(fd, &st) != 0 || st.st_size == 0;
    if (empty)
        return std::nullopt;
    unsigned char head[3] = {};
    const int reader = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t n = reader >= 0 ? pread(reader, head, sizeof head, 0) : -1;
    if (reader >= 0)
        close(reader);
    if (n >= 2 && head[0] == 0xFF && head[1] == 0xFE)
        return Encoding::Utf16le;
    if (n >= 3 && head[0] == 0xEF && head[1] == 0xBB && head[2] == 0xBF)
        return Encoding::Utf8;
    return std::nullopt;
}

// Checks run in this order: null arguments and a bad mode give EINVAL, an empty converted path
// gives ENOENT, and then open's own errno is returned. *result stays null on every failure.
errno_t openStream(FILE** result, const wchar_t* filename, const wchar_t* modeText) {
    *result = nullptr;
    if (!filename || !modeText)
        return EINVAL;
    const auto mode = parseMode(modeText);
    if (!mode)
        return EINVAL;
    const std::string path = toUnixPath(filename);
    if (path.empty())
        return ENOENT;
    int flags = O_CLOEXEC;
    if (mode->access == 'r')
        flags |= mode->update ? O_RDWR : O_RDONLY;
    else
        flags |= (mode->update ? O_RDWR : O_WRONLY) | O_CREAT | (mode->access == 'w' ? O_TRUNC : O_APPEND);
    // 'x' is honoured only with "w"; with "r" or "a" it is accepted and ignored.
    if (mode->exclusive && mode->access == 'w')
        flags |= O_EXCL;
    const int fd = open(path.c_str(), flags, 0666);
    if (fd < 0)
        return errno;
    struct stat st {};
    // A directory opens read-only on this platform, so it is refused here with EACCES.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        return EACCES;
    }
    std::string stdioMode(1, mode->access);
    if (mode->update)
        stdioMode += '+';

    // On fdopen failure the descriptor is closed here, since no FILE took ownership of it.
    if (mode->binary && !mode->ccs) {
        FILE* file = fdopen(fd, (stdioMode + "b").c_str());
        if (!file) {
            const int error = errno;
            close(fd);
            return error;
        }
        *result = file;
        return 0;
    }

    auto stream = std::make_unique<TextStream>();
    stream->fd = fd;
    // Text modes translate line ends; "b" with ccs= only converts the encoding. Without ccs= the
    // file is read and written as Windows-1250.
    stream->translateNewlines = !mode->binary;
    stream->encoding = mode->ccs.value_or(Encoding::Ansi);
    // Only a ccs= stream looks for a byte-order mark when reading; plain text streams take every
    // byte as Windows-1250.
    stream->detectBom = mode->ccs.has_value();
    stream->bomChecked = !stream->detectBom;
    if (mode->ccs) {
        if (mode->access == 'w') {
            // A new or truncated file gets the mark, which is written ahead of the first text or
            // at close.
            stream->encodedOut = *mode->ccs == Encoding::Utf16le ? "\xFF\xFE" : "\xEF\xBB\xBF";
        } else if (mode->access == 'a') {
            bool empty = true;
            // Appending follows the file: an empty file gets a mark, a file with a mark keeps that
            // mark's encoding, and a file without one keeps the ccs= encoding and gets no mark.
            const auto mark = markOf(fd, path, empty);
            if (empty)
                stream->encodedOut = *mode->ccs == Encoding::Utf16le ? "\xFF\xFE" : "\xEF\xBB\xBF";
            else if (mark)
                stream->encoding = *mark;
        }
    }
    // Only "r" / "w" and their "+" forms matter to a cookie stream; appending is the
    // descriptor's O_APPEND.
    const std::string cookieMode = mode->access == 'r' ? stdioMode : (mode->update ? "w+" : "w");
    // The raw pointer is kept for setting file, since ownership passes to the FILE once
    // fopencookie succeeds.
    TextStream* cookie = stream.get();
    FILE* file = fopencookie(cookie, cookieMode.c_str(),
                             cookie_io_functions_t{cookieRead, cookieWrite, cookieSeek, cookieClose});
    if (!file) {
        const int error = errno;
        close(fd);
        return error;
    }
    // Released only after fopencookie succeeded; from here cookieClose frees the TextStream.
    stream.release();
    cookie->file = file;
    std::lock_guard lock(tableMutex());
    // Recorded so _fileno can return the underlying descriptor of a cookie stream.
    translatedStreams().emplace(file, fd);
    *result = file;
    return 0;
}

}  // namespace

namespace platform {

// Tells whether the stream was opened through the text path above and is still open.
bool isTranslatedStream(FILE* stream) {
    std::lock_guard lock(tableMutex());
    return translatedStreams().count(stream) != 0;
}

}  // namespace platform

// Translated streams answer with the descriptor recorded at open; plain ones fall through to
// fileno.
int _fileno(FILE* stream) {
    if (!stream) {
        errno = EINVAL;
        return -1;
    }
    {
        std::lock_guard lock(tableMutex());
        const auto found = translatedStreams().find(stream);
        if (found != translatedStreams().end())
            return found->second;
    }
    return fileno(stream);
}

// Flushes the descriptor's data to storage; a negative descriptor fails with EBADF without calling
// fsync.
int _commit(int fd) {
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    // fsync fails with EINVAL on descriptors that cannot be synchronised (pipes); there is
    // nothing on a disk to commit then.
    if (fsync(fd) != 0 && errno != EINVAL)
        return -1;
    return 0;
}

// A null stream pointer is rejected without touching anything; otherwise *stream is null on every
// failure.
errno_t _wfopen_s(FILE** stream, const wchar_t* filename, const wchar_t* mode) {
    if (!stream)
        return EINVAL;
    return openStream(stream, filename, mode);
}

// Returns null on failure with errno set to the code _wfopen_s would have returned.
FILE* _wfopen(const wchar_t* filename, const wchar_t* mode) {
    FILE* file = nullptr;
    const errno_t error = openStream(&file, filename, mode);
    if (error)
        errno = error;
    return file;
}
