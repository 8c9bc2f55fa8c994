/*
 * Turns the search's results into a table and a verdict. row_fields writes one Design as the text
 * fields of one row, in the order of the results header; closing_line reads such rows back, picks
 * the lightest that meets the required factor and writes a summary on err, returning the exit
 * status; write_results sends the whole table to standard output or to the -o file.
 */
#include "design/results.h"

#include "analysis/outcome.h"
#include "records/design_columns.h"
#include "records/number_text.h"
#include "records/whole_file.h"
#include "tables/margin.h"

namespace quarven::design {

std::vector<std::string> row_fields(const search::Design& d, bool dd, bool plate,
                                    const std::vector<LoadCase>& cases, CsvDialect dialect,
                                    float required) {
  auto real_text = [dialect](float value) { return csv_number_text(value, dialect); };
  const bool failure = d.outcome == search::Outcome::failure;
  const bool ply_fails = failure && !d.buckling_critical;
  // A failure is caused either by a ply or by buckling; the load factor is blank when nothing
  // fails, and the ply and mode fields are blank unless a ply causes the failure.
  const bool buckles = failure && d.buckling_critical;
  // In the order of design_columns(dd, plate).
  std::vector<std::string> f = {std::to_string(d.plies),
                                std::to_string(d.rank),
                                d.code,
                                real_text(d.thickness),
                                failure ? real_text(d.load_factor) : "",
                                cases[static_cast<size_t>(d.critical_case)].name};
  // The plate columns, and the margin below, are added only with a plate, so the field count
  // matches the header chosen by the same flags.
  if (plate) {
    f.push_back(d.buckling_critical ? "buckling" : "strength");
    f.push_back(buckles ? std::to_string(d.buckling_m) : "");
    f.push_back(buckles ? std::to_string(d.buckling_n) : "");
  }
  f.push_back(ply_fails ? std::to_string(d.critical_ply) : "");
  f.push_back(ply_fails ? std::string(failure_mode_name(d.failure_mode)) : "");
  f.push_back(d.meets ? "yes" : "no");
  if (plate) {
    f.push_back(failure ? real_text(tables::margin_of_safety(d.load_factor, required)) : "");
  }
  if (dd) {
    f.push_back(real_text(d.phi));
    f.push_back(real_text(d.psi));
  }
  // The status comes last, after the optional dd angles.
  f.push_back(search::design_status(d, cases));
  return f;
}

int closing_line(const std::vector<std::string>& names,
                 const std::vector<std::vector<std::string>>& rows, CsvDialect dialect,
                 std::ostream& err, bool by_mass) {
  auto at = [&names](DesignColumn column) { return design_column_index(names, column).value(); };
  // Optional because only a header with a plate has the check column; the other columns must be
  // present.
  const std::optional<size_t> check = design_column_index(names, DesignColumn::critical_check);
  const size_t meets = at(DesignColumn::meets), thickness = at(DesignColumn::thickness),
               layup = at(DesignColumn::layup), factor = at(DesignColumn::load_factor),
               critical = at(DesignColumn::critical_case), plies = at(DesignColumn::plies);
  // The lightest: of least thickness, or of least areal mass where the
  // laminates' materials differ (a row without a mass is not weighed).
  const size_t weight = by_mass ? names.size() - 1 : thickness;
  const std::vector<std::string>* lightest = nullptr;
  float lightest_weight = 0;
  for (const auto& row : rows) {
    if (row[meets] != "yes") continue;
    float w = 0;
    // A meeting row whose weight is not a number is passed over.
    if (!read_csv_number(row[weight], dialect, w)) continue;
    // The strict comparison keeps the earlier of two rows of equal weight.
    if (lightest == nullptr || w < lightest_weight) {
      lightest = &row;
      lightest_weight = w;
    }
  }
  if (lightest == nullptr) {
    err << kName << "no laminate of the searched ply counts meets the required factor\n";
    // Exit status 1: no laminate meets the required factor.
    return 1;
  }
  const auto& r = *lightest;
  err << kName << "lightest laminate that meets the required factor: " << r[layup] << " ("
      << r[plies] << " plies, thickness " << r[thickness]
      << (by_mass ? ", areal mass " + r[weight] : std::string()) << "), load factor "
      << (!r[factor].empty()                 ? r[factor]
          : check && r[*check] == "buckling" ? "none (the plate does not buckle)"
                                             : "none (no ply fails)")
      << ", critical case " << r[critical] << '\n';
  return 0;
}

bool write_results(const Options& o, const std::string& text, std::ostream& out,
                   std::ostream& err) {
  // With no -o the table goes to standard output, flushed at once so a write failure is seen here.
  if (o.output.empty()) {
    out << text;
    out.flush();
    if (!out) {
      err << kName << "the results cannot be written\n";
      return false;
    }
    return true;
  }
  std::string error;
  // write_whole_file reports its own error text, which is passed on after kName.
  if (!write_whole_file(o.output, text, error)) {
    err << kName << error << '\n';
    return false;
  }
  return true;
}

}  // namespace quarven::design
