#include "records/number_text.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>

#if QUARVEN_HAS_STANDARD_NUMBERS
#include <charconv>
#include <system_error>
#endif

namespace quarven {
namespace {

// ---- Text out ---------------------------------------------------------------

// Puts characters at the start of a buffer; too long a text gives an empty view.
class TextOut {
 public:
  explicit TextOut(std::span<char> out) : out_(out) {}
  void put(char c) {
    if (length_ < out_.size()) out_[length_] = c;
    ++length_;
  }
  void put(std::string_view s) {
    for (char c : s) put(c);
  }
  void put_zeros(int count) {
    for (; count > 0; --count) put('0');
  }
  std::string_view text() const {
    return length_ <= out_.size() ? std::string_view(out_.data(), length_) : std::string_view();
  }

 private:
  std::span<char> out_;
  size_t length_ = 0;
};

void check_fraction_digits(int fraction_digits) {
  if (fraction_digits < 0) throw std::invalid_argument("write_fixed: negative digit count");
}

void check_significant_digits(int significant_digits) {
  if (significant_digits < 1) {
    throw std::invalid_argument("write_scientific: fewer than one significant digit");
  }
}

// ---- Exact decimal expansion ------------------------------------------------

// A non-negative number in decimal: digits[0] is not '0' and stands for
// 10^exponent, the last digit is not '0'. Zero has no digits.
struct Decimal {
  // Room for the longest expansion expand() makes (under 180 digits before
  // its trailing zeros go) and for the kKeptDigits + 1 digits of read text.
  std::array<char, 200> digits{};
  int count = 0;
  int exponent = 0;

