// The values of the session language: blanks, numbers and points as a user types them,
// read by one set of rules wherever they are typed (prompts, directives, system variables).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zcbase.h"

namespace host::script {

using Point = std::array<double, 3>;

/// The text without leading and trailing blanks.
ZCAD_PORT std::wstring trim(std::wstring_view text);
/// Splits "word rest" at the first blank; both parts trimmed.
ZCAD_PORT std::pair<std::wstring, std::wstring> splitFirst(std::wstring_view text);
/// The blank-separated words of the text.
ZCAD_PORT std::vector<std::wstring> splitBlanks(std::wstring_view text);

/// A decimal number: blanks around it, a sign, digits with an optional point, an optional
/// exponent. No hexadecimal, no "inf" or "nan", and nothing whose value overflows to an
/// infinity: empty when the text is not such a number.
ZCAD_PORT std::optional<double> parseNumber(std::wstring_view text);

/// Coordinates "x,y" or "x,y,z" (z is 0 when left out), each a number as above.
ZCAD_PORT std::optional<Point> parseCoordinates(std::wstring_view text);

/// A point as typed at a prompt: coordinates, "@dx,dy[,dz]" relative to the last point,
/// "d<angle" and "@d<angle" polar (degrees), "@" the last point itself.
ZCAD_PORT std::optional<Point> parsePoint(std::wstring_view text, const Point& lastPoint);

}  // namespace host::script
