// The values of the session language: numbers and points read by one set of rules.
#include <gtest/gtest.h>

#include <optional>

#include "host/ScriptText.h"

namespace {

using host::script::Point;

// Each case pairs a text with what parseNumber returns, nullopt meaning refused: blanks around the
// number are trimmed, a sign and a lone leading or trailing point are accepted, but infinities in
// any case, NaN, hex, a value past double range such as 1e999, and text after the number are all
// refused.
TEST(ScriptTextTest, NumbersAreDecimalAndFinite) {
    const struct {
        const wchar_t* text;
        std::optional<double> value;
    } cases[] = {
        {L"12.5", 12.5},
        {L" -3 ", -3.0},
        {L"+.5", 0.5},
        {L"1e3", 1000.0},
        {L"2.", 2.0},
        {L"1E-2", 0.01},
        {L"", std::nullopt},
        {L"-", std::nullopt},
        {L".", std::nullopt},
        {L"1e", std::nullopt},
        {L"inf", std::nullopt},
        {L"nan", std::nullopt},
        {L"-INF", std::nullopt},
        {L"0x10", std::nullopt},
        {L"1e999", std::nullopt},
        {L"1 2", std::nullopt},
        {L"12a", std::nullopt},
    };
    // The printed text names the failing case, since EXPECT_EQ alone shows only the two optionals.
    for (const auto& c : cases)
        EXPECT_EQ(host::script::parseNumber(c.text), c.value) << testing::PrintToString(c.text);
}

TEST(ScriptTextTest, PointsAbsoluteRelativeAndPolar) {
    // The relative forms add to this point and keep its z, so "@1,2" gives (10+1, 20+2, 5), and
    // "@" alone gives the point itself.
    const Point last{10, 20, 5};
    const struct {
        const wchar_t* text;
        std::optional<Point> point;
    } cases[] = {
        {L"1,2", Point{1, 2, 0}},    {L" 1 , 2 , 3 ", Point{1, 2, 3}},
        {L"@1,2", Point{11, 22, 5}}, {L"@", last},
        {L"2<90", Point{0, 2, 0}},   {L"@2<0", Point{12, 20, 5}},
        {L"1", std::nullopt},        {L"1,2,3,4", std::nullopt},
        {L"1,,2", std::nullopt},     {L"inf,0", std::nullopt},
        {L"0,nan", std::nullopt},    {L"2<inf", std::nullopt},
        {L"", std::nullopt},         {L"@x", std::nullopt},
    };
    // Polar forms go through trigonometry, so "2<90" gives an x only near zero; that is why
    // coordinates are compared within 1e-12.
    for (const auto& c : cases) {
        const std::optional<Point> got = host::script::parsePoint(c.text, last);
        // This is an ASSERT and not an EXPECT, so *c.point is never read when only one side has a
        // value.
        ASSERT_EQ(got.has_value(), c.point.has_value()) << testing::PrintToString(c.text);
        if (got) {
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR((*got)[i], (*c.point)[i], 1e-12) << testing::PrintToString(c.text);
        }
    }
}

// parseCoordinates accepts only the plain x,y[,z] form and refuses both the "@" and the "<" forms.
TEST(ScriptTextTest, CoordinatesHaveNoRelativeForms) {
    EXPECT_EQ(host::script::parseCoordinates(L"3,4"), (Point{3, 4, 0}));
    EXPECT_EQ(host::script::parseCoordinates(L"@3,4"), std::nullopt);
    EXPECT_EQ(host::script::parseCoordinates(L"3<4"), std::nullopt);
}

// trim also strips tabs and carriage returns. splitFirst returns the first word and the rest, with
// the rest's inner blanks kept and its outer ones dropped. splitBlanks drops the empty words that
// runs of blanks would make.
TEST(ScriptTextTest, WordsSplitAtBlanks) {
    EXPECT_EQ(host::script::trim(L" \t a b \r"), L"a b");
    EXPECT_EQ(host::script::splitFirst(L"  origin  1,2 45 "),
              (std::pair<std::wstring, std::wstring>{L"origin", L"1,2 45"}));
    EXPECT_EQ(host::script::splitBlanks(L" Yes  No\tMaybe "), (std::vector<std::wstring>{L"Yes", L"No", L"Maybe"}));
}

}  // namespace
