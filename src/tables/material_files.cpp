/*
 * Reads the console program's PROPERTY and FSTRS.DAT pair and its LAMINATE files into a
 * MaterialSet or LaminateProblem, and converts between that pair and named library materials in
 * both directions. Each reader takes its file whole, parses it through a LineSource so a failure
 * can name a line, and builds its error as "name:line: reason" through refuse. console_files_of
 * writes the pair, parses its own output as the console would, and compares every value bit for
 * bit with what it was given. fields_of and the two field tables fix one order of fourteen values,
 * used both by that comparison and by library_of_console_files.
 */
#include "tables/material_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sstream>

#include "analysis/problem_input.h"
#include "input/data_contents.h"
#include "records/csv.h"
#include "records/free_form.h"
#include "records/small_file.h"

namespace quarven::tables {

// Qualified with the outer namespace, so the call reaches the library reader rather than this
// function itself.
bool read_small_file(const std::string& name, std::string& bytes, std::string& error) {
  return quarven::read_small_file(name, bytes, error);
}

bool file_exists(const std::string& name) {
  struct stat info {};
  // A successful stat means only that the name exists; it says nothing of its type or whether it
  // can be read.
  return ::stat(name.c_str(), &info) == 0;
}

namespace {

bool refuse(const std::string& name, int line, const std::string& why, std::string& error) {
  error = name;
  if (line > 0) error += ':' + std::to_string(line);
  error += ": " + why;
  return false;
}

}  // namespace

bool read_material_files(const std::string& property, const std::string& strengths,
                         MaterialSet& set, std::string& error) {
  // The lambda carries `error` so the calls below need not pass it; inside it the name is
  // qualified to reach the helper, not the lambda being declared.
  auto refuse = [&](const std::string& name, int line, const std::string& why) {
    return tables::refuse(name, line, why, error);
  };
  auto p = std::make_unique<LaminateProblem>();
  std::string bytes, reason;
  if (!read_small_file(property, bytes, reason)) return refuse(property, 0, reason);
  {
    std::istringstream in(bytes);
    LineSource source(in, property);
    if (read_property_content(source, *p) != ContentRead::read) {
      if (p->material_count > MAX_MATERIALS) {
        return refuse(property, 1, std::to_string(p->material_count) + " materials, at most 5");
      }
      return refuse(property, source.line_number(),
                    "not a number, or the file ends before its materials do");
    }
    // A count that reads but is below 1 is refused as well.
    if (p->material_count < 1) return refuse(property, 1, "no materials");
  }
  if (!read_small_file(strengths, bytes, reason)) {
    return refuse(strengths, 0, reason);
  }
  {
    std::istringstream in(bytes);
    LineSource source(in, strengths);
    // The strengths are read into the same problem, so they are checked against the material count
    // PROPERTY gave.
    const ContentRead outcome = read_strengths_content(source, *p, OnBadValue::report);
    if (outcome == ContentRead::incompatible) {
      return refuse(strengths, 1,
                    "strengths written for another number of materials than the " +
                        std::to_string(p->material_count) + " of " + property);
    }
    if (outcome != ContentRead::read) {
      return refuse(strengths, source.line_number(),
                    "not a number, or the file ends before its strengths do");
    }
  }
  // `set` is written only here, after both files have read, so on any false return it is left
  // untouched.
  set.count = p->material_count;
  set.materials = p->materials;
  set.strengths = p->strengths;
  const size_t slash = property.find_last_of('/');
  // Only the text after the last '/' is kept: "run/PROPERTY" gives "PROPERTY", and a name with no
  // slash is kept whole.
  set.property_name = slash == std::string::npos ? property : property.substr(slash + 1);
  return true;
}

bool read_laminate_file(const std::string& name, const MaterialSet& set, LaminateProblem& problem,
                        std::string& error) {
  std::string bytes, reason;
  if (!read_small_file(name, bytes, reason)) return refuse(name, 0, reason, error);
  std::istringstream in(bytes);
  LineSource source(in, name);
  // The count is set before reading so the reader can check each ply's material number against it.
  problem.material_count = set.count;
  switch (read_laminate_content(source, problem, OnBadValue::report)) {
    case ContentRead::read:
      return true;
    case ContentRead::incompatible:
      return refuse(name, source.line_number(),
                    "a ply count outside 1.." + std::to_string(CONSOLE_MAX_PLIES) +
                        ", or a ply of a material " + set.property_name + " does not have (" +
                        std::to_string(set.count) + " materials)",
                    error);
    default:
      return refuse(name, source.line_number() > 0 ? source.line_number() : 1,
                    "not a number, or the file ends before its plies do", error);
  }
}

namespace {

// The nine properties of PROPERTY and the five strengths of FSTRS.DAT, as
// library fields, in the files' order.
constexpr MaterialField kPropertyFields[] = {
    MaterialField::e1,    MaterialField::e2,     MaterialField::nu12,
    MaterialField::g12,   MaterialField::alpha1, MaterialField::alpha2,
    MaterialField::beta1, MaterialField::beta2,  MaterialField::ply_thickness};
constexpr MaterialField kStrengthFields[] = {
    MaterialField::xt, MaterialField::xc, MaterialField::yt, MaterialField::yc, MaterialField::s};

// The values of a problem's material as library fields, in the order above.
void fields_of(const LaminateProblem& p, int m, float (&values)[14]) {
  const Material& a = p.materials(m);
  const MaterialStrength& s = p.strengths(m);
  // This order must match kPropertyFields followed by kStrengthFields: index k below 9 is a
  // property, and 9 to 13 is strength k - 9.
  const float all[14] = {a.e11,
                         a.e22,
                         a.nu12,
                         a.g12,
                         a.alpha11,
                         a.alpha22,
                         a.beta11,
                         a.beta22,
                         a.thickness,
                         s.sig11_tension,
                         s.sig11_compression,
                         s.sig22_tension,
                         s.sig22_compression,
                         s.sig12_shear};
  std::copy(std::begin(all), std::end(all), std::begin(values));
}

}  // namespace

bool console_files_of(const std::vector<const NamedMaterial*>& materials, std::string& property,
                      std::string& strengths, std::string& notes, std::string& error) {
  // An empty list, or one longer than MAX_MATERIALS, is refused before anything is built.
  if (materials.empty() || materials.size() > MAX_MATERIALS) {
    error = std::to_string(materials.size()) + " materials: the console's files hold 1 to " +
            std::to_string(MAX_MATERIALS);
    return false;
  }
  auto p = std::make_unique<LaminateProblem>();
  p->material_count = static_cast<int>(materials.size());
  // Materials in the problem are numbered from 1 while the vector counts from 0, hence m - 1.
  for (int m = 1; m <= p->material_count; ++m) {
    const NamedMaterial& n = *materials[static_cast<size_t>(m - 1)];
    // Each material is compared with the first, so the error names the first one whose system
    // differs.
    if (n.units != materials[0]->units) {
      error = n.name + " is in " + std::string(unit_system_text(n.units)) + ", " +
              materials[0]->name + " in " + std::string(unit_system_text(materials[0]->units)) +
              ": the console's files hold one unit system";
      return false;
    }
    if (const auto missing = n.missing_for_analysis()) {
      error = n.name + " has no " + std::string(material_field_name(*missing));
      return false;
    }
    p->materials(m) = n.material();
    p->strengths(m) = n.strength();
  }
  property = property_content(*p);
  strengths = strengths_content(*p);
  // Read back as the console reads them: every value that comes out
  // otherwise is told.
  auto back = std::make_unique<LaminateProblem>();
  std::istringstream property_in(property), strengths_in(strengths);
  LineSource property_source(property_in, "PROPERTY"), strengths_source(strengths_in, "FSTRS.DAT");
  // A failure here means the texts just written do not parse; it is reported as one general error.
  if (read_property_content(property_source, *back) != ContentRead::read ||
      read_strengths_content(strengths_source, *back, OnBadValue::report) != ContentRead::read) {
    error = "the files written do not read back";
    return false;
  }
  notes.clear();
  for (int m = 1; m <= p->material_count; ++m) {
    float given[14], kept[14];
    fields_of(*p, m, given);
    fields_of(*back, m, kept);
    for (int k = 0; k < 14; ++k) {
      // Bit for bit (std::bit_cast is missing from the WebAssembly library).
      if (std::memcmp(&given[k], &kept[k], sizeof(float)) == 0) continue;
      // Indices below 9 map to property fields and the file PROPERTY; 9 to 13 map to strengths and
      // FSTRS.DAT.
      const MaterialField f = k < 9 ? kPropertyFields[k] : kStrengthFields[k - 9];
      notes += materials[static_cast<size_t>(m - 1)]->name + ": " +
               std::string(material_field_name(f)) + " " + csv_number_text(given[k], kCommaCsv) +
               " is " + csv_number_text(kept[k], kCommaCsv) + " in " +
               (k < 9 ? "PROPERTY" : "FSTRS.DAT") + "\n";
    }
  }
  return true;
}

std::vector<NamedMaterial> library_of_console_files(const MaterialSet& set, UnitSystem units) {
  std::vector<NamedMaterial> out;
  auto p = std::make_unique<LaminateProblem>();
  // The set is first put into a problem so that fields_of, which reads a LaminateProblem, can give
  // each material's fourteen values.
  put_materials(set, *p);
  for (int m = 1; m <= set.count; ++m) {
    NamedMaterial n;
    // Names follow the files' order from 1: "material-1", "material-2", and so on.
    n.name = "material-" + std::to_string(m);
    n.units = units;
    n.source = set.property_name + " material " + std::to_string(m);
    float values[14];
    fields_of(*p, m, values);
    for (int k = 0; k < 14; ++k) {
      // Every field is assigned, zeros included, so each value the files hold is carried into the
      // record.
      n[k < 9 ? kPropertyFields[k] : kStrengthFields[k - 9]] = values[k];
    }
    out.push_back(std::move(n));
  }
  return out;
}

}  // namespace quarven::tables
