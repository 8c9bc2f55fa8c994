/*
 * Reads one row of a batch table into a reused laminate record, runs the analysis the row asks for
 * and keeps the results as numbers, along with the name and bytes of any file the row makes. Rows
 * arrive as strings, string views or cells with numbers already read. The template RowReader hides
 * the difference and throws RowError, named after the column, for a bad field, and analyse_fields
 * turns that into an error row. Afterwards a caller may claim the row's files through RowFileNames
 * and refuse it, write them with write_row_envelope or write_row_events (which can still make the
 * row an error), then take the column texts from write_row_fields.
 */
#include "tables/row_analysis.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>
#include <string_view>

#include "analysis/criterion_parameter_checks.h"
#include "analysis/problem_input.h"
#include "analysis/solve.h"
#include "layup/layup_code.h"
#include "materials/shipped_library.h"
#include "records/cell_text.h"
#include "records/criterion_names.h"
#include "records/csv.h"
#include "records/free_form.h"
#include "records/whole_file.h"
#include "reports/envelope_report.h"
#include "tables/named_materials.h"

namespace quarven::tables {
namespace {

// The RESULTANT_COUNT failure-load columns end where kEx begins; result_real reads them as
// failure_loads[column - kFailureLoads].
static_assert(kEx == kFailureLoads + RESULTANT_COUNT);

// A row's fault, named after its column: "Nxx: not a number".
struct RowError {
  std::string message;
};

// A field's text; a number given as a value has none.
std::string_view field_text(std::string_view field) {
  // Serves both std::string and std::string_view fields, since a string converts to a view of
  // itself.
  return field;
}
std::string_view field_text(const RowCell& cell) {
  return cell.text;
}

// A number column's value given as a number rather than as text.
std::optional<float> given_number(std::string_view) {
  // Text fields never carry a number already read, so number() always parses their text.
  return std::nullopt;
}
std::optional<float> given_number(const RowCell& cell) {
  return cell.number;
}

// Reads a row's fields by column through the table's column map. It holds references only, so it
// must not outlive the row's fields or the columns.
template <class Fields>
class RowReader {
 public:
  RowReader(const Fields& fields, const TableColumns& columns, CsvDialect dialect)
      : fields_(fields), columns_(columns), dialect_(dialect) {}

  CsvDialect dialect() const { return dialect_; }

  // The field of a column, or nothing when the table has no such column or
  // this row is too short to reach it.
  std::optional<std::string_view> field(Input column) const {
    // columns_[column] is the column's position in the row, or empty when the header lacks that
    // column.
    const auto index = columns_[column];
    if (!index || *index >= fields_.size()) return std::nullopt;
    return field_text(fields_[*index]);
  }

  // A number column: missing or empty gives nothing.
  std::optional<float> number(Input column, const char* name) const {
    // A value given as a number is read already: it has only to be finite,
    // as one read from text is.
    if (const auto index = columns_[column]; index && *index < fields_.size()) {
      // A cell whose number is set skips its text entirely, even when the text is not empty.
      if (const std::optional<float> given = given_number(fields_[*index])) {
        if (!std::isfinite(*given)) throw RowError{std::string(name) + ": not a number"};
        return *given;
      }
    }
    const auto text = field(column);
    // A cell of blanks counts as empty, so it keeps the caller's default instead of failing.
    if (!text || trimmed_cell(*text).empty()) return std::nullopt;
    float value = 0;
    // Parsed in the table's dialect, the same dialect the layup code's decimal marks are mapped
    // from.
    if (!read_csv_number(*text, dialect_, value))
      throw RowError{std::string(name) + ": not a number"};
    return value;
  }

