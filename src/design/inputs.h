// What quarven-design reads besides its options: the table of load cases
// and, for a list family, the file of laminates.
#pragma once

#include <fstream>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "layup/layup_code.h"
#include "problem/criterion_parameters.h"
#include "problem/load_case.h"
#include "problem/problem.h"
#include "records/csv.h"

namespace quarven::design {

// Opens a named table or standard input ("-"); null after a diagnostic on
// `err`. A folder is refused as quarven-batch refuses it.
std::istream* open_input(const std::string& name, std::ifstream& file, std::istream& in,
                         std::ostream& err);

// The load cases of a table, with the table commands' columns; a case
// without a criterion of its own takes `criterion`. `dialect` is the table's
// separator and decimal mark when given, else found from its header and set.
// A column `check` (strength, buckling or both; empty: both with a plate,
// strength without) says what each case is checked for; buckling needs a
// plate (`plate`). material_parameters: the criterion parameters of the
// plies' library materials, for those a case's columns leave empty. A case
// whose parameters one of `materials`' strengths does not allow is refused
// with its row.
struct MaterialParameters {
  CriterionParameters values;  // the materials' own where they agree
  // Where two of the materials differ: the search takes one value for
  // every ply, so a case under that parameter's criterion must give it.
  bool differ[CRITERION_PARAMETER_COUNT] = {};
  std::string names;  // the materials, "Glass, Carbon", for the message
};
bool read_cases(std::istream& table, const std::string& table_name, const std::string& criterion,
                bool plate, std::optional<CsvDialect>& dialect, std::vector<LoadCase>& cases,
                std::ostream& err, const Materials& materials,
                const MaterialParameters* material_parameters = nullptr);

// The place among the materials of a library material's name, or 0 after
// putting the reason into `error`.
using MaterialSlot = std::function<int(const std::string& name, std::string& error)>;

// The laminates of a list family: a 'layup' column, or one code a line.
// Names of library materials in them (":IM7-8552") take the places
// `named_slot` gives.
bool read_layups(const std::string& name, int material_count, const std::string& property,
                 std::optional<CsvDialect> dialect, std::vector<std::vector<LayupPly>>& layups,
                 std::ostream& err, const MaterialSlot& named_slot);

}  // namespace quarven::design
