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
// six loads (the moments unused), or a mapping by name; method "auto",
// "ritz" or "orthotropic"; terms: the fewest Ritz terms along each side of
// its first series; tolerance: the Ritz factor's last relative change.
PyBuckling plate_buckling_call(const PyLaminate& laminate, py::handle a, py::handle b,
                               py::handle loads, const std::string& method, int terms,
                               float tolerance);

// The most terms along each side the first Ritz series may take: a second,
// half as many again, still fits in MAX_RITZ_TERMS.
inline constexpr int MAX_FIRST_TERMS = 32;

}  // namespace quarven::python
