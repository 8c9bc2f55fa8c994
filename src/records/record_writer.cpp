#include "records/record_writer.h"

#include <algorithm>
#include <array>
#include <string>

#include "records/fatal_error.h"
#include "records/field_render.h"

namespace quarven {
namespace {

// The record under construction: positions from 1, blank until written, the
// current position and the furthest position written (the high-water mark).
// Finished records are collected in `text` so that one write reaches the
// destination in one piece.
class RecordBuilder {
 public:
  explicit RecordBuilder(std::string& text) : text_(text) {}

  void skip(int count) { position_ += static_cast<size_t>(count); }

  // The next `width` positions, blank before they are filled; afterwards the
  // current position and the high-water mark stand just past them.
  std::span<char> field(size_t width) {
    size_t end = position_ + width;
    if (record_.size() < end) record_.resize(end, ' ');
    std::span<char> cells(record_.data() + position_, width);
    position_ = end;
    high_water_ = std::max(high_water_, end);
    return cells;
  }

  // Emits the positions up to the high-water mark and CR LF, and begins anew.
  void emit() {
    text_.append(record_, 0, high_water_);
    text_ += "\r\n";
    record_.assign(record_.size(), ' ');
    position_ = 0;
    high_water_ = 0;
  }

 private:
  std::string& text_;
  std::string record_;
  size_t position_ = 0;  // 0-based: the record's position 1 is index 0
  size_t high_water_ = 0;
};

// A literal as written between its delimiters, with each doubled delimiter
// standing for one.
void write_literal(RecordBuilder& record, const FormatItem& item) {
  size_t length = 0;
  for (size_t i = 0; i < item.text.size(); ++i, ++length) {
    if (item.text[i] == item.quote && i + 1 < item.text.size() && item.text[i + 1] == item.quote) {
      ++i;
    }
  }
  std::span<char> cells = record.field(length);
  size_t out = 0;
  for (size_t i = 0; i < item.text.size(); ++i) {
    if (item.text[i] == item.quote && i + 1 < item.text.size() && item.text[i + 1] == item.quote) {
      ++i;
    }
    cells[out++] = item.text[i];
  }
}

// A descriptor that meets a value of another kind shows asterisks: the
// program's formats always match their values, so this only marks a mistake.
void write_field(RecordBuilder& record, const FormatItem& item, const FieldValue& value) {
  using Kind = FieldValue::Kind;
  const bool own_width = item.kind == ItemKind::text && item.width == 0;
  std::span<char> cells =
      record.field(own_width ? (value.kind() == Kind::text ? value.text().size() : 1)
                             : static_cast<size_t>(item.width));
  switch (item.kind) {
    case ItemKind::integer:
      if (value.kind() == Kind::integer) return render_integer(cells, value.integer());
      break;
    case ItemKind::fixed:
      if (value.kind() == Kind::real) return render_fixed(cells, value.real(), item.digits);
      break;
    case ItemKind::exponent:
      if (value.kind() == Kind::real) return render_exponent(cells, value.real(), item.digits);
      break;
    case ItemKind::text:
      if (value.kind() == Kind::text) return render_text(cells, value.text());
      break;
    default:
      break;
  }
  std::fill(cells.begin(), cells.end(), '*');
}

}  // namespace

void write_record(std::ostream& out, const RecordFormat& format,
                  std::span<const FieldValue> values) {
  std::span<const FormatItem> items = format.items();
  std::string text;
  RecordBuilder record(text);
  // Open groups: where each began and how many more passes it makes.
  struct OpenGroup {
    size_t begin;
    int passes_left;
  };
  std::array<OpenGroup, 16> groups{};
  size_t depth = 0;
  size_t next_value = 0;
  // Values left over when a pass over the format consumed none of them would
  // revert forever (a format without descriptors, or a last group without
  // any): they have no field, so they are dropped.
  bool consumed_since_reversion = false;

  size_t i = 0;
  bool out_of_values = false;
  while (!out_of_values) {
    if (i == items.size()) {
      if (next_value == values.size() || !consumed_since_reversion) break;
      record.emit();
      i = static_cast<size_t>(format.reversion_point());
      depth = 0;
      consumed_since_reversion = false;
      continue;
    }
    const FormatItem& item = items[i];
    switch (item.kind) {
      case ItemKind::literal:
        write_literal(record, item);
        break;
      case ItemKind::skip:
        record.skip(item.width);
        break;
      case ItemKind::record_break:
        record.emit();
        break;
      case ItemKind::group_begin:
        if (depth == groups.size()) break;  // the parser allows far less nesting
        groups[depth++] = {i, item.repeat};
        break;
      case ItemKind::group_end:
        if (depth > 0 && --groups[depth - 1].passes_left > 0) {
          i = groups[depth - 1].begin;  // back to the first item of the group
        } else if (depth > 0) {
          --depth;
        }
        break;
      default:  // a data descriptor
        if (next_value == values.size()) {
          out_of_values = true;
          continue;
        }
        write_field(record, item, values[next_value++]);
        consumed_since_reversion = true;
        break;
    }
    ++i;
  }
  record.emit();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw FatalError("ERROR AL ESCRIBIR UN REGISTRO DE SALIDA");
}

void write_record(std::ostream& out, const RecordFormat& format,
                  std::initializer_list<FieldValue> values) {
  write_record(out, format, std::span<const FieldValue>(values.begin(), values.size()));
}

void write_record(std::ostream& out, const RecordFormat& format) {
  write_record(out, format, std::span<const FieldValue>());
}

}  // namespace quarven
