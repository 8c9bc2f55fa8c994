/*
 * Checks write_general in three ways. Hand-picked cases cover the fixed and scientific ranges,
 * rounding across a power of ten, subnormals, signed zero and infinities. Pseudo-random finite
 * floats are compared against snprintf's "%.7g". Short buffers and out-of-range digit counts must
 * give an empty view.
 */
#include "records/general_number.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "records/number_text.h"

namespace quarven {
namespace {

std::string general(float value, int digits = 7) {
  // Exactly kMaxNumberText chars, the smallest buffer write_general accepts.
  char buffer[kMaxNumberText];
  return std::string(write_general(buffer, value, digits));
}

TEST(GeneralNumber, WritesAsTheCFormatG) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    int digits;
    const char* text;
  } cases[] = {
      {326.69894f, 7, "326.6989"},
      {-326.69894f, 7, "-326.6989"},
      {0.0f, 7, "0"},
      {-0.0f, 7, "-0"},
      {1.0f, 7, "1"},
      {0.125f, 7, "0.125"},
      {1.5e-5f, 7, "1.5e-05"},
      {0.0001f, 7, "0.0001"},
      {0.00009999999f, 7, "9.999999e-05"},
      {9999999.0f, 7, "9999999"},
      {99999995.0f, 7, "9.999999e+07"},
      // Rounds up to ten million: the rounded exponent chooses scientific.
      {9999999.5f, 7, "1e+07"},
      {1e10f, 7, "1e+10"},
      {3.4028235e38f, 7, "3.402823e+38"},
      {1e-45f, 7, "1.401298e-45"},
      {326.69894f, 1, "3e+02"},
      {326.69894f, 3, "327"},
      {326.69894f, 9, "326.698944"},
      {inf, 7, "inf"},
      {-inf, 7, "-inf"},
  };
  for (const auto& c : cases) EXPECT_EQ(general(c.value, c.digits), c.text) << c.text;
}

TEST(GeneralNumber, AgreesWithTheCLibraryOnRandomFloats) {
  // Fixed seed with shift-xor steps, so every run checks the same 20000 values and a failure's
  // bits reproduce.
  std::uint64_t state = 0x9e3779b97f4a7c15ull;
  for (int i = 0; i < 20000; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // Clearing the sign bit and the lowest exponent bit keeps the exponent field below all ones,
    // so the value is finite; the sign comes from i's parity.
    const auto bits = static_cast<std::uint32_t>(state) & 0x7f7fffffu;  // finite
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    if (i % 2) value = -value;
    char expected[64];
    std::snprintf(expected, sizeof expected, "%.7g", static_cast<double>(value));
    ASSERT_EQ(general(value), expected) << "bits " << bits;
  }
}

TEST(GeneralNumber, RefusesAShortBufferOrDigitsOutOfRange) {
  // One char below the minimum, so the call must refuse even for "1".
  char small[kMaxNumberText - 1];
  EXPECT_TRUE(write_general(small, 1.0f, 7).empty());
  EXPECT_TRUE(general(1.0f, 0).empty());
  EXPECT_TRUE(general(1.0f, kMaxTextDigits - 2).empty());
  // The largest accepted digit count shows 0.1f's exact binary value, with trailing zeros trimmed.
  EXPECT_EQ(general(0.1f, kMaxTextDigits - 3), "0.100000001490116119384765625");
}

}  // namespace
}  // namespace quarven
