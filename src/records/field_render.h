// Fixed-width fields of a record. Each renderer fills exactly field.size()
// characters, right-justified and blank on the left; a value that does not fit
// gives a field of asterisks. Nothing is ever written outside the field.
#pragma once

#include <span>
#include <string_view>

namespace quarven {

// Iw: the decimal integer, "-" before a negative one, never a plus sign.
void render_integer(std::span<char> field, int value);

// Fw.d: d digits after the point. A value that rounds to zero has no sign;
// below 1 the 0 before the point is written only when the field has room.
void render_fixed(std::span<char> field, float value, int fraction_digits);

// Ew.d: [-][0].d1...dd E+ee, the mantissa in [0.1, 1) with d significant
// digits. Zero has no sign and exponent 0; the 0 before the point is written
// only when the field has room.
void render_exponent(std::span<char> field, float value, int significant_digits);

// Aw: a shorter text right-justified, a longer one cut to its first w characters.
void render_text(std::span<char> field, std::string_view value);

// Gw.dE2 of the data files: with v rounded to d significant digits, a value
// with 0.1 <= |v| < 10^d takes the fixed form with d significant digits
// right-justified in w - 4 columns, then 4 blanks; any other value, and zero,
// takes the form of render_exponent.
void render_general(std::span<char> field, float value, int significant_digits);

}  // namespace quarven
