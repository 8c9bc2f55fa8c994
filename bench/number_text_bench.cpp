// Time of one conversion between a float and decimal text, through each of
// the two implementations, on values of the size the program prints
// (strengths, stresses, moduli, thicknesses: 1e-4 to 1e6).
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "records/number_text.h"

namespace quarven {
namespace {

// Generates 1024 floats with a fixed-seed xorshift (shifts 13, 7, 17), so every run and both
// implementations see the same sequence.
std::vector<float> typical_values() {
  std::vector<float> values;
  std::uint64_t state = 0x2545f4914f6cdd1dull;
  for (int i = 0; i < 1024; ++i) {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    // Biased exponents 114 to 146: magnitudes from 6e-5 to 1.5e7.
    std::uint32_t bits =
        static_cast<std::uint32_t>((114 + state % 33) << 23 | (state >> 40 & 0x7fffff));
    float value = 0;
    // Copies the bits rather than casting pointers, which keeps the reinterpretation defined.
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  return values;
}

using Fixed = std::string_view (*)(std::span<char>, float, int);
using Shortest = std::string_view (*)(std::span<char>, float);
using Read = FloatFromText (*)(std::string_view);

// Cycles through the values with i & 1023, which stays in range because the vector holds exactly
// 1024 values; the digit count is 4.
void fixed_4(benchmark::State& state, Fixed write) {
  std::vector<float> values = typical_values();
  std::array<char, kMaxNumberText> out{};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(write(out, values[i++ & 1023], 4));
  }
}

// Same loop as fixed_4 with a digit count of 5.
void scientific_5(benchmark::State& state, Fixed write) {
  std::vector<float> values = typical_values();
  std::array<char, kMaxNumberText> out{};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(write(out, values[i++ & 1023], 5));
  }
}

void shortest(benchmark::State& state, Shortest write) {
  std::vector<float> values = typical_values();
  std::array<char, kMaxNumberText> out{};
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(write(out, values[i++ & 1023]));
  }
}

// The texts are written once by the portable shortest writer before the loop, so both readers
// parse identical input and only reading is timed.
void read_shortest(benchmark::State& state, Read read) {
  std::vector<std::string> texts;
  std::array<char, kMaxNumberText> out{};
  for (float value : typical_values())
    texts.emplace_back(portable_numbers::write_shortest(out, value));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(read(texts[i++ & 1023]));
  }
}

// Each capture runs the same loop with the implementation's function pointer, named by its suffix.
BENCHMARK_CAPTURE(fixed_4, portable, portable_numbers::write_fixed);
BENCHMARK_CAPTURE(scientific_5, portable, portable_numbers::write_scientific);
BENCHMARK_CAPTURE(shortest, portable, portable_numbers::write_shortest);
BENCHMARK_CAPTURE(read_shortest, portable, portable_numbers::read_float);
#if QUARVEN_HAS_STANDARD_NUMBERS
BENCHMARK_CAPTURE(fixed_4, standard, standard_numbers::write_fixed);
BENCHMARK_CAPTURE(scientific_5, standard, standard_numbers::write_scientific);
BENCHMARK_CAPTURE(shortest, standard, standard_numbers::write_shortest);
BENCHMARK_CAPTURE(read_shortest, standard, standard_numbers::read_float);
#endif

}  // namespace
}  // namespace quarven

BENCHMARK_MAIN();