  bool is_zero() const { return count == 0; }
  // The digit standing for 10^(exponent - i); '0' past either end.
  char at(int i) const { return i >= 0 && i < count ? digits[static_cast<size_t>(i)] : '0'; }
  void push(char c) { digits[static_cast<size_t>(count++)] = c; }
  void trim() {
    while (count > 0 && digits[static_cast<size_t>(count - 1)] == '0') --count;
    if (count == 0) exponent = 0;
  }
};

constexpr std::uint32_t kBillion = 1000000000;

// Nine digits of a chunk below a billion, leading zeros included.
void put_nine(char* out, std::uint32_t chunk) {
  for (int i = 8; i >= 0; --i) {
    out[i] = static_cast<char>('0' + chunk % 10);
    chunk /= 10;
  }
}

// The digits of an integer below 2^64, without leading zeros.
int put_integer(char* out, std::uint64_t value) {
  char reversed[20];
  int n = 0;
  while (value != 0) {
    reversed[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  for (int i = 0; i < n; ++i) out[i] = reversed[n - 1 - i];
  return n;
}

// m * 2^e exactly, for m < 2^32 and -160 <= e <= 120: every float, and every
// midpoint between two neighbouring floats, lies in that range.
Decimal expand(std::uint64_t m, int e) {
  Decimal d;
  if (m == 0) return d;
  // Integer digits first, then fraction digits; each part is exact.
  std::array<char, 232> text{};
  int integer_digits = 0;
  int length = 0;
  if (e >= 0) {
    // m * 2^e held in 32-bit limbs, least significant first, then cut into
    // base-10^9 chunks by repeated division.
    std::array<std::uint32_t, 6> limbs{};
    std::uint64_t shifted = m << (e % 32);
    size_t word = static_cast<size_t>(e / 32);
    limbs[word] = static_cast<std::uint32_t>(shifted);
    limbs[word + 1] = static_cast<std::uint32_t>(shifted >> 32);
    size_t size = word + 2;
    std::array<std::uint32_t, 8> chunks{};
    size_t chunk_count = 0;
    while (true) {
      while (size > 0 && limbs[size - 1] == 0) --size;
      if (size == 0) break;
      std::uint64_t remainder = 0;
      for (size_t i = size; i-- > 0;) {
        std::uint64_t t = (remainder << 32) | limbs[i];
        limbs[i] = static_cast<std::uint32_t>(t / kBillion);
        remainder = t % kBillion;
      }
      chunks[chunk_count++] = static_cast<std::uint32_t>(remainder);
    }
    length = put_integer(text.data(), chunks[chunk_count - 1]);
    for (size_t i = chunk_count - 1; i-- > 0;) {
      put_nine(text.data() + length, chunks[i]);
      length += 9;
    }
    integer_digits = length;
  } else {
    int k = -e;  // bits after the binary point
    std::uint64_t integer = k < 64 ? m >> k : 0;
    std::uint64_t fraction = k < 64 ? m & ((std::uint64_t{1} << k) - 1) : m;
    length = put_integer(text.data(), integer);
    integer_digits = length;
    // The fraction f / 2^k as F / 2^(32 L) in L limbs; each multiplication by
    // 10^9 carries the next nine digits out of the top limb.
    size_t limb_count = static_cast<size_t>((k + 31) / 32);
    std::array<std::uint32_t, 6> limbs{};
    std::uint64_t aligned = fraction << (32 * static_cast<int>(limb_count) - k);
    limbs[0] = static_cast<std::uint32_t>(aligned);
    limbs[1] = static_cast<std::uint32_t>(aligned >> 32);
    size_t lowest = 0;  // limbs below it are zero and stay zero
    while (true) {
      while (lowest < limb_count && limbs[lowest] == 0) ++lowest;
      if (lowest == limb_count) break;
      std::uint64_t carry = 0;
      for (size_t i = lowest; i < limb_count; ++i) {
        std::uint64_t t = std::uint64_t{limbs[i]} * kBillion + carry;
        limbs[i] = static_cast<std::uint32_t>(t);
        carry = t >> 32;
      }
      put_nine(text.data() + length, static_cast<std::uint32_t>(carry));
      length += 9;
    }
  }
  int first = 0;
  if (integer_digits > 0) {
    d.exponent = integer_digits - 1;
  } else {
    while (text[static_cast<size_t>(first)] == '0') ++first;
    d.exponent = -(first - integer_digits + 1);
  }
  for (int i = first; i < length; ++i) d.push(text[static_cast<size_t>(i)]);
  d.trim();
  return d;
}

// -1, 0 or 1 as a is below, equal to or above b.
int compare(const Decimal& a, const Decimal& b) {
  if (a.is_zero() || b.is_zero()) return (a.is_zero() ? 0 : 1) - (b.is_zero() ? 0 : 1);
  if (a.exponent != b.exponent) return a.exponent < b.exponent ? -1 : 1;
  int n = a.count > b.count ? a.count : b.count;
  for (int i = 0; i < n; ++i) {
    if (a.at(i) != b.at(i)) return a.at(i) < b.at(i) ? -1 : 1;
  }
  return 0;
}

// Adds one unit in the place of digit `keep` (keep >= 1) and drops the
// digits past it: 0.09995 kept to 3 digits goes to 0.1.
void increment(Decimal& d, int keep) {
  int i = keep - 1;
  while (i >= 0 && d.at(i) == '9') --i;
  if (i < 0) {
    d.count = 0;
    d.push('1');
    ++d.exponent;
    return;
  }
  while (d.count < i + 1) d.push('0');
  d.digits[static_cast<size_t>(i)] = static_cast<char>(d.at(i) + 1);
  d.count = i + 1;
}

// x with its digits past `keep` dropped (keep >= 1).
Decimal truncate(const Decimal& x, int keep) {
  Decimal d = x;
  if (d.count > keep) d.count = keep;
  d.trim();
  return d;
}

// x rounded to a multiple of 10^unit, halfway to the even multiple.
Decimal round_to(const Decimal& x, int unit) {
  if (x.is_zero()) return x;
  int keep = x.exponent - unit + 1;  // digits at or above 10^unit
  if (keep >= x.count) return x;
  Decimal d;
  if (keep < 0) return d;
  if (keep == 0) {
    // Below one unit: up to one unit when above half of it (a half goes to
    // the even multiple, zero).
    if (x.at(0) > '5' || (x.at(0) == '5' && x.count > 1)) {
      d.push('1');
      d.exponent = unit;
    }
    return d;
  }
  d = truncate(x, keep);
  char next = x.at(keep);
  // The last digit is not '0', so digits past `next` mean more than a half.
  bool beyond_half = x.count > keep + 1;
  bool odd = (x.at(keep - 1) - '0') % 2 == 1;
  if (next > '5' || (next == '5' && (beyond_half || odd))) {
    d = x;
    increment(d, keep);
    d.trim();
  }
  return d;
}

// ---- Floats as m * 2^e -----------------------------------------------------

constexpr std::uint32_t kInfinityBits = 0x7f800000;

struct Binary {
  std::uint64_t m = 0;
  int e = 0;
};

// The non-negative float of these bits; kInfinityBits stands for 2^128.
Binary binary_of(std::uint32_t bits) {
  std::uint32_t biased = bits >> 23;
  std::uint32_t fraction = bits & 0x7fffff;
  if (biased == 0) return {fraction, -149};
  return {fraction | 0x800000, static_cast<int>(biased) - 150};
}

// Exactly halfway between the floats of bits and bits + 1.
Decimal midpoint_above(std::uint32_t bits) {
  Binary low = binary_of(bits);
  Binary high = binary_of(bits + 1);
  return expand(low.m + (high.m << (high.e - low.e)), low.e - 1);
}

// std::bit_cast is missing from the WebAssembly standard library.
std::uint32_t magnitude_bits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits & 0x7fffffff;
}

float float_of(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

Decimal expand_float(float value) {
  Binary b = binary_of(magnitude_bits(value));
  return expand(b.m, b.e);
}

void put_non_finite(TextOut& out, float value) {
  if (std::signbit(value)) out.put('-');
  out.put(std::isnan(value) ? "nan" : "inf");
}

// [-]ddd.ddd of a value already rounded to a multiple of 10^-fraction_digits.
void put_fixed(TextOut& out, const Decimal& d, int fraction_digits) {
  if (d.is_zero() || d.exponent < 0) {
    out.put('0');
  } else {
    for (int i = 0; i <= d.exponent; ++i) out.put(d.at(i));
  }
  if (fraction_digits == 0) return;
  out.put('.');
  for (int j = 1; j <= fraction_digits; ++j) {
    out.put(d.is_zero() ? '0' : d.at(d.exponent + j));
  }
}

// d.ddde+XX with `digits` digits of d.
void put_scientific(TextOut& out, const Decimal& d, int digits) {
  out.put(d.at(0));
  if (digits > 1) {
    out.put('.');
    for (int i = 1; i < digits; ++i) out.put(d.at(i));
  }
  int exponent = d.exponent;
  out.put('e');
  out.put(exponent < 0 ? '-' : '+');
  int magnitude = exponent < 0 ? -exponent : exponent;
  if (magnitude >= 100) out.put(static_cast<char>('0' + magnitude / 100));
  out.put(static_cast<char>('0' + magnitude / 10 % 10));
  out.put(static_cast<char>('0' + magnitude % 10));
}

// ---- Text in ----------------------------------------------------------------

// Significant digits kept from a text: every float and every midpoint between
// two floats has fewer significant digits, so a longer text is decided by its
// first kKeptDigits digits and whether anything non-zero follows them.
constexpr int kKeptDigits = 120;

// What std::from_chars' general form recognises at the start of a text.
struct Scan {
  enum class Kind { none, number, infinity, nan };
  Kind kind = Kind::none;
  size_t used = 0;  // characters that belong to it
  bool negative = false;
  Decimal digits;  // significant digits of a number, a non-zero tail marked by a last '1'
};

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool starts_with_word(std::string_view text, size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (lower(text[at + i]) != word[i]) return false;
  }
  return true;
}

Scan scan(std::string_view text) {
  Scan s;
  size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    s.negative = true;
    ++i;
  }
  if (starts_with_word(text, i, "inf")) {
    s.kind = Scan::Kind::infinity;
    s.used = i + (starts_with_word(text, i, "infinity") ? 8 : 3);
    return s;
  }
  if (starts_with_word(text, i, "nan")) {
    s.kind = Scan::Kind::nan;
    i += 3;
    s.used = i;
    if (i < text.size() && text[i] == '(') {
      size_t j = i + 1;
      while (j < text.size() &&
             (is_digit(text[j]) || (lower(text[j]) >= 'a' && lower(text[j]) <= 'z') ||
              text[j] == '_')) {
        ++j;
      }
      if (j < text.size() && text[j] == ')') s.used = j + 1;
    }
    return s;
  }
  Decimal& d = s.digits;
  bool tail = false;          // a non-zero digit past the kept ones
  int integer_positions = 0;  // integer digits from the first non-zero one
  int leading_fraction_zeros = 0;
  size_t mantissa_digits = 0;
  auto take = [&](char c, bool in_fraction) {
    ++mantissa_digits;
    if (d.count == 0 && c == '0') {
      if (in_fraction) ++leading_fraction_zeros;
      return;
    }
    if (!in_fraction) ++integer_positions;
    if (d.count < kKeptDigits) {
      d.push(c);
    } else if (c != '0') {
      tail = true;
    }
  };
  for (; i < text.size() && is_digit(text[i]); ++i) take(text[i], false);
  if (i < text.size() && text[i] == '.') {
    ++i;
    for (; i < text.size() && is_digit(text[i]); ++i) take(text[i], true);
  }
  if (mantissa_digits == 0) return s;
  s.kind = Scan::Kind::number;
  // An exponent counts only when complete: "1e" and "1e+" stop before the 'e'.
  long exponent = 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    bool negative_exponent = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
      negative_exponent = text[j] == '-';
      ++j;
    }
    if (j < text.size() && is_digit(text[j])) {
      for (; j < text.size() && is_digit(text[j]); ++j) {
        // Far beyond any float's range; more digits change nothing.
        if (exponent < 1000000) exponent = exponent * 10 + (text[j] - '0');
      }
      if (negative_exponent) exponent = -exponent;
      i = j;
    }
  }
  s.used = i;
  if (tail) d.push('1');
  d.trim();
  if (!d.is_zero()) {
    long first = integer_positions > 0 ? integer_positions - 1 : -(leading_fraction_zeros + 1);
    d.exponent = static_cast<int>(first + exponent);
  }
  return s;
}

