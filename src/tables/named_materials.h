// The materials a laminate code names from a material library: looked up in
// the user's library, then in the shipped one, numbered after the console
// files' materials and put into a record, each with its own criterion
// parameters. Shared by the table rows and the Python module's laminates.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "layup/layup_code.h"
#include "materials/material_library.h"
#include "problem/criterion_parameters.h"
#include "problem/problem.h"

namespace quarven::tables {

// The named materials of one laminate, in the order of its names, each in
// the unit system of the laminate's loads.
struct LaminateMaterials {
  std::vector<NamedMaterial> named;
  // Where the loads' unit system was given: the materials converted to it
  // from another, by name ("E-glass-LY556"), in the order of their names.
  std::vector<std::string> converted;
};

// Resolves the layup's material names (user library, may be null, then the
// shipped library) and renumbers their plies after `numbered` materials.
// `units`: the unit system the laminate's loads are in, given by the user;
// a material in another system is converted to it. Without it every named
// material must be in one system. The fault, without a column's name, or
// "" when every name resolves.
std::string resolve_named_materials(Layup& layup, int numbered, const MaterialLibrary* library,
                                    std::optional<UnitSystem> units, LaminateMaterials& out);

// Puts the named materials into the record after its p.material_count
// numbered ones, each with its own criterion parameters. `common` holds the
// parameters of the numbered materials; where `overrides[k]`, its k-th
// parameter overrides that of every named material too. The fault, or "".
std::string put_named_materials(const LaminateMaterials& materials,
                                const CriterionParameters& common,
                                const bool (&overrides)[CRITERION_PARAMETER_COUNT],
                                LaminateProblem& p);

}  // namespace quarven::tables
