#include "design/command.h"

#include <cstdio>
#include <fstream>

#include "analysis/problem_input.h"
#include "design/inputs.h"
#include "design/options.h"
#include "design/progress.h"
#include "design/results.h"
#include "layup/layup_code.h"
#include "materials/shipped_library.h"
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
  MaterialLibrary library;
  if (o.library && !read_material_library_file(*o.library, library, error)) {
    err << kName << error << '\n';
    return 2;
  }
  // A library's material for every ply needs the console's files only
  // where they are present.
  const bool named = !o.material_name.empty();
  if (named && !tables::file_exists(o.property) && !tables::file_exists(o.strengths)) {
    materials.property_name = o.property + " (not found)";
  } else if (!tables::read_material_files(o.property, o.strengths, materials, error)) {
    err << kName << error << '\n';
    return 2;
  }
  CriterionParameters material_parameters;
  const NamedMaterial* chosen = nullptr;  // the library's material of every ply
  if (named) {
    const NamedMaterial* m =
        find_named_material(o.material_name, o.library ? &library : nullptr, error);
    if (!m) {
      err << kName << "--material: " << error << '\n';
      return 2;
    }
    if (const auto missing = m->missing_for_analysis()) {
      err << kName << "--material: " << m->name << " has no " << material_field_name(*missing)
          << " in its library; add one in a library of your own (--materials)\n";
      return 2;
    }
    if (materials.count >= MAX_MATERIALS) {
      err << kName << "--material: " << materials.property_name << " has " << MAX_MATERIALS
          << " materials already\n";
      return 2;
    }
    ++materials.count;
    materials.materials(materials.count) = m->material();
    materials.strengths(materials.count) = m->strength();
    material_parameters = m->criterion_parameters();
    chosen = m;
    o.family.material = materials.count;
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
                  o.settings.plate.has_value(), dialect, cases, err, materials,
                  named ? &material_parameters : nullptr)) {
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
  // The plies of the library's material are written with its name.
  for (search::Design& d : result.designs) {
    Layup layup;
    LayupError fault;
    if (!named || !parse_layup_code(d.code, layup, fault)) continue;
    for (LayupPly& ply : layup.plies) {
      if (ply.material == o.family.material) ply.material = -1;
    }
    d.code = write_layup_code(layup.plies, {o.material_name});
  }
  if (result.stopped) {
    err << kName << "interrupted: nothing written\n";
    return 130;
  }
  for (int n : result.empty_counts) {
    err << kName << n << " plies: no laminate of the family meets the rules\n";
  }

  const bool dd = o.family.kind == search::FamilyKind::dd;
  const bool plate = s.plate.has_value();
  std::vector<std::string> names = design_header(dd, plate);
  // With the material's density, each laminate's areal mass: kg/m^2 from
  // millimetres and kg/m^3, lb/in^2 from inches and lb/in^3.
  const std::optional<float> density =
      chosen ? (*chosen)[MaterialField::density] : std::optional<float>();
  if (density) names.push_back("areal_mass");
  // The results in the convention of the cases table.
  const CsvDialect used = dialect.value_or(kCommaCsv);
  std::string text;
  append_csv_record(text, names, used);
  std::vector<std::vector<std::string>> rows;
  for (const search::Design& d : result.designs) {
    rows.push_back(row_fields(d, dd, plate, cases, used, s.required));
    if (density) {
      const double per_length = chosen->units == UnitSystem::mpa_mm ? 1e-3 : 1.0;
      rows.back().push_back(
          csv_number_text(static_cast<float>(double(d.thickness) * per_length * *density), used));
    }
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
