/*
 * Turns a parsed layup's material names into library materials numbered after the console files'
 * ones, then writes them into the problem record. resolve_named_materials must run first: it fixes
 * the order of `out.named` and renumbers the plies to match. put_named_materials then puts the
 * i-th named material at slot p.material_count + 1 + i, so the two agree when that count equals
 * `numbered`.
 */
#include "tables/named_materials.h"

#include "materials/shipped_library.h"

namespace quarven::tables {

std::string resolve_named_materials(Layup& layup, int numbered, const MaterialLibrary* library,
                                    std::optional<UnitSystem> units, LaminateMaterials& out) {
  out.named.clear();
  out.converted.clear();
  const int first_named = numbered + 1;
  for (const std::string& name : layup.material_names) {
    std::string why;
    const NamedMaterial* m = find_named_material(name, library, why);
    if (!m) return why;
    // The material about to be added takes slot first_named + its index, so the laminate is
    // refused once that slot passes MAX_MATERIALS.
    if (first_named + static_cast<int>(out.named.size()) > MAX_MATERIALS) {
      return "more than " + std::to_string(MAX_MATERIALS) + " materials in one laminate";
    }
    if (units) {
      // The loads' unit system was given: each material is converted to it.
      if (m->units != *units) out.converted.push_back(m->name);
      out.named.push_back(converted(*m, *units));
      continue;
    }
    // Otherwise the loads are in the materials' units: one system for all.
    if (!out.named.empty() && m->units != out.named.front().units) {
      // Every material is compared with the first one named, so a mixed list fails at the first
      // material in another system.
      const NamedMaterial& first = out.named.front();
      return m->name + " is in " + std::string(unit_system_text(m->units)) + ", " + first.name +
             " in " + std::string(unit_system_text(first.units)) +
             "; one unit system a laminate unless its loads' units are given (units: MPa mm or "
             "psi in), to which the others are converted";
    }
    out.named.push_back(*m);
  }
  for (LayupPly& ply : layup.plies) {
    // A negative ply material counts the names from -1. With numbered = 3, -1 becomes 4 and -2
    // becomes 5, the slots their names were given above.
    if (ply.material < 0) ply.material = first_named - ply.material - 1;
  }
  return "";
}

std::string put_named_materials(const LaminateMaterials& materials,
                                const CriterionParameters& common,
                                const bool (&overrides)[CRITERION_PARAMETER_COUNT],
                                LaminateProblem& p) {
  if (materials.named.empty()) return "";
  const int first = p.material_count + 1;
  p.parameters_per_material = true;
  // Once parameters are per material, the numbered materials must each carry the common parameters
  // themselves.
  for (int m = 1; m < first; ++m) p.material_parameters(m) = common;
  for (size_t i = 0; i < materials.named.size(); ++i) {
    const NamedMaterial& n = materials.named[i];
    const int slot = first + static_cast<int>(i);
    CriterionParameters c = n.criterion_parameters();
    for (int k = 0; k < CRITERION_PARAMETER_COUNT; ++k) {
      if (overrides[k]) criterion_parameter(c, k) = criterion_parameter(common, k);
    }
    if (const auto missing = n.missing_for_analysis()) {
      return n.name + " has no " + std::string(material_field_name(*missing)) +
             " in its library; add one in a library of your own";
    }
    p.materials(slot) = n.material();
    p.strengths(slot) = n.strength();
    p.material_parameters(slot) = c;
  }
  // material_count is set only after the loop, so on a fault above it still counts the numbered
  // materials alone.
  p.material_count = first - 1 + static_cast<int>(materials.named.size());
  return "";
}

}  // namespace quarven::tables
