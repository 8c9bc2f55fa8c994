/*
 * Checks and converts the Python arguments of the module's buckling call, runs the plate buckling
 * analysis with the GIL released, and returns its result together with the method asked for. Every
 * argument is checked and converted before the analysis starts. A result whose status has no
 * factor raises ValueError, unless that status is no_buckling or no_closed_form.
 */
#include "plate_buckling.h"

#include "arguments.h"
#include "tables/row_buckling.h"

namespace quarven::python {
namespace {

// A string is ruled out because a three-character string is also a sequence of length 3. Any other
// value goes to loads_argument, and only its first three resultants, at indexes 1 to 3, are kept.
InPlaneLoads in_plane_loads(py::handle loads) {
  if (py::isinstance<py::sequence>(loads) && !py::isinstance<py::str>(loads) &&
      py::len(loads) == 3) {
    const py::sequence values = py::reinterpret_borrow<py::sequence>(loads);
    return {real_argument(values[0], "Nxx"), real_argument(values[1], "Nyy"),
            real_argument(values[2], "Nxy")};
  }
  const Resultants all = loads_argument(loads);
  return {all(1), all(2), all(3)};
}

float side_argument(py::handle value, const char* name) {
  const float side = real_argument(value, name);
  // The test is written as !(side > 0) so that NaN, for which every comparison is false, is
  // rejected along with zero and negative sides.
  if (!(side > 0)) throw py::value_error(std::string(name) + ": not a positive length");
  return side;
}

}  // namespace

PyBuckling plate_buckling_call(const PyLaminate& laminate, py::handle a, py::handle b,
                               py::handle loads, const std::string& method, int terms,
                               float tolerance) {
  const std::optional<BucklingMethod> named = buckling_method_named(method);
  if (!named) {
    throw py::value_error("method: '" + method + "' is not " +
                          std::string(buckling_method_name(BucklingMethod::automatic)) + ", " +
                          std::string(buckling_method_name(BucklingMethod::ritz)) + " or " +
                          std::string(buckling_method_name(BucklingMethod::orthotropic)));
  }
  if (terms < 1 || terms > MAX_FIRST_TERMS) {
    throw py::value_error("terms: from 1 to " + std::to_string(MAX_FIRST_TERMS));
  }
  if (!tables::valid_buckling_tolerance(tolerance)) {
    throw py::value_error("tolerance: from 1e-6 to below 1");
  }
  PyBuckling out;
  out.method = *named;
  // The sides and loads are converted here, while the GIL is still held, because converting them
  // reads Python objects.
  const Plate plate{side_argument(a, "a"), side_argument(b, "b")};
  const InPlaneLoads in_plane = in_plane_loads(loads);
  {
    // Only plain C++ values are used inside this block, so no Python object is touched while the
    // GIL is released.
    py::gil_scoped_release free;
    BucklingOptions options;
    options.method = *named;
    options.ritz_terms = terms;
    options.tolerance = tolerance;
    out.result = plate_buckling(bending_stiffness(laminate.record->abd), plate, in_plane, options);
  }
  // Statuses with a factor, as well as no_buckling and no_closed_form, come back as a Buckling
  // object; any other status becomes the raised error's text.
  const BucklingStatus status = out.result.status;
  if (!has_factor(status) && status != BucklingStatus::no_buckling &&
      status != BucklingStatus::no_closed_form) {
    throw py::value_error(std::string(buckling_status_text(status)));
  }
  return out;
}

}  // namespace quarven::python
