/*
 * Collects each row's governing margin from worker threads into a map under a mutex, then writes
 * it out as three columns of the result dict: the check's name, its factor and the margin of
 * safety. Rows without a known margin get "" and NaN. add_to reads the map without the lock, so
 * every store must finish before it.
 */
#include "margin_columns.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <string>
#include <vector>

namespace quarven::python {

void MarginColumns::store(size_t row, const tables::RowMargin& margin) {
  // Margins that are not known are not stored, so they read as empty rows.
  if (!enabled_ || !margin.known) return;
  std::lock_guard lock(mutex_);
  rows_[row] = margin;
}

void MarginColumns::add_to(py::dict& out, size_t rows) {
  if (!enabled_) return;
  const auto n = static_cast<py::ssize_t>(rows);
  py::array checks(py::dtype("O"), std::vector<py::ssize_t>{n});
  py::array_t<float> factors(n);
  py::array_t<float> margins(n);
  auto** items = static_cast<PyObject**>(checks.mutable_data());
  const py::str empty("");
  // names is indexed by the Check value, so first_ply, last_ply and buckling must have the values
  // 0, 1 and 2; each name is made once and shared by every row.
  const py::str names[] = {py::str(std::string(tables::check_name(tables::Check::first_ply))),
                           py::str(std::string(tables::check_name(tables::Check::last_ply))),
                           py::str(std::string(tables::check_name(tables::Check::buckling)))};
  for (size_t row = 0; row < rows; ++row) {
    const auto found = rows_.find(row);
    const bool has = found != rows_.end();
    factors.mutable_data()[row] = has ? found->second.factor : std::nanf("");
    margins.mutable_data()[row] = has ? found->second.margin : std::nanf("");
    py::object text =
        has ? py::object(names[static_cast<size_t>(found->second.check)]) : py::object(empty);
    // The slot's existing reference is released before the array takes over the new str's
    // reference.
    Py_XDECREF(items[row]);
    items[row] = text.release().ptr();
  }
  out[std::string(tables::kMarginColumns[0]).c_str()] = checks;
  out[std::string(tables::kMarginColumns[1]).c_str()] = factors;
  out[std::string(tables::kMarginColumns[2]).c_str()] = margins;
}

}  // namespace quarven::python
