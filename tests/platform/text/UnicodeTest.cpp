// The text codec: UTF-8 and UTF-16LE both ways, and the one rule for invalid input.
#include <gtest/gtest.h>

#include <platform/text/Unicode.h>

#include <string>

namespace {

using namespace platform::text;

// Valid cases must decode exactly; invalid ones follow the maximal-subpart rule, so a well-begun
// sequence cut short becomes one U+FFFD, while each byte that can never begin a valid sequence
// (overlong, surrogate, past U+10FFFF) becomes a U+FFFD of its own.
TEST(UnicodeTest, Utf8DecodingReplacesEachMaximalInvalidSubsequence) {
    const struct {
        const char* what;
        std::string bytes;
        std::wstring text;
    } cases[] = {
        {"ascii", "A z", L"A z"},
        {"two to four bytes", "\xC5\x81\xE2\x82\xAC\xF0\x9F\x98\x80", L"\x0141\x20AC\x1F600"},
        {"largest scalar", "\xF4\x8F\xBF\xBF", L"\x10FFFF"},
        {"stray continuation",
         "a\x80"
         "b",
         L"a\xFFFD"
         L"b"},
        {"lead that never starts", "\xC0\x80\xF5", L"\xFFFD\xFFFD\xFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", L"\xFFFD\xFFFD\xFFFD"},
        {"overlong four bytes", "\xF0\x8F\xBF\xBF", L"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"surrogate", "\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"cut off by the next character",
         "\xE2\x82"
         "A",
         L"\xFFFD"
         L"A"},
        {"cut off by the end", "x\xF0\x9F\x98", L"x\xFFFD"},
        {"a real U+FFFD", "\xEF\xBF\xBD", L"\xFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wideFromUtf8(c.bytes), c.text) << c.what;
        // Validity is checked without a table: input is valid exactly when re-encoding the
        // expected text gives back the same bytes, which holds only for cases with no replacement
        // and for the real U+FFFD.
        EXPECT_EQ(isValidUtf8(c.bytes), utf8FromWide(c.text) == c.bytes) << c.what;
        // Sanitizing must equal decoding then encoding, so every invalid run comes out as the
        // UTF-8 form of U+FFFD.
        EXPECT_EQ(sanitizeUtf8(c.bytes), utf8FromWide(c.text)) << c.what;
    }
}

TEST(UnicodeTest, IncompleteSequenceWaitsForMoreUnlessFinal) {
    // Without final, a prefix that could still complete reports length 0: nothing is consumed and
    // the caller should wait for more bytes.
    EXPECT_EQ(decodeUtf8("\xE2\x82", 0, false).length, 0u);
    // With final set, the same two bytes are consumed together as a single invalid replacement.
    const Decoded last = decodeUtf8("\xE2\x82", 0, true);
    EXPECT_EQ(last.ch, kReplacement);
    EXPECT_EQ(last.length, 2u);
    EXPECT_FALSE(last.valid);
}

// One wchar_t holds a whole scalar here (the astral case is a single element), yet a surrogate
// pair stored as two elements is still joined; a lone surrogate or a value past U+10FFFF becomes
// U+FFFD in both encodings.
TEST(UnicodeTest, WideTextEncodesAsUtf8AndUtf16le) {
    const struct {
        const char* what;
        std::wstring text;
        std::string utf8;
        std::string utf16le;
    } cases[] = {
        {"bmp", L"A\x0141", "A\xC5\x81", std::string("A\0\x41\x01", 4)},
        {"astral", L"\x1F600", "\xF0\x9F\x98\x80", std::string("\x3D\xD8\x00\xDE", 4)},
        {"pair from UTF-16 joined", L"\xD83D\xDE00", "\xF0\x9F\x98\x80", std::string("\x3D\xD8\x00\xDE", 4)},
        {"lone surrogate",
         L"\xDC00"
         L"a",
         "\xEF\xBF\xBD"
         "a",
         std::string("\xFD\xFF"
                     "a\0",
                     4)},
        {"past U+10FFFF", std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD", "\xFD\xFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(utf8FromWide(c.text), c.utf8) << c.what;
        EXPECT_EQ(utf16leFromWide(c.text), c.utf16le) << c.what;
    }
}

TEST(UnicodeTest, Utf16DecodingJoinsPairsAndReplacesLoneSurrogates) {
    // Bytes are read in little-endian pairs, and a high surrogate followed by a low one joins into
    // one scalar.
    EXPECT_EQ(wideFromUtf16(unitsOfUtf16le(std::string("A\0\x3D\xD8\x00\xDE", 6))), L"A\x1F600");
    // A high surrogate not followed by a low one, and a low one with no high before it, each
    // become U+FFFD.
    EXPECT_EQ(wideFromUtf16(u"\xD83D"
                            u"a\xDE00"),
              L"\xFFFD"
              L"a\xFFFD");
    // An odd trailing byte cannot form a whole unit and is dropped.
    EXPECT_EQ(unitsOfUtf16le(std::string("A\0B", 3)), u"A");
}

}  // namespace
