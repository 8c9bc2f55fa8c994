// Ply materials: their elastic properties and strengths, one at a time or
// as the set an analysis uses, read from and written to the data files.
#pragma once

#include <pybind11/pybind11.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "problem/criterion_parameters.h"
#include "problem/problem.h"
#include "tables/row_analysis.h"

namespace quarven::python {

namespace py = pybind11;

struct PyStrengths {
  MaterialStrength value;
};

struct PyMaterial {
  Material value;
  std::optional<MaterialStrength> strengths;
  // A library material's own criterion parameters (its library's Puck
  // inclinations, strain allowables ...); none for a material typed in,
  // which takes the common ones.
  std::optional<CriterionParameters> parameters;
};

// The materials of an analysis, in the order of the PROPERTY file.
struct PyMaterials {
  tables::MaterialSet set;
  bool strengths = true;  // every material has its strengths
  // Each material's own criterion parameters, by number from 0: those of
  // the library materials.
  std::array<std::optional<CriterionParameters>, MAX_MATERIALS> parameters{};

  // Material m (1-based) as a quarven.Material.
  PyMaterial at(int m) const;
  // The first material (1-based) whose own parameters differ from the
  // common defaults, or 0.
  int with_own_parameters() const;
};

// A quarven.Materials, or a list of 1 to 5 quarven.Material.
PyMaterials materials_argument(py::handle value);

// The PROPERTY file and its strengths file (FSTRS.DAT beside it by default).
PyMaterials read_materials(const std::string& property, std::optional<std::string> strengths);

void write_materials(py::handle value, const std::string& property,
                     std::optional<std::string> strengths);

// A library's material by name, analysable: looked up in the library file
// when given, then in the shipped one; ValueError when it is not found or
// lacks its ply thickness or a strength.
PyMaterial named_material(const std::string& name, std::optional<std::string> library);

// A library file's materials: name -> {property: value or None, "units",
// "source"}, every property as the file gives it.
py::dict read_library(const std::string& path);

// A record holding only the materials, each library material with its own
// criterion parameters: the start of a laminate's record and what the
// data-file writers need.
std::unique_ptr<LaminateProblem> materials_record(const PyMaterials& materials);

}  // namespace quarven::python