float with_sign(bool negative, float magnitude) {
  return negative ? -magnitude : magnitude;
}

// Powers of ten held exactly by a double.
constexpr std::array<double, 23> kExactPowers = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A float within a few units of the value, from its first 19 digits in
// double arithmetic; exponent is that of the first digit, within [-46, 38].
std::uint32_t nearby_float_bits(const Decimal& d) {
  std::uint64_t leading = 0;
  int used = d.count < 19 ? d.count : 19;
  for (int i = 0; i < used; ++i) leading = leading * 10 + static_cast<std::uint64_t>(d.at(i) - '0');
  double approximate = static_cast<double>(leading);
  int power = d.exponent - (used - 1);
  for (; power > 22; power -= 22) approximate *= kExactPowers[22];
  for (; power < -22; power += 22) approximate /= kExactPowers[22];
  approximate = power >= 0 ? approximate * kExactPowers[static_cast<size_t>(power)]
                           : approximate / kExactPowers[static_cast<size_t>(-power)];
  constexpr double kLargest = std::numeric_limits<float>::max();
  return magnitude_bits(approximate >= kLargest ? std::numeric_limits<float>::max()
                                                : static_cast<float>(approximate));
}

// The nearest float to a positive decimal, halfway to the even one;
// kInfinityBits when it rounds beyond the largest float.
std::uint32_t nearest_float_bits(const Decimal& d) {
  // 10^39 is beyond the largest float and its rounding margin; below 10^-46
  // lies under half the smallest subnormal.
  if (d.exponent >= 39) return kInfinityBits;
  if (d.exponent < -46) return 0;
  std::uint32_t bits = nearby_float_bits(d);
  while (bits < kInfinityBits) {
    int c = compare(d, midpoint_above(bits));
    if (c < 0 || (c == 0 && bits % 2 == 0)) break;
    ++bits;
  }
  while (bits > 0) {
    int c = compare(d, midpoint_above(bits - 1));
    if (c > 0 || (c == 0 && bits % 2 == 0)) break;
    --bits;
  }
  return bits;
}

}  // namespace

