/*
 * Reads, checks, writes and converts CSV material libraries. read_material_library maps each
 * header column to a property or to the name, units, class or source column. It then checks every
 * record cell by cell with name_fault and value_fault, and checks the whole record for units, the
 * four required moduli, a positive definite compliance and a unique name, stopping at the first
 * fault. material_library_text writes every column in a fixed order that the reader takes back,
 * and converted rescales the unit-bearing properties between MPa mm and psi in. The NamedMaterial
 * accessors turn a record into the problem's Material, MaterialStrength and CriterionParameters,
 * with 0 or the criteria's defaults where cells are empty.
 */
#include "materials/material_library.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "records/cell_text.h"
#include "records/csv.h"
#include "records/number_text.h"
#include "records/small_file.h"

namespace quarven {
namespace {

// The names must follow MaterialField's order, because material_field_name, the reader and the
// writer all index this array by the enum's value.
constexpr std::array<std::string_view, kMaterialFieldCount> kFieldNames = {
    "E1",      "E2",      "G12", "nu12",   "alpha1",  "alpha2", "beta1", "beta2", "ply_thickness",
    "density", "Xt",      "Xc",  "Yt",     "Yc",      "S",      "eps1t", "eps1c", "eps2t",
    "eps2c",   "gamma12", "ST",  "p_plus", "p_minus", "F12star"};

// The columns that are not properties.
constexpr std::string_view kName = "name", kUnits = "units", kClass = "class", kSource = "source";

// The columns of a written library, in order.
std::vector<std::string_view> written_header() {
  // Name and units come first, then the 24 properties in enum order, then class and source: 28
  // columns, each of which the reader recognises once.
  std::vector<std::string_view> header{kName, kUnits};
  header.insert(header.end(), kFieldNames.begin(), kFieldNames.end());
  header.push_back(kClass);
  header.push_back(kSource);
  return header;
}

bool is_name_character(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '+';
}

// What is wrong with a name, or nothing: a name stands in laminate codes
// after ':', so it is a letter followed by letters, digits, '-', '.', '+'.
std::string name_fault(std::string_view name) {
  if (name.empty()) return "empty";
  // Only an ASCII letter may start a name, so "2A" is refused even though the loop below would
  // accept every one of its characters.
  if (!((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'))) {
    std::string fault = "'";
    fault.append(name).append("' does not begin with a letter");
    return fault;
  }
  for (char c : name) {
    if (!is_name_character(c)) {
      std::string fault = "'";
      fault.append(name).append("' holds '").append(1, c);
      fault.append("' (a name is letters, digits, '-', '.' and '+')");
      return fault;
    }
  }
  return {};
}

// What is wrong with a property's value, or nothing.
std::string value_fault(MaterialField field, float v) {
  // Zero is refused wherever the value must be greater than 0, so a ply thickness of 0 fails. The
  // expansion coefficients alpha and beta fall to the default case and may take any finite value,
  // negative included.
  switch (field) {
    case MaterialField::e1:
    case MaterialField::e2:
    case MaterialField::g12:
    case MaterialField::ply_thickness:
    case MaterialField::density:
    case MaterialField::xt:
    case MaterialField::xc:
    case MaterialField::yt:
    case MaterialField::yc:
    case MaterialField::s:
    case MaterialField::eps1t:
    case MaterialField::eps1c:
    case MaterialField::eps2t:
    case MaterialField::eps2c:
    case MaterialField::gamma12:
    case MaterialField::st:
      return v > 0 ? "" : "must be greater than 0";
    case MaterialField::nu12:
      return v > -1 && v < 1 ? "" : "must lie between -1 and 1";
    case MaterialField::p_plus:
    case MaterialField::p_minus:
      return v >= 0 && v < 1 ? "" : "must lie from 0 up to 1";
    case MaterialField::f12_star:
      return v > -1 && v < 1 ? "" : "must lie between -1 and 1";
    default:
      return "";
  }
}

}  // namespace

std::optional<UnitSystem> unit_system_named(std::string_view text) {
  // folded_cell is applied before the comparison, so the case of the text does not matter. An
  // empty units cell matches neither name and gives nothing, which the reader reports as a bad
  // unit system.
  const std::string folded = folded_cell(text);
  if (folded == "mpa mm") return UnitSystem::mpa_mm;
  if (folded == "psi in") return UnitSystem::psi_in;
  return std::nullopt;
}

std::string_view unit_system_text(UnitSystem units) {
  // Any value other than psi_in is written as "MPa mm".
  return units == UnitSystem::psi_in ? "psi in" : "MPa mm";
}

std::string_view load_unit_text(UnitSystem units) {
  return units == UnitSystem::psi_in ? "lbf/in" : "N/mm";
}

std::string_view material_field_name(MaterialField field) {
  // field must be one of the properties; MaterialField::count would index one past the array.
  return kFieldNames[static_cast<size_t>(field)];
}

Material NamedMaterial::material() const {
  // An empty property reads as 0 here, so a missing thickness or expansion reaches the problem
  // record as 0.
  auto get = [&](MaterialField f) { return (*this)[f].value_or(0.0f); };
  Material m;
  m.e11 = get(MaterialField::e1);
  m.e22 = get(MaterialField::e2);
  m.nu12 = get(MaterialField::nu12);
  m.g12 = get(MaterialField::g12);
  m.alpha11 = get(MaterialField::alpha1);
  m.alpha22 = get(MaterialField::alpha2);
  m.beta11 = get(MaterialField::beta1);
  m.beta22 = get(MaterialField::beta2);
  m.thickness = get(MaterialField::ply_thickness);
  return m;
}

MaterialStrength NamedMaterial::strength() const {
  auto get = [&](MaterialField f) { return (*this)[f].value_or(0.0f); };
  MaterialStrength s;
  s.sig11_tension = get(MaterialField::xt);
  s.sig11_compression = get(MaterialField::xc);
  s.sig22_tension = get(MaterialField::yt);
  s.sig22_compression = get(MaterialField::yc);
  s.sig12_shear = get(MaterialField::s);
  return s;
}

CriterionParameters NamedMaterial::criterion_parameters() const {
  CriterionParameters p;
  // The library's columns of the parameters, in the order of the record's.
  constexpr MaterialField fields[CRITERION_PARAMETER_COUNT] = {
      MaterialField::eps1t,  MaterialField::eps1c,   MaterialField::eps2t,
      MaterialField::eps2c,  MaterialField::gamma12, MaterialField::st,
      MaterialField::p_plus, MaterialField::p_minus, MaterialField::f12_star};
  for (int k = 0; k < CRITERION_PARAMETER_COUNT; ++k) {
    // Only given columns overwrite p. Any other parameter keeps what CriterionParameters was
    // constructed with, e.g. p_plus 0.35 when that cell is empty.
    if (const auto v = (*this)[fields[k]]) criterion_parameter(p, k) = *v;
  }
  return p;
}

std::optional<MaterialField> NamedMaterial::missing_for_analysis() const {
  for (auto f : {MaterialField::ply_thickness, MaterialField::xt, MaterialField::xc,
                 MaterialField::yt, MaterialField::yc, MaterialField::s}) {
    if (!(*this)[f]) return f;
  }
  return std::nullopt;
}

const NamedMaterial* MaterialLibrary::find(std::string_view name) const {
  // The search is linear and case-sensitive. The pointer points into materials and is valid only
  // while that vector is not changed.
  for (const auto& m : materials) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

bool read_material_library(std::string_view text, const std::string& file, MaterialLibrary& library,
                           std::string& error) {
  // Builds "file:line: why" in error and returns false, so each failure path is one return
  // statement.
  auto refuse = [&](std::int64_t line, const std::string& why) {
    error = file + ":" + std::to_string(line) + ": " + why;
    return false;
  };
  std::istringstream in{std::string(text)};
  CsvReader reader(in);
  CsvRecord record;
  if (!reader.next(record)) return refuse(1, "no header");
  if (!record.error.empty()) return refuse(record.line, record.error);

  // The header: each column a property, the name, the units, the class or
  // the source, each at most once.
  constexpr int kNameColumn = kMaterialFieldCount, kUnitsColumn = kMaterialFieldCount + 1,
                kClassColumn = kMaterialFieldCount + 2, kSourceColumn = kMaterialFieldCount + 3;
  std::vector<int> meaning;
  // The four extra slots are for the name, units, class and source columns. meaning maps each
  // header position to a property index or to one of those four codes.
  std::array<bool, kMaterialFieldCount + 4> seen{};
  for (const std::string& cell : record.fields) {
    const std::string_view label = trimmed_cell(cell);
    int what = -1;
    for (int k = 0; k < kMaterialFieldCount; ++k) {
      // Both sides are folded, so "e1" matches E1. Property names are distinct, so at most one k
      // matches; a second column folding to the same name is caught by seen below.
      if (folded_cell(label) == folded_cell(kFieldNames[k])) what = k;
    }
    const std::string folded = folded_cell(label);
    if (folded == kName) what = kNameColumn;
    if (folded == kUnits) what = kUnitsColumn;
    if (folded == kClass) what = kClassColumn;
    if (folded == kSource) what = kSourceColumn;
    if (what < 0) {
      return refuse(record.line,
                    "column '" + std::string(label) + "' is not a property of a material");
    }
    if (seen[what]) return refuse(record.line, "column '" + std::string(label) + "' twice");
    seen[what] = true;
    meaning.push_back(what);
  }
  // Indices 0 to 3 are E1, E2, G12 and nu12 in MaterialField order. The error shows the first of
  // these that is missing, e.g. "no column 'G12'".
  for (int required : {kNameColumn, kUnitsColumn, 0, 1, 2, 3}) {
    if (!seen[required]) {
      const std::string_view label = required == kNameColumn    ? kName
                                     : required == kUnitsColumn ? kUnits
                                                                : kFieldNames[required];
      return refuse(record.line, "no column '" + std::string(label) + "'");
    }
  }

  std::vector<NamedMaterial> read;
  while (reader.next(record)) {
    if (!record.error.empty()) return refuse(record.line, record.error);
    // A line of one empty field, or one starting with '#', is a comment.
    if (record.fields.size() == 1 && trimmed_cell(record.fields[0]).empty()) continue;
    // A '#' in the first field makes the whole line a comment, whatever the other fields hold.
    if (!record.fields.empty() && trimmed_cell(record.fields[0]).starts_with('#')) continue;
    // Every record must have exactly as many fields as the header, even when its trailing cells
    // are empty.
    if (record.fields.size() != meaning.size()) {
      return refuse(record.line, std::to_string(record.fields.size()) + " fields, the header " +
                                     std::to_string(meaning.size()));
    }
    NamedMaterial m;
    std::string units_text;
    for (size_t c = 0; c < meaning.size(); ++c) {
      const std::string_view cell = trimmed_cell(record.fields[c]);
      const int what = meaning[c];
      if (what == kNameColumn) {
        if (std::string fault = name_fault(cell); !fault.empty()) {
          return refuse(record.line, "name: " + fault);
        }
        m.name = cell;
      } else if (what == kUnitsColumn) {
        units_text = cell;
      } else if (what == kClassColumn) {
        m.material_class = cell;
      } else if (what == kSourceColumn) {
        m.source = cell;
      } else if (!cell.empty()) {
        const std::string label(kFieldNames[what]);
        float v = 0;
        // Whether the number reader fails or returns an infinity, e.g. for 1e99, which is beyond
        // float's range, the message is the same.
        if (!read_csv_number(cell, kCommaCsv, v) || !std::isfinite(v)) {
          return refuse(record.line, label + ": '" + std::string(cell) + "' is not a number");
        }
        if (std::string fault = value_fault(static_cast<MaterialField>(what), v); !fault.empty()) {
          return refuse(record.line, label + ": " + std::string(cell) + " " + fault);
        }
        m.value[what] = v;
      }
    }
    // Units are resolved only after every cell is read, so the units column may stand anywhere in
    // the header.
    const auto units = unit_system_named(units_text);
    if (!units) {
      return refuse(record.line, "units: '" + units_text +
                                     "' is not a unit system of a library (MPa mm, psi in)");
    }
    m.units = *units;
    // The required moduli are checked only after the units, so a record with bad units and a
    // missing E1 reports the units.
    for (int k : {0, 1, 2, 3}) {
      if (!m.value[k]) {
        return refuse(record.line, std::string(kFieldNames[k]) + ": missing for " + m.name);
      }
    }
    // Positive definite ply compliance: nu12^2 < E1/E2.
    const double e1 = *m[MaterialField::e1], e2 = *m[MaterialField::e2];
    const double nu = *m[MaterialField::nu12];
    // value_fault has already made E1 and E2 positive, so this product is the same test as nu12^2
    // < E1/E2 without a division. For example, E1 = 1, E2 = 4 and nu12 = 0.6 give 0.36 * 4 = 1.44
    // ≥ 1, so the record is refused.
    if (nu * nu * e2 >= e1) {
      return refuse(record.line, "nu12: " + csv_number_text(float(nu), kCommaCsv) +
                                     " makes the ply's stiffness lose its meaning (nu12^2 "
                                     "E2/E1 must be below 1)");
    }
    // Names are compared exactly against every earlier record, so a duplicate is reported on the
    // line of its second use.
    for (const auto& earlier : read) {
      if (earlier.name == m.name) return refuse(record.line, "name: '" + m.name + "' twice");
    }
    read.push_back(std::move(m));
  }
  // library is assigned only here, so a refused text leaves the caller's library as it was.
  library.file = file;
  library.materials = std::move(read);
  return true;
}

bool read_material_library_file(const std::string& path, MaterialLibrary& library,
                                std::string& error) {
  std::string bytes, reason;
  // A file that cannot be read reports the path and the reason, with no line number.
  if (!read_small_file(path, bytes, reason)) {
    error = path + ": " + reason;
    return false;
  }
  return read_material_library(bytes, path, library, error);
}

std::string material_library_text(const std::vector<NamedMaterial>& materials) {
  std::string out;
  append_csv_record(out, written_header());
  for (const auto& m : materials) {
    std::vector<std::string> fields{m.name, std::string(unit_system_text(m.units))};
    for (int k = 0; k < kMaterialFieldCount; ++k) {
      // An absent value becomes an empty field, which the reader takes back as absent, so gaps
      // survive the round trip.
      fields.push_back(m.value[k] ? csv_number_text(*m.value[k], kCommaCsv) : std::string());
    }
    fields.push_back(m.material_class);
    fields.push_back(m.source);
    append_csv_record(out, fields);
  }
  return out;
}

NamedMaterial converted(const NamedMaterial& material, UnitSystem to) {
  // Same units: the record is returned unchanged.
  if (material.units == to) return material;
  // The factors below convert psi in to MPa mm, so going to psi in divides by them. For example,
  // 0.127 mm / 25.4 gives 0.005 in.
  const bool to_psi = to == UnitSystem::psi_in;
  // Exact factors: an inch is 25.4 mm, a pound-force 4.4482216152605 N, so
  // a psi is 4.4482216152605 / 25.4^2 MPa; a pound 0.45359237 kg.
  constexpr double mm_per_in = 25.4;
  constexpr double mpa_per_psi = 4.4482216152605 / (25.4 * 25.4);
  constexpr double kg_m3_per_lb_in3 = 0.45359237 / (0.0254 * 0.0254 * 0.0254);
  constexpr double fahrenheit_per_celsius = 9.0 / 5.0;
  NamedMaterial out = material;
  out.units = to;
  for (int k = 0; k < kMaterialFieldCount; ++k) {
    if (!out.value[k]) continue;
    double factor = 1;
    switch (static_cast<MaterialField>(k)) {
      case MaterialField::e1:
      case MaterialField::e2:
      case MaterialField::g12:
      case MaterialField::xt:
      case MaterialField::xc:
      case MaterialField::yt:
      case MaterialField::yc:
      case MaterialField::s:
      case MaterialField::st:
        factor = mpa_per_psi;
        break;
      case MaterialField::ply_thickness:
        factor = mm_per_in;
        break;
      case MaterialField::density:
        factor = kg_m3_per_lb_in3;
        break;
      case MaterialField::alpha1:
      case MaterialField::alpha2:
        // A degree Celsius is 9/5 degrees Fahrenheit: per degree Celsius
        // the expansion is 9/5 times that per degree Fahrenheit.
        factor = fahrenheit_per_celsius;
        break;
      default:
        // nu12, the moisture expansion, the strains, the Puck parameters and F12star carry no unit
        // and keep their value.
        continue;
    }
    // The value as its shortest decimal, the number the library holds as
    // text: a factor that is exact then gives the nearest float to the
    // exact product, whichever way the conversion runs.
    char buffer[kMaxNumberText + 1] = {};
    const std::string_view digits =
        write_shortest(std::span<char>(buffer, kMaxNumberText), *out.value[k]);
    // The shortest decimal is parsed into a double, so the product below is formed in double and
    // rounded to float only once.
    const double v = std::strtod(std::string(digits).c_str(), nullptr);
    out.value[k] = static_cast<float>(to_psi ? v / factor : v * factor);
  }
  return out;
}

}  // namespace quarven
