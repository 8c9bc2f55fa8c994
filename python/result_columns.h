// The result columns of a table analysis as numpy arrays, filled row by row
// by the worker threads: the columns of quarven-batch's result table, reals
// as float32 (NaN where its cell is empty), the critical ply as an integer
// and the texts as Python strings.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "last_ply_columns.h"
#include "margin_columns.h"
#include "tables/row_analysis.h"
#include "tables/table_columns.h"

namespace quarven::python {

namespace py = pybind11;

// One result column's values, handed to numpy without a copy.
template <class T>
class ColumnBuffer {
 public:
  T* data() { return values_.get(); }

  // Room for `rows` values at least, those stored kept.
  void reserve(size_t rows) {
    if (rows <= capacity_) return;
    const size_t capacity = std::max(rows, capacity_ + capacity_ / 2);
    auto grown = std::make_unique_for_overwrite<T[]>(capacity);
    std::copy(values_.get(), values_.get() + capacity_, grown.get());
    values_ = std::move(grown);
    capacity_ = capacity;
  }

  // The first `rows` values as a numpy array that owns them.
  py::array_t<T> release(size_t rows) {
    if (!values_) reserve(1);
    T* values = values_.release();
    capacity_ = 0;
    py::capsule owner(values, [](void* p) { delete[] static_cast<T*>(p); });
    return py::array_t<T>(static_cast<py::ssize_t>(rows), values, owner);
  }

 private:
  std::unique_ptr<T[]> values_;
  size_t capacity_ = 0;
};

class ResultColumns {
 public:
  // Room for `rows` rows in all; call before the workers store them. A
  // table read block by block gives its expected size first, so that the
  // columns seldom move as they grow.
  void resize(size_t rows, size_t expected = 0);

  // Stores a row's results; any thread may store any row once.
  void store(size_t row, const tables::RowValues& v);

  // The columns by name, in the order of the result columns; those of the
  // plate's buckling after them when `buckling` (a table with a plate column).
  py::dict arrays(bool buckling = false);

  // The last-ply columns, after the others, for a table with an analysis column.
  void enable_last_ply(bool on) { last_ply_.enable(on); }
  // The margin columns, last of all, for a table that has them.
  void enable_margins(bool on) { margins_.enable(on); }

 private:
  // An analysed row's outcome as a number, kError for an error row, whose
  // text is kept apart.
  static constexpr unsigned char kError = 3;
  unsigned char status_code(size_t row, const tables::RowValues& v);

  ColumnBuffer<float> reals_[tables::kResultColumns.size()];  // by result column
  ColumnBuffer<int> plies_;
  ColumnBuffer<unsigned char> modes_;
  ColumnBuffer<unsigned char> statuses_;
  ColumnBuffer<float> buckling_factors_;
  ColumnBuffer<int> buckling_m_, buckling_n_;
  ColumnBuffer<unsigned char> buckling_statuses_;  // 0 not asked, 1 + BucklingStatus
  ColumnBuffer<int> buckling_terms_;               // 0 but for a Ritz solution
  ColumnBuffer<float> buckling_changes_;           // NaN but for a Ritz solution
  size_t rows_ = 0;
  std::map<size_t, std::string> envelope_files_;
  std::map<size_t, std::string> other_statuses_;
  std::optional<size_t> stray_row_;  // the first row stored beyond rows_
  std::mutex mutex_;
  LastPlyColumns last_ply_;
  MarginColumns margins_;
};

}  // namespace quarven::python
