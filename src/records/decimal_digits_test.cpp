/*
 * Checks the digits FixedDigits and SignificantDigits draw from exact float values, with ties to
 * even, carries and the extremes, and that non-finite values and out-of-range digit counts throw.
 */
#include "records/decimal_digits.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace quarven {
namespace {

// Joins integer and fraction digits with "|" and appends " zero" when every digit is zero;
// fixed(0.125f, 2) gives "|12", with no integer digit below 1.
std::string fixed(float value, int fraction_digits) {
  FixedDigits d(value, fraction_digits);
  return std::string(d.integer_digits()) + "|" + std::string(d.fraction_digits()) +
         (d.is_zero() ? " zero" : "");
}

std::string significant(float value, int digits) {
  SignificantDigits d(value, digits);
  return std::string(d.digits()) + " e" + std::to_string(d.exponent());
}

// The digits are those of the exact binary value: exact halves go to the even
// digit, values held a hair away from a half go by the bits.
TEST(DecimalDigits, FixedDigitsRoundTheExactValueHalvesToEven) {
  EXPECT_EQ(fixed(0.125f, 2), "|12");
  EXPECT_EQ(fixed(0.375f, 2), "|38");
  // 3.25 is an exact half and goes to the even 3.2; the sign is dropped, the digits being those of
  // the magnitude.
  EXPECT_EQ(fixed(-3.25f, 1), "3|2");
  EXPECT_EQ(fixed(2.5f, 0), "2|");
  EXPECT_EQ(fixed(3.5f, 0), "4|");
  EXPECT_EQ(fixed(0.15f, 1), "|2");     // held as 0.1500000059...
  EXPECT_EQ(fixed(0.35f, 1), "|3");     // held as 0.3499999940...
  EXPECT_EQ(fixed(0.965f, 2), "|96");   // held as 0.9649999737...
  EXPECT_EQ(fixed(0.995f, 2), "1|00");  // held as 0.9950000047...
  // -0.0004 rounds to zero at three places, so is_zero holds though the value is not zero.
  EXPECT_EQ(fixed(-0.0004f, 3), "|000 zero");
  EXPECT_EQ(fixed(-0.0f, 2), "|00 zero");
  EXPECT_EQ(fixed(std::numeric_limits<float>::max(), 1),
            "340282346638528859811704183484516925440|0");
  EXPECT_EQ(fixed(std::numeric_limits<float>::denorm_min(), RecordFormat::kMaxDigits),
            "|" + std::string(RecordFormat::kMaxDigits, '0') + " zero");
  EXPECT_EQ(fixed(1.0f / 1024, 10), "|0009765625");
}

TEST(DecimalDigits, SignificantDigitsScaleIntoTheTenthsAndCarry) {
  EXPECT_EQ(significant(1234.5f, 3), "123 e4");
  EXPECT_EQ(significant(-0.0012345f, 3), "123 e-2");
  // 0.99996 to three digits carries to 1.00, given as mantissa 0.100 with exponent 1.
  EXPECT_EQ(significant(0.99996f, 3), "100 e1");
  EXPECT_EQ(significant(9.5f, 1), "1 e2");  // exact half, 9 is odd: up, carrying
  EXPECT_EQ(significant(2.5f, 1), "2 e1");  // exact half to even
  EXPECT_EQ(significant(0.0f, 4), "0000 e0");
  EXPECT_EQ(significant(-0.0f, 2), "00 e0");
  EXPECT_EQ(significant(1.0e20f, 3), "100 e21");
  EXPECT_EQ(significant(std::numeric_limits<float>::max(), 40),
            "3402823466385288598117041834845169254400 e39");
  EXPECT_EQ(significant(std::numeric_limits<float>::denorm_min(), 40),
            "1401298464324817070923729583289916131280 e-44");
  EXPECT_EQ(significant(std::numeric_limits<float>::denorm_min(), 1), "1 e-44");
}

// Infinity and NaN have no digits; zero significant digits, or one digit past kMaxDigits, are out
// of range.
TEST(DecimalDigits, RefusesWhatHasNoDigits) {
  EXPECT_THROW(FixedDigits(std::numeric_limits<float>::infinity(), 2), std::invalid_argument);
  EXPECT_THROW(SignificantDigits(std::numeric_limits<float>::quiet_NaN(), 2),
               std::invalid_argument);
  EXPECT_THROW(FixedDigits(1.0f, RecordFormat::kMaxDigits + 1), std::invalid_argument);
  EXPECT_THROW(SignificantDigits(1.0f, 0), std::invalid_argument);
}

}  // namespace
}  // namespace quarven
