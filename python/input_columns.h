// The input columns of a table given as a mapping of names to values: a
// numpy array, a pandas column or any sequence, each row's field handed to
// the row analysis as it came, a number as a number.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tables/row_analysis.h"

namespace quarven::python {

namespace py = pybind11;

class InputColumn {
 public:
  // What the row analysis reads of the column: nothing (the user's own
  // column), its text (the layup, the criterion, ...) or its numbers.
  enum class Use { none, text, number };

  // A numeric numpy column: each value rounded to single precision when read.
  explicit InputColumn(py::array_t<double, py::array::forcecast> numbers)
      : numbers_(std::move(numbers)) {}
  // Any other sequence: texts as they are, numbers rounded, None empty.
  InputColumn(py::handle sequence, const std::string& name);

  size_t size() const { return numbers_ ? static_cast<size_t>(numbers_->size()) : cells_.size(); }

  // Rows whose cell is missing (a pandas column's NaN, None or NA): empty
  // cells, as in a table. `mask` is a boolean array of the column's length.
  void mark_missing(const py::array_t<bool, py::array::forcecast>& mask);

  void set_use(Use use) { use_ = use; }

  // The field of row i; `buffer` holds the text of a number in a text column.
  tables::RowCell field(size_t i, std::string& buffer) const;

 private:
  // A cell of a sequence: a text, a number or nothing.
  struct Cell {
    std::string_view text;
    std::optional<double> number;
  };

  tables::RowCell number_field(double number, std::string& buffer) const;

  std::optional<py::array_t<double, py::array::forcecast>> numbers_;
  std::vector<Cell> cells_;
  std::vector<bool> missing_;
  std::vector<py::object> owners_;  // of the texts
  Use use_ = Use::text;
};

}  // namespace quarven::python
