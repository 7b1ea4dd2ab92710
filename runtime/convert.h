// Conversions between numbers and text, as captions use them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Decimal digits, a minus sign if negative, no leading blank.
std::string Str(std::int16_t value);
// As above; whole values without a fraction, others with up to seven
// significant digits.
std::string Str(float value);

// A text of decimal digits (leading zeros allowed, an optional sign and
// fraction, blanks around) as a double. Reports failure instead of throwing:
// nullopt for an empty or non-numeric text and for one beyond the range of a
// double.
std::optional<double> ToNumber(std::string_view text);

// Integer part, rounded towards minus infinity.
float IntPart(float value);
double IntPart(double value);
long double IntPart(long double value);

}  // namespace rt
