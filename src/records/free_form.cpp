#include "records/free_form.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "records/cell_text.h"
#include "records/fatal_error.h"
#include "records/field_render.h"
#include "records/number_text.h"

namespace quarven {

bool LineSource::next_line(std::string& line) {
  if (!std::getline(*in_, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  ++line_number_;
  return true;
}

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}
bool ends_value(char c) {
  return is_blank(c) || c == ',' || c == '/';
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}
bool is_exponent_letter(char c) {
  return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}

enum class NumberForm { integer, real, bad };

// [sign] digits, or [sign] digits with at most one point and at least one
// digit, then optionally an exponent letter, [sign] and digits.
NumberForm classify(std::string_view s) {
  size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t mantissa_digits = 0;
  bool point = false;
  for (; i < s.size(); ++i) {
    if (is_digit(s[i])) {
      ++mantissa_digits;
    } else if (s[i] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (mantissa_digits == 0) return NumberForm::bad;
  if (i == s.size()) return point ? NumberForm::real : NumberForm::integer;
  if (!is_exponent_letter(s[i])) return NumberForm::bad;
  ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  size_t exponent_digits = 0;
  for (; i < s.size() && is_digit(s[i]); ++i) ++exponent_digits;
  if (exponent_digits == 0 || i != s.size()) return NumberForm::bad;
  return NumberForm::real;
}

// A value of checked form, read straight into single precision, correctly
// rounded. A magnitude too large for single precision is refused; one too
// small becomes the nearest subnormal or zero.
bool read_real(std::string_view s, float& value) {
  std::string text;
  text.reserve(s.size());
  for (size_t i = (s.front() == '+') ? 1 : 0; i < s.size(); ++i) {
    text += is_exponent_letter(s[i]) ? 'e' : s[i];
  }
  FloatFromText result = read_float(text);
  // An underflow comes back as the correctly rounded zero, with its sign.
  if (result.status != TextToFloat::ok && result.status != TextToFloat::underflow) return false;
  value = result.value;
  return true;
}

// Stores one value in its item; false when the value cannot be read as the item's type.
bool store(std::string_view s, const FreeFormItem& item) {
  NumberForm form = classify(s);
  if (form == NumberForm::bad) return false;
  if (float* real = item.real_target()) {
    float value = 0;
    if (!read_real(s, value)) return false;
    *real = value;
    return true;
  }
  int* integer = item.integer_target();
  if (integer == nullptr) return false;
  if (form == NumberForm::integer) {
    if (s.front() == '+') s.remove_prefix(1);
    int value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    *integer = value;
    return true;
  }
  // A real form is read as a real and cut toward zero; it must lie within
  // the 32-bit range first (-2^31 itself is a float, the next one below is not).
  float value = 0;
  if (!read_real(s, value)) return false;
  float cut = std::trunc(value);
  if (!(cut >= -2147483648.0f && cut < 2147483648.0f)) return false;
  *integer = static_cast<int>(cut);
  return true;
}

// The repeat count of r*c or r*: a positive integer without sign.
bool read_repeat_count(std::string_view s, int& count) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!is_digit(c)) return false;
  }
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), count);
  return ec == std::errc() && end == s.data() + s.size() && count > 0;
}

// The unread part of a request's lines.
class Cursor {
 public:
  explicit Cursor(LineSource& source) : source_(source) {}

  // Moves to the next character that is not a blank, tab or line end,
  // reading further lines as needed; false at the end of the source.
  bool skip_blanks() {
    while (true) {
      while (position_ < line_.size() && is_blank(line_[position_])) ++position_;
      if (position_ < line_.size()) return true;
      if (!source_.next_line(line_)) return false;
      position_ = 0;
    }
  }

  char peek() const { return line_[position_]; }
  void advance() { ++position_; }

  // The value starting here, up to the next blank, tab, comma, slash or line end.
  std::string_view take_value() {
    size_t begin = position_;
    while (position_ < line_.size() && !ends_value(line_[position_])) ++position_;
    return std::string_view(line_).substr(begin, position_ - begin);
  }

 private:
  LineSource& source_;
  std::string line_;
  size_t position_ = 0;
};

}  // namespace

ReadStatus read_free_form(LineSource& source, std::initializer_list<FreeFormItem> items) {
  Cursor cursor(source);
  if (items.size() == 0) {
    // Nothing to fill: the request still takes its one line.
    std::string line;
    return source.next_line(line) ? ReadStatus::ok : ReadStatus::end_of_file;
  }
  const FreeFormItem* item = items.begin();
  const FreeFormItem* const end = items.end();
  // A comma right after a value only separates it from the next; any other
  // comma closes a null value.
  bool comma_separates = false;
  while (item != end) {
    if (!cursor.skip_blanks()) return ReadStatus::end_of_file;
    char c = cursor.peek();
    if (c == ',') {
      cursor.advance();
      if (comma_separates) {
        comma_separates = false;
      } else {
        ++item;  // a null value: the item keeps what it held
      }
      continue;
    }
    if (c == '/') return ReadStatus::ok;
    std::string_view value = cursor.take_value();
    comma_separates = true;
    size_t star = value.find('*');
    if (star == std::string_view::npos) {
      if (!store(value, *item)) return ReadStatus::bad_value;
      ++item;
      continue;
    }
    int count = 0;
    if (!read_repeat_count(value.substr(0, star), count)) return ReadStatus::bad_value;
    std::string_view repeated = value.substr(star + 1);
    for (; count > 0 && item != end; --count, ++item) {
      if (!repeated.empty() && !store(repeated, *item)) return ReadStatus::bad_value;
    }
  }
  return ReadStatus::ok;
}

void read_free_form_or_stop(LineSource& source, std::initializer_list<FreeFormItem> items) {
  switch (read_free_form(source, items)) {
    case ReadStatus::ok:
      return;
    case ReadStatus::end_of_file:
      throw FatalError("FIN DE LOS DATOS AL LEER DE " + source.name());
    case ReadStatus::bad_value:
      throw FatalError("VALOR NO NUMERICO EN " + source.name() + ", LINEA " +
                       std::to_string(source.line_number()));
  }
}

bool read_real_field(std::string_view field, float& value) {
  const std::string_view text = trimmed_cell(field);
  if (text.empty()) return false;
  // Separators, repeats and inner blanks all fail the classification.
  return classify(text) != NumberForm::bad && read_real(text, value);
}

std::optional<char> read_answer_character(LineSource& source) {
  std::string line;
  if (!source.next_line(line)) return std::nullopt;
  return line.empty() ? ' ' : line.front();
}

void write_free_form(std::ostream& out, std::initializer_list<FreeFormValue> values) {
  constexpr size_t kLineLength = 80;
  constexpr size_t kIntegerWidth = 12;  // I12
  constexpr size_t kRealWidth = 15;     // G15.7E2
  std::string text;
  size_t column = 0;
  for (const FreeFormValue& value : values) {
    size_t width = value.is_integer() ? kIntegerWidth : kRealWidth;
    if (column > 0 && column + width > kLineLength) {
      text += "\r\n";
      column = 0;
    }
    std::array<char, kRealWidth> field{};
    std::span<char> cells(field.data(), width);
    if (value.is_integer()) {
      render_integer(cells, value.integer());
    } else {
      render_general(cells, value.real(), 7);
    }
    text.append(cells.data(), cells.size());
    column += width;
  }
  text += "\r\n";
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw FatalError("ERROR AL ESCRIBIR UN ARCHIVO DE DATOS");
}

}  // namespace quarven
