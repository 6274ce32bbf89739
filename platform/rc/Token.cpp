// The lexer: one logical line into tokens.
#include "Token.h"

#include <cwctype>

#include "Source.h"

namespace rc {
namespace {

// Only ASCII letters and the underscore start an identifier. Any other letter, such as an accented
// one, falls through to a one-character Punct token.
bool isIdentStart(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_'; }
bool isIdentChar(wchar_t c) { return isIdentStart(c) || (c >= L'0' && c <= L'9'); }
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
// Returns -1 for anything that is not a hex digit; callers test for >= 0.
int hexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

}  // namespace

// Compares case-insensitively by upper-casing only the token text, so the keyword argument must be
// written in upper case. "begin" matches L"BEGIN", while the final length check rejects "BEGINX".
bool Token::isKeyword(const wchar_t* keyword) const {
    if (kind != TokenKind::Identifier)
        return false;
    size_t i = 0;
    for (; keyword[i]; ++i) {
        if (i >= text.size() || std::towupper(static_cast<wint_t>(text[i])) != static_cast<wint_t>(keyword[i]))
            return false;
    }
    return i == text.size();
}

// body still holds the escapes as written; tokenizeLine has already collapsed doubled quotes. A
// backslash at the very end of body is kept as a literal character.
std::wstring decodeEscapes(const std::wstring& body, bool wide, const Location& where, Diagnostics& diagnostics) {
    std::wstring out;
    for (size_t i = 0; i < body.size(); ++i) {
        const wchar_t c = body[i];
        if (c != L'\\' || i + 1 >= body.size()) {
            out += c;
            continue;
        }
        const wchar_t e = body[++i];
        switch (e) {
        case L'n': out += L'\n'; break;
        case L't': out += L'\t'; break;
        case L'r': out += L'\r'; break;
        case L'a': out += L'\a'; break;
        case L'b': out += L'\b'; break;
        case L'f': out += L'\f'; break;
        case L'v': out += L'\v'; break;
        case L'\\': out += L'\\'; break;
        case L'"': out += L'"'; break;
        case L'\'': out += L'\''; break;
        case L'x':
        case L'X': {
            // Wide strings take up to four hex digits and narrow strings up to two. L"\x41BC"
            // gives the single character 0x41BC, while "\x41BC" gives 'A' followed by "BC".
            const size_t maxDigits = wide ? 4 : 2;
            uint32_t value = 0;
            size_t n = 0;
            while (n < maxDigits && i + 1 < body.size() && hexValue(body[i + 1]) >= 0) {
                value = value * 16 + static_cast<uint32_t>(hexValue(body[++i]));
                ++n;
            }
            // With no digits, the two characters are kept as written and a warning is issued
            // instead of an error.
            if (n == 0) {
                diagnostics.warning(where, "\\x without hex digits");
                out += L"\\x";
            } else {
                out += static_cast<wchar_t>(value);
            }
            break;
        }
        default:
            // Takes up to three octal digits: "\101" gives 65 ('A'), and "\1018" gives 'A'
            // followed by '8'.
            if (e >= L'0' && e <= L'7') {
                uint32_t value = static_cast<uint32_t>(e - L'0');
                for (int n = 1; n < 3 && i + 1 < body.size() && body[i + 1] >= L'0' && body[i + 1] <= L'7'; ++n)
                    value = value * 8 + static_cast<uint32_t>(body[++i] - L'0');
                out += static_cast<wchar_t>(value);
            } else {
                // An unknown escape keeps both the backslash and the character, so "\q" stays two
                // characters.
                diagnostics.warning(where,
                                    "unknown escape sequence \\" + narrow(std::wstring(1, e)) + " kept as written");
                out += L'\\';
                out += e;
            }
            break;
        }
    }
    return out;
}

// Every token gets the same location. Unterminated strings, unterminated character constants and
// malformed numbers throw Error; questionable escapes only warn through diagnostics.
std::vector<Token> tokenizeLine(const std::wstring& line, const Location& where, Diagnostics& diagnostics) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        const wchar_t c = line[i];
        // U+FEFF anywhere in the line is skipped like a blank.
        if (std::iswspace(static_cast<wint_t>(c)) || c == 0xFEFF) {
            ++i;
            continue;
        }
        Token t;
        t.where = where;
        // The L or l counts as a prefix only when the quote follows immediately; "L x" lexes as an
        // identifier.
        const bool widePrefix = (c == L'L' || c == L'l') && i + 1 < line.size() && line[i + 1] == L'"';
        if (c == L'"' || widePrefix) {
            t.kind = TokenKind::String;
            t.wide = widePrefix;
            size_t j = i + (widePrefix ? 2 : 1);
            std::wstring body;
            bool closed = false;
            while (j < line.size()) {
                // An escape pair is copied raw so that an escaped quote does not end the string;
                // decodeEscapes interprets it later.
                if (line[j] == L'\\' && j + 1 < line.size()) {
                    body += line[j];
                    body += line[j + 1];
                    j += 2;
                } else if (line[j] == L'"') {
                    // A doubled quote stands for one quote character: "a""b" gives a"b.
                    if (j + 1 < line.size() && line[j + 1] == L'"') {
                        body += L'"';
                        j += 2;
                    } else {
                        closed = true;
                        ++j;
                        break;
                    }
                } else {
                    body += line[j++];
                }
            }
            if (!closed)
                throw Error(where, "unterminated string");
            // text keeps the spelling as written, prefix and quotes included, while string holds
            // the decoded value.
            t.text = line.substr(i, j - i);
            t.string = decodeEscapes(body, t.wide, where, diagnostics);
            i = j;
        } else if (isIdentStart(c)) {
            size_t j = i;
            while (j < line.size() && isIdentChar(line[j]))
                ++j;
            t.kind = TokenKind::Identifier;
            t.text = line.substr(i, j - i);
            i = j;
        } else if (isDigit(c)) {
            size_t j = i;
            uint64_t value = 0;
            if (c == L'0' && i + 1 < line.size() && (line[i + 1] == L'x' || line[i + 1] == L'X')) {
                j = i + 2;
                while (j < line.size() && hexValue(line[j]) >= 0)
                    value = (value * 16 + static_cast<uint64_t>(hexValue(line[j++]))) & 0xFFFFFFFFu;
                // "0x" with no digits after it is an error.
                if (j == i + 2)
                    throw Error(where, "malformed number");
            } else {
                while (j < line.size() && isDigit(line[j]))
                    value = (value * 10 + static_cast<uint64_t>(line[j++] - L'0')) & 0xFFFFFFFFu;
            }
            // Any mix of l, L, u and U is accepted in any order; only l or L marks the number as
            // long.
            while (j < line.size() && std::wcschr(L"lLuU", line[j])) {
                if (line[j] == L'l' || line[j] == L'L')
                    t.isLong = true;
                ++j;
            }
            // Letters or digits right after the number, as in "12ab" or "0x1G", make the whole run
            // malformed, and the full run is quoted in the message.
            if (j < line.size() && isIdentChar(line[j])) {
                while (j < line.size() && isIdentChar(line[j]))
                    ++j;
                throw Error(where, "malformed number '" + narrow(line.substr(i, j - i)) + "'");
            }
            t.kind = TokenKind::Number;
            t.text = line.substr(i, j - i);
            t.value = static_cast<uint32_t>(value);
            i = j;
        } else if (c == L'\'') {
            // A character constant (headers): its code.
            size_t j = i + 1;
            std::wstring body;
            // The closing quote must be on the same line. An escaped quote is copied with its
            // backslash so it does not end the constant.
            while (j < line.size() && line[j] != L'\'') {
                if (line[j] == L'\\' && j + 1 < line.size())
                    body += line[j++];
                body += line[j++];
            }
            if (j >= line.size())
                throw Error(where, "unterminated character constant");
            const std::wstring decoded = decodeEscapes(body, true, where, diagnostics);
            t.kind = TokenKind::Number;
            t.text = line.substr(i, j + 1 - i);
            // The value is the first decoded character: 'ab' gives the code of 'a', and '' gives
            // 0.
            t.value = decoded.empty() ? 0 : static_cast<uint32_t>(decoded[0]);
            i = j + 1;
        } else {
            // Two-character operators are tried before falling back to a single character, so "<<"
            // becomes one token rather than two "<".
            static const wchar_t* const twoChar[] = {L"<<", L">>", L"<=", L">=", L"==", L"!=", L"&&", L"||", L"##"};
            t.kind = TokenKind::Punct;
            t.text = std::wstring(1, c);
            for (const wchar_t* p : twoChar) {
                if (line.compare(i, 2, p) == 0) {
                    t.text = p;
                    break;
                }
            }
            // Advances past one or two characters, depending on which form matched.
            i += t.text.size();
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

}  // namespace rc
