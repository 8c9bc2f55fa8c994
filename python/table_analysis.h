// A table of rows analysed as quarven-batch analyses them: given as a CSV
// file or as columns, the results as the arrays of the result columns.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

namespace quarven::python {

namespace py = pybind11;

py::dict analyse_table(py::handle table, py::handle materials_value, py::handle threads_value,
                       std::optional<std::string> envelopes, std::optional<std::string> csv_format,
                       std::optional<std::string> library);

}  // namespace quarven::python
