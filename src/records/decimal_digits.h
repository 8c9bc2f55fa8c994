// Exact decimal digits of a single-precision value, correctly rounded to the
// nearest (a value exactly halfway between two candidates goes to the one
// whose last digit is even). Only digits come out of here; where they go in a
// field, with which sign and padding, is the field renderer's business.
#pragma once

#include <array>
#include <string_view>

#include "records/record_format.h"

namespace quarven {

// |value| rounded to a given number of digits after the decimal point.
class FixedDigits {
 public:
  // value must be finite; 0 <= fraction_digits <= RecordFormat::kMaxDigits.
  FixedDigits(float value, int fraction_digits);

  // Digits before the point, without leading zeros; empty when the rounded
  // magnitude is below 1.
  std::string_view integer_digits() const {
    return {text_.data() + integer_begin_, integer_count_};
  }
  std::string_view fraction_digits() const {
    return {text_.data() + fraction_begin_, fraction_count_};
  }
  // True when every digit is zero (zero, negative zero, or a value that rounds to zero).
  bool is_zero() const { return is_zero_; }

 private:
  // The largest float has 39 digits before the point.
  std::array<char, 39 + 1 + RecordFormat::kMaxDigits + 8> text_{};
  size_t integer_begin_ = 0;
  size_t integer_count_ = 0;
  size_t fraction_begin_ = 0;
  size_t fraction_count_ = 0;
  bool is_zero_ = true;
};

// |value| rounded to a given number of significant digits, as the mantissa
// 0.d1d2...dn times ten to the power exponent(), with d1 not 0. A rounding
// that carries (0.99996 to three digits) gives 0.100 and a greater exponent.
// Zero gives n zeros and exponent 0.
class SignificantDigits {
 public:
  // value must be finite; 1 <= significant_digits <= RecordFormat::kMaxDigits.
  SignificantDigits(float value, int significant_digits);

  std::string_view digits() const { return {digits_.data(), count_}; }
  int exponent() const { return exponent_; }

 private:
  std::array<char, RecordFormat::kMaxDigits> digits_{};
  size_t count_ = 0;
  int exponent_ = 0;
};

}  // namespace quarven
