/*
 * Chooses the columns of a results table from two flags, and maps each column to its name through
 * a table indexed by the enumerator's value. The written order is therefore set in design_columns,
 * while kNames follows the enum's declaration order.
 */
#include "records/design_columns.h"

#include <algorithm>

namespace quarven {

std::vector<DesignColumn> design_columns(bool double_double, bool plate) {
  using enum DesignColumn;
  std::vector<DesignColumn> columns = {plies, rank, layup, thickness, load_factor, critical_case};
  if (plate) {
    columns.push_back(critical_check);
    columns.push_back(buckling_m);
    columns.push_back(buckling_n);
  }
  for (DesignColumn column : {critical_ply, failure_mode, meets}) columns.push_back(column);
  if (plate) columns.push_back(margin_of_safety);
  if (double_double) {
    columns.push_back(phi);
    columns.push_back(psi);
  }
  columns.push_back(status);
  return columns;
}

// By the enumerator's value.
constexpr std::string_view kNames[] = {
    "plies",          "rank",          "layup",        "thickness",
    "load_factor",    "critical_case", "critical_ply", "failure_mode",
    "meets",          "phi",           "psi",          "status",
    "critical_check", "buckling_m",    "buckling_n",   "margin_of_safety"};

std::string_view design_column_name(DesignColumn column) {
  // kNames must follow the enum's declaration order. An enumerator without a name at its place
  // would read past the table or take another column's name.
  return kNames[static_cast<size_t>(column)];
}

std::vector<std::string> design_header(bool double_double, bool plate) {
  std::vector<std::string> names;
  for (DesignColumn column : design_columns(double_double, plate)) {
    names.emplace_back(design_column_name(column));
  }
  return names;
}

std::optional<size_t> design_column_index(const std::vector<std::string>& header,
                                          DesignColumn column) {
  // Searching by name lets a header read back from a file find the column whichever flags wrote
  // it.
  const auto at = std::find(header.begin(), header.end(), design_column_name(column));
  if (at == header.end()) return std::nullopt;
  return static_cast<size_t>(at - header.begin());
}

}  // namespace quarven
