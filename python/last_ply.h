// Last-ply failure by ply discount from Python: the events of one laminate
// under given loads as numpy arrays.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>

#include "analysis/last_ply_failure.h"

namespace quarven::python {

namespace py = pybind11;

// Adds last_ply_failure() and its result class LastPlyFailure to the module.
void define_last_ply(py::module_& m);

}  // namespace quarven::python
