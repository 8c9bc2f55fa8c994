// The margin columns of a table analysis (quarven-batch's governing_check,
// governing_factor and margin_of_safety) for a table that has them
// (tables::has_margin_columns): a string ("" for none) and float32 with NaN
// where no check bounds the row's loads.
#pragma once

#include <pybind11/pybind11.h>

#include <map>
#include <mutex>

#include "tables/margin.h"

namespace quarven::python {

namespace py = pybind11;

class MarginColumns {
 public:
  // Whether the table has the columns at all.
  void enable(bool on) { enabled_ = on; }
  // Stores a row's margin; any thread may store any row once.
  void store(size_t row, const tables::RowMargin& margin);
  // Adds the columns of `rows` rows to `out`, when enabled.
  void add_to(py::dict& out, size_t rows);

 private:
  bool enabled_ = false;
  std::map<size_t, tables::RowMargin> rows_;
  std::mutex mutex_;
};

}  // namespace quarven::python
