// The two number paths against each other: arbitrary bytes read as a number
// by both must give the same status and the same float; their first bytes,
// taken as a float's bits and a digit count, must be written alike.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "records/number_text.h"

using namespace quarven;

namespace {

bool same_reading(FloatFromText a, FloatFromText b) {
  if (a.status != b.status) return false;
  if (std::isnan(a.value) || std::isnan(b.value)) {
    return std::isnan(a.value) && std::isnan(b.value) &&
           std::signbit(a.value) == std::signbit(b.value);
  }
  std::uint32_t bits_a = 0;
  std::uint32_t bits_b = 0;
  std::memcpy(&bits_a, &a.value, sizeof bits_a);
  std::memcpy(&bits_b, &b.value, sizeof bits_b);
  return bits_a == bits_b;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!same_reading(portable_numbers::read_float(text), standard_numbers::read_float(text))) {
    __builtin_trap();
  }
  if (size >= 5) {
    float value = 0;
    std::memcpy(&value, data, sizeof value);
    int digits = data[4] % 64;
    char a[kMaxNumberText];
    char b[kMaxNumberText];
    if (portable_numbers::write_shortest(a, value) != standard_numbers::write_shortest(b, value) ||
        portable_numbers::write_fixed(a, value, digits) !=
            standard_numbers::write_fixed(b, value, digits) ||
        portable_numbers::write_scientific(a, value, digits + 1) !=
            standard_numbers::write_scientific(b, value, digits + 1)) {
      __builtin_trap();
    }
  }
  return 0;
}
