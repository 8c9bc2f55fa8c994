// The shipped library of published materials, compiled into the page (it has
// no files of its own), offered as values for the material table's fields.
#include <string>
#include <string_view>

#include "materials/material_library.h"
#include "web/figures.h"
#include "web/form_fields.h"
#include "web/page.h"

namespace quarven::web {
namespace {

// materials/published.csv as the build found it.
constexpr char kShippedText[] =
#include "published_materials.inc"
    ;

const MaterialLibrary& shipped() {
  static const MaterialLibrary library = [] {
    MaterialLibrary read;
    std::string error;
    // The build's own file: a fault in it fails the page's tests.
    if (!read_material_library(kShippedText, "published.csv", read, error)) read.materials.clear();
    return read;
  }();
  return library;
}

}  // namespace

std::vector<std::string> shipped_material_names() {
  std::vector<std::string> names;
  for (const NamedMaterial& m : shipped().materials) names.push_back(m.name);
  return names;
}

FileOpening shipped_material_fields(std::string_view name, int material) {
  FileOpening out;
  const NamedMaterial* m = shipped().find(name);
  if (!m) {
    out.message = "no shipped material '" + std::string(name) + "'";
    return out;
  }
  if (material < 1 || material > MAX_MATERIALS) {
    out.message = "choose a material from 1 to " + std::to_string(MAX_MATERIALS);
    return out;
  }
  // The form's fields in the record's order, each with the library's column.
  using F = MaterialField;
  constexpr F kProperties[9] = {F::e1,     F::e2,    F::nu12,  F::g12,          F::alpha1,
                                F::alpha2, F::beta1, F::beta2, F::ply_thickness};
  constexpr F kStrengths[5] = {F::xt, F::xc, F::yt, F::yc, F::s};
  std::string missing;
  auto put = [&](const char* field, F column, bool zero_when_empty) {
    const std::optional<float> value = (*m)[column];
    if (!value && !zero_when_empty) {
      missing += (missing.empty() ? "" : ", ") + std::string(material_field_name(column));
    }
    out.fields.emplace_back(indexed(field, material), value             ? shortest(*value)
                                                      : zero_when_empty ? "0"
                                                                        : "");
  };
  // An expansion no source gives is none, as the library takes it.
  for (size_t i = 0; i < 9; ++i) {
    const bool expansion = i >= 4 && i < 8;
    put(kPropertyNames[i], kProperties[i], expansion);
  }
  for (size_t i = 0; i < 5; ++i) put(kStrengthNames[i], kStrengths[i], false);
  out.ok = true;
  out.message = m->name + " in " + std::string(unit_system_text(m->units)) +
                (m->units == UnitSystem::psi_in ? " (loads in lbf/in)" : " (loads in N/mm)");
  if (!missing.empty()) out.message += "; its source gives no " + missing + ": type yours";
  return out;
}

}  // namespace quarven::web