// ---- Portable path ----------------------------------------------------------

namespace portable_numbers {

std::string_view write_fixed(std::span<char> out, float value, int fraction_digits) {
  check_fraction_digits(fraction_digits);
  TextOut text(out);
  if (!std::isfinite(value)) {
    put_non_finite(text, value);
    return text.text();
  }
  if (std::signbit(value)) text.put('-');
  put_fixed(text, round_to(expand_float(value), -fraction_digits), fraction_digits);
  return text.text();
}

std::string_view write_scientific(std::span<char> out, float value, int significant_digits) {
  check_significant_digits(significant_digits);
  TextOut text(out);
  if (!std::isfinite(value)) {
    put_non_finite(text, value);
    return text.text();
  }
  if (std::signbit(value)) text.put('-');
  Decimal x = expand_float(value);
  // Zero keeps exponent 0: "0.00e+00".
  Decimal rounded = x.is_zero() ? x : round_to(x, x.exponent - significant_digits + 1);
  put_scientific(text, rounded, significant_digits);
  return text.text();
}

std::string_view write_shortest(std::span<char> out, float value) {
  TextOut text(out);
  if (!std::isfinite(value)) {
    put_non_finite(text, value);
    return text.text();
  }
  if (std::signbit(value)) text.put('-');
  std::uint32_t bits = magnitude_bits(value);
  if (bits == 0) {
    text.put('0');
    return text.text();
  }
  // Every decimal strictly between the midpoints to the neighbouring floats
  // reads back as this float; one on a midpoint does when the float's last
  // bit is even. Of n significant digits only the two decimals that bracket
  // the value can be nearest; the first n where one of them reads back wins.
  Decimal x = expand_float(value);
  Decimal below = midpoint_above(bits - 1);
  Decimal above = midpoint_above(bits);
  bool closed = bits % 2 == 0;
  Decimal best;
  for (int n = 1;; ++n) {
    Decimal down = truncate(x, n);
    Decimal up = down;
    if (x.count > n) increment(up, n);
    int c_down = compare(down, below);
    int c_up = compare(up, above);
    bool down_reads_back = c_down > 0 || (closed && c_down == 0);
    bool up_reads_back = c_up < 0 || (closed && c_up == 0);
    if (down_reads_back && up_reads_back) {
      best = round_to(x, x.exponent - n + 1);
      break;
    }
    if (down_reads_back || up_reads_back) {
      best = down_reads_back ? down : up;
      best.trim();
      break;
    }
  }
  // The shorter of the two forms, fixed on a tie.
  int n = best.count;
  int exponent = best.exponent;
  int magnitude = exponent < 0 ? -exponent : exponent;
  int scientific_length = n + (n > 1 ? 1 : 0) + 2 + (magnitude >= 100 ? 3 : 2);
  bool integer = exponent >= 0 && n - 1 <= exponent;
  int fixed_length = integer ? exponent + 1 : (exponent >= 0 ? n + 1 : n + 1 - exponent);
  if (scientific_length < fixed_length) {
    put_scientific(text, best, n);
  } else if (integer) {
    // No point: the float is a whole number, written exactly.
    put_fixed(text, round_to(x, 0), 0);
  } else {
    put_fixed(text, best, n - 1 - exponent);
  }
  return text.text();
}

FloatFromText read_float(std::string_view text) {
  Scan s = scan(text);
  if (s.kind == Scan::Kind::none || s.used != text.size()) return {};
  if (s.kind == Scan::Kind::infinity) {
    return {with_sign(s.negative, std::numeric_limits<float>::infinity()), TextToFloat::ok};
  }
  if (s.kind == Scan::Kind::nan) {
    return {with_sign(s.negative, std::numeric_limits<float>::quiet_NaN()), TextToFloat::ok};
  }
  if (s.digits.is_zero()) return {with_sign(s.negative, 0.0f), TextToFloat::ok};
  std::uint32_t bits = nearest_float_bits(s.digits);
  if (bits == kInfinityBits) {
    return {with_sign(s.negative, std::numeric_limits<float>::infinity()), TextToFloat::overflow};
  }
  if (bits == 0) return {with_sign(s.negative, 0.0f), TextToFloat::underflow};
  return {with_sign(s.negative, float_of(bits)), TextToFloat::ok};
}

}  // namespace portable_numbers

