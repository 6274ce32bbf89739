// UTF conversions (through the stand-in's codec) and the TEXT/MTEXT inline code decoders.
#include "host/render/TextCodes.h"

#include <platform/text/Unicode.h>

#include <algorithm>
#include <cstdint>

namespace host::render {
namespace {

// UTF-8 and wide text through the stand-in's one codec (invalid sequences become U+FFFD).
std::u32string decodeUtf8(std::string_view s) {
  std::u32string out;
  // A code point never takes fewer than one byte, so the input size bounds the output.
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    const platform::text::Decoded d = platform::text::decodeUtf8(s, i);
    out += d.ch;
    i += d.length;
  }
  return out;
}

std::u32string fromWide(std::wstring_view w) {
  std::u32string out;
  out.reserve(w.size());
  for (std::size_t i = 0; i < w.size();) {
    const platform::text::Decoded d = platform::text::nextWide(w, i);
    out += d.ch;
    i += d.length;
  }
  return out;
}

std::string toUtf8(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  for (char32_t c : s) platform::text::appendUtf8(out, c);
  return out;
}

// Copies each code point into one wchar_t element, with no surrogate splitting.
std::wstring toWide(const std::u32string& s) { return std::wstring(s.begin(), s.end()); }

// Only ASCII letters are lowered.
char32_t lower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

int hexValue(char32_t c) {
  if (isDigit(c)) return static_cast<int>(c - '0');
  c = lower(c);
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  return -1;
}

// Resolves a %% code at s[i] (s[i] == s[i+1] == '%'); returns the characters consumed.
std::size_t percentCode(const std::u32string& s, std::size_t i, std::u32string& out) {
  // A "%%" with nothing after it is kept literally.
  if (i + 2 >= s.size()) {
    out += U"%%";
    return 2;
  }
  const char32_t c = lower(s[i + 2]);
  switch (c) {
    // %%d, %%p and %%c become the degree, plus-minus and diameter signs, and %%% becomes a single
    // '%'.
    case 'd': out += U'\u00B0'; return 3;
    case 'p': out += U'\u00B1'; return 3;
    case 'c': out += U'\u2300'; return 3;
    case '%': out += U'%'; return 3;
    case 'u':
    case 'o':
    // These three codes are consumed with no output.
    case 'k': return 3;
    default: break;
  }
  // Up to three decimal digits give a code point. For example, "%%065" gives 'A', while "%%0654"
  // takes 065 and leaves '4' as text. A value of 0 is consumed but emits nothing.
  if (isDigit(c)) {
    std::size_t n = 0;
    char32_t code = 0;
    while (n < 3 && i + 2 + n < s.size() && isDigit(s[i + 2 + n])) {
      code = code * 10 + (s[i + 2 + n] - '0');
      ++n;
    }
    if (code != 0) out += code;
    return 2 + n;
  }
  // Any other character leaves "%%" in place; the character itself is handled on the next pass.
  out += U"%%";
  return 2;
}

std::u32string decodePercent(const std::u32string& s) {
  std::u32string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == '%' && i + 1 < s.size() && s[i + 1] == '%') {
      i += percentCode(s, i, out);
    } else {
      out += s[i++];
    }
  }
  return out;
}

// Index just past the ';' that ends a property code starting at `from`, or the end.
std::size_t skipToSemicolon(const std::u32string& s, std::size_t from) {
  while (from < s.size() && s[from] != ';') ++from;
  // An unterminated code swallows the rest of the string.
  return from < s.size() ? from + 1 : from;
}

