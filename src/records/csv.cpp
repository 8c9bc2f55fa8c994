/*
 * Reads and writes CSV records in a dialect that is either given or guessed. CsvReader pulls 64
 * KiB blocks from the stream into one buffer and takes bytes from it through get and peek. On its
 * first call, next drops a byte-order mark and guesses the dialect if none was given; it then
 * reads one record byte by byte. It keeps fields within the limits, and any fault becomes an error
 * on a record with no fields. The writers quote a field only when the reader or a trimming tool
 * would otherwise read it differently, and they double every quote inside it.
 */
#include "records/csv.h"

#include <algorithm>
#include <utility>

#include "records/free_form.h"
#include "records/number_text.h"

namespace quarven {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kReadBlock = 64 * 1024;

}  // namespace

std::optional<CsvDialect> csv_dialect_named(std::string_view name) {
  if (name == "comma") return kCommaCsv;
  if (name == "semicolon") return kSemicolonCsv;
  return std::nullopt;
}

std::string csv_dialect_refusal(std::string_view name) {
  return "comma or semicolon, not '" + std::string(name) + "'";
}

// A header holding both separators counts as comma: "a;b,c" gives kCommaCsv.
CsvDialect guess_csv_dialect(std::string_view header_line) {
  const bool semicolons = header_line.find(';') != std::string_view::npos;
  const bool commas = header_line.find(',') != std::string_view::npos;
  return semicolons && !commas ? kSemicolonCsv : kCommaCsv;
}

bool read_csv_number(std::string_view field, CsvDialect dialect, float& value) {
  // Nothing needs converting when the dialect already uses a point or the field lacks the mark;
  // otherwise "1,5" becomes "1.5", and "1.2,5" becomes "1.2.5", which is refused.
  if (dialect.decimal_mark == '.' || field.find(dialect.decimal_mark) == std::string_view::npos) {
    return read_real_field(field, value);
  }
  // The decimal mark becomes a point; a point beside it then makes two,
  // which is not a number.
  std::string text(field);
  std::replace(text.begin(), text.end(), dialect.decimal_mark, '.');
  return read_real_field(text, value);
}

std::string csv_number_text(float value, CsvDialect dialect) {
  char buffer[kMaxNumberText];
  std::string text(write_shortest(buffer, value));
  // The point from write_shortest becomes the dialect's mark; in the comma dialect it is replaced
  // by itself.
  std::replace(text.begin(), text.end(), '.', dialect.decimal_mark);
  return text;
}

CsvReader::CsvReader(std::istream& in, CsvLimits limits, std::optional<CsvDialect> dialect)
    : in_(&in), limits_(limits), dialect_(dialect), buffer_(kReadBlock) {}

void CsvReader::guess_dialect() {
  // This runs only after the first block is loaded and any byte-order mark is skipped, so the
  // guess sees at most that block.
  std::string_view rest(buffer_.data() + position_, size_ - position_);
  // Leading CR and LF bytes are skipped, so empty lines before the header do not decide the
  // dialect.
  const size_t first = rest.find_first_not_of("\r\n");
  rest = first == std::string_view::npos ? std::string_view() : rest.substr(first);
  dialect_ = guess_csv_dialect(rest.substr(0, rest.find('\n')));
}

bool CsvReader::fill() {
  // Once a short read has set the stream's end or failure, no further read is tried; the bytes of
  // that last short block are still served.
  if (!*in_) return false;
  in_->read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  size_ = static_cast<std::size_t>(in_->gcount());
  position_ = 0;
  return size_ > 0;
}

int CsvReader::get() {
  // Returns -1 once the buffer is used up and no new block arrives.
  if (position_ == size_ && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[position_++]);
}

int CsvReader::peek() {
  if (position_ == size_ && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[position_]);
}

