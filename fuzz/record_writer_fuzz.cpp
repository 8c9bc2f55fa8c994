// Arbitrary integers and floats (NaN, infinities, subnormals, extremes)
// through every kind of field the program writes: each record must be
// exactly as wide as its fields, never longer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

#include "records/record_writer.h"

using namespace quarven;

namespace {

// Every descriptor the program's formats use, one field each, no blanks
// between: a record is exactly the sum of the widths.
constexpr RecordFormat kReals{
    "F4.1, F4.2, F5.2, F6.1, F7.1, F7.2, F8.2, F8.6, F9.6, F10.6, "
    "E10.3, E11.3, E12.5, E12.6, E13.6, E13.7"};
constexpr int kRealsWidth = 4 + 4 + 5 + 6 + 7 + 7 + 8 + 8 + 9 + 10 + 10 + 11 + 12 + 12 + 13 + 13;
constexpr RecordFormat kIntegers{"I1, I2, I3, I4, I5, I12"};
constexpr int kIntegersWidth = 1 + 2 + 3 + 4 + 5 + 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16 * 4 + 6 * 4) return 0;
  FieldValue reals[16] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                          0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
  for (int i = 0; i < 16; ++i) {
    float value;
    std::memcpy(&value, data + 4 * i, 4);
    reals[i] = FieldValue(value);
  }
  FieldValue integers[6] = {0, 0, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) {
    int value;
    std::memcpy(&value, data + 64 + 4 * i, 4);
    integers[i] = FieldValue(value);
  }
  std::ostringstream out;
  write_record(out, kReals, reals);
  write_record(out, kIntegers, integers);
  std::string text = out.str();
  size_t first = text.find("\r\n");
  size_t second = text.find("\r\n", first + 2);
  if (first != size_t(kRealsWidth) || second != first + 2 + size_t(kIntegersWidth) ||
      second + 2 != text.size()) {
    std::abort();
  }
  return 0;
}
