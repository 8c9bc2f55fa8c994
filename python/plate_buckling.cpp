#include "plate_buckling.h"

#include "arguments.h"

namespace quarven::python {
namespace {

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
  if (!(side > 0)) throw py::value_error(std::string(name) + ": not a positive length");
  return side;
}

}  // namespace

PyBuckling plate_buckling_call(const PyLaminate& laminate, py::handle a, py::handle b,
                               py::handle loads, const std::string& method, int terms) {
  const std::optional<BucklingMethod> named = buckling_method_named(method);
  if (!named) {
    throw py::value_error("method: '" + method + "' is not " +
                          std::string(buckling_method_name(BucklingMethod::orthotropic)) + " or " +
                          std::string(buckling_method_name(BucklingMethod::ritz)));
  }
  if (terms < 1 || terms > 40) throw py::value_error("terms: from 1 to 40");
  PyBuckling out;
  out.method = *named;
  const Plate plate{side_argument(a, "a"), side_argument(b, "b")};
  const InPlaneLoads in_plane = in_plane_loads(loads);
  {
    py::gil_scoped_release free;
    out.result =
        plate_buckling(bending_stiffness(laminate.record->abd), plate, in_plane, {*named, terms});
  }
  const BucklingStatus status = out.result.status;
  if (status != BucklingStatus::ok && status != BucklingStatus::no_buckling) {
    throw py::value_error(std::string(buckling_status_text(status)));
  }
  return out;
}

}  // namespace quarven::python
