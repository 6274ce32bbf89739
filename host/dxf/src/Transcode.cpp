// Code page conversion of pre-R2007 files.
#include "Transcode.h"

#include <cerrno>

#include <iconv.h>
#include <platform/text/Unicode.h>

#include "host/dxf/TagReader.h"
#include "host/dxf/Tables.h"

namespace host::dxf::detail {

namespace {

/// Value of header variable `name` found in the first part of the buffer, or "".
std::string headerValue(std::string_view buffer, std::string_view name) {
  // Only the first 65536 bytes are searched, as plain text, for the name. The tag read is the pair
  // starting on the line after the match: "9\n$ACADVER\n1\nAC1015\n" yields "AC1015". With no line
  // end after the match, the reader gets an empty buffer and the result is "".
  std::string_view head = buffer.substr(0, 1 << 16);
  std::size_t at = head.find(name);
  if (at == std::string_view::npos) return {};
  TagReader r(
      buffer.substr(buffer.find('\n', at) == std::string_view::npos ? buffer.size() : buffer.find('\n', at) + 1));
  TagView t;
  if (r.next(t) != TagReader::Result::Tag) return {};
  std::string v(t.value);
  while (!v.empty() && v.back() == ' ') v.pop_back();
  return v;
}

}  // namespace

// Bytes below 0x80 are copied; 0x80 to 0x9F are looked up in high; 0xA0 to 0xFF are taken as the
// same code point, so 0xE9 becomes U+00E9, written as two UTF-8 bytes. The reserve adds a
// sixteenth for multi-byte output.
std::string cp1252ToUtf8(std::string_view in) {
  static const unsigned short high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                          0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::string out;
  out.reserve(in.size() + in.size() / 16);
  for (char ch : in) {
    auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) out += ch;
    else if (c < 0xA0) platform::text::appendUtf8(out, high[c - 0x80]);
    else platform::text::appendUtf8(out, c);
  }
  return out;
}

namespace {

/// The iconv name of a $DWGCODEPAGE value, or "" for one we do not know.
std::string iconvCharset(std::string_view page) {
  // The name goes through nameKey before matching, e.g. "ANSI_850" gives "CP850" and "dos437"
  // gives "CP437". A name it does not know gives "", which the caller treats as unreadable.
  std::string p = nameKey(page);
  auto starts = [&](std::string_view prefix) { return p.rfind(prefix, 0) == 0; };
  if (starts("ansi_")) {
    std::string n = p.substr(5);
    if (n == "950") return "BIG5";
    if (n == "1361") return "JOHAB";
    return "CP" + n;  // 874, 932, 936, 949, 1250 ... 1258
  }
  if (starts("dos")) return "CP" + p.substr(3);  // 437, 850, 852, 855, 857, 860 ... 869, 932
  if (starts("iso8859-")) return "ISO-8859-" + p.substr(8);
  if (p == "mac-roman" || p == "macintosh") return "MACINTOSH";
  if (p == "koi8-r") return "KOI8-R";
  if (p == "koi8-u") return "KOI8-U";
  if (p == "big5") return "BIG5";
  if (p == "gb2312") return "GB2312";
  if (p == "johab") return "JOHAB";
  if (p == "ksc5601") return "CP949";
  return {};
}

// False only when iconv cannot open the charset. The output starts at twice the input plus 16
// bytes and doubles when iconv reports it full; used is recomputed from dstLeft after every call,
// so converted bytes are never lost on a retry.
bool convertWithIconv(std::string_view in, const std::string& charset, std::string& out) {
  iconv_t cd = iconv_open("UTF-8", charset.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  out.resize(in.size() * 2 + 16);
  char* src = const_cast<char*>(in.data());
  std::size_t srcLeft = in.size();
  std::size_t used = 0;
  while (srcLeft > 0) {
    // At least 16 free bytes before each call let iconv always make progress.
    if (out.size() - used < 16) out.resize(out.size() * 2);
    char* dst = out.data() + used;
    std::size_t dstLeft = out.size() - used;
    std::size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    used = out.size() - dstLeft;
    // Any return other than -1 means the whole input was converted.
    if (r != static_cast<std::size_t>(-1)) break;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
    } else {  // a byte the code page does not define: one U+FFFD, then go on
      if (out.size() - used < 3) out.resize(out.size() * 2);
      // The room check above keeps used + 3 within size, so replace overwrites three bytes in
      // place and the string does not grow.
      out.replace(used, 3, "\xEF\xBF\xBD");
      used += 3;
      ++src;
      --srcLeft;
      // Resets the conversion state after the skipped byte, so a half-read sequence does not
      // affect what follows.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  // Drops the unused spare room.
  out.resize(used);
  return true;
}

}  // namespace

// "\U+00E9" becomes U+00E9 in UTF-8 and the loop skips the six characters after the backslash.
// Four hex digits are read, so values stop at 0xFFFF. An escape with a non-hex digit, or too close
// to the end, is copied as plain text.
std::string decodeUnicodeEscapes(std::string_view in) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '\\' && i + 1 < in.size() && in[i + 1] == '\\') {  // an escaped backslash stays as it is
      out += "\\\\";
      ++i;
      continue;
    }
    if (c == '\\' && i + 6 < in.size() && (in[i + 1] == 'U' || in[i + 1] == 'u') && in[i + 2] == '+') {
      unsigned cp = 0;
      bool hex = true;
      for (std::size_t k = 3; k < 7; ++k) {
        char h = in[i + k];
        int d = h >= '0' && h <= '9'   ? h - '0'
                : h >= 'A' && h <= 'F' ? h - 'A' + 10
                : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                       : -1;
        if (d < 0) {
          hex = false;
          break;
        }
        cp = cp * 16 + static_cast<unsigned>(d);
      }
      // Surrogates and control characters (a line break would split the group) stay escaped.
      if (hex && cp >= 0x20 && !(cp >= 0xD800 && cp <= 0xDFFF)) {
        platform::text::appendUtf8(out, cp);
        i += 6;
        continue;
      }
    }
    out += c;
  }
  return out;
}

// Returns "" and leaves out untouched when no conversion is needed: no $ACADVER, a version of
// AC1021 or later, or neither bytes of 0x80 and above nor \U+ escapes. The version test compares
// strings, e.g. "AC1015" < "AC1021".
std::string transcodeIfNeeded(std::string_view buffer, std::string& out) {
  std::string version = headerValue(buffer, "$ACADVER");
  if (version.empty() || version >= "AC1021") return {};
  bool high = false,
       escapes = buffer.find("\\U+") != std::string_view::npos || buffer.find("\\u+") != std::string_view::npos;
  for (char c : buffer)
    if (static_cast<unsigned char>(c) >= 0x80) {
      high = true;
      break;
    }
  if (!high && !escapes) return {};
  std::string note;
  if (high) {
    std::string page = headerValue(buffer, "$DWGCODEPAGE");
    // No code page means Windows-1252, and a page that maps to CP1252 also takes the table route.
    std::string charset = page.empty() ? "CP1252" : iconvCharset(page);
    if (charset == "CP1252") {
      out = cp1252ToUtf8(buffer);
    } else if (charset.empty() || !convertWithIconv(buffer, charset, out)) {
      note = "code page " + page + " cannot be read: its characters are read as Windows-1252";
      out = cp1252ToUtf8(buffer);
    }
  }
  // Escapes are decoded after the code page conversion, from its output; with only escapes, from
  // the original buffer.
  if (escapes) out = decodeUnicodeEscapes(high ? std::string_view(out) : buffer);
  return note;
}

}  // namespace host::dxf::detail
