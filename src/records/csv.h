// Tables of comma-separated values (RFC 4180): read one record at a time
// from a stream, written one record at a time into a text buffer. Besides
// the comma, the convention of spreadsheets in most European locales:
// semicolons between fields and a decimal comma in numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarven {

// How a table separates its fields and writes the decimal point of its
// numbers; the reader and the writer of a table take the same one.
struct CsvDialect {
  char separator = ',';
  char decimal_mark = '.';

  friend bool operator==(const CsvDialect&, const CsvDialect&) = default;
};

inline constexpr CsvDialect kCommaCsv{',', '.'};
inline constexpr CsvDialect kSemicolonCsv{';', ','};

// The dialect a user names: "comma" or "semicolon"; nothing for another name.
std::optional<CsvDialect> csv_dialect_named(std::string_view name);

// Why `name` names no dialect: "comma or semicolon, not 'NAME'".
std::string csv_dialect_refusal(std::string_view name);

// The dialect of a table from its header line: semicolons and no comma make
// it the semicolon one, anything else the comma one.
CsvDialect guess_csv_dialect(std::string_view header_line);

// A number of a table's field, blanks around it allowed: in the comma
// dialect as the console reads a typed real; in the semicolon dialect the
// same with a decimal comma or a decimal point. False when the field is not
// one number (or is empty).
bool read_csv_number(std::string_view field, CsvDialect dialect, float& value);

// The shortest decimal that reads back as the same float, with the
// dialect's decimal mark: "0.5" or "0,5", "1.5e-05" or "1,5e-05".
std::string csv_number_text(float value, CsvDialect dialect);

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
// Fields are separated by the dialect's separator; a field in double quotes
// may hold separators, line ends and "" for one quote. Records end with
// CR LF or LF; empty lines are skipped; a UTF-8 byte-order mark at the start
// is dropped.
//
// A record with a fault (a NUL byte, a lone CR, a quote inside an unquoted
// field, text after a closing quote, a field or record over the limits)
// comes back with its error and without fields, and reading goes on with
// the next record. A quote still open at the end of the input is a fault
// that ends the reading.
class CsvReader {
 public:
  // Without a dialect, the first line that is not empty chooses it
  // (guess_csv_dialect; a line longer than 64 KiB by its first 64 KiB).
  explicit CsvReader(std::istream& in, CsvLimits limits = {},
                     std::optional<CsvDialect> dialect = kCommaCsv);

  // The next record, or false at the end of the input.
  bool next(CsvRecord& record);

  // The dialect read: the one given, or once the first record has been
  // asked for, the one guessed.
  CsvDialect dialect() const { return dialect_.value_or(kCommaCsv); }

 private:
  int get();   // the next byte, or -1 at the end of the input
  int peek();  // the same without taking it
  bool fill();

  void guess_dialect();

  std::istream* in_;
  CsvLimits limits_;
  std::optional<CsvDialect> dialect_;
  std::vector<char> buffer_;
  std::size_t position_ = 0;
  std::size_t size_ = 0;
  std::int64_t line_ = 1;
  bool started_ = false;
  bool ended_ = false;
};

// Appends one record, ended by CR LF. A field is quoted only when it holds
// the dialect's separator (a comma when none is given), a double quote, CR
// or LF, begins or ends with a blank or tab (so that tools which trim fields
// keep them), or begins with a byte-order mark; a record of one empty field
// is written as "" so that it is not an empty line. No field may hold a NUL
// byte: the reader refuses it.
void append_csv_record(std::string& out, std::span<const std::string_view> fields);
void append_csv_record(std::string& out, std::initializer_list<std::string_view> fields);
void append_csv_record(std::string& out, const std::vector<std::string>& fields);
void append_csv_record(std::string& out, std::span<const std::string_view> fields,
                       CsvDialect dialect);
void append_csv_record(std::string& out, const std::vector<std::string>& fields,
                       CsvDialect dialect);

}  // namespace quarven
