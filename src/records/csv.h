// Tables of comma-separated values (RFC 4180): read one record at a time
// from a stream, written one record at a time into a text buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <istream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarven {

struct CsvRecord {
  std::vector<std::string> fields;  // empty when the record has a fault
  std::int64_t line = 0;            // where the record starts, 1-based
  std::string error;                // the record's fault, e.g. "NUL byte in field 3"
};

// What one record may hold; past a limit the rest of the record is read
// without being kept, and the record has a fault.
struct CsvLimits {
  std::size_t field_bytes = 64 * 1024;
  std::size_t record_bytes = 1024 * 1024;  // all its fields together
  std::size_t record_fields = 1024;
};

// Reads the records of a stream in order, holding one record at a time.
// Fields are separated by commas; a field in double quotes may hold commas,
// line ends and "" for one quote. Records end with CR LF or LF; empty lines
// are skipped; a UTF-8 byte-order mark at the start is dropped.
//
// A record with a fault (a NUL byte, a lone CR, a quote inside an unquoted
// field, text after a closing quote, a field or record over the limits)
// comes back with its error and without fields, and reading goes on with
// the next record. A quote still open at the end of the input is a fault
// that ends the reading.
class CsvReader {
 public:
  explicit CsvReader(std::istream& in, CsvLimits limits = {});

  // The next record, or false at the end of the input.
  bool next(CsvRecord& record);

 private:
  int get();   // the next byte, or -1 at the end of the input
  int peek();  // the same without taking it
  bool fill();

  std::istream* in_;
  CsvLimits limits_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  std::int64_t line_ = 1;
  bool started_ = false;
  bool ended_ = false;
};

// Appends one record, ended by CR LF. A field is quoted only when it holds a
// comma, a double quote, CR or LF, begins or ends with a blank or tab (so
// that tools which trim fields keep them), or begins with a byte-order mark;
// a record of one empty field is written as "" so that it is not an empty
// line. No field may hold a NUL byte: the reader refuses it.
void append_csv_record(std::string& out, std::span<const std::string_view> fields);
void append_csv_record(std::string& out, std::initializer_list<std::string_view> fields);
void append_csv_record(std::string& out, const std::vector<std::string>& fields);

}  // namespace quarven
