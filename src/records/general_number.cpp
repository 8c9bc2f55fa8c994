/*
 * Formats a float as C's "%.Ng" does. It first writes the value in scientific notation with N
 * significant digits, so the exponent it reads is the exponent after rounding. That exponent picks
 * the form. In the fixed range it writes again with N - 1 - exponent fraction digits. Otherwise it
 * keeps the scientific mantissa and exponent. Both forms lose trailing fraction zeros.
 */
#include "records/general_number.h"

#include <algorithm>
#include <cmath>

#include "records/number_text.h"

namespace quarven {
namespace {

// The decimal exponent of a scientific text ("3.27e+02" is 2).
int exponent_of(std::string_view scientific) {
  const size_t e = scientific.find('e');
  int exponent = 0;
  // Digits start two past the 'e' to skip the exponent's sign, which is always written.
  for (size_t i = e + 2; i < scientific.size(); ++i)
    exponent = exponent * 10 + (scientific[i] - '0');
  return scientific[e + 1] == '-' ? -exponent : exponent;
}

// The digits after a point without their trailing zeros, and the point
// without digits after it.
std::string_view trim_fraction(std::string_view digits) {
  if (digits.find('.') == std::string_view::npos) return digits;
  // "1.5000" becomes "1.5"; "1.000" becomes "1.", and the next line drops the point.
  digits = digits.substr(0, digits.find_last_not_of('0') + 1);
  if (digits.back() == '.') digits.remove_suffix(1);
  return digits;
}

}  // namespace

std::string_view write_general(std::span<char> out, float value, int significant_digits) {
  if (out.size() < kMaxNumberText || significant_digits < 1 ||
      significant_digits > kMaxTextDigits - 3) {
    return {};
  }
  if (!std::isfinite(value)) return write_shortest(out, value);
  char scientific_buffer[kMaxNumberText];
  const std::string_view scientific =
      write_scientific(scientific_buffer, value, significant_digits);
  const int exponent = exponent_of(scientific);
  // The rounded exponent decides: 9999999.5 at 7 digits is "1.000000e+07", exponent 7, so it goes
  // scientific as "1e+07".
  if (exponent >= -4 && exponent < significant_digits) {
    // 326.69894 at 7 digits has exponent 2, so 4 fraction digits give "326.6989".
    return trim_fraction(write_fixed(out, value, significant_digits - 1 - exponent));
  }
  const size_t e = scientific.find('e');
  const std::string_view mantissa = trim_fraction(scientific.substr(0, e));
  const std::string_view tail = scientific.substr(e);
  // The trimmed mantissa and the "e±XX" tail are joined at the start of `out`: "1.5" and "e-05".
  const auto end = std::copy(mantissa.begin(), mantissa.end(), out.begin());
  std::copy(tail.begin(), tail.end(), end);
  return std::string_view(out.data(), mantissa.size() + tail.size());
}

}  // namespace quarven