 private:
  const Fields& fields_;
  const TableColumns& columns_;
  CsvDialect dialect_;
};

template <class Fields>
int read_criterion(const RowReader<Fields>& row) {
  // A missing criterion column is read as "" and judged by criterion_number like any other text; a
  // result of 0 is its refusal.
  const auto text = row.field(Input::criterion);
  std::string error;
  const int criterion = criterion_number(text.value_or(""), error);
  if (criterion == 0) throw RowError{"criterion: " + error};
  return criterion;
}

// "Nxx-Nyy": the two resultants of an envelope row's plane.
std::pair<int, int> read_envelope_pair(std::string_view text) {
  // Only the first dash splits, so "Nxx - Nyy" reads as its two trimmed halves. Text with no dash
  // gives 0 for both sides and is refused, and so is a repeated resultant such as Nxx-Nxx.
  const size_t dash = text.find('-');
  const int first =
      dash == std::string_view::npos ? 0 : resultant_number(trimmed_cell(text.substr(0, dash)));
  const int second =
      dash == std::string_view::npos ? 0 : resultant_number(trimmed_cell(text.substr(dash + 1)));
  if (first == 0 || second == 0 || first == second) {
    throw RowError{"envelope: '" + std::string(trimmed_cell(text)) +
                   "' is not two different resultants such as Nxx-Nyy"};
  }
  return {first, second};
}

// Puts the row's plies into the record; the materials named in a library
// take the places after the console files' materials.
template <class Fields>
void read_layup(const RowReader<Fields>& row, const MaterialSet& materials, LaminateProblem& p,
                LaminateMaterials& named) {
  std::string code(row.field(Input::layup).value_or(""));
  if (trimmed_cell(code).empty()) throw RowError{"layup: empty"};
  // The angles of a table with decimal commas may have them too.
  std::replace(code.begin(), code.end(), row.dialect().decimal_mark, '.');
  // A filled material column is passed to the parser as the layup's material, whether it is a
  // number or a name.
  const std::string_view material(trimmed_cell(row.field(Input::material).value_or("")));
  if (!material.empty() && !is_layup_material(material)) {
    throw RowError{"material: '" + std::string(material) +
                   "' is neither a material number nor a material's name"};
  }
  // The unit system of the row's loads, where the row states it.
  std::optional<UnitSystem> units;
  if (const std::string_view given(trimmed_cell(row.field(Input::units).value_or("")));
      !given.empty()) {
    units = unit_system_named(given);
    if (!units) {
      throw RowError{"units: '" + std::string(given) + "' is neither MPa mm nor psi in"};
    }
  }
  Layup layup;
  LayupError error;
  if (!parse_named_layup_code(code, layup, error, material))
    throw RowError{"layup: " + error.message};
  // A ply material number beyond the console files' materials is blamed on the material column
  // when highest_material_at is 0 and that column is filled, and on the layup code otherwise.
  if (auto unknown = unknown_layup_material(layup, materials.count, materials.property_name)) {
    throw RowError{
        (layup.highest_material_at == 0 && !material.empty() ? "material: " : "layup: ") +
        unknown->message};
  }
  // Renumbers the plies that name library materials to slots after materials.count and fills
  // `named` for put_row_named_materials.
  if (std::string fault =
          resolve_named_materials(layup, materials.count, materials.library, units, named);
      !fault.empty()) {
    throw RowError{"layup: " + fault};
  }
  put_layup(layup.plies, p);
}

// Puts a row's library materials after the console files' ones, each with
// its own criterion parameters: the row's parameter columns override them,
// for every material of the row.
template <class Fields>
void put_row_named_materials(const RowReader<Fields>& row, const LaminateMaterials& named,
                             const LoadCase& load_case, LaminateProblem& p) {
  if (named.named.empty()) return;
  // A parameter column holding a number overrides that parameter for every library material. An
  // empty one leaves each material its own value.
  bool overrides[CRITERION_PARAMETER_COUNT] = {};
  for (int k = 0; k < CRITERION_PARAMETER_COUNT; ++k) {
    const auto column = static_cast<Input>(static_cast<int>(Input::eps1t) + k);
    // The parameter columns follow Input::eps1t in the order of CRITERION_PARAMETER_NAMES.
    // read_case has already read these columns, so a bad value was refused there before this
    // point.
    overrides[k] = row.number(column, CRITERION_PARAMETER_NAMES[k]).has_value();
  }
  if (std::string fault = put_named_materials(named, load_case.criterion_parameters, overrides, p);
      !fault.empty()) {
    throw RowError{"layup: " + fault + " (--materials)"};
  }
}

// The criterion, loads, temperatures and moisture of a row.
template <class Fields>
LoadCase read_case(const RowReader<Fields>& row) {
  LoadCase c;
  c.criterion = read_criterion(row);
  const Input loads[RESULTANT_COUNT] = {Input::nxx, Input::nyy, Input::nxy,
                                        Input::mxx, Input::myy, Input::mxy};
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    // Resultants are numbered from 1 in the record, hence loads[j - 1] beside RESULTANT_LABELS[j].
    // A missing load is 0.
    c.loads(j) = row.number(loads[j - 1], RESULTANT_LABELS[j]).value_or(0.0f);
  }
  // One temperature alone stands for both: no temperature change.
  const auto stress_free = row.number(Input::stress_free_temperature, "stress_free_temperature");
  const auto service = row.number(Input::service_temperature, "service_temperature");
  // With only service = 80, both temperatures become 80, so there is no thermal load. With
  // neither, both are 0.
  c.stress_free_temperature = stress_free.value_or(service.value_or(0.0f));
  c.service_temperature = service.value_or(stress_free.value_or(0.0f));
  c.moisture = row.number(Input::moisture, "moisture").value_or(0.0f);
  // The criteria's parameters: an empty or missing cell keeps the default.
  for (int k = 0; k < CRITERION_PARAMETER_COUNT; ++k) {
    const auto column = static_cast<Input>(static_cast<int>(Input::eps1t) + k);
    if (const auto value = row.number(column, CRITERION_PARAMETER_NAMES[k])) {
      // Each parameter is checked before it is stored. Its fault already names the parameter, so
      // no column prefix is added.
      if (std::string fault = given_parameter_fault(k, *value); !fault.empty()) {
        throw RowError{fault};
      }
      criterion_parameter(c.criterion_parameters, k) = *value;
    }
  }
  return c;
}

// Fills the input part of the record from the row.
template <class Fields>
void read_row(const RowReader<Fields>& row, const MaterialSet& materials, LaminateProblem& p) {
  // The record is reused for every row, so what a row may leave unset is reset here: the console
  // files' materials, per-material parameters turned off, and symmetric set to 'N'.
  put_materials(materials, p);
  p.parameters_per_material = false;
  p.symmetric = 'N';
  LaminateMaterials named;
  read_layup(row, materials, p, named);
  const LoadCase load_case = read_case(row);
  p.criterion = load_case.criterion;
  p.criterion_parameters = load_case.criterion_parameters;
  // This comes after read_layup, which fills `named` and renumbers the plies, and after read_case,
  // whose parameters are the common ones that the named materials may be overridden with.
  put_row_named_materials(row, named, load_case, p);
  p.unit_loads = load_case.loads;
  p.stress_free_temperature = load_case.stress_free_temperature;
  p.service_temperature = load_case.service_temperature;
  p.delta_moisture = load_case.moisture;
}

// The name of a row's own file: its name field, or its number.
template <class Fields>
std::string row_file_name(const RowReader<Fields>& reader, long row) {
  const auto name_field = reader.field(Input::name);
  // An empty or blank name falls back to the row number: row 7 with no name gives "7", hence 7.txt
  // or 7.csv.
  std::string name = name_field && !trimmed_cell(*name_field).empty()
                         ? std::string(trimmed_cell(*name_field))
                         : std::to_string(row);
  if (!is_plain_file_name(name)) throw RowError{"name: '" + name + "' is not a plain file name"};
  return name;
}

// The first-ply columns and the laminate's constants of a given-loads row.
void put_first_ply_values(const GivenLoadsSolution& s, const LaminateProblem& p, RowValues& out) {
  out.constants = membrane_constants(p);
  out.has_constants = true;
  out.analysed = true;
  out.outcome = s.outcome;
  if (s.outcome == Outcome::failure) {
    out.has_failure = true;
    out.load_factor = s.load_factor;
    out.critical_ply = s.critical_ply;
    // A failure mode outside FIBER..FAILURE_MODE_COUNT is stored as 0, the value for none.
    out.failure_mode =
        s.failure_mode >= FIBER && s.failure_mode <= FAILURE_MODE_COUNT ? s.failure_mode : 0;
    // The solution's failure loads are 1-based and the row's are 0-based.
    for (int j = 1; j <= RESULTANT_COUNT; ++j) out.failure_loads[j - 1] = s.failure_loads(j);
  }
}

// The governing check of an analysed given-loads row against `required`.
RowMargin margin_of_row(const RowValues& v, float required) {
  GoverningCheck governing;
  // A laminate that fails without load is entered as a first-ply factor of 0.
  if (v.outcome == Outcome::fails_without_load) governing.add(Check::first_ply, 0.0f);
  if (v.has_failure) governing.add(Check::first_ply, v.load_factor);
  if (v.last_ply.has_events) governing.add(Check::last_ply, v.last_ply.last_factor);
  // Buckling counts only when the row asked for a plate and its status carries a factor.
  if (v.buckling.asked && has_factor(v.buckling.result.status)) {
    governing.add(Check::buckling, v.buckling.result.factor);
  }
  return row_margin(governing, required);
}

// The criterion numbers of the table spellings are the record's.
static_assert(MAXIMUM_STRESS == 1 && TSAI_HILL == 2 && TSAI_WU == 3 && MAXIMUM_STRAIN == 4 &&
              HASHIN == 5 && PUCK == 6);

}  // namespace

