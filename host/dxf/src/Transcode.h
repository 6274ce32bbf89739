// Code page conversion of pre-R2007 files (8-bit text) to UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace host::dxf::detail {

/// When `buffer` is a file older than R2007 ($ACADVER before AC1021) with 8-bit text or
/// \U+XXXX escapes, fills `out` with its UTF-8 form: the text converted from the file's
/// code page ($DWGCODEPAGE; Windows-1252 when none) and the escapes decoded. Windows-1252
/// is converted by our own table, every other code page by the C library's iconv. Returns
/// a note for the problem list when the code page cannot be read (the text is then read as
/// Windows-1252), else "".
std::string transcodeIfNeeded(std::string_view buffer, std::string& out);

/// Text with its \U+XXXX escapes (as files older than R2007 write characters outside their
/// code page) replaced by the characters; "\\" stays as it is, and so do escapes of
/// control characters and surrogates.
std::string decodeUnicodeEscapes(std::string_view in);

/// Windows-1252 to UTF-8.
std::string cp1252ToUtf8(std::string_view in);

}  // namespace host::dxf::detail
