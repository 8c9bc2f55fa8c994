// Placeholder: literals, skips and record breaks only.
#include "records/record_writer.h"

#include <string>

namespace quarven {

void write_record(std::ostream& out, const RecordFormat& format,
                  std::span<const FieldValue>) {
  std::string record;
  for (const FormatItem& item : format.items()) {
    if (item.kind == ItemKind::literal) record += item.text;
    if (item.kind == ItemKind::record_break) {
      out << record << "\r\n";
      record.clear();
    }
  }
  out << record << "\r\n";
}
void write_record(std::ostream& out, const RecordFormat& format,
                  std::initializer_list<FieldValue> values) {
  write_record(out, format, std::span<const FieldValue>(values.begin(), values.size()));
}
void write_record(std::ostream& out, const RecordFormat& format) {
  write_record(out, format, std::span<const FieldValue>());
}

}  // namespace quarven
