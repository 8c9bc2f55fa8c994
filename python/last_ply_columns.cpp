/*
 * Collects per-row last-ply results from worker threads into a map under a mutex, then turns them
 * into three columns of the result dict. Rows never stored get NaN, 0 and "". add_to reads the map
 * without the lock, so every store must finish before it runs.
 */
#include "last_ply_columns.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <vector>

namespace quarven::python {

void LastPlyColumns::store(size_t row, const tables::LastPlyRowValues& values) {
  // Rows without events are not stored, so they read as empty.
  if (!enabled_ || !values.has_events) return;
  std::lock_guard lock(mutex_);
  rows_[row] = values;
}

void LastPlyColumns::add_to(py::dict& out, size_t rows) {
  if (!enabled_) return;
  const auto n = static_cast<py::ssize_t>(rows);
  py::array_t<float> factors(n);
  py::array_t<int> events(n);
  py::array sequences(py::dtype("O"), std::vector<py::ssize_t>{n});
  auto** items = static_cast<PyObject**>(sequences.mutable_data());
  const py::str empty("");
  for (size_t row = 0; row < rows; ++row) {
    const auto found = rows_.find(row);
    const bool has = found != rows_.end();
    factors.mutable_data()[row] = has ? found->second.last_factor : std::nanf("");
    events.mutable_data()[row] = has ? found->second.events : 0;
    py::object text = has ? py::str(found->second.sequence) : py::object(empty);
    // The new object array already holds a reference in each slot; it is released before the slot
    // takes the str, whose reference release() hands over to the array.
    Py_XDECREF(items[row]);
    items[row] = text.release().ptr();
  }
  // The names come from kLastPlyColumns, in the order factor, events, sequence.
  out[std::string(tables::kLastPlyColumns[0]).c_str()] = factors;
  out[std::string(tables::kLastPlyColumns[1]).c_str()] = events;
  out[std::string(tables::kLastPlyColumns[2]).c_str()] = sequences;
}

}  // namespace quarven::python
