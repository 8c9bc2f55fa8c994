/*
 * Converts Python arguments into the engine's single-precision numbers and its criterion and
 * resultant numbers. It also hands results back as Python floats and float32 arrays. Text is read
 * by read_real_field, and Python numbers are rounded once to float. loads_argument and
 * conditions_argument build on real_argument and resultant_argument. Each rejected argument raises
 * a ValueError or TypeError that names it.
 */
#include "arguments.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "analysis/criterion_parameter_checks.h"
#include "records/criterion_names.h"
#include "records/free_form.h"
#include "tables/table_columns.h"

namespace quarven::python {

float real_argument(py::handle value, const std::string& name) {
  // A str such as "2.25e-5" takes the typed-number path and is read straight to float, with no
  // double step in between.
  if (PyUnicode_Check(value.ptr())) {
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
    // A null result means Python has already set an exception, such as for a string that cannot be
    // encoded, so that exception is propagated as it is.
    if (text == nullptr) throw py::error_already_set();
    float result = 0;
    if (!read_real_field(std::string_view(text, static_cast<size_t>(size)), result)) {
      throw py::value_error(name + ": not a number");
    }
    return result;
  }
  const double number = PyFloat_AsDouble(value.ptr());
  // -1.0 is also a valid result, so only a pending Python error marks a failure. That error is
  // cleared so the ValueError replaces it.
  if (number == -1.0 && PyErr_Occurred()) {
    PyErr_Clear();
    throw py::value_error(name + ": not a number");
  }
  // As the table reader: NaN, an infinity, a value beyond single precision
  // are not numbers the console would take.
  const auto result = static_cast<float>(number);
  if (!std::isfinite(result)) throw py::value_error(name + ": not a number");
  return result;
}

int criterion_argument(py::handle value) {
  const std::string text = py::str(value);
  std::string error;
  const int criterion = criterion_number(text, error);
  // criterion_number returns 0 for an unknown spelling and fills `error` with the text used in the
  // message.
  if (criterion == 0) throw py::value_error("criterion: " + error);
  return criterion;
}

int resultant_argument(py::handle value, const char* name) {
  const std::string text = py::str(value);
  // A nonzero j is the resultant's number, 1..6; 0 means the text names no resultant.
  if (const int j = tables::resultant_number(text); j != 0) return j;
  throw py::value_error(std::string(name) + ": '" + text +
                        "' is not Nxx, Nyy, Nxy, Mxx, Myy or Mxy");
}

Resultants loads_argument(py::handle loads) {
  Resultants out;
  if (py::isinstance<py::dict>(loads)) {
    // A dict may name any subset of the resultants. The rest keep the values of a
    // default-constructed Resultants. Keys that differ only in case set the same entry, and the
    // later key in iteration order wins.
    for (auto [key, value] : loads.cast<py::dict>()) {
      out(resultant_argument(key, "loads")) = real_argument(value, py::str(key));
    }
    return out;
  }
  // A numpy array is passed to PySequence_Fast only when it is one-dimensional, so a 2-D array is
  // refused rather than iterated by rows. Lists, tuples and other objects are tried as sequences.
  const bool flat = !py::isinstance<py::array>(loads) || loads.cast<py::array>().ndim() == 1;
  PyObject* fast = flat ? PySequence_Fast(loads.ptr(), "") : nullptr;
  // A non-iterable object and a length other than RESULTANT_COUNT both give the same message. Any
  // error PySequence_Fast set is cleared first.
  if (fast == nullptr || PySequence_Fast_GET_SIZE(fast) != RESULTANT_COUNT) {
    Py_XDECREF(fast);
    PyErr_Clear();
    throw py::value_error("loads: six values Nxx, Nyy, Nxy, Mxx, Myy, Mxy");
  }
  // Takes ownership of the new reference, so the sequence is released even if real_argument throws
  // partway through.
  const py::object owner = py::reinterpret_steal<py::object>(fast);
  // Resultants are indexed from 1 and the sequence from 0. RESULTANT_LABELS[j] names the value in
  // any error.
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    out(j) = real_argument(PySequence_Fast_GET_ITEM(fast, j - 1), RESULTANT_LABELS[j]);
  }
  return out;
}

Conditions conditions_argument(py::handle stress_free, py::handle service, py::handle moisture,
                               py::handle criterion, const py::kwargs& parameters) {
  Conditions c;
  for (auto [key, value] : parameters) {
    const std::string name = py::str(key);
    const auto* const names = CRITERION_PARAMETER_NAMES;
    const auto* const found = std::find(names, names + CRITERION_PARAMETER_COUNT, name);
    // An unknown keyword raises TypeError, as Python does for a bad keyword argument. This check
    // runs before a None value is considered.
    if (found == names + CRITERION_PARAMETER_COUNT) {
      throw py::type_error("unexpected keyword argument '" + name + "'");
    }
    // None leaves the parameter at its default and given[k] false, so fill_input keeps a library
    // material's own value.
    if (value.is_none()) continue;
    const int k = static_cast<int>(found - names);
    const float given = real_argument(value, name);
    if (std::string fault = given_parameter_fault(k, given); !fault.empty()) {
      throw py::value_error(fault);
    }
    criterion_parameter(c.parameters, k) = given;
    c.given[k] = true;
  }
  c.stress_free = real_argument(stress_free, "stress_free_temperature");
  // A None service temperature copies the stress-free one, which gives a temperature change of
  // zero.
  c.service = service.is_none() ? c.stress_free : real_argument(service, "service_temperature");
  c.moisture = real_argument(moisture, "moisture");
  c.criterion = criterion_argument(criterion);
  return c;
}

py::array_t<float> float_array(std::vector<py::ssize_t> shape, const float* values) {
  py::array_t<float> array(shape);
  // Copies array.size() floats, the product of the shape, so `values` must hold at least that
  // many.
  std::memcpy(array.mutable_data(), values, static_cast<size_t>(array.size()) * sizeof(float));
  return array;
}

py::object optional_float(bool present, float value) {
  return present ? py::object(py::float_(value)) : py::none();
}

}  // namespace quarven::python
