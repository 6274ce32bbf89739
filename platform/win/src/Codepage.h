// The Windows-1250 code page used at the file boundary (UTF-8 and UTF-16LE: platform/text).
#pragma once

#include <string>
#include <string_view>

namespace platform::detail {

/// The character of a Windows-1250 byte.
wchar_t cp1250ToUnicode(unsigned char byte);
/// The Windows-1250 byte of a character, -1 when the code page has none.
int unicodeToCp1250(char32_t ch);

}  // namespace platform::detail
