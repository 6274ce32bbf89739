// TagReader: line splitting, group code parsing and value checks.
#include "host/dxf/TagReader.h"

#include <cstring>
#include <string>

namespace host::dxf {

// Returns the next line of buf_ starting at pos_, without its '\n' and without one '\r' before it,
// and counts it in line_. A last line with no '\n' is still returned; false only once pos_ has
// reached the end. Example: "0\r\nSECTION" gives "0" (pos_ becomes 3), then "SECTION" (pos_
// becomes 10), then false.
bool TagReader::readLine(std::string_view& line) {
  if (pos_ >= buf_.size()) return false;
  const char* begin = buf_.data() + pos_;
  std::size_t rest = buf_.size() - pos_;
  const void* nl = std::memchr(begin, '\n', rest);
  std::size_t len = nl ? static_cast<const char*>(nl) - begin : rest;
  // Steps over the '\n' only when one was found, so pos_ lands exactly on the end after an
  // unterminated last line.
  pos_ += nl ? len + 1 : len;
  if (len && begin[len - 1] == '\r') --len;
  line = std::string_view(begin, len);
  ++line_;
  return true;
}

namespace {

/// An optional minus sign and up to six characters of digits, blanks around them.
bool parseCode(std::string_view s, int& code) {
  // Blanks are trimmed on both sides (and a '\r' on the right) before the length check, so the
  // six-character limit counts the sign: "-12345" passes, "1234567" fails, and the largest value,
  // 999999, always fits an int. Example: " -1 " gives -1.
  std::size_t i = 0, n = s.size();
  while (i < n && (s[i] == ' ' || s[i] == '\t')) ++i;
  while (n > i && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r')) --n;
  if (i == n || n - i > 6) return false;
  const bool negative = s[i] == '-';
  // A lone "-" has no digits and is rejected.
  if (negative && ++i == n) return false;
  int value = 0;
  for (; i < n; ++i) {
    // The unsigned subtraction turns any character below '0' into a large number, so one
    // comparison rejects characters on both sides of the digit range.
    const unsigned digit = static_cast<unsigned char>(s[i]) - unsigned('0');
    if (digit > 9) return false;
    value = value * 10 + static_cast<int>(digit);
  }
  code = negative ? -value : value;
  return true;
}

// Keeps error messages on one line and short: at most 40 characters, each control character and
// DEL shown as '?', and "..." added when the text was longer.
std::string excerpt(std::string_view s) {
  std::string out;
  for (char c : s.substr(0, 40)) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
  if (s.size() > 40) out += "...";
  return out;
}

}  // namespace

// Each tag takes two lines, a group code line and a value line. The tag and any error report line_
// as it stood before the code line was read. End means no code line at all; a code line with
// nothing after it is Truncated.
TagReader::Result TagReader::next(TagView& out) {
  std::string_view codeLine, valueLine;
  std::uint32_t codeLineNo = line_;
  if (!readLine(codeLine)) return Result::End;
  if (!readLine(valueLine)) {
    error_ = Status(ErrorCode::Truncated, "group code without a value at the end of the file", codeLineNo);
    return Result::Truncated;
  }
  int code = 0;
  ValueType type = ValueType::Invalid;
  // type stays Invalid either when the line is not a number or when valueType has no type for that
  // number.
  if (parseCode(codeLine, code)) type = valueType(code);
  if (type == ValueType::Invalid) {
    error_ = Status(ErrorCode::InvalidGroupCode, "invalid group code '" + excerpt(codeLine) + "'", codeLineNo);
    return Result::BadCode;
  }
  out.code = code;
  out.value = valueLine;
  out.line = codeLineNo;
  out.type = type;
  // String values are handed back as the raw value line, with no parsing.
  if (type == ValueType::String) return Result::Tag;
  if (!parseValue(type, valueLine, out.real, out.integer)) {
    error_ = Status(ErrorCode::InvalidValue,
                    "value '" + excerpt(valueLine) + "' does not fit group code " + std::to_string(code), codeLineNo);
    // On BadValue the view still holds the code, line and raw text, typed as String, so a caller
    // that goes on can treat the value as text.
    out.type = ValueType::String;
    return Result::BadValue;
  }
  // The view may be reused across calls (readTags does so), so a Double tag gets integer set to 0
  // whatever an earlier tag left there.
  if (type == ValueType::Double) out.integer = 0;
  return Result::Tag;
}

// Collects tags until End; any other outcome stops reading and returns the reader's error in place
// of the tags read so far.
Expected<std::vector<Tag>> readTags(std::string_view buffer) {
  TagReader reader(buffer);
  std::vector<Tag> tags;
  TagView tag;
  for (;;) {
    switch (reader.next(tag)) {
      case TagReader::Result::Tag: tags.emplace_back(tag); break;
      case TagReader::Result::End: return tags;
      default: return reader.error();
    }
  }
}

bool isBinaryDxf(std::string_view buffer) {
  // The explicit length of 22 keeps the trailing NUL in the sentinel. A buffer shorter than that
  // yields a shorter substring, which compares unequal.
  static constexpr std::string_view sentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
  return buffer.substr(0, sentinel.size()) == sentinel;
}

}  // namespace host::dxf
