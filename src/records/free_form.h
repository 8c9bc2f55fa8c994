// Free-form (list-directed) reading of numbers from the console or a data
// file, and the free-form writing of the data files.
#pragma once

#include <initializer_list>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace quarven {

// A text source read line by line: the console or the data-file channel.
// A line ends at its line feed; a carriage return just before it is dropped.
class LineSource {
 public:
  LineSource(std::istream& in, std::string_view name) : in_(&in), name_(name) {}

  // The next line, or false at the end of the source.
  bool next_line(std::string& line);
  // Names the source in diagnostics: "LA CONSOLA" or the file's name.
  const std::string& name() const { return name_; }
  // Number of lines read so far (the line last read, 1-based).
  int line_number() const { return line_number_; }

 private:
  std::istream* in_;
  std::string name_;
  int line_number_ = 0;
};

enum class ReadStatus { ok, end_of_file, bad_value };

// One item of a read request: an integer or a single-precision real to fill.
class FreeFormItem {
 public:
  FreeFormItem(int& target) : integer_(&target) {}
  FreeFormItem(float& target) : real_(&target) {}

  int* integer_target() const { return integer_; }
  float* real_target() const { return real_; }

 private:
  int* integer_ = nullptr;
  float* real_ = nullptr;
};

// A read request with status reporting. Starts at the next line of the
// source, fills the items in order (blanks, tabs, commas and line ends
// separate values; ",," is a null value, "/" ends the request, "r*c" and
// "r*" repeat), and drops the rest of its last line. Items filled before a
// failure keep their new values; null and unfilled items keep their old ones.
// An integer item also takes a real form (1.9, 1E1), cut toward zero. Refused
// as bad_value: any other form, an integer outside 32 bits, a real too large
// for single precision (a real too small reads as zero or a subnormal).
// A request with no items takes one line.
ReadStatus read_free_form(LineSource& source, std::initializer_list<FreeFormItem> items);

// The same request for a read that cannot be refused: anything but ok ends
// the run with a FatalError naming the kind of failure and the source:
// "FIN DE LOS DATOS AL LEER DE LA CONSOLA", "VALOR NO NUMERICO EN PROPERTY, LINEA 3".
void read_free_form_or_stop(LineSource& source, std::initializer_list<FreeFormItem> items);

// One real value from a whole text field (a table cell, a form entry), read
// as the console reads a typed real: the same forms, rounded straight to
// single precision, a value too large for single precision refused. Blanks
// and tabs may surround the value; a field that is empty, blank, or holds
// anything more than one value (a comma, a slash, a repeat r*c, a second
// value) is not a number. False leaves value as it was.
bool read_real_field(std::string_view field, float& value);

// The one-character answer: the next line read as the fixed-field record A1.
// Returns the line's first character (a blank for an empty line), or nothing
// at the end of the source.
std::optional<char> read_answer_character(LineSource& source);

// One value of a free-form write.
class FreeFormValue {
 public:
  FreeFormValue(int value) : is_integer_(true), integer_(value) {}
  FreeFormValue(float value) : is_integer_(false), real_(value) {}
  FreeFormValue(double) = delete;

  bool is_integer() const { return is_integer_; }
  int integer() const { return integer_; }
  float real() const { return real_; }

 private:
  bool is_integer_;
  int integer_ = 0;
  float real_ = 0;
};

// Writes the values as one record of one or more lines: integers as I12,
// reals as G15.7E2, a new line before an item that would end past column 80.
// A destination that cannot be written ends the run with a FatalError.
void write_free_form(std::ostream& out, std::initializer_list<FreeFormValue> values);

}  // namespace quarven