bool read_load_case(const std::vector<std::string>& fields, const TableColumns& columns,
                    CsvDialect dialect, LoadCase& load_case, std::string& error) {
  try {
    // A row whose field count differs from the header's is refused before any field is read.
    if (fields.size() != columns.count) {
      throw RowError{"the row has " + std::to_string(fields.size()) + " fields, the header " +
                     std::to_string(columns.count)};
    }
    const RowReader<std::vector<std::string>> reader(fields, columns, dialect);
    // read_case returns a fresh LoadCase, so the name the caller set is saved and put back.
    std::string name = load_case.name;
    load_case = read_case(reader);
    load_case.name = std::move(name);
    return true;
  } catch (const RowError& fault) {
    error = fault.message;
    return false;
  }
}

namespace {

template <class Fields>
RowFiles files_of_row(const Fields& fields, const TableColumns& columns, long row,
                      bool events_files) {
  RowFiles files;
  // A row asks for no file when its analysis would refuse it or write nothing: a wrong field
  // count, an unknown analysis, a last-ply row with an envelope or without events files, or a
  // first-ply row without an envelope.
  if (fields.size() != columns.count) return files;
  // Names and choices only: the dialect does not matter.
  const RowReader<Fields> reader(fields, columns, kCommaCsv);
  bool last_ply = false;
  if (!read_analysis_choice(reader.field(Input::analysis).value_or(""), last_ply)) return files;
  const auto envelope = reader.field(Input::envelope);
  const bool has_envelope = envelope && !trimmed_cell(*envelope).empty();
  if (last_ply ? !events_files || has_envelope : !has_envelope) return files;
  // A name that is not plain gives no file here; the row's analysis refuses it and gives the
  // reason.
  try {
    (last_ply ? files.events : files.envelope) =
        row_file_name(reader, row) + (last_ply ? ".csv" : ".txt");
  } catch (const RowError&) {
  }
  return files;
}

}  // namespace

