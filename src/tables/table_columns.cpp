#include "tables/table_columns.h"

#include "problem/problem.h"
#include "records/cell_text.h"

namespace quarven::tables {
namespace {

constexpr std::array<std::string_view, static_cast<size_t>(Input::count)> kInputNames = {
    "layup",
    "criterion",
    "nxx",
    "nyy",
    "nxy",
    "mxx",
    "myy",
    "mxy",
    "stress_free_temperature",
    "service_temperature",
    "moisture",
    "envelope",
    "name",
    "plate_a",
    "plate_b",
    "buckling",
    "analysis",
    "degradation",
    "required",
    CRITERION_PARAMETER_NAMES[0],
    CRITERION_PARAMETER_NAMES[1],
    CRITERION_PARAMETER_NAMES[2],
    CRITERION_PARAMETER_NAMES[3],
    CRITERION_PARAMETER_NAMES[4],
    CRITERION_PARAMETER_NAMES[5],
    CRITERION_PARAMETER_NAMES[6],
    CRITERION_PARAMETER_NAMES[7],
    CRITERION_PARAMETER_NAMES[8]};
static_assert(static_cast<int>(Input::tsai_wu_f12) - static_cast<int>(Input::eps1t) + 1 ==
              CRITERION_PARAMETER_COUNT);

}  // namespace

bool read_header(const std::vector<std::string>& header, TableColumns& columns, std::string& error,
                 bool layup_required) {
  columns = TableColumns{};
  columns.count = header.size();
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string name = folded_cell(header[i]);
    for (size_t k = 0; k < kInputNames.size(); ++k) {
      if (name != kInputNames[k]) continue;
      if (columns.at[k]) {
        error = "the column '" + std::string(kInputNames[k]) + "' is named twice (columns " +
                std::to_string(*columns.at[k] + 1) + " and " + std::to_string(i + 1) + ")";
        return false;
      }
      columns.at[k] = i;
    }
  }
  if (layup_required && !columns[Input::layup]) {
    error = "no 'layup' column in the header";
    return false;
  }
  return true;
}

int resultant_number(std::string_view label) {
  const std::string name = lower_case(label);
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    if (name == lower_case(RESULTANT_LABELS[j])) return j;
  }
  return 0;
}

}  // namespace quarven::tables
