// A real in the C format "%.Ng" (N significant digits), written through the
// exact conversions of number_text.h: the exponent of the value rounded to N
// digits chooses fixed notation (from 1e-4 up to below 10^N) or scientific,
// and trailing zeros after the point go, with the point itself when nothing
// follows it. To seven digits: "326.6989", "1.5e-05", "1e+07", "0", "-0".
#pragma once

#include <span>
#include <string_view>

namespace quarven {

// Puts the text at the start of `out` and returns it; an empty view when
// `out` is shorter than kMaxNumberText or significant_digits lies outside
// 1..kMaxTextDigits - 3. Infinities and NaN are written as write_shortest
// writes them.
std::string_view write_general(std::span<char> out, float value, int significant_digits);

}  // namespace quarven
