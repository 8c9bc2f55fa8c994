// The results table of the design search: its columns, in the order they are
// written. The command that writes it, the merge of tables searched in
// slices and the pictures that draw it all take the columns from here.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarven {

enum class DesignColumn {
  plies,
  rank,  // 1 the best of its ply count
  layup,
  thickness,
  load_factor,  // empty where no case makes a ply fail
  critical_case,
  critical_ply,
  failure_mode,
  meets,  // "yes" or "no": the required factor reached under every case
  phi,    // double-double families only
  psi,    // double-double families only
  status,
  // With a plate: "strength" or "buckling", which sets the factor, and the
  // buckling mode's half-waves of a buckling-critical row.
  critical_check,
  buckling_m,
  buckling_n,
  // With a plate: load_factor / required - 1, the margin of the governing
  // check (critical_check) against the required factor.
  margin_of_safety,
};

// The columns of a results table; phi and psi for a double-double family
// alone; critical_check, buckling_m and buckling_n after critical_case, and
// margin_of_safety after meets, for a search with a plate.
std::vector<DesignColumn> design_columns(bool double_double, bool plate = false);

std::string_view design_column_name(DesignColumn column);

// The header line's names.
std::vector<std::string> design_header(bool double_double, bool plate = false);

// Where the column stands in a results table of either kind, by its position
// in `header`; nothing when the header lacks it.
std::optional<size_t> design_column_index(const std::vector<std::string>& header,
                                          DesignColumn column);

}  // namespace quarven
