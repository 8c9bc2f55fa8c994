/*
 * Tests both number-text implementations against the header's promises. Each literal write and
 * read case runs through every available path, using a table of function pointers. Where the
 * standard-library path is compiled, a fixed sample of floats and thousands of generated texts
 * check that the portable path writes the same characters and reads the same bits as the standard
 * one. A helper asks the standard writer for long expansions to find each value's exact digit
 * counts, so those checks also land on exact halves. The short-buffer test expects an empty view,
 * and out-of-range digit counts must throw std::invalid_argument.
 */
#include "records/number_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quarven {
namespace {

// One implementation's four functions, so that every literal case below is
// checked against both.
struct NumberPath {
  const char* name;
  // Each pointer has the signature of the matching header function; paths() fills them from
  // portable_numbers or standard_numbers.
  std::string_view (*fixed)(std::span<char>, float, int);
  std::string_view (*scientific)(std::span<char>, float, int);
  std::string_view (*shortest)(std::span<char>, float);
  FloatFromText (*read)(std::string_view);
};

// The portable path is always listed; the standard one only when QUARVEN_HAS_STANDARD_NUMBERS is
// 1, so on other builds every literal case runs once.
std::vector<NumberPath> paths() {
  std::vector<NumberPath> all = {{"portable", portable_numbers::write_fixed,
                                  portable_numbers::write_scientific,
                                  portable_numbers::write_shortest, portable_numbers::read_float}};
#if QUARVEN_HAS_STANDARD_NUMBERS
  all.push_back({"standard", standard_numbers::write_fixed, standard_numbers::write_scientific,
                 standard_numbers::write_shortest, standard_numbers::read_float});
#endif
  return all;
}

// Floats are compared by their bits, so 0.0f and -0.0f count as different, which operator== would
// not do; a wrong sign on a zero result is caught this way.
std::uint32_t bits_of(float value) {
  return std::bit_cast<std::uint32_t>(value);
}

constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kMinNormal = std::numeric_limits<float>::min();
// The smallest subnormal, the float with only its lowest bit set.
constexpr float kTiny = std::numeric_limits<float>::denorm_min();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

enum class Form { fixed, scientific, shortest };

struct WriteCase {
  float value;
  Form form;
  // For Form::shortest the value is not used; those cases give 0.
  int digits;  // fraction digits or significant digits
  const char* text;
};

// Exact binary values, rounded once: halves go to the even digit, values held
// a hair off a half go by their bits.
const WriteCase kWriteCases[] = {
    {0.125f, Form::fixed, 2, "0.12"},
    {0.375f, Form::fixed, 2, "0.38"},
    {2.5f, Form::fixed, 0, "2"},
    {3.5f, Form::fixed, 0, "4"},
    {0.5f, Form::fixed, 0, "0"},
    {0.15f, Form::fixed, 1, "0.2"},    // held as 0.1500000059...
    {0.35f, Form::fixed, 1, "0.3"},    // held as 0.3499999940...
    {0.995f, Form::fixed, 2, "1.00"},  // held as 0.9950000047..., carries
    {-0.0004f, Form::fixed, 3, "-0.000"},
    {-0.0f, Form::fixed, 2, "-0.00"},
    {326.69888f, Form::fixed, 10, "326.6988830566"},
    {kMax, Form::fixed, 0, "340282346638528859811704183484516925440"},
    {kTiny, Form::fixed, 3, "0.000"},
    {1.0f / 1024, Form::fixed, 12, "0.000976562500"},
    {1234.5f, Form::scientific, 4, "1.234e+03"},  // exact half, 4 is even
    {1235.5f, Form::scientific, 4, "1.236e+03"},
    {9.5f, Form::scientific, 1, "1e+01"},
    {0.99996f, Form::scientific, 3, "1.00e+00"},
    {0.0f, Form::scientific, 3, "0.00e+00"},
    {-0.0012345f, Form::scientific, 3, "-1.23e-03"},
    {kTiny, Form::scientific, 2, "1.4e-45"},
    {kTiny, Form::scientific, 40, "1.401298464324817070923729583289916131280e-45"},
    {kMax, Form::scientific, 9, "3.40282347e+38"},
    {kMinNormal, Form::scientific, 6, "1.17549e-38"},
    {326.69888f, Form::shortest, 0, "326.69888"},
    {0.1f, Form::shortest, 0, "0.1"},
    {-2.5f, Form::shortest, 0, "-2.5"},
    {16777216.0f, Form::shortest, 0, "16777216"},
    {123456790528.0f, Form::shortest, 0, "123456790528"},  // its exact integer
    // 1.075e+09 lies exactly halfway to the next float up, and this float's
    // last bit is odd: that text would read back as the even neighbour.
    {1074999936.0f, Form::shortest, 0, "1074999936"},
    {1e10f, Form::shortest, 0, "1e+10"},
    {100000.0f, Form::shortest, 0, "1e+05"},
    {0.001f, Form::shortest, 0, "0.001"},
    {0.0001f, Form::shortest, 0, "1e-04"},
    {0.00012f, Form::shortest, 0, "0.00012"},
    {3e-5f, Form::shortest, 0, "3e-05"},
    {kMax, Form::shortest, 0, "3.4028235e+38"},
    {kMinNormal, Form::shortest, 0, "1.1754944e-38"},
    {kTiny, Form::shortest, 0, "1e-45"},
    {0.0f, Form::shortest, 0, "0"},
    {-0.0f, Form::shortest, 0, "-0"},
    {-kInf, Form::shortest, 0, "-inf"},
    {kInf, Form::fixed, 2, "inf"},
    {kNaN, Form::scientific, 3, "nan"},
    {-kNaN, Form::shortest, 0, "-nan"},
};

// The buffer is kMaxNumberText long, the header's bound for finite values written with at most
// kMaxTextDigits digits; the largest request below is 40 significant digits. The return after the
// switch keeps every control path returning a value.
std::string write(const NumberPath& path, const WriteCase& c) {
  std::array<char, kMaxNumberText> out{};
  switch (c.form) {
    case Form::fixed:
      return std::string(path.fixed(out, c.value, c.digits));
    case Form::scientific:
      return std::string(path.scientific(out, c.value, c.digits));
    case Form::shortest:
      return std::string(path.shortest(out, c.value));
  }
  return {};
}

TEST(NumberText, WritesTheExactValueRoundedOnce) {
  for (const NumberPath& path : paths()) {
    for (const WriteCase& c : kWriteCases) {
      // The path name and the value are streamed so a failure says which implementation and which
      // case went wrong.
      EXPECT_EQ(write(path, c), c.text) << path.name << " value " << c.value;
    }
  }
}

// The value is checked only when the status is not not_a_number; for rejected text it carries no
// meaning.
struct ReadCase {
  const char* text;
  TextToFloat status;
  float value;
};

const ReadCase kReadCases[] = {
    {"326.69888", TextToFloat::ok, 326.69888f},
    {"-0.1", TextToFloat::ok, -0.1f},
    {".5", TextToFloat::ok, 0.5f},
    {"5.", TextToFloat::ok, 5.0f},
    {"1E5", TextToFloat::ok, 1e5f},
    {"0001.2500e-0002", TextToFloat::ok, 0.0125f},
    {"-0", TextToFloat::ok, -0.0f},
    {"0e999999999999", TextToFloat::ok, 0.0f},
    // Halfway between 16777216 and 16777218: to the even mantissa.
    {"16777217", TextToFloat::ok, 16777216.0f},
    {"16777219", TextToFloat::ok, 16777220.0f},
    {"16777217.000000000000000000000000000000000000001", TextToFloat::ok, 16777218.0f},
    // Straight to single precision: through double this would land on
    // 1.00000000000000000000 + 2^-24 and then on the even 1.
    {"1.00000005960464477539062500000000001", TextToFloat::ok, 1.00000012f},
    {"3.4028235e38", TextToFloat::ok, kMax},
    {"3.40282356779733661637539395458142568447e38", TextToFloat::ok, kMax},
    // The midpoint between the largest float and 2^128 goes to the even 2^128.
    {"3.40282356779733661637539395458142568448e38", TextToFloat::overflow, kInf},
    {"-1e39", TextToFloat::overflow, -kInf},
    {"1.17549435e-38", TextToFloat::ok, kMinNormal},
    {"1e-40", TextToFloat::ok, 1e-40f},
    {"1.4e-45", TextToFloat::ok, kTiny},
    // Half the smallest subnormal goes to the even zero; a hair more does not.
    {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
     "094181060791015625e-46",
     TextToFloat::underflow, 0.0f},
    {"7.00649232162408535461864791644958065640130970938257885878534141944895541342930300743319"
     "0941810607910156250000000000000000000000000001e-46",
     TextToFloat::ok, kTiny},
    {"-1e-50", TextToFloat::underflow, -0.0f},
    {"inf", TextToFloat::ok, kInf},
    {"-Infinity", TextToFloat::ok, -kInf},
    {"", TextToFloat::not_a_number, 0.0f},
    {"-", TextToFloat::not_a_number, 0.0f},
    {".", TextToFloat::not_a_number, 0.0f},
    {"+1", TextToFloat::not_a_number, 0.0f},
    {" 1", TextToFloat::not_a_number, 0.0f},
    {"1 ", TextToFloat::not_a_number, 0.0f},
    {"1e", TextToFloat::not_a_number, 0.0f},
    {"1e+", TextToFloat::not_a_number, 0.0f},
    {"1.5.", TextToFloat::not_a_number, 0.0f},
    {"1d5", TextToFloat::not_a_number, 0.0f},
    {"0x10", TextToFloat::not_a_number, 0.0f},
    {"infinit", TextToFloat::not_a_number, 0.0f},
    {"nan(", TextToFloat::not_a_number, 0.0f},
};

TEST(NumberText, ReadsStraightToTheNearestFloat) {
  for (const NumberPath& path : paths()) {
    for (const ReadCase& c : kReadCases) {
      // The status is checked for every case, including the rejected ones.
      FloatFromText read = path.read(c.text);
      EXPECT_EQ(read.status, c.status) << path.name << " '" << c.text << "'";
      if (c.status != TextToFloat::not_a_number) {
        EXPECT_EQ(bits_of(read.value), bits_of(c.value)) << path.name << " '" << c.text << "'";
      }
    }
    // NaN is checked apart from the table: its bits need not match any one pattern, so only isnan
    // and a sign that follows a leading '-' are required.
    for (const char* text : {"nan", "-NaN", "nan(x_1)"}) {
      FloatFromText read = path.read(text);
      EXPECT_EQ(read.status, TextToFloat::ok) << path.name << " " << text;
      EXPECT_TRUE(std::isnan(read.value)) << path.name << " " << text;
      EXPECT_EQ(std::signbit(read.value), text[0] == '-') << path.name << " " << text;
    }
  }
}

// Four characters cannot hold "326.70" (6), "3.3e+02" (7) or "326.69888" (9), yet they hold "0.5"
// (3). A negative fraction_digits or zero significant_digits breaks the header's preconditions and
// must throw.
TEST(NumberText, TooShortABufferGivesNoText) {
  for (const NumberPath& path : paths()) {
    std::array<char, 4> out{};
    EXPECT_EQ(path.fixed(out, 326.69888f, 2), "") << path.name;
    EXPECT_EQ(path.scientific(out, 326.69888f, 2), "") << path.name;
    EXPECT_EQ(path.shortest(out, 326.69888f), "") << path.name;
    EXPECT_EQ(path.shortest(out, 0.5f), "0.5") << path.name;
    EXPECT_THROW(path.fixed(out, 1.0f, -1), std::invalid_argument) << path.name;
    EXPECT_THROW(path.scientific(out, 1.0f, 0), std::invalid_argument) << path.name;
  }
}

#if QUARVEN_HAS_STANDARD_NUMBERS

// A fixed sample of floats: for every exponent the ends of the mantissa range
// and pseudo-random mantissas between, both signs; zeros, infinities, NaN.
std::vector<float> sample_floats() {
  // The infinities and NaNs are added here by hand because the exponent loop below stops before
  // the all-ones exponent.
  std::vector<float> sample = {0.0f, -0.0f, kInf, -kInf, kNaN, -kNaN};
  // A shift-and-xor generator with a fixed seed, so every run tests the same floats.
  std::uint64_t state = 0x9e3779b97f4a7c15ull;
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return static_cast<std::uint32_t>(state >> 11);
  };
  // Biased exponents 0 to 254: 0 gives zero and subnormals. With 7 fixed and 40 drawn mantissas
  // per exponent, both signs, the sample holds 255 * 47 * 2 + 6 = 23976 floats; drawn mantissas
  // may repeat.
  for (std::uint32_t biased = 0; biased < 255; ++biased) {
    std::vector<std::uint32_t> mantissas = {0, 1, 2, 3, 0x400000, 0x7ffffe, 0x7fffff};
    for (int i = 0; i < 40; ++i) mantissas.push_back(next() & 0x7fffff);
    for (std::uint32_t m : mantissas) {
      // The shift binds tighter than '|': the exponent fills bits 23 to 30 and the mantissa bits 0
      // to 22, with the sign bit clear.
      float value = std::bit_cast<float>(biased << 23 | m);
      sample.push_back(value);
      sample.push_back(-value);
    }
  }
  return sample;
}

