// A laminate: its plies and materials, its stiffness matrices prepared once.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "materials.h"
#include "problem/problem.h"

namespace quarven::python {

namespace py = pybind11;

struct PyLaminate {
  std::shared_ptr<const LaminateProblem> record;  // prepared, no temperature change
  PyMaterials materials;                          // the numbered ones, then the named
  std::vector<std::string> material_names;        // of the named materials, in their order
};

// From a laminate code ("[0/±45/90]s", names of library materials in it
// looked up in `library`, then in the shipped one, and converted to
// `units` where given) or a list of (material, angle) pairs.
PyLaminate make_laminate(py::handle plies, py::handle materials_value,
                         std::optional<std::string> library, std::optional<std::string> units);

// From a laminate file, as the table commands read one.
PyLaminate read_laminate(const std::string& file, py::handle materials_value);

// The plies as (material, angle) pairs.
py::list laminate_plies(const LaminateProblem& p);

// The stiffness matrices of the plies: (ply count, 3, 3), [Q] along the
// fibres and [Qbar] in the laminate's axes.
py::array_t<float> ply_q(const LaminateProblem& p);
py::array_t<float> ply_qbar(const LaminateProblem& p);

// The membrane's Ex, Ey, Gxy and nuxy by name.
py::dict engineering_constants(const LaminateProblem& p);

}  // namespace quarven::python