RowFiles requested_row_files(const std::vector<std::string>& fields, const TableColumns& columns,
                             long row, bool events_files) {
  return files_of_row(fields, columns, row, events_files);
}

RowFiles requested_row_files(std::span<const RowCell> cells, const TableColumns& columns, long row,
                             bool events_files) {
  return files_of_row(cells, columns, row, events_files);
}

std::string RowFileNames::claim(const RowFiles& files, long row) {
  for (const std::string* file : {&files.envelope, &files.events}) {
    if (file->empty()) continue;
    // try_emplace keeps the first row for each file name, so the same row claiming again is not
    // refused.
    const auto [at, first] = first_row_.try_emplace(*file, row);
    if (!first && at->second != row) {
      // Both file names end in the four-byte extension .txt or .csv, as files_of_row builds them.
      const std::string name = file->substr(0, file->size() - 4);  // without .txt or .csv
      return "name: '" + name + "' is the name of row " + std::to_string(at->second) +
             " too: its file " + *file + " is kept";
    }
  }
  return {};
}

void refuse_row(RowResult& result, std::string message) {
  result.values.fail(std::move(message));
  // Clearing the names makes write_row_envelope and write_row_events do nothing for this row.
  result.envelope_name.clear();
  result.envelope_text.clear();
  result.events_name.clear();
  result.events_text.clear();
}

