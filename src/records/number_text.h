// Every conversion between a single-precision value and decimal text in the
// library goes through here, and every one is exact: digits written are those
// of the value's exact binary expansion, correctly rounded (a value exactly
// halfway goes to the even digit), and text read is rounded once, straight to
// single precision, to the nearest float (halfway to the even one).
//
// Two implementations give the same characters for every input:
//  - standard: std::to_chars / std::from_chars for floating point;
//  - portable: this file's own exact decimal arithmetic (a float is m * 2^e,
//    so its whole decimal expansion has fewer than 200 digits), for standard
//    libraries without floating-point to_chars / from_chars (WebAssembly).
// The portable one is used where the standard one is missing, or when the
// build defines QUARVEN_PORTABLE_NUMBERS (CMake -DQUARVEN_PORTABLE_NUMBERS=ON);
// both are compiled wherever they can be, so the tests compare them.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <version>

#if defined(__cpp_lib_to_chars) && !defined(__EMSCRIPTEN__)
#define QUARVEN_HAS_STANDARD_NUMBERS 1
#else
#define QUARVEN_HAS_STANDARD_NUMBERS 0
#endif

namespace quarven {

// True when the library writes and reads numbers through the portable path.
#if defined(QUARVEN_PORTABLE_NUMBERS) || !QUARVEN_HAS_STANDARD_NUMBERS
inline constexpr bool kPortableNumbers = true;
#else
inline constexpr bool kPortableNumbers = false;
#endif

// The writers put their text at the start of `out` and return it; an empty
// view means `out` was too short. A negative value, negative zero included,
// starts with '-'; infinities and NaN are written "inf", "-inf", "nan", "-nan".
// The text of a finite float never exceeds kMaxNumberText characters when
// fraction_digits and significant_digits stay within kMaxTextDigits.
inline constexpr int kMaxTextDigits = 64;
inline constexpr size_t kMaxNumberText = 1 + 39 + 1 + kMaxTextDigits + 5;

// Fixed notation with fraction_digits >= 0 digits after the point:
// "326.70", "0.05", "-0.00"; no point when fraction_digits is 0 ("327").
std::string_view write_fixed(std::span<char> out, float value, int fraction_digits);

// Scientific notation with significant_digits >= 1 digits: "3.27e+02",
// "1.0e-45"; the point only when there are digits after it ("3e+02"); the
// exponent has a sign and at least two digits. Zero is "0.00e+00".
std::string_view write_scientific(std::span<char> out, float value, int significant_digits);

// The shortest text that reads back as the same float: fewest significant
// digits, and of those the nearest to the value (halfway to even). The form is
// std::to_chars(float)'s: fixed ("326.69888", "0.001", "16777216") or
// scientific ("1e+10", "1.5e-05"), whichever has fewer characters, fixed
// when they tie. A fixed form without a point shows the float's exact integer
// ("123456790528", not "123456790000").
std::string_view write_shortest(std::span<char> out, float value);

enum class TextToFloat {
  ok,            // the value, correctly rounded (a subnormal one included)
  not_a_number,  // the text is not one number from its first character to its last
  overflow,      // a magnitude that rounds beyond the largest float: value is +-infinity
  underflow,     // not zero, yet it rounds to zero: value is +-0
};

struct FloatFromText {
  float value = 0;
  TextToFloat status = TextToFloat::not_a_number;
};

// The whole text as one number, in std::from_chars' general form:
// [-] digits [. digits] [(e|E) [+|-] digits], at least one digit before the
// exponent, the point may lead or close (".5", "5."); or [-] "inf",
// "infinity", "nan", "nan(letters, digits, _)" in any case. No '+' sign, no
// blanks, no hexadecimal.
FloatFromText read_float(std::string_view text);

// The two implementations by name, for the tests that hold them against each
// other; the functions above choose one of them.
namespace portable_numbers {
std::string_view write_fixed(std::span<char> out, float value, int fraction_digits);
std::string_view write_scientific(std::span<char> out, float value, int significant_digits);
std::string_view write_shortest(std::span<char> out, float value);
FloatFromText read_float(std::string_view text);
}  // namespace portable_numbers

#if QUARVEN_HAS_STANDARD_NUMBERS
namespace standard_numbers {
std::string_view write_fixed(std::span<char> out, float value, int fraction_digits);
std::string_view write_scientific(std::span<char> out, float value, int significant_digits);
std::string_view write_shortest(std::span<char> out, float value);
FloatFromText read_float(std::string_view text);
}  // namespace standard_numbers
#endif

}  // namespace quarven
