// Arbitrary bytes as a table of laminates, read with commas, with
// semicolons and decimal commas, and in the dialect its first line chooses:
// the CSV reader must end every record with its fields or a fault, within
// its limits; each field goes through the laminate code and the number
// reader of the dialect, whose results must keep their bounds; every record
// read whole must come back unchanged through the writer and the reader of
// the same dialect.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "layup/layup_code.h"
#include "records/csv.h"

using namespace quarven;

namespace {

// Small limits, so that the fuzzer reaches them.
constexpr CsvLimits kLimits{256, 2048, 32};

void check_code(std::string_view code) {
  Layup layup;
  LayupError error;
  if (!parse_layup_code(code, layup, error)) {
    if (error.message.empty() || error.position < 0 || !layup.plies.empty()) std::abort();
    if (static_cast<size_t>(error.position) > code.size() + 1) std::abort();
    return;
  }
  if (layup.plies.empty() || layup.plies.size() > kLayupMaxPlies) std::abort();
  int highest = 0;
  for (const LayupPly& ply : layup.plies) {
    if (ply.material < 1 || ply.material > kLayupMaxMaterial) std::abort();
    if (!std::isfinite(ply.angle_deg)) std::abort();
    highest = std::max(highest, ply.material);
  }
  if (highest != layup.highest_material) std::abort();
  if (highest > 1 && layup.highest_material_at < 1) std::abort();
  bool known = !unknown_layup_material(layup, highest, "PROPERTY");
  bool unknown = highest == 1 || unknown_layup_material(layup, highest - 1, "PROPERTY");
  if (!known || !unknown) std::abort();
}

std::vector<std::vector<std::string>> read_table(const std::string& text,
                                                 std::optional<CsvDialect> given,
                                                 CsvDialect& dialect, bool check_fields) {
  std::istringstream in(text);
  CsvReader reader(in, kLimits, given);
  CsvRecord record;
  std::vector<std::vector<std::string>> records;
  std::int64_t last_line = 0;
  while (reader.next(record)) {
    if (record.line <= last_line) std::abort();
    last_line = record.line;
    if (!record.error.empty()) {
      if (!record.fields.empty()) std::abort();
      continue;
    }
    if (record.fields.empty() || record.fields.size() > kLimits.record_fields) std::abort();
    for (const std::string& field : record.fields) {
      if (field.size() > kLimits.field_bytes || field.find('\0') != std::string::npos) std::abort();
      if (!check_fields) continue;
      check_code(field);
      float value = 0;
      if (read_csv_number(field, reader.dialect(), value) && !std::isfinite(value)) std::abort();
    }
    records.push_back(record.fields);
  }
  if (given && reader.dialect() != *given) std::abort();
  dialect = reader.dialect();
  return records;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  check_code(text);
  for (const std::optional<CsvDialect> given :
       {std::optional<CsvDialect>(kCommaCsv), std::optional<CsvDialect>(kSemicolonCsv),
        std::optional<CsvDialect>()}) {
    CsvDialect dialect;
    std::vector<std::vector<std::string>> records = read_table(text, given, dialect, true);
    std::string written;
    for (const auto& record : records) append_csv_record(written, record, dialect);
    CsvDialect again;
    if (read_table(written, dialect, again, false) != records) std::abort();
  }
  return 0;
}
