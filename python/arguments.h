// The module's arguments read into the engine's numbers, and its numbers
// handed back as Python floats and numpy arrays.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <string>
#include <vector>

#include "problem/problem.h"

namespace quarven::python {

namespace py = pybind11;

// A number argument: text is read as the console reads a typed real,
// straight to single precision; a Python or numpy number is rounded once.
float real_argument(py::handle value, const std::string& name);

// A criterion by any of its table spellings: its number.
int criterion_argument(py::handle value);

// "Nxx" .. "Mxy" in any case: 1 .. 6.
int resultant_argument(py::handle value, const char* name);

// Six loads Nxx .. Mxy: a sequence of six values or a mapping by name.
Resultants loads_argument(py::handle loads);

// The conditions of one analysis, as given.
struct Conditions {
  float stress_free = 0;
  float service = 0;
  float moisture = 0;
  int criterion = TSAI_WU;
  CriterionParameters parameters;
  // Which parameters the caller gave: these override a library material's own.
  bool given[CRITERION_PARAMETER_COUNT] = {};
};

// No service temperature (None) is the stress-free one: no temperature change.
// The criteria's parameters by their keywords (eps1t, ..., tsai_wu_f12); one
// that is None keeps its default.
Conditions conditions_argument(py::handle stress_free, py::handle service, py::handle moisture,
                               py::handle criterion, const py::kwargs& parameters);

// A float32 array of the given shape holding a copy of `values`.
py::array_t<float> float_array(std::vector<py::ssize_t> shape, const float* values);

template <int R, int C>
py::array_t<float> matrix_array(const Matrix1<float, R, C>& m) {
  return float_array({R, C}, &m.item[0][0]);
}

// The value as a Python float, or None when there is none.
py::object optional_float(bool present, float value);

}  // namespace quarven::python
