// --merge: tables of the same cases searched in slices, made one.
#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "analysis/outcome.h"
#include "design/inputs.h"
#include "design/results.h"
#include "layup/layup_code.h"
#include "records/design_columns.h"
#include "records/number_text.h"

namespace quarven::design {
namespace {

// The ranking key of a results row: a load factor is that of a failure;
// without one, the status tells a laminate that fails without load from one
// that no case fails.
float row_key(const std::vector<std::string>& row, size_t factor, size_t status,
              CsvDialect dialect) {
  float value = 0;
  if (!row[factor].empty() && read_csv_number(row[factor], dialect, value)) {
    return ranking_key(Outcome::failure, value);
  }
  return ranking_key(row[status].starts_with(outcome_status(Outcome::fails_without_load))
                         ? Outcome::fails_without_load
                         : Outcome::no_failure,
                     value);
}

// The header of a search's results: with or without a plate, of a
// double-double family or not, weighed (areal_mass last) or not.
bool is_results_header(std::vector<std::string> names) {
  if (!names.empty() && names.back() == "areal_mass") names.pop_back();
  for (const bool dd : {false, true}) {
    for (const bool plate : {false, true}) {
      if (names == design_header(dd, plate)) return true;
    }
  }
  return false;
}

// The materials the plies of the rows' laminates take, numbered or named.
std::set<std::string> materials_of(const std::vector<std::vector<std::string>>& rows,
                                   size_t layup) {
  std::set<std::string> used;
  for (const auto& row : rows) {
    Layup l;
    LayupError fault;
    if (!parse_named_layup_code(row[layup], l, fault)) continue;
    for (const LayupPly& ply : l.plies) {
      used.insert(ply.material < 0 ? ":" + l.material_names[static_cast<size_t>(-1 - ply.material)]
                                   : std::to_string(ply.material));
    }
  }
  return used;
}

}  // namespace

int merge(const Options& o, std::istream& in, std::ostream& out, std::ostream& err) {
  std::vector<std::string> names;
  std::optional<CsvDialect> dialect = o.dialect;
  std::map<long, std::vector<std::vector<std::string>>> by_plies;
  for (const std::string& input : o.inputs) {
    std::ifstream file;
    std::istream* table = open_input(input, file, in, err);
    if (table == nullptr) return 2;
    CsvReader reader(*table, {}, dialect);
    CsvRecord record;
    if (!reader.next(record) || !record.error.empty()) {
      err << kName << input << ": no results header\n";
      return 2;
    }
    if (dialect && reader.dialect() != *dialect) {
      err << kName << input << ": its separator differs from that of " << o.inputs[0] << '\n';
      return 2;
    }
    dialect = reader.dialect();
    if (names.empty()) {
      names = record.fields;
      if (!is_results_header(names)) {
        err << kName << input << ": not a results table of quarven-design\n";
        return 2;
      }
    } else if (record.fields != names) {
      err << kName << input << ": its columns differ from those of " << o.inputs[0] << '\n';
      return 2;
    }
    const size_t plies_at = design_column_index(names, DesignColumn::plies).value();
    while (reader.next(record)) {
      long plies = 0;
      if (!record.error.empty() || record.fields.size() != names.size() ||
          !read_count(record.fields[plies_at], 1, MAX_PLIES, plies)) {
        err << kName << input << ": line " << record.line << ": not a results row\n";
        return 2;
      }
      by_plies[plies].push_back(record.fields);
    }
  }
  auto at = [&names](DesignColumn column) { return design_column_index(names, column).value(); };
  const size_t factor = at(DesignColumn::load_factor), status = at(DesignColumn::status),
               layup = at(DesignColumn::layup), rank = at(DesignColumn::rank);
  const CsvDialect used = dialect.value_or(kCommaCsv);
  std::string text;
  append_csv_record(text, names, used);
  std::vector<std::vector<std::string>> kept;
  // Weighed laminates of more than one material are the lighter for less
  // mass, as in the search that wrote them.
  bool by_mass = false;
  if (names.back() == "areal_mass") {
    std::vector<std::vector<std::string>> all;
    for (const auto& entry : by_plies)
      all.insert(all.end(), entry.second.begin(), entry.second.end());
    by_mass = materials_of(all, layup).size() > 1;
  }
  for (auto& [plies, rows] : by_plies) {
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
      return search::ranks_before(row_key(a, factor, status, used), a[layup],
                                  row_key(b, factor, status, used), b[layup]);
    });
    const size_t keep = o.top_given ? std::min(rows.size(), static_cast<size_t>(o.top))
                        : o.family.kind == search::FamilyKind::list
                            ? rows.size()
                            : std::min<size_t>(rows.size(), 1);
    for (size_t i = 0; i < keep; ++i) {
      rows[i][rank] = std::to_string(i + 1);
      append_csv_record(text, rows[i], used);
      kept.push_back(rows[i]);
    }
  }
  if (!write_results(o, text, out, err)) return 2;
  return closing_line(names, kept, used, err, by_mass);
}

}  // namespace quarven::design
