// The values of the session language, read by one set of rules.
#include "host/ScriptText.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

#include <platform/text/Blanks.h>

namespace host::script {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Accepts only the ASCII digits 0 to 9.
bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

}  // namespace

std::wstring trim(std::wstring_view text) { return platform::text::trim(text); }

std::pair<std::wstring, std::wstring> splitFirst(std::wstring_view text) { return platform::text::splitFirst(text); }

// Runs of blanks count as one separator, and leading or trailing blanks produce no empty parts.
// For example, "  a  b " gives {"a","b"}, and all-blank text gives an empty vector.
std::vector<std::wstring> splitBlanks(std::wstring_view text) {
    std::vector<std::wstring> parts;
    std::wstring current;
    for (wchar_t c : text) {
        if (std::iswspace(c)) {
            if (!current.empty())
                parts.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        parts.push_back(std::move(current));
    return parts;
}

// The grammar is checked before wcstod is called: an optional sign, then digits with an optional
// fraction and at least one digit in total, then an optional exponent that needs its own digits.
// The whole trimmed text must match. ".5" and "5." pass; "e3", "1e", "1,5" and "0x10" fail.
std::optional<double> parseNumber(std::wstring_view text) {
    const std::wstring s = trim(text);
    size_t i = 0;
    if (i < s.size() && (s[i] == L'+' || s[i] == L'-'))
        ++i;
    size_t digits = 0;
    while (i < s.size() && isDigit(s[i]))
        ++i, ++digits;
    if (i < s.size() && s[i] == L'.') {
        ++i;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < s.size() && (s[i] == L'e' || s[i] == L'E')) {
        ++i;
        if (i < s.size() && (s[i] == L'+' || s[i] == L'-'))
            ++i;
        size_t exponent = 0;
        while (i < s.size() && isDigit(s[i]))
            ++i, ++exponent;
        if (exponent == 0)
            return std::nullopt;
    }
    if (i != s.size())
        return std::nullopt;
    const double value = std::wcstod(s.c_str(), nullptr);
    // Catches overflow, so "1e999" is refused instead of becoming infinity.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// Takes two or three comma-separated numbers, and z stays 0 when omitted. "1,2" gives (1,2,0).
// "1,2,3,4" fails at the fourth part, and "1,,2" fails on its empty part.
std::optional<Point> parseCoordinates(std::wstring_view text) {
    Point p{0.0, 0.0, 0.0};
    size_t count = 0;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(L',', start);
        const std::wstring_view part =
            text.substr(start, comma == std::wstring_view::npos ? std::wstring_view::npos : comma - start);
        // The check comes before parsing, so a fourth part is refused whatever it holds.
        if (count == p.size())
            return std::nullopt;
        const std::optional<double> value = parseNumber(part);
        if (!value)
            return std::nullopt;
        p[count++] = *value;
        if (comma == std::wstring_view::npos)
            break;
        start = comma + 1;
    }
    if (count < 2)
        return std::nullopt;
    return p;
}

// A leading "@" makes the point relative to lastPoint, and "@" alone returns lastPoint itself.
// Without "@" the base is the origin.
std::optional<Point> parsePoint(std::wstring_view text, const Point& lastPoint) {
    std::wstring s = trim(text);
    if (s.empty())
        return std::nullopt;
    Point base{0.0, 0.0, 0.0};
    if (s[0] == L'@') {
        base = lastPoint;
        s = trim(std::wstring_view(s).substr(1));
        if (s.empty())
            return base;
    }
    // The polar form "distance<angle" is tried first and takes degrees counted from the X axis.
    // "@10<90" from (1,1,5) gives about (1,11,5), keeping the base z. "1,2<30" fails because "1,2"
    // is not a number.
    const size_t less = s.find(L'<');
    if (less != std::wstring::npos) {
        const std::optional<double> distance = parseNumber(std::wstring_view(s).substr(0, less));
        const std::optional<double> angle = parseNumber(std::wstring_view(s).substr(less + 1));
        if (!distance || !angle)
            return std::nullopt;
        const double radians = *angle * kPi / 180.0;
        return Point{base[0] + *distance * std::cos(radians), base[1] + *distance * std::sin(radians), base[2]};
    }
    const std::optional<Point> offset = parseCoordinates(s);
    if (!offset)
        return std::nullopt;
    return Point{base[0] + (*offset)[0], base[1] + (*offset)[1], base[2] + (*offset)[2]};
}

}  // namespace host::script
