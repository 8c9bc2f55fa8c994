// Prints what the library makes of a large fixed sample of numbers: the
// texts of floats in every form the records and data files use, the floats
// read back from texts, and the plot's coordinates and tick labels. The same
// program built natively and for WebAssembly must print the same bytes
// (tests/wasm/check_numbers.sh compares them).
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "pictures/axis.h"
#include "pictures/svg.h"
#include "records/field_render.h"
#include "records/number_text.h"

namespace {

using quarven::FloatFromText;

// All output builds up in this one string and is written to stdout in a single call at the end of
// main, so nothing is printed before the whole sample has run.
std::string out;

void put(std::string_view text) {
  out += text;
}

// The field is 64 zeroed chars, so width must not exceed 64. Exactly width chars are appended
// after the '|', including any zero bytes the render function leaves unwritten.
void put_field(void (*render)(std::span<char>, float, int), float value, int width, int digits) {
  std::array<char, 64> field{};
  render(std::span<char>(field.data(), static_cast<size_t>(width)), value, digits);
  out += '|';
  out.append(field.data(), static_cast<size_t>(width));
}

std::uint32_t bits_of(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float float_of(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void put_hex(std::uint32_t bits) {
  char text[12];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(bits));
  out += text;
}

void put_reading(std::string_view text) {
  FloatFromText read = quarven::read_float(text);
  out += " <";
  // The status is printed as one character, '0' plus its numeric value.
  out += static_cast<char>('0' + static_cast<int>(read.status));
  // NaN payloads are not the library's business; their sign is.
  std::uint32_t bits = bits_of(read.value);
  // A NaN is the only value unequal to itself. The mask keeps the sign, the exponent and the top
  // mantissa bit, and clears the rest of the payload.
  if (read.value != read.value) bits &= 0xffc00000;
  put_hex(bits);
}

// xorshift64: the same sequence on every platform.
struct Random {
  std::uint64_t state;
  // If state starts at zero, it stays zero for good, so the seed must be nonzero.
  std::uint64_t next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  // The limit must be nonzero. The modulo slightly favours low results, but this is the same on
  // every platform.
  std::uint64_t below(std::uint64_t limit) { return next() % limit; }
};

std::vector<float> sample_floats(Random& random) {
  // The sample starts with both zeros, both infinities and one quiet NaN.
  std::vector<float> sample = {0.0f, -0.0f};
  sample.push_back(float_of(0x7f800000));
  sample.push_back(float_of(0xff800000));
  sample.push_back(float_of(0x7fc00000));
  // Biased exponents 0 to 254 cover subnormals through the largest finite floats; 255
  // (infinity/NaN) is left out. Each exponent gets 7 fixed and 60 random mantissas, each with both
  // signs, which is 134 values.
  for (std::uint32_t biased = 0; biased < 255; ++biased) {
    std::vector<std::uint32_t> mantissas = {0, 1, 2, 3, 0x400000, 0x7ffffe, 0x7fffff};
    for (int i = 0; i < 60; ++i)
      mantissas.push_back(static_cast<std::uint32_t>(random.next()) & 0x7fffff);
    for (std::uint32_t m : mantissas) {
      float value = float_of(biased << 23 | m);
      sample.push_back(value);
      sample.push_back(-value);
    }
  }
  // Values of the size the program prints: moduli, strengths, stresses.
  for (int i = 0; i < 20000; ++i) {
    // Bit patterns 0x3a000000 to 0x48ffffff are positive floats from 2^-11 (about 0.00049) up to
    // just below 2^19.
    sample.push_back(float_of(static_cast<std::uint32_t>(0x3a000000 + random.below(0x0f000000))));
  }
  return sample;
}

void write_floats(const std::vector<float>& sample) {
  std::array<char, quarven::kMaxNumberText + 120> text{};
  for (float value : sample) {
    put_hex(bits_of(value));
    std::string_view shortest = quarven::write_shortest(text, value);
    out += ' ';
    put(shortest);
    put_reading(std::string(shortest));
    for (int digits : {1, 2, 3, 4, 5, 6, 7, 8, 9, 17}) {
      out += ' ';
      put(quarven::write_scientific(text, value, digits));
    }
    put_reading(std::string(quarven::write_scientific(text, value, 9)));
    for (int digits : {0, 1, 2, 3, 4, 5, 8, 12}) {
      out += ' ';
      put(quarven::write_fixed(text, value, digits));
    }
    // One digit short of a fraction's whole expansion: an exact half.
    std::string_view all = quarven::write_fixed(text, value, 160);
    size_t point = all.find('.');
    if (point != std::string_view::npos && all.find_last_not_of('0') > point) {
      int tie = static_cast<int>(all.find_last_not_of('0') - point) - 1;
      out += ' ';
      put(quarven::write_fixed(text, value, tie));
    }
    // The field widths and digit counts are fixed so that every line has the same layout.
    put_field(quarven::render_fixed, value, 12, 4);
    put_field(quarven::render_exponent, value, 12, 5);
    put_field(quarven::render_exponent, value, 10, 3);
    put_field(quarven::render_general, value, 15, 7);
    out += '\n';
  }
}

void read_texts(Random& random) {
  for (int i = 0; i < 40000; ++i) {
    // Texts may have a sign, 0–13 integer digits (zeros are favoured), a point in two cases of
    // three, 0–13 fraction digits and an exponent. Empty, "-" and "." texts can all occur.
    std::string text = random.below(2) ? "-" : "";
    for (std::uint64_t k = random.below(14); k > 0; --k) {
      text += static_cast<char>('0' + (random.below(3) == 0 ? 0 : random.below(10)));
    }
    if (random.below(3) != 0) text += '.';
    for (std::uint64_t k = random.below(14); k > 0; --k) {
      text += static_cast<char>('0' + random.below(10));
    }
    if (random.below(2)) {
      text += random.below(2) ? "e" : "E";
      text += random.below(3) == 0 ? "-" : (random.below(2) ? "+" : "");
      // In a quarter of cases the exponent goes up to 999, which reaches overflow and underflow.
      text += std::to_string(random.below(random.below(4) == 0 ? 1000 : 60));
    }
    out += text;
    put_reading(text);
    out += '\n';
  }
}

void plot_numbers(Random& random) {
  for (int i = 0; i < 20000; ++i) {
    // Coordinates with exact halves of a hundredth and without.
    double coordinate =
        static_cast<double>(static_cast<std::int64_t>(random.below(2000000)) - 1000000) /
        (random.below(2) ? 1000.0 : 8.0);
    out += quarven::pictures::svg_number(coordinate);
    out += ' ';
    double lo = static_cast<double>(random.below(100000)) / 7.0 - 5000.0;
    double span = static_cast<double>(1 + random.below(1000000)) /
                  static_cast<double>(1 + random.below(10000));
    quarven::pictures::Ticks ticks =
        quarven::pictures::choose_ticks({lo, lo + span}, 600.0, 12.0, random.below(2) == 0);
    for (const std::string& label : ticks.labels) {
      out += label;
      out += ',';
    }
    out += '\n';
  }
}

}  // namespace

int main() {
  // Fixed nonzero seed. Sampling, reading and plotting draw from one stream in this order, so
  // reordering these calls changes all later output.
  Random random{0x243f6a8885a308d3ull};
  out.reserve(16 << 20);
  std::vector<float> sample = sample_floats(random);
  write_floats(sample);
  read_texts(random);
  plot_numbers(random);
  // The bytes are written raw, so the comparison sees exactly what was built.
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}
