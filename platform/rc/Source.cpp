// Decoding of script bytes into wide text.
#include "Source.h"

#include <cstdint>

#include <platform/text/Unicode.h>

namespace rc {
namespace {

// Windows-1250 (Central European) and -1252 (Western) above 0x7F; 0xFFFD where undefined.
const char16_t kCp1250[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021, 0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0xFFFD, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};
// Covers only the bytes 0x80 to 0x9F, indexed by c - 0x80; fromCodePage passes 0xA0 to 0xFF
// through as the code point of the same value, so 32 entries suffice.
const char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// Pairs the bytes into 16-bit units in the chosen order. An odd trailing byte is dropped by the
// loop condition. wideFromUtf16 then joins surrogate pairs and turns a lone surrogate into U+FFFD.
std::wstring fromUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto b0 = static_cast<unsigned char>(bytes[i]);
        const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
        // For the bytes 0x41 0x00, little-endian gives b1 << 8 | b0 = 0x0041 and big-endian gives
        // 0x4100.
        units += static_cast<char16_t>(bigEndian ? (b0 << 8 | b1) : (b1 << 8 | b0));
    }
    return platform::text::wideFromUtf16(units);
}

// ASCII is copied unchanged. Under 1250 every byte from 0x80 up goes through the table; under 1252
// only 0x80 to 0x9F does.
std::wstring fromCodePage(std::string_view bytes, bool cp1250) {
    std::wstring out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80)
            out += static_cast<wchar_t>(c);
        else if (cp1250)
            out += static_cast<wchar_t>(kCp1250[c - 0x80]);
        else if (c < 0xA0)
            out += static_cast<wchar_t>(kCp1252High[c - 0x80]);
        else
            out += static_cast<wchar_t>(c);
    }
    return out;
}

}  // namespace

// The checks run in this order: FF FE means little-endian UTF-16, FE FF means big-endian UTF-16,
// and EF BB BF is stripped. A stripped UTF-8 mark skips the unmarked UTF-16 sniff and goes
// straight to the validity test, falling back to a code page if that test fails.
std::wstring decodeSource(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return fromUtf16(bytes.substr(2), false);
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return fromUtf16(bytes.substr(2), true);
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        bytes.remove_prefix(3);
    else if (bytes.size() >= 4 && bytes[0] != '\0' && bytes[1] == '\0' && bytes[2] != '\0' && bytes[3] == '\0')
        return fromUtf16(bytes, false);
    // Pure ASCII is valid UTF-8, so plain scripts take this path.
    if (platform::text::isValidUtf8(bytes))
        return platform::text::wideFromUtf8(bytes);
    // A raw byte search for exactly this spelling, anywhere in the file, including inside a
    // comment. Spacing such as "code_page( 1250 )" is not found, so the file is decoded as
    // Windows-1252.
    const bool cp1250 = bytes.find("code_page(1250)") != std::string_view::npos;
    return fromCodePage(bytes, cp1250);
}

// Turns wide text into UTF-8, as used for the text of diagnostics.
std::string narrow(std::wstring_view text) { return platform::text::utf8FromWide(text); }

}  // namespace rc
