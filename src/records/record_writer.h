// The one way every console line and every line of the result files is
// written: a list of values through a RecordFormat, each record ended by
// CR LF. One call is one write; see write_record.
#pragma once

#include <initializer_list>
#include <ostream>
#include <span>
#include <string_view>

#include "records/record_format.h"

namespace quarven {

// One value for a data descriptor: an integer (Iw), a single-precision real
// (Fw.d, Ew.d) or a text (Aw). Doubles are deliberately not accepted.
class FieldValue {
 public:
  enum class Kind : unsigned char { integer, real, text };
  FieldValue(int value) : kind_(Kind::integer), integer_(value) {}
  FieldValue(float value) : kind_(Kind::real), real_(value) {}
  FieldValue(std::string_view value) : kind_(Kind::text), text_(value) {}
  FieldValue(const char* value) : kind_(Kind::text), text_(value) {}
  FieldValue(double) = delete;

  Kind kind() const { return kind_; }
  int integer() const { return integer_; }
  float real() const { return real_; }
  std::string_view text() const { return text_; }

 private:
  Kind kind_;
  int integer_ = 0;
  float real_ = 0;
  std::string_view text_;
};

// Writes the values through the format: begins a record, processes the items
// in order (groups repeated, format reversion when values remain at the end,
// the write ends at the first data descriptor that finds no value) and emits
// every record as the characters up to the furthest position written,
// followed by CR LF. A descriptor given a value of another kind shows
// asterisks; a destination that cannot be written ends the run with a
// FatalError.
void write_record(std::ostream& out, const RecordFormat& format,
                  std::span<const FieldValue> values);
void write_record(std::ostream& out, const RecordFormat& format,
                  std::initializer_list<FieldValue> values);
void write_record(std::ostream& out, const RecordFormat& format);

}  // namespace quarven