// ---- Standard path ----------------------------------------------------------

#if QUARVEN_HAS_STANDARD_NUMBERS
namespace standard_numbers {
namespace {

std::string_view text_of(std::span<char> out, std::to_chars_result result) {
  if (result.ec != std::errc()) return {};
  return {out.data(), static_cast<size_t>(result.ptr - out.data())};
}

}  // namespace

// A float is exactly a double, and to_chars with a precision writes the exact
// binary value correctly rounded, halfway to even.
std::string_view write_fixed(std::span<char> out, float value, int fraction_digits) {
  check_fraction_digits(fraction_digits);
  return text_of(out, std::to_chars(out.data(), out.data() + out.size(), static_cast<double>(value),
                                    std::chars_format::fixed, fraction_digits));
}

std::string_view write_scientific(std::span<char> out, float value, int significant_digits) {
  check_significant_digits(significant_digits);
  return text_of(out, std::to_chars(out.data(), out.data() + out.size(), static_cast<double>(value),
                                    std::chars_format::scientific, significant_digits - 1));
}

std::string_view write_shortest(std::span<char> out, float value) {
  return text_of(out, std::to_chars(out.data(), out.data() + out.size(), value));
}

FloatFromText read_float(std::string_view text) {
  const char* end = text.data() + text.size();
  float value = 0;
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  if (ec == std::errc::invalid_argument || stop != end) return {};
  if (ec == std::errc::result_out_of_range) {
    // Nothing is stored then: a value of 1 or more overflowed, a smaller one
    // underflowed (both limits are far from 1).
    Scan s = scan(text);
    if (s.digits.exponent >= 0) {
      return {with_sign(s.negative, std::numeric_limits<float>::infinity()), TextToFloat::overflow};
    }
    return {with_sign(s.negative, 0.0f), TextToFloat::underflow};
  }
  return {value, TextToFloat::ok};
}

}  // namespace standard_numbers
#endif

// ---- The library's choice ---------------------------------------------------

#if defined(QUARVEN_PORTABLE_NUMBERS) || !QUARVEN_HAS_STANDARD_NUMBERS
namespace chosen = portable_numbers;
#else
namespace chosen = standard_numbers;
#endif

std::string_view write_fixed(std::span<char> out, float value, int fraction_digits) {
  return chosen::write_fixed(out, value, fraction_digits);
}

std::string_view write_scientific(std::span<char> out, float value, int significant_digits) {
  return chosen::write_scientific(out, value, significant_digits);
}

std::string_view write_shortest(std::span<char> out, float value) {
  return chosen::write_shortest(out, value);
}

FloatFromText read_float(std::string_view text) {
  return chosen::read_float(text);
}

}  // namespace quarven
