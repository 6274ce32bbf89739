// UTF conversions and the TEXT/MTEXT inline code decoders.
#include <gtest/gtest.h>

#include "host/render/TextCodes.h"

using namespace host::render;

// Font, height, colour and similar codes vanish along with their arguments up to the semicolon,
// and escapes give their characters. A trailing backslash is kept, and a code cut off before its
// semicolon swallows the rest.
TEST(RenderTextCodesTest, MTextToPlain) {
  struct Case {
    const char* raw;
    const char* plain;
  } cases[] = {
      {"Line1\\PLine2", "Line1\nLine2"},
      {"{\\fArial|b1|i0|c238|p34;Bold} text", "Bold text"},
      {"\\H2.5;Big\\H1x;small", "Bigsmall"},
      {"{\\C1;red} {\\c255;true}", "red true"},
      {"\\LUnder\\l \\OOver\\o \\KStrike\\k", "Under Over Strike"},
      {"a\\~b",
       "a\xC2\xA0"
       "b"},
      {"\\\\ \\{ \\}", "\\ { }"},
      {"\\S1^2; \\S3/4; \\S5#6;", "1/2 3/4 5/6"},
      {"\\U+0141\\U+00F3d\\U+017A",
       "\xC5\x81\xC3\xB3"
       "d\xC5\xBA"},
      {"\\pxi-3,l3,t3;Item", "Item"},
      {"\\A1;mid\\Q15;slant\\W0.8;narrow\\T2;wide", "midslantnarrowwide"},
      {"x^Jy^Iz^ w", "x\ny z^w"},
      {"45%%d %%p0.1 %%c20 100%%%",
       "45\xC2\xB0 \xC2\xB1"
       "0.1 \xE2\x8C\x80"
       "20 100%"},
      {"trailing\\", "trailing\\"},
      {"\\fArial", ""},
      {"", ""},
  };
  // Both the narrow and the wide overloads are checked.
  for (const Case& c : cases) EXPECT_EQ(mtextToPlain(std::string_view(c.raw)), c.plain) << c.raw;
  EXPECT_EQ(mtextToPlain(std::wstring_view(L"A\\PB")), L"A\nB");
}

TEST(RenderTextCodesTest, TextCodes) {
  // The %%u toggles vanish, %%D is accepted in upper case, and %%065 gives the character with code
  // 65.
  EXPECT_EQ(decodeTextCodes(std::string_view("%%uUnder%%u 90%%D %%065")), "Under 90\xC2\xB0 A");
  EXPECT_EQ(decodeTextCodes(std::wstring_view(L"%%c5")), L"\u23005");
  // A lone percent, and a bare %% with nothing after it, are left unchanged.
  EXPECT_EQ(decodeTextCodes(std::string_view("50%")), "50%");
  EXPECT_EQ(decodeTextCodes(std::string_view("%%")), "%%");
}

TEST(RenderTextCodesTest, Utf8RoundTripAndRepair) {
  // The wide string includes a character above U+FFFF, so the round trip covers four-byte UTF-8.
  const std::wstring w = L"Za\u017C\u00F3\u0142\u0107 \U0001F600";
  EXPECT_EQ(wideFromUtf8(utf8FromWide(w)), w);
  EXPECT_EQ(sanitizeUtf8("a\xFF"
                         "b"),
            "a\xEF\xBF\xBD"
            "b");
  EXPECT_EQ(sanitizeUtf8("\xC3"), "\xEF\xBF\xBD");  // cut short
  // Overlong forms and encoded surrogates: one U+FFFD per byte (the codec's rule).
  EXPECT_EQ(sanitizeUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(sanitizeUtf8("\xED\xA0\x80"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
  std::wstring lone;
  // A lone high surrogate cannot be encoded, so it becomes a single replacement character.
  lone += static_cast<wchar_t>(0xD800);
  EXPECT_EQ(utf8FromWide(lone), "\xEF\xBF\xBD");
}
