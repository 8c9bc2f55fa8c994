// The results table of quarven-design: a row per reported laminate in the
// columns of the design results (records/design_columns.h), the closing line
// that names the lightest laminate meeting the required factor, and the merge
// of tables searched in slices.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "design/options.h"
#include "problem/load_case.h"
#include "records/csv.h"
#include "search/search.h"

namespace quarven::design {

// The fields of a reported laminate's row.
// `plate`: the search checked buckling too (critical_check, buckling_m,
// buckling_n, and margin_of_safety against `required`).
std::vector<std::string> row_fields(const search::Design& d, bool dd, bool plate,
                                    const std::vector<LoadCase>& cases, CsvDialect dialect,
                                    float required = 1.0f);

// The closing line on `err` from a results table's rows, and the exit status:
// 0 when a row meets the required factor, 1 when none does. The lightest
// row that meets it is the thinnest, or with `by_mass` (the last column is
// areal_mass) the one of least mass.
int closing_line(const std::vector<std::string>& names,
                 const std::vector<std::vector<std::string>>& rows, CsvDialect dialect,
                 std::ostream& err, bool by_mass = false);

// The table to -o's file (whole or not at all) or standard output; false
// after a diagnostic on `err`.
bool write_results(const Options& o, const std::string& text, std::ostream& out, std::ostream& err);

// --merge: the best rows of each ply count of the slices' tables, ranked as
// the search ranks them, written as one table; the exit status.
int merge(const Options& o, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace quarven::design
