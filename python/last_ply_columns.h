// The last-ply result columns of a table analysis whose table has an
// `analysis` column (quarven-batch's last_ply_factor, events and
// event_sequence): float32 with NaN, int with 0 and strings with "" where
// the row is not a last-ply row that fails.
#pragma once

#include <pybind11/pybind11.h>

#include <map>
#include <mutex>

#include "tables/last_ply_row.h"

namespace quarven::python {

namespace py = pybind11;

class LastPlyColumns {
 public:
  // Whether the table has the columns at all.
  void enable(bool on) { enabled_ = on; }
  // Stores a row's values; any thread may store any row once.
  void store(size_t row, const tables::LastPlyRowValues& values);
  // Adds the columns of `rows` rows to `out`, when enabled.
  void add_to(py::dict& out, size_t rows);

 private:
  bool enabled_ = false;
  std::map<size_t, tables::LastPlyRowValues> rows_;
  std::mutex mutex_;
};

}  // namespace quarven::python
