#include "design/command.h"

#include <cstdio>
#include <fstream>

#include "analysis/problem_input.h"
#include "design/inputs.h"
#include "design/options.h"
#include "design/progress.h"
#include "design/results.h"
#include "records/design_columns.h"
#include "search/search.h"
#include "tables/material_files.h"
#include "tables/row_analysis.h"
#include "tables/table_options.h"

namespace quarven::design {

int run_command(const CommandArguments& args, const CommandStreams& io) {
  std::istream& in = io.in;
  std::ostream& out = io.out;
  std::ostream& err = io.err;
  Options o;
  int status = 2;
  if (!parse_options(args, o, out, err, status)) return status;
  if (o.merge) return merge(o, in, out, err);

  tables::MaterialSet materials;
  std::string error;
  if (!tables::read_material_files(o.property, o.strengths, materials, error)) {
    err << kName << error << '\n';
    return 2;
  }
  if (o.family.kind == search::FamilyKind::list &&
      !read_layups(o.layups, materials.count, materials.property_name, o.dialect, o.family.layups,
                   err)) {
    return 2;
  }
  if (std::string fault = search::family_fault(o.family, materials.count); !fault.empty()) {
    err << kName << fault << '\n';
    return 2;
  }

  const std::string table = o.inputs.empty() ? "-" : o.inputs[0];
  std::ifstream file;
  std::istream* cases_in = open_input(table, file, in, err);
  if (cases_in == nullptr) return 2;
  std::vector<LoadCase> cases;
  std::optional<CsvDialect> dialect = o.dialect;
  if (!read_cases(*cases_in, table == "-" ? "standard input" : table, o.criterion,
                  o.settings.plate.has_value(), dialect, cases, err)) {
    return 2;
  }

  const Materials& m = materials;
  search::Settings& s = o.settings;
  s.top = o.family.kind == search::FamilyKind::list && !o.top_given ? 0 : o.top;
  s.threads = tables::worker_threads(o.threads);
  s.required = o.required;
  s.stop = io.stop;

  try {
    search::check_cases(o.family, m, cases, s);
  } catch (const InvalidProblem& fault) {
    err << kName << fault.what() << '\n';
    return 2;
  }
  const double bound = search::family_size_bound(o.family);
  if (bound >= 1e8) {
    char count[64];
    std::snprintf(count, sizeof count, "%.3g", bound);
    err << kName << "up to " << count << " laminates to analyse"
        << (s.parts > 1 ? " in all the slices" : "") << '\n';
  }
  bool drawn = false;
  if (io.err_is_terminal) s.progress = progress_line(err, drawn);
  search::SearchResult result;
  try {
    result = search::run_search(o.family, m, cases, s);
  } catch (const InvalidProblem& fault) {
    err << kName << fault.what() << '\n';
    return 2;
  }
  if (drawn) clear_progress_line(err);
  if (result.stopped) {
    err << kName << "interrupted: nothing written\n";
    return 130;
  }
  for (int n : result.empty_counts) {
    err << kName << n << " plies: no laminate of the family meets the rules\n";
  }

  const bool dd = o.family.kind == search::FamilyKind::dd;
  const bool plate = s.plate.has_value();
  const std::vector<std::string> names = design_header(dd, plate);
  // The results in the convention of the cases table.
  const CsvDialect used = dialect.value_or(kCommaCsv);
  std::string text;
  append_csv_record(text, names, used);
  std::vector<std::vector<std::string>> rows;
  for (const search::Design& d : result.designs) {
    rows.push_back(row_fields(d, dd, plate, cases, used, s.required));
    append_csv_record(text, rows.back(), used);
  }
  if (!write_results(o, text, out, err)) return 2;
  if (o.count) {
    err << kName << result.analysed << " laminates analysed"
        << (s.prune ? "" : ": every laminate of the family under the rules") << '\n';
  }
  return closing_line(names, rows, used, err);
}

}  // namespace quarven::design