std::u32string decodeMText(const std::u32string& s) {
  std::u32string out;
  out.reserve(s.size());
  std::size_t i = 0;
  while (i < s.size()) {
    const char32_t c = s[i];
    // Unescaped braces only group formatting, so they are removed.
    if (c == '{' || c == '}') {
      ++i;
      continue;
    }
    if (c == '^' && i + 1 < s.size()) {
      const char32_t n = s[i + 1];
      // A caret encodes the control character n - 64; "^ " is a literal caret.
      if (n == 'J') out += U'\n';
      else if (n == 'I') out += U' ';
      else if (n == ' ') out += U'^';
      else if (n < 0x40 || n > 0x5F) out += U'^', out += n;
      i += 2;
      continue;
    }
    if (c == '%' && i + 1 < s.size() && s[i + 1] == '%') {
      i += percentCode(s, i, out);
      continue;
    }
    // A backslash at the very end is copied literally.
    if (c != '\\' || i + 1 >= s.size()) {
      out += c;
      ++i;
      continue;
    }
    const char32_t code = s[i + 1];
    switch (code) {
      case 'P':
      case 'N':
      case 'X':
        out += U'\n';
        i += 2;
        break;
      case '~':
        out += U'\u00A0';
        i += 2;
        break;
      case '\\':
      case '{':
      case '}':
        out += code;
        i += 2;
        break;
      case 'L':
      case 'l':
      case 'O':
      case 'o':
      case 'K':
      // These codes take no argument and are consumed with no output.
      case 'k': i += 2; break;
      case 'f':
      case 'F':
      case 'H':
      case 'h':
      case 'W':
      case 'w':
      case 'Q':
      case 'q':
      case 'T':
      case 't':
      case 'A':
      case 'a':
      case 'C':
      case 'c':
      // These codes carry an argument ended by ';', and the whole code is skipped.
      case 'p': i = skipToSemicolon(s, i + 2); break;
      // A stacked fraction is flattened inline, with '^' and '#' becoming '/' and a backslash
      // escaping the next character. For example, "\S1^2;" gives "1/2".
      case 'S': {
        const std::size_t end = skipToSemicolon(s, i + 2);
        const std::size_t stop = (end > i + 2 && s[end - 1] == ';') ? end - 1 : end;
        for (std::size_t k = i + 2; k < stop; ++k) {
          const char32_t t = s[k];
          if (t == '\\' && k + 1 < stop) out += s[++k];
          else if (t == '^' || t == '#') out += U'/';
          else out += t;
        }
        i = end;
        break;
      }
      case 'U': {
        // \U+XXXX
        if (i + 6 < s.size() && s[i + 2] == '+') {
          char32_t v = 0;
          std::size_t n = 0;
          while (n < 4 && i + 3 + n < s.size() && hexValue(s[i + 3 + n]) >= 0) {
            v = v * 16 + static_cast<char32_t>(hexValue(s[i + 3 + n]));
            ++n;
          }
          if (n == 4) {
            out += v;
            i += 7;
            break;
          }
        }
        out += code;
        i += 2;
        break;
      }
      case 'M': {
        // \M+NXXXX: a double-byte character of a code page we do not map.
        if (i + 2 < s.size() && s[i + 2] == '+') {
          out += platform::text::kReplacement;
          // The code is taken as eight characters in total, clamped at the end of the string, and
          // is replaced by a single replacement character.
          i = std::min(s.size(), i + 8);
          break;
        }
        out += code;
        i += 2;
        break;
      }
      // An unknown escape keeps the escaped character and drops the backslash.
      default:
        out += code;
        i += 2;
        break;
    }
  }
  return out;
}

}  // namespace

std::string utf8FromWide(std::wstring_view w) { return platform::text::utf8FromWide(w); }
std::wstring wideFromUtf8(std::string_view s) { return platform::text::wideFromUtf8(s); }
std::string sanitizeUtf8(std::string_view s) { return platform::text::sanitizeUtf8(s); }

// Plain text resolves only %% codes; it decodes to code points, substitutes, and then re-encodes.
std::string decodeTextCodes(std::string_view s) { return toUtf8(decodePercent(decodeUtf8(s))); }
std::wstring decodeTextCodes(std::wstring_view s) { return toWide(decodePercent(fromWide(s))); }

// MTEXT additionally resolves carets, backslash codes and braces, and then the %% codes inside
// them.
std::string mtextToPlain(std::string_view raw) { return toUtf8(decodeMText(decodeUtf8(raw))); }
std::wstring mtextToPlain(std::wstring_view raw) { return toWide(decodeMText(fromWide(raw))); }

}  // namespace host::render
