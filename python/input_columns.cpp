#include "input_columns.h"

#include <cmath>
#include <cstdio>

#include "records/number_text.h"

namespace quarven::python {
namespace {

// The text a number stands for in a text column (a layup "0", a name "12"):
// the float it rounds to, or, for a finite value beyond single precision,
// the value itself.
std::string number_text(double number) {
  const auto value = static_cast<float>(number);
  char buffer[kMaxNumberText];
  if (std::isinf(value) && std::isfinite(number)) {
    std::snprintf(buffer, sizeof buffer, "%.17g", number);
    return buffer;
  }
  return std::string(write_shortest(buffer, value));
}

}  // namespace

InputColumn::InputColumn(py::handle sequence, const std::string& name) {
  const auto list = py::reinterpret_borrow<py::sequence>(sequence);
  const size_t n = list.size();
  cells_.resize(n);
  for (size_t i = 0; i < n; ++i) {
    py::object item = list[i];
    if (item.is_none()) continue;
    if (PyUnicode_Check(item.ptr())) {
      Py_ssize_t size = 0;
      const char* text = PyUnicode_AsUTF8AndSize(item.ptr(), &size);
      if (text == nullptr) throw py::error_already_set();
      cells_[i].text = std::string_view(text, static_cast<size_t>(size));
      owners_.push_back(std::move(item));
      continue;
    }
    const double number = PyFloat_AsDouble(item.ptr());
    if (number == -1.0 && PyErr_Occurred()) {
      PyErr_Clear();
      throw py::value_error(name + ": row " + std::to_string(i + 1) +
                            ": neither a number nor a text");
    }
    cells_[i].number = number;
  }
}

void InputColumn::mark_missing(const py::array_t<bool, py::array::forcecast>& mask) {
  missing_.assign(mask.data(), mask.data() + mask.size());
}

tables::RowCell InputColumn::number_field(double number, std::string& buffer) const {
  // A number column takes the value rounded once to single precision; one
  // beyond it rounds to an infinity, which is not a number, as its text is not.
  if (use_ == Use::number) return {{}, static_cast<float>(number)};
  buffer = number_text(number);
  return {buffer, {}};
}

tables::RowCell InputColumn::field(size_t i, std::string& buffer) const {
  if (use_ == Use::none || (!missing_.empty() && missing_[i])) return {};
  if (numbers_) return number_field(numbers_->data()[i], buffer);
  const Cell& cell = cells_[i];
  if (cell.number) return number_field(*cell.number, buffer);
  return {cell.text, {}};
}

}  // namespace quarven::python