bool is_plain_file_name(const std::string& name) {
  // The limit of 200 counts bytes, not characters.
  if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Control bytes and DEL are refused. Bytes from 0x80 up pass, so UTF-8 names are allowed.
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7f) return false;
  }
  return true;
}

// The record and the last-ply state are allocated once and reused for every row. Columns and
// materials are held by reference and must outlive the analyser.
RowAnalyser::RowAnalyser(const TableColumns& columns, const MaterialSet& materials,
                         std::string envelope_folder, CsvDialect dialect, bool events_files)
    : columns_(columns),
      materials_(materials),
      envelope_folder_(std::move(envelope_folder)),
      dialect_(dialect),
      record_(std::make_unique<LaminateProblem>()),
      events_files_(events_files),
      last_ply_(std::make_unique<LastPlyFailure>()) {}

RowAnalyser::~RowAnalyser() = default;

void RowAnalyser::analyse(const std::vector<std::string>& fields, long row, RowResult& result) {
  analyse_fields(fields, row, result);
}

void RowAnalyser::analyse(std::span<const std::string_view> fields, long row, RowResult& result) {
  analyse_fields(fields, row, result);
}

void RowAnalyser::analyse(std::span<const RowCell> cells, long row, RowResult& result) {
  analyse_fields(cells, row, result);
}

void RowAnalyser::analyse(const CsvRecord& record, long row, RowResult& result) {
  // A record the reader could not take is never analysed: the row becomes an error naming its
  // line, with no files.
  if (record.error.empty()) {
    analyse_fields(record.fields, row, result);
    return;
  }
  result.values.fail("line " + std::to_string(record.line) + ": " + record.error);
  result.envelope_name.clear();
  result.envelope_text.clear();
  result.events_name.clear();
  result.events_text.clear();
}

// Assigning a fresh RowValues clears every flag, so analysed is false and row_status_text reports
// the error.
void RowValues::fail(std::string message) {
  *this = RowValues();
  error = std::move(message);
}

void write_row_events(const std::string& folder, RowResult& result) {
  if (result.events_name.empty()) return;
  std::string error;
  // The folder is joined by plain concatenation, which is why it must be "" or end with '/'. A
  // failed write makes the row an error but keeps its file name and text.
  if (!write_whole_file(folder + result.events_name, result.events_text, error)) {
    result.values.fail("events: " + error);
  }
}

void write_row_envelope(const std::string& folder, RowResult& result) {
  if (result.envelope_name.empty()) return;
  std::string error;
  if (!write_whole_file(folder + result.envelope_name, result.envelope_text, error)) {
    result.values.fail("envelope_file: " + error);
  }
}

std::string row_status_text(const RowValues& values) {
  if (values.analysed) return std::string(outcome_status(values.outcome));
  return "error: " + values.error;
}

