#include "records/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "records/number_text.h"

namespace quarven {

// The digits come from the library's exact writers (records/number_text.h),
// whose text is that of std::to_chars with a precision.

FixedDigits::FixedDigits(float value, int fraction_digits) {
  if (!std::isfinite(value) || fraction_digits < 0 || fraction_digits > RecordFormat::kMaxDigits) {
    throw std::invalid_argument("FixedDigits: non-finite value or digit count out of range");
  }
  std::string_view written = write_fixed(text_, std::fabs(value), fraction_digits);
  if (written.empty()) throw std::logic_error("FixedDigits: buffer too small");
  size_t length = written.size();
  size_t point = length;
  for (size_t i = 0; i < length; ++i) {
    if (text_[i] == '.') point = i;
    if (text_[i] >= '1' && text_[i] <= '9') is_zero_ = false;
  }
  // A magnitude below 1 prints as "0.ddd": that lone 0 is not an integer digit.
  integer_begin_ = 0;
  integer_count_ = (point == 1 && text_[0] == '0') ? 0 : point;
  if (integer_count_ == 0) integer_begin_ = point;
  fraction_begin_ = point < length ? point + 1 : length;
  fraction_count_ = length - fraction_begin_;
}

SignificantDigits::SignificantDigits(float value, int significant_digits) {
  if (!std::isfinite(value) || significant_digits < 1 ||
      significant_digits > RecordFormat::kMaxDigits) {
    throw std::invalid_argument("SignificantDigits: non-finite value or digit count out of range");
  }
  count_ = static_cast<size_t>(significant_digits);
  if (value == 0) {
    digits_.fill('0');
    exponent_ = 0;
    return;
  }
  // d.ddd...e+XX: the scaled mantissa is 0.dddd with exponent XX + 1.
  std::array<char, RecordFormat::kMaxDigits + 16> text{};
  std::string_view written = write_scientific(text, std::fabs(value), significant_digits);
  if (written.empty()) throw std::logic_error("SignificantDigits: buffer too small");
  const char* end = written.data() + written.size();
  size_t n = 0;
  const char* p = text.data();
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') digits_[n++] = *p;
  }
  if (p == end || n != count_) throw std::logic_error("SignificantDigits: unexpected digits");
  ++p;                             // the 'e'
  if (p != end && *p == '+') ++p;  // from_chars takes a minus sign only
  int decimal_exponent = 0;
  std::from_chars(p, end, decimal_exponent);
  exponent_ = decimal_exponent + 1;
}

}  // namespace quarven