bool CsvReader::next(CsvRecord& record) {
  record.fields.clear();
  record.error.clear();
  // After the end, or after an unclosed quote, every call returns false at once.
  if (ended_) return false;
  if (!started_) {
    started_ = true;
    // A block holds the whole mark unless the input is shorter than it.
    if (fill() && std::string_view(buffer_.data(), size_).starts_with(kByteOrderMark)) {
      position_ = kByteOrderMark.size();
    }
    if (!dialect_) guess_dialect();
  }
  const char separator = dialect_->separator;

  // A CR counts as a line end only when an LF follows it; peek leaves that LF for the caller to
  // take.
  auto is_line_end = [&](int c) { return c == '\n' || (c == '\r' && peek() == '\n'); };
  int c = get();
  // Each skipped empty line advances line_, so record.line is the line where the record itself
  // begins.
  while (is_line_end(c)) {  // empty lines
    if (c == '\r') get();
    ++line_;
    c = get();
  }
  if (c < 0) {
    ended_ = true;
    return false;
  }
  record.line = line_;

  std::string field;
  std::size_t field_number = 1;
  std::size_t record_bytes = 0;
  auto fault = [&](const std::string& message) {
    if (record.error.empty()) record.error = message;
  };
  auto in_field = [&] { return " in field " + std::to_string(field_number); };
  // Past a fault the record is only read through, to find where it ends.
  auto keep = [&](int byte) {
    if (!record.error.empty()) return;
    // A NUL byte is refused before either limit is checked.
    if (byte == 0) {
      fault("NUL byte" + in_field());
    } else if (field.size() >= limits_.field_bytes) {
      fault("field " + std::to_string(field_number) + " longer than " +
            std::to_string(limits_.field_bytes) + " bytes");
    } else if (record_bytes >= limits_.record_bytes) {
      fault("record longer than " + std::to_string(limits_.record_bytes) + " bytes");
    } else {
      field += static_cast<char>(byte);
      ++record_bytes;
    }
  };

  while (true) {
    if (c == '"') {
      // This is remembered so that an unclosed quote is reported at the line where it opened, not
      // where the input ended.
      const std::int64_t quote_line = line_;
      while (true) {
        c = get();
        if (c < 0) {
          record.error = "unclosed quote" + in_field() + " (opened on line " +
                         std::to_string(quote_line) + ")";
          record.fields.clear();
          ended_ = true;
          return true;
        }
        if (c == '"') {
          // A doubled quote falls through so that one quote is kept; any other byte ends the
          // quoted part and stays in c for the check below.
          c = get();
          if (c != '"') break;  // the closing quote
        } else if (c == '\n') {
          ++line_;
        }
        keep(c);
      }
      // After the closing quote only a separator, a line end or the end of input may follow;
      // anything else is skipped up to one of them.
      if (c >= 0 && c != separator && !is_line_end(c)) {
        fault("text after the closing quote of field " + std::to_string(field_number));
        while (c >= 0 && c != separator && !is_line_end(c)) c = get();
      }
    } else {
      while (c >= 0 && c != separator && !is_line_end(c)) {
        // These faults keep the byte out of the field, but the loop still reads on to the field's
        // end.
        if (c == '"') {
          fault("quote inside unquoted field " + std::to_string(field_number));
        } else if (c == '\r') {
          fault("carriage return without line feed" + in_field());
        } else {
          keep(c);
        }
        c = get();
      }
    }
    if (record.error.empty()) {
      // The count is checked before a field is stored, so field record_fields+1 is the one that
      // causes the fault.
      if (record.fields.size() == limits_.record_fields) {
        fault("more than " + std::to_string(limits_.record_fields) + " fields");
      } else {
        record.fields.push_back(std::move(field));
      }
    }
    field.clear();
    // Here c is a separator, a line end or -1; anything but the separator ends the record.
    if (c != separator) break;
    ++field_number;
    c = get();
  }
  // Only a CR that is_line_end accepted can reach this point, so the byte taken is its LF.
  if (c == '\r') get();  // its line feed
  // At the end of the input the line count is not advanced.
  if (c >= 0) ++line_;
  // A fault found after some fields were stored still leaves the record with none.
  if (!record.error.empty()) record.fields.clear();
  return true;
}

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

// Quoting a field that starts with the mark keeps it from being dropped as a byte-order mark when
// it opens the input.
bool needs_quotes(std::string_view field, char separator) {
  const char special[] = {separator, '"', '\r', '\n'};
  if (field.find_first_of(std::string_view(special, 4)) != std::string_view::npos) return true;
  if (!field.empty() && (is_blank(field.front()) || is_blank(field.back()))) return true;
  return field.starts_with(kByteOrderMark);
}

void append_field(std::string& out, std::string_view field, char separator) {
  if (!needs_quotes(field, separator)) {
    out += field;
    return;
  }
  out += '"';
  // Each quote is copied and then doubled: a"b is written as "a""b".
  for (std::size_t quote; (quote = field.find('"')) != std::string_view::npos;) {
    out.append(field.substr(0, quote + 1));
    out += '"';
    field.remove_prefix(quote + 1);
  }
  out += field;
  out += '"';
}

template <class Fields>
void append_record(std::string& out, const Fields& fields, CsvDialect dialect = kCommaCsv) {
  // The reader skips empty lines, so without the quotes this record would vanish when it is read
  // back.
  if (fields.size() == 1 && std::string_view(*fields.begin()).empty()) {
    out += "\"\"\r\n";
    return;
  }
  bool first = true;
  for (const auto& field : fields) {
    if (!first) out += dialect.separator;
    append_field(out, field, dialect.separator);
    first = false;
  }
  out += "\r\n";
}

}  // namespace

// The overloads without a dialect write the comma one.
void append_csv_record(std::string& out, std::span<const std::string_view> fields) {
  append_record(out, fields);
}

void append_csv_record(std::string& out, std::initializer_list<std::string_view> fields) {
  append_record(out, fields);
}

void append_csv_record(std::string& out, const std::vector<std::string>& fields) {
  append_record(out, fields);
}

void append_csv_record(std::string& out, std::span<const std::string_view> fields,
                       CsvDialect dialect) {
  append_record(out, fields, dialect);
}

void append_csv_record(std::string& out, const std::vector<std::string>& fields,
                       CsvDialect dialect) {
  append_record(out, fields, dialect);
}

}  // namespace quarven