std::optional<float> result_real(const RowValues& values, size_t column) {
  switch (column) {
    case kLoadFactor:
      // Each column has a value only when its flag says the row has one; otherwise the cell stays
      // empty.
      return values.has_failure ? std::optional(values.load_factor) : std::nullopt;
    case kEx:
      return values.has_constants ? std::optional(values.constants.ex) : std::nullopt;
    case kEy:
      return values.has_constants ? std::optional(values.constants.ey) : std::nullopt;
    case kGxy:
      return values.has_constants ? std::optional(values.constants.gxy) : std::nullopt;
    case kNuxy:
      return values.has_constants ? std::optional(values.constants.nuxy) : std::nullopt;
    case kFirstPlus:
      return values.has_axis_factors ? std::optional(values.first_plus) : std::nullopt;
    case kFirstMinus:
      return values.has_axis_factors ? std::optional(values.first_minus) : std::nullopt;
    case kSecondPlus:
      return values.has_axis_factors ? std::optional(values.second_plus) : std::nullopt;
    case kSecondMinus:
      return values.has_axis_factors ? std::optional(values.second_minus) : std::nullopt;
    default:
      if (column >= kFailureLoads && column < kFailureLoads + RESULTANT_COUNT &&
          values.has_failure) {
        return values.failure_loads[column - kFailureLoads];
      }
      return std::nullopt;
  }
}

void write_row_fields(const RowValues& values, CsvDialect dialect, std::vector<std::string>& out) {
  // Every result column starts empty. Only the real columns, the critical ply, the failure mode,
  // the envelope file and the status are filled here.
  out.assign(kResultColumns.size(), std::string());
  for (size_t c = 0; c < kResultColumns.size(); ++c) {
    if (result_kind(c) != ResultKind::real) continue;
    if (const std::optional<float> value = result_real(values, c)) {
      out[c] = csv_number_text(*value, dialect);
    }
  }
  if (values.has_failure) {
    out[kCriticalPly] = std::to_string(values.critical_ply);
    out[kFailureMode] = failure_mode_name(values.failure_mode);
  }
  out[kEnvelopeFile] = values.envelope_file;
  out[kStatus] = row_status_text(values);
}

