/*
 * Maps a table header's names to the known input columns and collects unknown columns that look
 * like misspellings of a known one. Names are folded before they are compared; naming a known
 * column twice, or a required layup column that is absent, fails the read. For closeness, both
 * names are made bare (lower case, no '_' or '-') and compared by optimal string alignment
 * distance, allowing one edit for a known name of four letters or fewer and two otherwise. Result
 * columns written by the command are never taken for misspellings.
 */
#include "tables/table_columns.h"

#include <algorithm>
#include <cstdint>

#include "problem/problem.h"
#include "records/cell_text.h"
#include "tables/last_ply_row.h"
#include "tables/row_buckling.h"

namespace quarven::tables {
namespace {

// Each entry sits at the index of its Input value and is lower case, as the folded header names
// are compared with it directly.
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
    "buckling_tolerance",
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
    CRITERION_PARAMETER_NAMES[8],
    "material",
    "units"};
// Ties the span from eps1t to tsai_wu_f12 to CRITERION_PARAMETER_COUNT, so the nine parameter
// names above line up with their enum values.
static_assert(static_cast<int>(Input::tsai_wu_f12) - static_cast<int>(Input::eps1t) + 1 ==
              CRITERION_PARAMETER_COUNT);

// A column name with case, '_' and '-' aside.
std::string bare_name(std::string_view name) {
  std::string bare;
  // For example "P-Plus" becomes "pplus", the same as "p_plus" does.
  for (char c : lower_case(name)) {
    if (c != '_' && c != '-') bare += c;
  }
  return bare;
}

// The edits between two names: insertions, deletions, replacements and swaps
// of neighbours (optimal string alignment).
size_t edit_distance(const std::string& a, const std::string& b) {
  // d[i][j] holds the edits between the first i letters of a and the first j of b; the borders
  // count pure insertions or deletions.
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t replace = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, replace});
      // A swap of two neighbours costs one edit: bare "pplsu" against "pplus" is 1, not 2.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The names that a command writes into its own result columns: a table
// that holds them (a result table read again) holds no misspelling there.
bool is_result_column(std::string_view name) {
  // The caller has folded `name`, so each column is lower-cased before comparing: "nxx_fail"
  // matches "Nxx_fail".
  const auto named = [&](const auto& columns) {
    return std::any_of(columns.begin(), columns.end(),
                       [&](std::string_view column) { return lower_case(column) == name; });
  };
  return named(kResultColumns) || named(kLastPlyColumns) || named(kBucklingColumns);
}

// A known column's name as the documents spell it: the loads as labelled.
std::string_view documented_name(size_t k) {
  // The six loads from nxx on are reported by RESULTANT_LABELS, which is indexed from 1, so a name
  // close to "nyy" is reported as "Nyy".
  const size_t first_load = static_cast<size_t>(Input::nxx);
  if (k >= first_load && k < first_load + RESULTANT_COUNT) {
    return RESULTANT_LABELS[k - first_load + 1];
  }
  return kInputNames[k];
}

// The edits between a column name and a known one when they lie close, or
// nothing.
std::optional<size_t> closeness(std::string_view given, std::string_view known) {
  const std::string a = bare_name(given);
  const std::string b = bare_name(known);
  // A known "nxx" of three letters allows one edit: "nx" is close, while "ex" is two edits away
  // and is not. The length test skips the table when the lengths alone exceed the limit: "moist"
  // (5) + 2 < "moisture" (8).
  const size_t most = b.size() <= 4 ? 1 : 2;
  if (a.size() + most < b.size() || b.size() + most < a.size()) return std::nullopt;
  const size_t edits = edit_distance(a, b);
  if (edits > most) return std::nullopt;
  return edits;
}

}  // namespace

bool close_column_names(std::string_view given, std::string_view known) {
  return closeness(given, known).has_value();
}

std::string close_column_warning(const CloseColumn& column) {
  return "the column '" + column.given + "' is not read: did you mean '" +
         std::string(column.known) + "'?";
}

bool read_header(const std::vector<std::string>& header, TableColumns& columns, std::string& error,
                 bool layup_required, std::span<const std::string_view> own_columns) {
  // Reset so that nothing from an earlier read survives; the tests reuse the same object.
  columns = TableColumns{};
  columns.count = header.size();
  for (size_t i = 0; i < header.size(); ++i) {
    const std::string name = folded_cell(header[i]);
    // Own columns must match the folded name exactly; they count as known and are never reported
    // as misspellings.
    bool known = std::find(own_columns.begin(), own_columns.end(), name) != own_columns.end();
    for (size_t k = 0; k < kInputNames.size(); ++k) {
      if (name != kInputNames[k]) continue;
      // Column numbers in the message are 1-based; this check fails inside the loop, so a repeated
      // name is reported before a missing layup.
      if (columns.at[k]) {
        error = "the column '" + std::string(kInputNames[k]) + "' is named twice (columns " +
                std::to_string(*columns.at[k] + 1) + " and " + std::to_string(i + 1) + ")";
        return false;
      }
      columns.at[k] = i;
      known = true;
    }
    // An empty name or a result column gets no closeness search.
    if (known || name.empty() || is_result_column(name)) continue;
    // The known column it lies closest to; the first of equals.
    std::optional<std::string_view> close;
    // The strict < keeps the first of equally close candidates, and input names are tried before
    // own columns.
    size_t fewest = SIZE_MAX;
    const auto consider = [&](std::string_view candidate, std::string_view documented) {
      if (const auto edits = closeness(name, candidate); edits && *edits < fewest) {
        fewest = *edits;
        close = documented;
      }
    };
    for (size_t k = 0; k < kInputNames.size(); ++k) consider(kInputNames[k], documented_name(k));
    for (std::string_view own : own_columns) consider(own, own);
    // Stored trimmed but in its own case: " NYYY " is kept as "NYYY".
    if (close) columns.close.push_back({std::string(trimmed_cell(header[i])), *close});
  }
  if (layup_required && !columns[Input::layup]) {
    error = "no 'layup' column in the header";
    return false;
  }
  return true;
}

std::string_view input_column_name(Input column) {
  return kInputNames[static_cast<size_t>(column)];
}

int resultant_number(std::string_view label) {
  // Only the whole text is lower-cased, with no trimming, so " Nxx" matches no label and gives 0.
  const std::string name = lower_case(label);
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    if (name == lower_case(RESULTANT_LABELS[j])) return j;
  }
  return 0;
}

}  // namespace quarven::tables
