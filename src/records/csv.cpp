#include "records/csv.h"

#include <utility>

namespace quarven {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kReadBlock = 64 * 1024;

}  // namespace

CsvReader::CsvReader(std::istream& in, CsvLimits limits)
    : in_(&in), limits_(limits), buffer_(kReadBlock) {}

bool CsvReader::fill() {
  if (!*in_) return false;
  in_->read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  size_ = static_cast<std::size_t>(in_->gcount());
  position_ = 0;
  return size_ > 0;
}

int CsvReader::get() {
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
  if (ended_) return false;
  if (!started_) {
    started_ = true;
    // A block holds the whole mark unless the input is shorter than it.
    if (fill() && std::string_view(buffer_.data(), size_).starts_with(kByteOrderMark)) {
      position_ = kByteOrderMark.size();
    }
  }

  auto is_line_end = [&](int c) { return c == '\n' || (c == '\r' && peek() == '\n'); };
  int c = get();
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
          c = get();
          if (c != '"') break;  // the closing quote
        } else if (c == '\n') {
          ++line_;
        }
        keep(c);
      }
      if (c >= 0 && c != ',' && !is_line_end(c)) {
        fault("text after the closing quote of field " + std::to_string(field_number));
        while (c >= 0 && c != ',' && !is_line_end(c)) c = get();
      }
    } else {
      while (c >= 0 && c != ',' && !is_line_end(c)) {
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
      if (record.fields.size() == limits_.record_fields) {
        fault("more than " + std::to_string(limits_.record_fields) + " fields");
      } else {
        record.fields.push_back(std::move(field));
      }
    }
    field.clear();
    if (c != ',') break;
    ++field_number;
    c = get();
  }
  if (c == '\r') get();  // its line feed
  if (c >= 0) ++line_;
  if (!record.error.empty()) record.fields.clear();
  return true;
}

namespace {

bool is_blank(char c) {
  return c == ' ' || c == '\t';
}

bool needs_quotes(std::string_view field) {
  if (field.find_first_of(",\"\r\n") != std::string_view::npos) return true;
  if (!field.empty() && (is_blank(field.front()) || is_blank(field.back()))) return true;
  return field.starts_with(kByteOrderMark);
}

void append_field(std::string& out, std::string_view field) {
  if (!needs_quotes(field)) {
    out += field;
    return;
  }
  out += '"';
  for (std::size_t quote; (quote = field.find('"')) != std::string_view::npos;) {
    out.append(field.substr(0, quote + 1));
    out += '"';
    field.remove_prefix(quote + 1);
  }
  out += field;
  out += '"';
}

template <class Fields>
void append_record(std::string& out, const Fields& fields) {
  if (fields.size() == 1 && std::string_view(*fields.begin()).empty()) {
    out += "\"\"\r\n";
    return;
  }
  bool first = true;
  for (const auto& field : fields) {
    if (!first) out += ',';
    append_field(out, field);
    first = false;
  }
  out += "\r\n";
}

}  // namespace

void append_csv_record(std::string& out, std::span<const std::string_view> fields) {
  append_record(out, fields);
}

void append_csv_record(std::string& out, std::initializer_list<std::string_view> fields) {
  append_record(out, fields);
}

void append_csv_record(std::string& out, const std::vector<std::string>& fields) {
  append_record(out, fields);
}

}  // namespace quarven