// Digits of the exact expansion: significant ones, and those after the point.
int exact_significant_digits(float value) {
  std::array<char, 200> out{};
  std::string_view text = standard_numbers::write_scientific(out, value, 120);
  std::string digits;
  for (char c : text.substr(0, text.find('e'))) {
    if (c >= '0' && c <= '9') digits += c;
  }
  return static_cast<int>(digits.find_last_not_of('0') + 1);
}

// The count runs from the point to the last nonzero character. For 2.5f, in "2.5000...", that is 2
// - 1 = 1. For 16.0f, the last nonzero is the '6' before the point, giving -1; the caller clamps
// that to 0.
int exact_fraction_digits(float value) {
  std::array<char, 250> out{};
  std::string_view text = standard_numbers::write_fixed(out, value, 160);
  return static_cast<int>(text.find_last_not_of('0') - text.find('.'));
}

TEST(NumberText, BothPathsWriteTheSameText) {
  // 250 characters hold the longest texts asked for here, such as a subnormal written with all but
  // one of its fraction digits.
  std::array<char, 250> portable{};
  std::array<char, 250> standard{};
  for (float value : sample_floats()) {
    EXPECT_EQ(portable_numbers::write_shortest(portable, value),
              standard_numbers::write_shortest(standard, value))
        << std::hexfloat << value;
    // One digit short of the whole expansion is an exact half whenever the
    // value has a fraction: the tie-breaking, for free.
    std::vector<int> significant = {1, 2, 3, 4, 5, 6, 7, 8, 9, 17, 40};
    std::vector<int> fraction = {0, 1, 2, 3, 5, 8, 40};
    if (std::isfinite(value) && value != 0) {
      // For 2.5f the exact expansion has 2 significant and 1 fraction digits. Asking for 1 and 0
      // makes both writers break the tie: "2e+00" and "2".
      significant.push_back(std::max(1, exact_significant_digits(value) - 1));
      fraction.push_back(std::max(0, exact_fraction_digits(value) - 1));
    }
    for (int digits : significant) {
      EXPECT_EQ(portable_numbers::write_scientific(portable, value, digits),
                standard_numbers::write_scientific(standard, value, digits))
          << std::hexfloat << value << " " << digits;
    }
    for (int digits : fraction) {
      EXPECT_EQ(portable_numbers::write_fixed(portable, value, digits),
                standard_numbers::write_fixed(standard, value, digits))
          << std::hexfloat << value << " " << digits;
    }
  }
}