template <class Fields>
void RowAnalyser::analyse_fields(const Fields& fields, long row, RowResult& result) {
  RowValues& out = result.values;
  // Everything from the previous use of `result` is cleared first, because the same result object
  // may be reused.
  out = RowValues();
  result.envelope_name.clear();
  result.envelope_text.clear();
  result.events_name.clear();
  result.events_text.clear();
  LaminateProblem& p = *record_;
  // Building the reader reads nothing, so it may come before the field-count check.
  const RowReader<Fields> reader(fields, columns_, dialect_);
  try {
    if (fields.size() != columns_.count) {
      throw RowError{"the row has " + std::to_string(fields.size()) + " fields, the header " +
                     std::to_string(columns_.count)};
    }
    read_row(reader, materials_, p);
    std::optional<PlateRequest> plate;
    std::string plate_error;
    if (!read_plate_request(reader.number(Input::plate_a, "plate_a"),
                            reader.number(Input::plate_b, "plate_b"), reader.field(Input::buckling),
                            reader.number(Input::buckling_tolerance, "buckling_tolerance"), plate,
                            plate_error)) {
      throw RowError{plate_error};
    }
    // The plate buckles under the row's in-plane loads, whichever analysis
    // the row asks for.
    const InPlaneLoads plate_loads{p.unit_loads(1), p.unit_loads(2), p.unit_loads(3)};
    const auto analyse_plate = [&] {
      // Each branch calls this only after its solve. A row without a plate request computes no
      // buckling.
      if (plate && !analyse_row_plate(*plate, p.abd, plate_loads, out.buckling, plate_error)) {
        throw RowError{plate_error};
      }
    };
    // A missing required value defaults to 1.
    const float required = reader.number(Input::required, "required").value_or(1.0f);
    if (std::string fault = required_fault(required); !fault.empty()) {
      throw RowError{"required: " + fault};
    }
    bool last_ply = false;
    if (!read_analysis_choice(reader.field(Input::analysis).value_or(""), last_ply)) {
      throw RowError{analysis_refusal(*reader.field(Input::analysis))};
    }
    const auto envelope = reader.field(Input::envelope);
    const bool has_envelope = envelope && !trimmed_cell(*envelope).empty();
    // A last-ply row writes an events file, not an envelope, so it may not ask for both.
    if (last_ply && has_envelope) throw RowError{"analysis: a last-ply row takes no envelope"};
    if (last_ply) {
      const float degradation =
          reader.number(Input::degradation, "degradation").value_or(DEFAULT_DEGRADATION);
      if (std::string fault = degradation_fault(degradation); !fault.empty()) {
        throw RowError{"degradation: " + fault};
      }
      // The name is checked before solving, so a row with a bad name is refused without any
      // analysis.
      const std::string name = row_file_name(reader, row);
      // The first-ply columns as a first-ply row has them, the constants
      // of the intact laminate: before the discounts change the record.
      const GivenLoadsSolution s = solve_given_loads_in_place(p);
      analyse_plate();
      put_first_ply_values(s, p, out);
      // Degrades the record in place; after this call p no longer holds the intact laminate.
      solve_last_ply_failure_in_place(p, degradation, *last_ply_);
      put_last_ply_values(*last_ply_, dialect_, out.last_ply);
      // The margin reads the first-ply, last-ply and buckling values, so it must come after all
      // three are put.
      out.margin = margin_of_row(out, required);
      // An events file is made only when events files are on and the last-ply analysis ends in
      // failure.
      if (events_files_ && last_ply_->outcome == Outcome::failure) {
        result.events_name = name + ".csv";
        result.events_text = events_file_text(*last_ply_, dialect_);
      }
      return;
    }
    if (!has_envelope) {
      const GivenLoadsSolution s = solve_given_loads_in_place(p);
      analyse_plate();
      put_first_ply_values(s, p, out);
      out.margin = margin_of_row(out, required);
      return;
    }
    const auto [first, second] = read_envelope_pair(*envelope);
    const std::string name = row_file_name(reader, row);
    p.envelope_first = first;
    p.envelope_second = second;
    // The envelope solve starts from zero loads in the record; the row's loads do not enter it.
    for (int j = 1; j <= RESULTANT_COUNT; ++j) p.unit_loads(j) = 0;
    const EnvelopeSolution s = solve_envelope_in_place(p);
    analyse_plate();
    out.constants = membrane_constants(p);
    out.has_constants = true;
    out.analysed = true;
    // A laminate that fails without load gets no axis factors and no envelope file, only its
    // constants.
    if (s.fails_without_load) {
      out.outcome = Outcome::fails_without_load;
      return;
    }
    out.has_axis_factors = true;
    out.first_plus = s.first_plus;
    out.first_minus = s.first_minus;
    out.second_plus = s.second_plus;
    out.second_minus = s.second_minus;
    result.envelope_name = name + ".txt";
    std::ostringstream text;
    write_envelope_file(text, p);
    result.envelope_text = text.str();
    // The column shows the folder as the caller names it. The file itself is written later by
    // write_row_envelope, which can still turn the row into an error.
    out.envelope_file = envelope_folder_ + result.envelope_name;
    out.outcome = Outcome::failure;
  } catch (const RowError& error) {
    // A row fault and a problem the engine refuses both end as an error row with no files.
    out.fail(error.message);
    result.envelope_name.clear();
    result.envelope_text.clear();
    result.events_name.clear();
    result.events_text.clear();
  } catch (const InvalidProblem& error) {
    out.fail(error.what());
    result.envelope_name.clear();
    result.envelope_text.clear();
    result.events_name.clear();
    result.events_text.clear();
  }
}

}  // namespace quarven::tables
