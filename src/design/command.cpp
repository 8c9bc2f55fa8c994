/*
 * Runs the design command from options to results table. After the options it either merges slice
 * results or reads the console material files, any library materials, the load cases and, for a
 * list family, the laminates, checks them, and runs the search. It then rewrites each laminate's
 * code with library material names, adds areal masses and writes the table in the cases table's
 * CSV convention. library_slots is the shared state: add_named appends to it and to materials, and
 * the layup reading, parameter merging, mass and naming steps all read it, so every material is
 * settled before the cases are read.
 */
#include "design/command.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>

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
  // parse_options leaves in status the exit status to return when it ends the run itself; 2 is the
  // starting value.
  int status = 2;
  if (!parse_options(args, o, out, err, status)) return status;
  // The merge takes its own path and reads none of the materials or cases below.
  if (o.merge) return merge(o, in, out, err);

  tables::MaterialSet materials;
  std::string error;
  MaterialLibrary library;
  if (o.library && !read_material_library_file(*o.library, library, error)) {
    err << kName << error << '\n';
    return 2;
  }
  // A library's material for every ply, or the library materials a list's
  // laminates name, need the console's files only where they are present.
  const bool named = !o.material_name.empty();
  const bool list = o.family.kind == search::FamilyKind::list;
  // With neither console file present, the console set stays empty and its name is marked "(not
  // found)" for later messages; if only one file exists, read_material_files still runs and
  // reports it.
  if ((named || list) && !tables::file_exists(o.property) && !tables::file_exists(o.strengths)) {
    materials.property_name = o.property + " (not found)";
  } else if (!tables::read_material_files(o.property, o.strengths, materials, error)) {
    err << kName << error << '\n';
    return 2;
  }
  // The library materials of the plies, by their places after the console
  // files' materials: --material's, then those a list's laminates name.
  std::vector<std::pair<int, const NamedMaterial*>> library_slots;
  // Appends a library material after those already present and returns its slot, or 0 with the
  // reason in why. With two console materials, the first call fills slot 3.
  auto add_named = [&](const NamedMaterial& m, std::string& why) {
    if (const auto missing = m.missing_for_analysis()) {
      why = m.name + " has no " + std::string(material_field_name(*missing)) +
            " in its library; add one in a library of your own (--materials)";
      return 0;
    }
    if (materials.count >= MAX_MATERIALS) {
      why = "more than " + std::to_string(MAX_MATERIALS) + " materials";
      return 0;
    }
    // The cases' loads are in the materials' units: one system for all.
    if (!library_slots.empty() && m.units != library_slots.front().second->units) {
      const NamedMaterial& first = *library_slots.front().second;
      why = m.name + " is in " + std::string(unit_system_text(m.units)) + ", " + first.name +
            " in " + std::string(unit_system_text(first.units)) +
            "; the cases' loads are in one unit system";
      return 0;
    }
    ++materials.count;
    materials.materials(materials.count) = m.material();
    materials.strengths(materials.count) = m.strength();
    library_slots.emplace_back(materials.count, &m);
    return materials.count;
  };
  if (named) {
    const NamedMaterial* m =
        find_named_material(o.material_name, o.library ? &library : nullptr, error);
    if (!m) {
      err << kName << "--material: " << error << '\n';
      return 2;
    }
    // Checked before add_named so that the message names the console files' property set.
    if (materials.count >= MAX_MATERIALS) {
      err << kName << "--material: " << materials.property_name << " has " << MAX_MATERIALS
          << " materials already\n";
      return 2;
    }
    if (add_named(*m, error) == 0) {
      err << kName << "--material: " << error << '\n';
      return 2;
    }
    o.family.material = materials.count;
  }
  // A list's laminates may name library materials of their own.
  const MaterialSlot named_slot = [&](const std::string& name, std::string& why) {
    for (const auto& [slot, m] : library_slots) {
      if (m->name == name) return slot;
    }
    const NamedMaterial* m = find_named_material(name, o.library ? &library : nullptr, why);
    return m ? add_named(*m, why) : 0;
  };
  // material_count is taken before the list's own names are added, so numbered plies can only
  // refer to the console files' materials and --material's.
  if (list && !read_layups(o.layups, materials.count, materials.property_name, o.dialect,
                           o.family.layups, err, named_slot)) {
    return 2;
  }
  // The cases take the library materials' criterion parameters where they
  // leave them empty; where two materials differ, a case must give its own.
  MaterialParameters material_parameters;
  // The first library material's values are the reference, and a later material that differs marks
  // the parameter. With values 0.3, 0.3 and 0.25 for one parameter, values keeps 0.3 and differ is
  // set.
  for (const auto& [slot, m] : library_slots) {
    const CriterionParameters own = m->criterion_parameters();
    material_parameters.names += (material_parameters.names.empty() ? "" : ", ") + m->name;
    for (int k = 0; k < CRITERION_PARAMETER_COUNT; ++k) {
      if (slot == library_slots.front().first) {
        criterion_parameter(material_parameters.values, k) = criterion_parameter(own, k);
      } else if (criterion_parameter(own, k) !=
                 criterion_parameter(material_parameters.values, k)) {
        material_parameters.differ[k] = true;
      }
    }
  }
  // Checked only now, since materials.count includes the library materials added above.
  if (std::string fault = search::family_fault(o.family, materials.count); !fault.empty()) {
    err << kName << fault << '\n';
    return 2;
  }

  const std::string table = o.inputs.empty() ? "-" : o.inputs[0];
  std::ifstream file;
  std::istream* cases_in = open_input(table, file, in, err);
  if (cases_in == nullptr) return 2;
  std::vector<LoadCase> cases;
  // read_cases fills this from the table's header when no option gave it; the results table uses
  // it too.
  std::optional<CsvDialect> dialect = o.dialect;
  if (!read_cases(*cases_in, table == "-" ? "standard input" : table, o.criterion,
                  o.settings.plate.has_value(), dialect, cases, err, materials,
                  library_slots.empty() ? nullptr : &material_parameters)) {
    return 2;
  }

  const Materials& m = materials;
  search::Settings& s = o.settings;
  s.top = o.family.kind == search::FamilyKind::list && !o.top_given ? 0 : o.top;
  s.threads = tables::worker_threads(o.threads);
  s.required = o.required;
  // The same flag that main's signal handlers set; a search it ends is reported through
  // result.stopped below.
  s.stop = io.stop;

  try {
    search::check_cases(o.family, m, cases, s);
  } catch (const InvalidProblem& fault) {
    err << kName << fault.what() << '\n';
    return 2;
  }
  // The bound is printed with %.3g, so 123456789 laminates reads "up to 1.23e+08".
  const double bound = search::family_size_bound(o.family);
  if (bound >= 1e8) {
    char count[64];
    std::snprintf(count, sizeof count, "%.3g", bound);
    err << kName << "up to " << count << " laminates to analyse"
        << (s.parts > 1 ? " in all the slices" : "") << '\n';
  }
  bool drawn = false;
  // drawn is set once a progress line appears, so that the line is cleared before any later
  // message.
  if (io.err_is_terminal) s.progress = progress_line(err, drawn);
  search::SearchResult result;
  try {
    result = search::run_search(o.family, m, cases, s);
  } catch (const InvalidProblem& fault) {
    err << kName << fault.what() << '\n';
    return 2;
  }
  if (drawn) clear_progress_line(err);
  // The plies of library materials are written with their names; with the
  // materials' densities, each laminate's areal mass: kg/m^2 from
  // millimetres and kg/m^3, lb/in^2 from inches and lb/in^3. A laminate
  // with a ply of a material without one has none.
  bool with_mass = false;
  // names_of_slots[i] belongs to library_slots[i]; the renumbering below depends on that order.
  std::vector<std::string> names_of_slots;
  for (const auto& slot : library_slots) {
    with_mass = with_mass || (*slot.second)[MaterialField::density].has_value();
    names_of_slots.push_back(slot.second->name);
  }
  std::vector<std::optional<float>> masses;
  std::set<int> used_materials;
  for (search::Design& d : result.designs) {
    Layup layup;
    LayupError fault;
    // Every design gets an entry, even one skipped below, so masses[i] stays with
    // result.designs[i].
    masses.emplace_back();
    if (library_slots.empty() || !parse_layup_code(d.code, layup, fault)) continue;
    // The thickness of each material's plies, and whether each has a density.
    std::map<int, double> thickness_of;
    for (LayupPly& ply : layup.plies) {
      used_materials.insert(ply.material);
      thickness_of[ply.material] += double(m.materials(ply.material).thickness);
    }
    // Millimetres become metres for the mpa_mm system. Because add_named keeps one unit system,
    // the first material decides. Example: 2 mm of a 1600 kg/m^3 material gives 2 × 1e-3 × 1600 =
    // 3.2 kg/m^2.
    const double per_length =
        library_slots.front().second->units == UnitSystem::mpa_mm ? 1e-3 : 1.0;
    auto density_of = [&](int material) -> std::optional<float> {
      for (const auto& slot : library_slots) {
        if (slot.first == material) return (*slot.second)[MaterialField::density];
      }
      return std::nullopt;
    };
    bool known = true;
    double mass = 0;
    // A console material has no density here, so a ply of one leaves known false and the laminate
    // unweighed.
    for (const auto& [material, thickness] : thickness_of) {
      const std::optional<float> density = density_of(material);
      known = known && density.has_value();
      if (density) mass += thickness * per_length * *density;
    }
    // A laminate of one material: its thickness times the density.
    if (known && thickness_of.size() == 1) {
      mass = double(d.thickness) * per_length * *density_of(thickness_of.begin()->first);
    }
    if (known) masses.back() = static_cast<float>(mass);
    // A library ply becomes -1-i, the i-th entry of names_of_slots, so write_layup_code writes its
    // name; console plies keep their numbers. A ply in library_slots[0]'s slot becomes -1.
    for (LayupPly& ply : layup.plies) {
      for (size_t i = 0; i < library_slots.size(); ++i) {
        if (library_slots[i].first == ply.material) ply.material = -1 - static_cast<int>(i);
      }
    }
    d.code = write_layup_code(layup.plies, names_of_slots);
  }
  // An interrupted search writes no results, even though its designs were processed above.
  if (result.stopped) {
    err << kName << "interrupted: nothing written\n";
    return 130;
  }
  // Each entry is a ply count for which the family gave no design.
  for (int n : result.empty_counts) {
    err << kName << n << " plies: no laminate of the family meets the rules\n";
  }

  const bool dd = o.family.kind == search::FamilyKind::dd;
  const bool plate = s.plate.has_value();
  std::vector<std::string> names = design_header(dd, plate);
  // The column is added when any library material has a density, even if some laminates stay
  // unweighed.
  if (with_mass) {
    names.push_back("areal_mass");
    // A material without a density leaves its laminates unweighed: said.
    for (int material : used_materials) {
      std::string without;
      bool library_material = false;
      for (const auto& slot : library_slots) {
        if (slot.first != material) continue;
        library_material = true;
        if (!(*slot.second)[MaterialField::density]) without = slot.second->name;
      }
      if (!library_material) {
        without = "material " + std::to_string(material) + " of " + materials.property_name;
      }
      if (!without.empty()) {
        err << kName << "areal_mass: " << without
            << " has no density; the laminates with its plies have none and are not weighed\n";
      }
    }
  }
  // The results in the convention of the cases table.
  const CsvDialect used = dialect.value_or(kCommaCsv);
  std::string text;
  append_csv_record(text, names, used);
  std::vector<std::vector<std::string>> rows;
  for (size_t i = 0; i < result.designs.size(); ++i) {
    rows.push_back(row_fields(result.designs[i], dd, plate, cases, used, s.required));
    // An unweighed laminate leaves its areal_mass cell empty.
    if (with_mass) rows.back().push_back(masses[i] ? csv_number_text(*masses[i], used) : "");
    append_csv_record(text, rows.back(), used);
  }
  // A failed write ends with 2 before the count line or the closing line.
  if (!write_results(o, text, out, err)) return 2;
  if (o.count) {
    err << kName << result.analysed << " laminates analysed"
        << (s.prune ? "" : ": every laminate of the family under the rules") << '\n';
  }
  // Laminates of more than one material are the lighter for less mass,
  // not for fewer plies.
  return closing_line(names, rows, used, err, with_mass && used_materials.size() > 1);
}

}  // namespace quarven::design