// Status and bits must match. A NaN result is only required to be NaN on both sides, since payload
// bits may differ between libraries.
void expect_same_reading(const std::string& text) {
  FloatFromText p = portable_numbers::read_float(text);
  FloatFromText s = standard_numbers::read_float(text);
  EXPECT_EQ(p.status, s.status) << "'" << text << "'";
  if (std::isnan(s.value)) {
    EXPECT_TRUE(std::isnan(p.value)) << "'" << text << "'";
  } else {
    EXPECT_EQ(bits_of(p.value), bits_of(s.value)) << "'" << text << "'";
  }
}

// The exact midpoint between a positive float and the next one up, as
// scientific text with all its digits (a double holds it exactly).
std::string midpoint_text(float value) {
  std::uint32_t bits = bits_of(value);
  double low = value;
  // For a positive finite float, the next one up is the next bit pattern. Above the largest float
  // there is none, so 2^128 is used, the value the overflow case above rounds to.
  double high = bits == bits_of(kMax) ? std::ldexp(1.0, 128)
                                      : static_cast<double>(std::bit_cast<float>(bits + 1));
  std::array<char, 200> out{};
  // Halving and adding floats is exact in double, so the text is the true midpoint. For 1.0f it is
  // 1 + 2^-24, "1.000000059604644775390625" followed by zeros.
  auto [end, ec] = std::to_chars(out.data(), out.data() + out.size(), low / 2 + high / 2,
                                 std::chars_format::scientific, 120);
  return std::string(out.data(), end);
}

