// The buckling of a laminate as a simply supported rectangular plate under
// in-plane loads, as a call of the module.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

#include "analysis/buckling.h"
#include "laminate.h"

namespace quarven::python {

namespace py = pybind11;

struct PyBuckling {
  Buckling result;
  BucklingMethod method = BucklingMethod::orthotropic;
};

// a, b: the plate's sides; loads: Nxx, Nyy, Nxy as three values, or the
// six loads (the moments unused), or a mapping by name; method
// "orthotropic" or "ritz"; terms: the fewest Ritz terms along each side.
PyBuckling plate_buckling_call(const PyLaminate& laminate, py::handle a, py::handle b,
                               py::handle loads, const std::string& method, int terms);

}  // namespace quarven::python
