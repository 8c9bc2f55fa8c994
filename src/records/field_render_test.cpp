/*
 * Checks the fixed-width renderers through one helper. The helper hands each renderer a field in
 * the middle of a buffer of '#' and fails if any character outside the field changed. One test
 * sweeps widths 0 to 12 with extreme, infinite and NaN values, so the overflow paths run even
 * where only the guard is checked. The other tests pin the exact text for the largest float, a
 * subnormal, and the non-finite words, which the fixed, exponent and general forms share.
 */
#include "records/field_render.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <string>

namespace quarven {
namespace {

const float kInfinity = std::numeric_limits<float>::infinity();
const float kMax = std::numeric_limits<float>::max();

// Renders into the middle of a guarded buffer and returns the field, failing
// the test if a single character beside the field changed.
std::string rendered(size_t width, const std::function<void(std::span<char>)>& render) {
  // Eight guard cells sit before the field, and with widths up to 48 in these tests at least 72
  // guard cells remain after it.
  std::array<char, 128> buffer;
  buffer.fill('#');
  render(std::span<char>(buffer.data() + 8, width));
  for (size_t i = 0; i < buffer.size(); ++i) {
    if (i < 8 || i >= 8 + width) {
      EXPECT_EQ(buffer[i], '#') << "written outside at " << i;
    }
  }
  return std::string(buffer.data() + 8, width);
}

TEST(FieldRender, EveryKindStaysInsideItsFieldAtAnyWidth) {
  for (size_t w = 0; w <= 12; ++w) {
    std::string stars(w, '*');
    // The most negative int needs 11 characters. Below width 11 the field must be all asterisks,
    // at 11 it fills exactly, and at 12 it gains one leading blank.
    std::string i = rendered(w, [](auto f) { render_integer(f, -2147483647 - 1); });
    EXPECT_TRUE(i == stars || (w == 11 && i == "-2147483648") || (w == 12 && i == " -2147483648"))
        << i;
    rendered(w, [](auto f) { render_fixed(f, -kMax, 7); });
    rendered(w, [](auto f) { render_fixed(f, -kInfinity, 3); });
    rendered(w, [](auto f) { render_exponent(f, -kMax, 7); });
    rendered(w, [](auto f) { render_exponent(f, std::numeric_limits<float>::quiet_NaN(), 2); });
    rendered(w, [](auto f) { render_text(f, "MATRIX"); });
    rendered(w, [](auto f) { render_general(f, -0.0000003f, 7); });
    rendered(w, [](auto f) { render_general(f, -1234567.0f, 7); });
  }
}

TEST(FieldRender, HugeValuesOverflowFixedFieldsAndFitExponentFields) {
  EXPECT_EQ(rendered(13, [](auto f) { render_fixed(f, kMax, 7); }), "*************");
  EXPECT_EQ(rendered(48, [](auto f) { render_fixed(f, -kMax, 7); }),
            "-340282346638528859811704183484516925440.0000000");
  // At 48 columns the sign, the 39 integer digits, the point and seven fraction digits fill the
  // field exactly, so one column less must overflow.
  EXPECT_EQ(rendered(47, [](auto f) { render_fixed(f, -kMax, 7); }), std::string(47, '*'));
  EXPECT_EQ(rendered(13, [](auto f) { render_exponent(f, -kMax, 7); }), "-.3402823E+39");
  EXPECT_EQ(rendered(13, [](auto f) { render_exponent(f, 1.0e-40f, 7); }), "0.9999946E-40");
}

TEST(FieldRender, NonFiniteValuesShowTheirWordAfterOneBlank) {
  struct Case {
    size_t width;
    float value;
    const char* expected;
  };
  const Case cases[] = {
      {10, kInfinity, " Infinity "},
      {9, kInfinity, " Infinity"},
      {8, kInfinity, "********"},
      {10, -kInfinity, " -Infinity"},
      {9, -kInfinity, "*********"},
      {4, std::numeric_limits<float>::quiet_NaN(), " NaN"},
      {3, -std::numeric_limits<float>::quiet_NaN(), "***"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rendered(c.width, [&](auto f) { render_fixed(f, c.value, 2); }), c.expected);
    EXPECT_EQ(rendered(c.width, [&](auto f) { render_exponent(f, c.value, 2); }), c.expected);
    EXPECT_EQ(rendered(c.width, [&](auto f) { render_general(f, c.value, 2); }), c.expected);
  }
}

}  // namespace
}  // namespace quarven