TEST(NumberText, BothPathsReadTheSameValue) {
  std::array<char, 250> out{};
  for (float value : sample_floats()) {
    expect_same_reading(std::string(standard_numbers::write_shortest(out, value)));
    expect_same_reading(std::string(standard_numbers::write_scientific(out, value, 9)));
    // midpoint_text needs a positive finite value; zeros, negatives and non-finite values are
    // covered by the two readings above.
    if (!std::isfinite(value) || value <= 0) continue;
    // On the midpoint to the next float, a hair above it past the 120th
    // digit, a hair below it, and cut short.
    std::string mid = midpoint_text(value);
    size_t e = mid.find('e');
    std::string mantissa = mid.substr(0, e);
    std::string exponent = mid.substr(e);
    expect_same_reading(mid);
    // A 1 placed past the 120th digit puts the text just above the midpoint. The '-' tests the
    // same rounding for a negative value.
    expect_same_reading("-" + mantissa + "000000001" + exponent);
    // After the trailing zeros are cut, the last digit is nonzero, so lowering it by one needs no
    // borrow. The 30 nines then bring the text just below the midpoint; for 1.0f,
    // "1.000000059604644775390624999...".
    std::string below = mantissa.substr(0, mantissa.find_last_not_of('0') + 1);
    below.back() = static_cast<char>(below.back() - 1);
    expect_same_reading(below + std::string(30, '9') + exponent);
    // Cut to 12 characters, the leading digit, the point and 10 more, the text lies well away from
    // the midpoint.
    expect_same_reading(mantissa.substr(0, 12) + exponent);
  }
  // Texts of every shape: digits with and without a point, leading zeros,
  // exponents of either sign far beyond the range.
  std::uint64_t state = 12345;
  // A linear congruential step with a fixed seed; next(limit) takes the high bits modulo limit,
  // from 0 to limit - 1.
  auto next = [&state](std::uint64_t limit) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return (state >> 33) % limit;
  };
  for (int i = 0; i < 20000; ++i) {
    // The shapes include texts the header rejects, such as "", "-", "." and "e5", so the paths
    // must also agree on not_a_number.
    std::string text = next(2) ? "-" : "";
    for (std::uint64_t k = next(12); k > 0; --k) {
      // About a third of the digits are forced to '0', so leading zeros are common.
      text += static_cast<char>('0' + (next(3) == 0 ? 0 : next(10)));
    }
    if (next(3) != 0) text += '.';
    for (std::uint64_t k = next(12); k > 0; --k) text += static_cast<char>('0' + next(10));
    if (next(2)) {
      text += next(2) ? "e" : "E";
      // The exponent sign is '-', '+' or absent, about a third each; the grammar allows '+' there
      // though not before the number.
      text += next(3) == 0 ? "-" : (next(2) ? "+" : "");
      // A quarter of the exponents go up to 999, far beyond the float range both ways; the rest
      // stay below 60.
      text += std::to_string(next(next(4) == 0 ? 1000 : 60));
    }
    expect_same_reading(text);
  }
}

#endif

}  // namespace
}  // namespace quarven
