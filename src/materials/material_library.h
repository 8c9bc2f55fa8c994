// A material library: named ply materials, one record a line of a CSV file
// with a header, every property in its labelled column and each record's
// unit system stated in its `units` column.
//
//   name,units,E1,E2,G12,nu12,alpha1,alpha2,beta1,beta2,ply_thickness,density,
//   Xt,Xc,Yt,Yc,S,eps1t,eps1c,eps2t,eps2c,gamma12,ST,p_plus,p_minus,F12star,
//   class,source
//
// Units: "MPa mm" (moduli and strengths in MPa, thickness in mm, expansion
// per degree Celsius, density in kg/m^3) or "psi in" (psi, inches, per
// degree Fahrenheit, lb/in^3). Moisture expansion is per percent moisture by
// weight, strains are plain strains. Only name, units, E1, E2, G12 and nu12
// must be given; an empty field is a property no source gives, and takes the
// documented default where there is one (no expansion, the criteria's own
// defaults) or is refused where an analysis needs it (the ply thickness, the
// strengths).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "problem/criterion_parameters.h"
#include "problem/problem.h"

namespace quarven {

enum class UnitSystem { mpa_mm, psi_in };

// The text of a unit system in a library's units column: "MPa mm", "psi in".
std::string_view unit_system_text(UnitSystem units);
// The unit system a text names, in any case: "MPa mm", "psi in"; nothing
// for any other text.
std::optional<UnitSystem> unit_system_named(std::string_view text);
// The unit of a force per unit width (a load) in a system: "N/mm", "lbf/in".
std::string_view load_unit_text(UnitSystem units);

// The properties of a library record, in the order of its columns.
enum class MaterialField {
  e1,
  e2,
  g12,
  nu12,
  alpha1,
  alpha2,
  beta1,
  beta2,
  ply_thickness,
  density,
  xt,
  xc,
  yt,
  yc,
  s,
  eps1t,
  eps1c,
  eps2t,
  eps2c,
  gamma12,
  st,
  p_plus,
  p_minus,
  f12_star,
  count
};
inline constexpr int kMaterialFieldCount = static_cast<int>(MaterialField::count);

// A property's column name: "E1", "ply_thickness", "F12star".
std::string_view material_field_name(MaterialField field);

struct NamedMaterial {
  std::string name;
  std::string material_class;  // "carbon/epoxy": for the reader, not used
  std::string source;          // where the values come from
  UnitSystem units = UnitSystem::mpa_mm;
  // Each property as given; nothing where the record leaves it empty.
  std::optional<float> value[kMaterialFieldCount];

  std::optional<float> operator[](MaterialField f) const { return value[static_cast<int>(f)]; }
  std::optional<float>& operator[](MaterialField f) { return value[static_cast<int>(f)]; }

  // The elastic constants, expansion and thickness as a problem record holds
  // them; an empty expansion coefficient is 0, an empty thickness 0.
  Material material() const;
  // The five strengths; an empty one is 0.
  MaterialStrength strength() const;
  // The criteria's parameters: the material's own where given, the
  // criteria's defaults where not.
  CriterionParameters criterion_parameters() const;
  // The first property an analysis needs that the record does not give
  // (the ply thickness, then the strengths in column order), or nothing.
  std::optional<MaterialField> missing_for_analysis() const;
};

struct MaterialLibrary {
  std::string file;  // names the library in messages
  std::vector<NamedMaterial> materials;

  // The material of that name (compared exactly), or null.
  const NamedMaterial* find(std::string_view name) const;
};

// Reads a library from its text. False with `error` naming the file, the
// line and the field: "lib.csv:4: E2: not a number", "lib.csv:1: column
// 'E3' is not a property of a material".
bool read_material_library(std::string_view text, const std::string& file, MaterialLibrary& library,
                           std::string& error);

// Reads a library file whole (at most 16 MiB).
bool read_material_library_file(const std::string& path, MaterialLibrary& library,
                                std::string& error);

// The text of a library, which read_material_library reads back into the
// same values: every number its shortest exact decimal, lines ended by CR LF.
std::string material_library_text(const std::vector<NamedMaterial>& materials);

// The material converted to another unit system: lengths by 25.4 mm per
// inch, stresses by 4.4482216152605 / 25.4^2 MPa per psi (exact), expansion by 9/5
// degrees Fahrenheit per degree Celsius, density by 27679.9047102 kg/m^3 per
// lb/in^3; strains, Poisson's ratio, moisture expansion and Puck's and Tsai-Wu's
// parameters unchanged. Each value is taken as its shortest decimal, converted
// in double and rounded once, so that a value typed in one system and
// converted there and back comes out as typed.
NamedMaterial converted(const NamedMaterial& material, UnitSystem to);

}  // namespace quarven
