// UTF-8 and UTF-16LE encoding and decoding: the one codec of the stand-in layers.
//
// Decoding rule, everywhere: each maximal invalid subsequence becomes one U+FFFD. That is a
// byte that cannot start a sequence (80..BF, C0, C1, F5..FF), or the longest start of a
// well-formed sequence that is cut off or followed by a byte that cannot continue it; the
// byte that breaks it is read again as the start of the next sequence. Overlong forms,
// surrogates (ED A0..BF ..) and values past U+10FFFF are never well formed. In UTF-16 a
// lone surrogate becomes U+FFFD. Encoding writes U+FFFD for a surrogate or a value past
// U+10FFFF. Wide text (wchar_t, 32 bits here) holds scalar values; a surrogate pair that
// came through from UTF-16 is joined when encoding.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::text {

inline constexpr char32_t kReplacement = 0xFFFD;

/// One decoded character and the number of bytes (or units) it took.
struct Decoded {
    char32_t ch;
    size_t length;      ///< 0 only when a sequence is cut off by the end and more may follow
    bool valid = true;  ///< false when ch is the U+FFFD of an invalid subsequence
};

inline bool isSurrogate(char32_t ch) { return ch >= 0xD800 && ch <= 0xDFFF; }
inline bool isScalar(char32_t ch) { return ch <= 0x10FFFF && !isSurrogate(ch); }

/// Appends the UTF-8 form of ch (U+FFFD for a surrogate or a value past U+10FFFF).
inline void appendUtf8(std::string& out, char32_t ch) {
    if (!isScalar(ch))
        ch = kReplacement;
    if (ch < 0x80) {
        out += static_cast<char>(ch);
    } else if (ch < 0x800) {
        out += static_cast<char>(0xC0 | (ch >> 6));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else if (ch < 0x10000) {
        out += static_cast<char>(0xE0 | (ch >> 12));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (ch >> 18));
        out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (ch & 0x3F));
    }
}

/// Appends the UTF-16LE bytes of ch (a surrogate pair past U+FFFF; U+FFFD for a surrogate
/// or a value past U+10FFFF).
inline void appendUtf16le(std::string& out, char32_t ch) {
    if (!isScalar(ch))
        ch = kReplacement;
    const auto unit = [&out](char32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>((u >> 8) & 0xFF);
    };
    if (ch >= 0x10000) {
        unit(0xD800 + ((ch - 0x10000) >> 10));
        unit(0xDC00 + ((ch - 0x10000) & 0x3FF));
    } else {
        unit(ch);
    }
}

/// Decodes the UTF-8 sequence at text[pos] by the rule above. When the text ends inside
/// a sequence that could still be well formed and final is false, the result is {0, 0}:
/// the caller waits for more bytes.
inline Decoded decodeUtf8(std::string_view text, size_t pos, bool final = true) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80)
        return {lead, 1};
    size_t length;
    char32_t ch;
    unsigned char low = 0x80;  // the range of the second byte, narrowed for some leads
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, ch = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, ch = lead & 0x0F;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, ch = lead & 0x07;
        if (lead == 0xF0)
            low = 0x90;  // no overlong forms
        if (lead == 0xF4)
            high = 0x8F;  // nothing past U+10FFFF
    } else {
        return {kReplacement, 1, false};
    }
    for (size_t k = 1; k < length; ++k) {
        if (pos + k >= text.size())
            return final ? Decoded{kReplacement, k, false} : Decoded{0, 0, false};
        const unsigned char next = byte(pos + k);
        const bool fits = k == 1 ? next >= low && next <= high : (next & 0xC0) == 0x80;
        if (!fits)
            return {kReplacement, k, false};
        ch = (ch << 6) | (next & 0x3F);
    }
    return {ch, length};
}

/// Decodes the UTF-16 unit at units[pos], joining a surrogate pair; a lone surrogate is
/// U+FFFD of length 1.
inline Decoded decodeUtf16(std::u16string_view units, size_t pos) {
    const char32_t unit = units[pos];
    if (!isSurrogate(unit))
        return {unit, 1};
    if (unit <= 0xDBFF && pos + 1 < units.size()) {
        const char32_t next = units[pos + 1];
        if (next >= 0xDC00 && next <= 0xDFFF)
            return {0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00), 2};
    }
    return {kReplacement, 1, false};
}

/// The UTF-16 units of little-endian bytes (an odd last byte is dropped).
inline std::u16string unitsOfUtf16le(std::string_view bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units +=
            static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    return units;
}

/// Wide text from UTF-16 units.
inline std::wstring wideFromUtf16(std::u16string_view units) {
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size();) {
        const Decoded d = decodeUtf16(units, i);
        out += static_cast<wchar_t>(d.ch);
        i += d.length;
    }
    return out;
}

/// Wide text from UTF-8.
inline std::wstring wideFromUtf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Decoded d = decodeUtf8(text, i);
        out += static_cast<wchar_t>(d.ch);
        i += d.length;
    }
    return out;
}

/// The same UTF-8 with each invalid subsequence replaced by U+FFFD.
inline std::string sanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Decoded d = decodeUtf8(text, i);
        if (!d.valid)
            appendUtf8(out, kReplacement);
        else
            out.append(text.substr(i, d.length));
        i += d.length;
    }
    return out;
}

/// Whether text is well-formed UTF-8 throughout.
inline bool isValidUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const Decoded d = decodeUtf8(text, i);
        if (!d.valid)
            return false;
        i += d.length;
    }
    return true;
}

/// The next character of wide text at text[pos], joining a surrogate pair that came
/// through from UTF-16; a lone surrogate or a value past U+10FFFF is U+FFFD.
inline Decoded nextWide(std::wstring_view text, size_t pos) {
    const char32_t ch = static_cast<char32_t>(text[pos]);
    if (ch >= 0xD800 && ch <= 0xDBFF && pos + 1 < text.size()) {
        const char32_t next = static_cast<char32_t>(text[pos + 1]);
        if (next >= 0xDC00 && next <= 0xDFFF)
            return {0x10000 + ((ch - 0xD800) << 10) + (next - 0xDC00), 2};
    }
    if (!isScalar(ch))
        return {kReplacement, 1, false};
    return {ch, 1};
}

/// UTF-8 from wide text.
inline std::string utf8FromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const Decoded d = nextWide(text, i);
        appendUtf8(out, d.ch);
        i += d.length;
    }
    return out;
}

/// UTF-16LE bytes from wide text (no byte-order mark).
inline std::string utf16leFromWide(std::wstring_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size();) {
        const Decoded d = nextWide(text, i);
        appendUtf16le(out, d.ch);
        i += d.length;
    }
    return out;
}

}  // namespace platform::text
