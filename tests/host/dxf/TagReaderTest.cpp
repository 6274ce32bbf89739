// Tests of the tag level: splitting, group code types, value checks.
#include "host/dxf/TagReader.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <string_view>

using namespace host::dxf;

// LF and CRLF line ends are both accepted, as are blanks or a tab around a group code. Tag::line
// is the 1-based line of the code, so the " 10" code on the fifth line gives 5.
TEST(TagReaderTest, AcceptsLfCrlfAndBlanksAroundCodes) {
  auto tags = readTags("  0\r\nSECTION\r\n  2  \nHEADER\n 10 \t\r\n1.5\n  1\n  text with blanks  \r\n");
  ASSERT_TRUE(tags) << tags.status().toString();
  ASSERT_EQ(tags->size(), 4u);
  EXPECT_EQ((*tags)[0], Tag(0, "SECTION"));
  EXPECT_EQ((*tags)[1], Tag(2, "HEADER"));
  EXPECT_EQ((*tags)[2].code, 10);
  EXPECT_EQ((*tags)[2].line, 5u);
  // The CR before the line end is still removed from the value.
  EXPECT_EQ((*tags)[3].value, "  text with blanks  ");  // strings keep their blanks
}

// Each value is checked against the type its group code implies. 70 must fit in 16 bits and 90 in
// 32, and 290 takes only 0 or 1. Handles take at most 16 hex digits, and binary chunks need an
// even count of hex digits. nan, inf, empty reals, blanks inside a code, and unassigned or
// out-of-range codes all fail.
TEST(TagReaderTest, ChecksEveryValueAgainstItsGroupCode) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {"10\n1.25\n", true},
      {"10\n1e-3\n", true},
      {"10\nabc\n", false},
      {"10\nnan\n", false},
      {"10\ninf\n", false},
      {"40\n\n", false},
      {"70\n32767\n", true},
      {"70\n-32768\n", true},
      {"70\n70000\n", false},
      {"70\n1.5\n", false},
      {"90\n2147483647\n", true},
      {"90\n99999999999\n", false},
      {"160\n-123456789012\n", true},
      {"290\n1\n", true},
      {"290\n2\n", false},
      {"330\n1A2F\n", true},
      {"330\nXYZ\n", false},
      {"330\n12345678901234567\n", false},
      {"310\n00FFab\n", true},
      {"310\n0F0\n", false},
      {"310\nGG\n", false},
      {"1004\nDEAD\n", true},
      {"1071\n-5\n", true},
      {"1\nanything\n", true},
      {"999\ncomment\n", true},
      {" 1 0\n1\n", false},
      {"abc\n1\n", false},
      {"85\n1\n", false},
      {"5000\nx\n", false},
      {"-1\nx\n", false},
  };
  // Each case is read whole, and only success or failure is compared.
  for (const Case& c : cases) {
    auto tags = readTags(c.text);
    EXPECT_EQ(static_cast<bool>(tags), c.ok) << c.text;
  }
}

TEST(TagReaderTest, ReportsErrorsWithLinesAndGoesOn) {
  TagReader r("0\nSECTION\nxx\nbad\n10\nfoo\n20\n2.0\n30\n");
  TagView t;
  EXPECT_EQ(r.next(t), TagReader::Result::Tag);
  EXPECT_EQ(r.next(t), TagReader::Result::BadCode);
  EXPECT_EQ(r.error().line(), 3u);
  EXPECT_EQ(r.error().code(), ErrorCode::InvalidGroupCode);
  EXPECT_EQ(r.next(t), TagReader::Result::BadValue);
  EXPECT_EQ(r.error().line(), 5u);
  EXPECT_EQ(r.next(t), TagReader::Result::Tag);
  EXPECT_DOUBLE_EQ(t.real, 2.0);
  EXPECT_EQ(r.next(t), TagReader::Result::Truncated);
  EXPECT_EQ(r.next(t), TagReader::Result::End);
}

// The TagView carries the parsed number and its type, so callers need not parse the text again;
// blanks around the number are allowed.
TEST(TagReaderTest, ParsesNumbersOnce) {
  TagReader r(" 62\n  -7\n 40\n 2.5 \n");
  TagView t;
  ASSERT_EQ(r.next(t), TagReader::Result::Tag);
  EXPECT_EQ(t.type, ValueType::Int16);
  EXPECT_EQ(t.integer, -7);
  ASSERT_EQ(r.next(t), TagReader::Result::Tag);
  EXPECT_EQ(t.type, ValueType::Double);
  EXPECT_DOUBLE_EQ(t.real, 2.5);
}

TEST(TagReaderTest, DecimalsReadAsTheNearestDouble) {
  // Short decimals take a quicker way than long ones and exponents: every value must be
  // the double nearest to the text, bit for bit, whichever way it went.
  for (const char* text : {"0.1",
                           "0.3",
                           "-0.0",
                           "2.5",
                           "5.",
                           "-17.125",
                           ".5",
                           "-.75",
                           "123456789012345",
                           "0.123456789012345",
                           "9007199254.740993",
                           "1234567890123456",
                           "0.1234567890123456789",
                           "50.987654321",
                           "1e-3",
                           "6.02214076e23",
                           "4.9406564584124654e-324",
                           "1.7976931348623157e308",
                           "  3.25 ",
                           "+8.5"}) {
    SCOPED_TRACE(text);
    double parsed = 0, expected = 0;
    std::int64_t integer = 0;
    ASSERT_TRUE(parseValue(ValueType::Double, text, parsed, integer));
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are stripped before
    // the reference value is computed.
    std::string_view s(text);
    while (s.front() == ' ' || s.front() == '+') s.remove_prefix(1);
    while (s.back() == ' ') s.remove_suffix(1);
    std::from_chars(s.data(), s.data() + s.size(), expected);
    // Comparing bit patterns tells -0.0 from 0.0, which == would treat as equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(parsed), std::bit_cast<std::uint64_t>(expected));
  }
  double d = 0;
  std::int64_t i = 0;
  // A lone point or sign, two points, a sign inside the number, a doubled sign, a hex prefix and a
  // decimal comma must all be rejected.
  for (const char* text : {".", "-", "1.2.3", "1-2", "--1", "0x10", "1,5"})
    EXPECT_FALSE(parseValue(ValueType::Double, text, d, i)) << text;
}

TEST(TagReaderTest, DetectsBinaryDxf) {
  // The length 22 keeps the embedded NUL, which would otherwise end the literal: 18 letters, CR,
  // LF, 0x1A and the NUL.
  std::string bin("AutoCAD Binary DXF\r\n\x1a\0", 22);
  EXPECT_TRUE(isBinaryDxf(bin + "rest"));
  EXPECT_FALSE(isBinaryDxf("  0\nSECTION\n"));
}
