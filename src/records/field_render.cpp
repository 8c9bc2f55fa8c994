#include "records/field_render.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "records/decimal_digits.h"
#include "records/record_format.h"

namespace quarven {
namespace {

// Assembles a field's text left to right; too long a text makes asterisks.
class FieldText {
 public:
  void put(char c) {
    if (length_ < text_.size()) text_[length_] = c;
    ++length_;
  }
  void put(std::string_view s) {
    for (char c : s) put(c);
  }
  size_t length() const { return length_; }

  // Right-justifies the text in the field, or fills it with asterisks.
  void place(std::span<char> field) const {
    if (length_ > field.size() || length_ > text_.size()) {
      std::fill(field.begin(), field.end(), '*');
      return;
    }
    size_t pad = field.size() - length_;
    std::fill(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(pad), ' ');
    std::copy(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(length_),
              field.begin() + static_cast<std::ptrdiff_t>(pad));
  }

 private:
  // Sign, 39 integer digits, point, the most digits a format may ask for.
  std::array<char, 1 + 39 + 1 + RecordFormat::kMaxDigits + 8> text_{};
  size_t length_ = 0;
};

// An infinity or NaN can only come from degenerate data: the word is written
// after one blank at the start of the field, blank-padded, or asterisks when
// the field is too narrow for it.
void render_non_finite(std::span<char> field, float value) {
  std::string_view word = std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
  if (word.size() + 1 > field.size()) {
    std::fill(field.begin(), field.end(), '*');
    return;
  }
  std::fill(field.begin(), field.end(), ' ');
  std::copy(word.begin(), word.end(), field.begin() + 1);
}

bool is_too_many_digits(int digits) {
  return digits < 0 || digits > RecordFormat::kMaxDigits;
}

void fill_asterisks(std::span<char> field) {
  std::fill(field.begin(), field.end(), '*');
}

}  // namespace

void render_integer(std::span<char> field, int value) {
  std::array<char, 16> text{};
  auto [end, ec] = std::to_chars(text.data(), text.data() + text.size(), value);
  FieldText out;
  out.put(std::string_view(text.data(), static_cast<size_t>(end - text.data())));
  out.place(field);
}

void render_fixed(std::span<char> field, float value, int fraction_digits) {
  if (!std::isfinite(value)) return render_non_finite(field, value);
  // The point and the fraction alone overflow the field: no digits needed.
  if (is_too_many_digits(fraction_digits) ||
      static_cast<size_t>(fraction_digits) + 1 > field.size()) {
    return fill_asterisks(field);
  }
  FixedDigits digits(value, fraction_digits);
  bool negative = std::signbit(value) && !digits.is_zero();
  size_t required =
      digits.integer_digits().size() + 1 + digits.fraction_digits().size() + (negative ? 1 : 0);
  FieldText out;
  if (negative) out.put('-');
  if (digits.integer_digits().empty()) {
    if (field.size() > required) out.put('0');
  } else {
    out.put(digits.integer_digits());
  }
  out.put('.');
  out.put(digits.fraction_digits());
  out.place(field);
}

void render_exponent(std::span<char> field, float value, int significant_digits) {
  if (!std::isfinite(value)) return render_non_finite(field, value);
  if (significant_digits < 1 || is_too_many_digits(significant_digits)) {
    return fill_asterisks(field);
  }
  bool negative = value < 0;  // zero and negative zero show no sign
  size_t required = 1 + static_cast<size_t>(significant_digits) + 4 + (negative ? 1 : 0);
  if (required > field.size()) return fill_asterisks(field);
  SignificantDigits digits(value, significant_digits);
  int exponent = digits.exponent();
  int magnitude = exponent < 0 ? -exponent : exponent;  // at most 45 for a float
  FieldText out;
  if (negative) out.put('-');
  if (field.size() > required) out.put('0');
  out.put('.');
  out.put(digits.digits());
  out.put('E');
  out.put(exponent < 0 ? '-' : '+');
  out.put(static_cast<char>('0' + magnitude / 10));
  out.put(static_cast<char>('0' + magnitude % 10));
  out.place(field);
}

void render_text(std::span<char> field, std::string_view value) {
  if (value.size() >= field.size()) {
    std::copy(value.begin(), value.begin() + static_cast<std::ptrdiff_t>(field.size()),
              field.begin());
    return;
  }
  size_t pad = field.size() - value.size();
  std::fill(field.begin(), field.begin() + static_cast<std::ptrdiff_t>(pad), ' ');
  std::copy(value.begin(), value.end(), field.begin() + static_cast<std::ptrdiff_t>(pad));
}

void render_general(std::span<char> field, float value, int significant_digits) {
  if (!std::isfinite(value)) return render_non_finite(field, value);
  if (significant_digits < 1 || is_too_many_digits(significant_digits)) {
    return fill_asterisks(field);
  }
  SignificantDigits digits(value, significant_digits);
  int k = digits.exponent();  // digits before the point in the fixed form
  if (value == 0 || k < 0 || k > significant_digits || field.size() < 4) {
    return render_exponent(field, value, significant_digits);
  }
  std::string_view all = digits.digits();
  size_t before = static_cast<size_t>(k);
  FieldText out;
  if (value < 0) out.put('-');
  if (before == 0) out.put('0');
  out.put(all.substr(0, before));
  out.put('.');
  out.put(all.substr(before));
  size_t blanks = 4;
  out.place(field.first(field.size() - blanks));
  std::fill(field.end() - static_cast<std::ptrdiff_t>(blanks), field.end(), ' ');
}

}  // namespace quarven
