// Ply materials: their elastic properties and strengths, one at a time or
// as the set an analysis uses, read from and written to the data files.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <optional>
#include <string>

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
};

// The materials of an analysis, in the order of the PROPERTY file.
struct PyMaterials {
  tables::MaterialSet set;
  bool strengths = true;  // every material has its strengths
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

// A record holding only the materials: the start of a laminate's record and
// what the data-file writers need.
std::unique_ptr<LaminateProblem> materials_record(const PyMaterials& materials);

}  // namespace quarven::python
