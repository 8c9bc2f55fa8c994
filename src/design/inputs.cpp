/*
 * Reads the design command's inputs. open_input chooses standard input or a named table.
 * read_cases turns a CSV table's header and rows into load cases with their criterion, parameters
 * and checks. read_layups reads a list family's laminate codes and resolves library material names
 * through the callback run_command gives. Each function writes its diagnostic, prefixed with kName
 * and naming the table with its row or line, to err and returns failure at the first fault.
 */
#include "design/inputs.h"

#include <algorithm>
#include <sstream>

#include "analysis/criterion_parameter_checks.h"
#include "design/options.h"
#include "records/cell_text.h"
#include "records/criterion_names.h"
#include "tables/material_files.h"
#include "tables/row_analysis.h"
#include "tables/table_columns.h"
#include "tables/table_options.h"

namespace quarven::design {

std::istream* open_input(const std::string& name, std::ifstream& file, std::istream& in,
                         std::ostream& err) {
  // Standard input is returned as is and file is left unopened.
  if (name == "-") return &in;
  long long bytes = 0;
  std::string problem;
  const tables::TableOpening opening = tables::open_table(name, file, bytes, problem);
  if (opening == tables::TableOpening::opened) return &file;
  // A folder gets open_table's own message; any other failure only says the table cannot be read.
  err << kName << (opening == tables::TableOpening::folder ? problem : name + ": cannot be read")
      << '\n';
  return nullptr;
}

bool read_cases(std::istream& table, const std::string& table_name, const std::string& criterion,
                bool plate, std::optional<CsvDialect>& dialect, std::vector<LoadCase>& cases,
                std::ostream& err, const Materials& materials,
                const MaterialParameters* material_parameters) {
  CsvReader reader(table, {}, dialect);
  CsvRecord record;
  if (!reader.next(record)) {
    err << kName << table_name << ": no header and no case\n";
    return false;
  }
  if (!record.error.empty()) {
    err << kName << table_name << ": line " << record.line << ": " << record.error << '\n';
    return false;
  }
  // Taken from the reader after the header so that the caller writes its results in the same
  // convention.
  dialect = reader.dialect();
  tables::TableColumns columns;
  std::string error;
  // The case's checks: a column of the design's own, beside the table columns.
  constexpr std::string_view kOwnColumns[] = {"check"};
  if (!tables::read_header(record.fields, columns, error, false, kOwnColumns)) {
    err << kName << table_name << ": " << error << '\n';
    return false;
  }
  // Close column names only give warnings; reading goes on.
  for (const tables::CloseColumn& close : columns.close) {
    err << kName << table_name << ": " << tables::close_column_warning(close) << '\n';
  }
  std::optional<size_t> check_at;
  // If several header cells fold to "check", the last one is used.
  for (size_t i = 0; i < record.fields.size(); ++i) {
    if (folded_cell(record.fields[i]) == "check") check_at = i;
  }
  // row counts data records from 1 and is reported beside record.line, which counts lines of the
  // file.
  long row = 0;
  while (reader.next(record)) {
    ++row;
    if (!record.error.empty()) {
      err << kName << table_name << ": row " << row << " (line " << record.line
          << "): " << record.error << '\n';
      return false;
    }
    LoadCase load_case;
    const auto name_at = columns[tables::Input::name];
    std::string name;
    if (name_at && *name_at < record.fields.size()) name = trimmed_cell(record.fields[*name_at]);
    // An unnamed third row becomes "case 3".
    load_case.name = name.empty() ? "case " + std::to_string(row) : name;
    if (!tables::read_load_case(record.fields, columns, *dialect, load_case, error)) {
      err << kName << table_name << ": row " << row << ": " << error << '\n';
      return false;
    }
    const auto criterion_at = columns[tables::Input::criterion];
    const bool own = criterion_at && *criterion_at < record.fields.size() &&
                     !trimmed_cell(record.fields[*criterion_at]).empty();
    // A criterion cell in the row wins; otherwise the option's criterion is used.
    if (!own) load_case.criterion = criterion_number(criterion, error);
    // A parameter the case leaves empty is the materials' own.
    for (int k = 0; material_parameters && k < CRITERION_PARAMETER_COUNT; ++k) {
      const auto at =
          columns[static_cast<tables::Input>(static_cast<int>(tables::Input::eps1t) + k)];
      if (at && *at < record.fields.size() && !trimmed_cell(record.fields[*at]).empty()) continue;
      // A differing value is refused only when the case uses that parameter's criterion; otherwise
      // the first material's value is filled in.
      if (material_parameters->differ[k] && CRITERION_OF_PARAMETER[k] == load_case.criterion) {
        err << kName << table_name << ": row " << row << ": " << CRITERION_PARAMETER_NAMES[k]
            << ": the materials " << material_parameters->names
            << " have their own, and the search takes one for every ply: give it in the "
               "column\n";
        return false;
      }
      criterion_parameter(load_case.criterion_parameters, k) =
          criterion_parameter(material_parameters->values, k);
    }
    // Parameters every material's strengths must allow (Puck's p_plus up to
    // S/Yt): the search would refuse them without naming the case.
    for (int m = 1; m <= materials.count; ++m) {
      const std::string fault = strength_parameter_fault(
          load_case.criterion_parameters, load_case.criterion, materials.strengths(m), m);
      if (!fault.empty()) {
        err << kName << table_name << ": row " << row << ": " << fault << '\n';
        return false;
      }
    }
    const std::string check =
        check_at && *check_at < record.fields.size() ? folded_cell(record.fields[*check_at]) : "";
    if (check == "strength") {
      load_case.check_buckling = false;
    } else if (check == "buckling") {
      load_case.check_strength = false;
    } else if (!check.empty() && check != "both") {
      err << kName << table_name << ": row " << row << ": check: '" << check
          << "' is not strength, buckling or both\n";
      return false;
    }
    // An explicit buckling check without a plate is refused, while an empty or "both" check just
    // drops buckling at the next step.
    if (!plate && check == "buckling") {
      err << kName << table_name << ": row " << row << ": check: buckling needs --plate A,B\n";
      return false;
    }
    if (!plate) load_case.check_buckling = false;
    cases.push_back(std::move(load_case));
  }
  if (cases.empty()) {
    err << kName << table_name << ": no load case under the header\n";
    return false;
  }
  return true;
}

bool read_layups(const std::string& name, int material_count, const std::string& property,
                 std::optional<CsvDialect> dialect, std::vector<std::vector<LayupPly>>& layups,
                 std::ostream& err, const MaterialSlot& named_slot) {
  std::string bytes, error;
  if (!tables::read_small_file(name, bytes, error)) {
    err << kName << error << '\n';
    return false;
  }
  std::istringstream text(bytes);
  CsvReader reader(text, {}, dialect);
  CsvRecord record;
  std::optional<size_t> column;
  bool first = true;
  while (reader.next(record)) {
    if (!record.error.empty()) {
      err << kName << name << ": line " << record.line << ": " << record.error << '\n';
      return false;
    }
    // A first record with a "layup" cell, in any case, is a header that names the column and is
    // skipped; otherwise it is already a laminate read from field 0.
    if (first) {
      first = false;
      for (size_t i = 0; i < record.fields.size(); ++i) {
        if (lower_case(record.fields[i]) == "layup") column = i;
      }
      if (column) continue;
    }
    const size_t at = column.value_or(0);
    if (at >= record.fields.size()) {
      err << kName << name << ": line " << record.line << ": no layup field\n";
      return false;
    }
    // A decimal comma in an angle of a semicolon table ("[±22,5]s").
    std::string code = record.fields[at];
    // In a semicolon table "[±22,5]s" becomes "[±22.5]s" before parsing.
    std::replace(code.begin(), code.end(), reader.dialect().decimal_mark, '.');
    Layup layup;
    LayupError fault;
    if (!parse_named_layup_code(code, layup, fault)) {
      err << kName << name << ": line " << record.line << ": " << fault.message << '\n';
      return false;
    }
    // Numbered materials must be among the material_count already present.
    if (auto unknown = unknown_layup_material(layup, material_count, property)) {
      err << kName << name << ": line " << record.line << ": " << unknown->message << '\n';
      return false;
    }
    // slots[j] is the slot of the j-th material name, and a ply naming it carries -1-j, so a ply
    // of -2 takes slots[1].
    std::vector<int> slots;
    for (const std::string& material : layup.material_names) {
      slots.push_back(named_slot(material, error));
      if (slots.back() == 0) {
        err << kName << name << ": line " << record.line << ": " << error << '\n';
        return false;
      }
    }
    for (LayupPly& ply : layup.plies) {
      if (ply.material < 0) ply.material = slots[static_cast<size_t>(-ply.material - 1)];
    }
    layups.push_back(std::move(layup.plies));
  }
  if (layups.empty()) {
    err << kName << name << ": no laminate\n";
    return false;
  }
  return true;
}

}  // namespace quarven::design
