#include "table_analysis.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "input_columns.h"
#include "materials.h"
#include "materials/material_library.h"
#include "records/csv.h"
#include "result_columns.h"
#include "tables/row_analysis.h"
#include "tables/row_buckling.h"
#include "tables/table_columns.h"
#include "tables/table_options.h"
#include "tables/table_run.h"

namespace quarven::python {
namespace {

// Rows a worker thread takes at a time: the results of 256 rows fill whole
// cache lines of every result array, so that two threads never write to one.
constexpr size_t kRowsPerClaim = 256;

int thread_count(py::handle threads) {
  if (threads.is_none()) return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  const int n = threads.cast<int>();
  if (n < 1 || n > 256) throw py::value_error("threads: from 1 to 256");
  return n;
}

std::string envelope_folder(const std::optional<std::string>& envelopes) {
  if (!envelopes || envelopes->empty()) return "";
  return envelopes->back() == '/' ? *envelopes : *envelopes + '/';
}

// The rows of a CSV file into the result columns.
class ResultColumnsSink : public tables::RowSink {
 public:
  // table_bytes: the file's size, for the rows foreseen (0 when unknown).
  ResultColumnsSink(ResultColumns& results, std::uintmax_t table_bytes)
      : results_(results), table_bytes_(table_bytes) {}

  void block_start(long first_number, size_t rows, long long bytes_read) override {
    const size_t before = static_cast<size_t>(first_number - 1);
    // The table's rows foreseen from its size and the length of its first rows.
    if (expected_ == 0 && table_bytes_ > 0 && bytes_read > 0) {
      const double per_row = static_cast<double>(bytes_read) / static_cast<double>(before + rows);
      expected_ =
          static_cast<size_t>(std::min(1.05 * static_cast<double>(table_bytes_) / per_row, 1e9));
    }
    results_.resize(before + rows, expected_);
  }

  void take(int, tables::TableRow& row, tables::RowResult& result) override {
    results_.store(static_cast<size_t>(row.number - 1), result.values);
  }

 private:
  ResultColumns& results_;
  std::uintmax_t table_bytes_;
  size_t expected_ = 0;
};

// A column that lies close to a known one is most likely that column
// misspelt: a warning names the known one (once per table).
void warn_close_columns(const std::vector<tables::CloseColumn>& close) {
  for (const tables::CloseColumn& column : close) {
    const std::string message = tables::close_column_warning(column);
    if (PyErr_WarnEx(PyExc_UserWarning, message.c_str(), 1) != 0) throw py::error_already_set();
  }
}

// A table given as a CSV file: read and analysed in blocks, as quarven-batch
// reads it, the GIL released throughout.
py::dict analyse_csv(const std::string& path, const PyMaterials& materials, int threads,
                     const std::string& folder, std::optional<CsvDialect> dialect) {
  ResultColumns results;
  std::string problem;
  bool buckling = false;
  std::vector<tables::CloseColumn> close;
  {
    py::gil_scoped_release free;
    std::ifstream in;
    long long bytes = -1;
    const tables::TableOpening opening = tables::open_table(path, in, bytes, problem);
    // A folder or a missing file as quarven-batch names it; the cause of any
    // other failure.
    if (opening == tables::TableOpening::unreadable) {
      const int cause = errno;
      problem = path + ": " + std::strerror(cause);
    }
    if (opening == tables::TableOpening::opened) {
      CsvReader reader(in, {}, dialect);
      CsvRecord header;
      tables::TableColumns columns;
      if (!tables::read_table_header(reader, header, columns, problem)) {
        problem = path + ": " + problem;
      } else {
        buckling = tables::has_plate_columns(columns);
        close = columns.close;
        results.enable_last_ply(columns[tables::Input::analysis].has_value());
        results.enable_margins(tables::has_margin_columns(columns));
        ResultColumnsSink sink(results, bytes > 0 ? static_cast<std::uintmax_t>(bytes) : 0);
        tables::analyse_rows(reader, columns, materials.set, folder, reader.dialect(), threads,
                             sink);
      }
    }
  }
  if (!problem.empty()) throw py::value_error(problem);
  warn_close_columns(close);
  return results.arrays(buckling);
}

// One input column of a mapping: a numpy array, a pandas column or a sequence.
InputColumn input_column(const std::string& name, py::object values) {
  // A pandas column marks a missing value by NaN (or None, NA): an empty cell.
  std::optional<py::object> missing;
  if (py::hasattr(values, "isna")) missing = values.attr("isna")().attr("to_numpy")();
  if (py::hasattr(values, "to_numpy")) values = values.attr("to_numpy")();
  std::optional<InputColumn> column;
  if (py::isinstance<py::array>(values)) {
    const auto array = values.cast<py::array>();
    if (array.ndim() != 1) {
      throw py::value_error(name + ": a column of one dimension, not " +
                            std::to_string(array.ndim()));
    }
    const char kind = array.dtype().kind();
    if (kind == 'c') throw py::value_error(name + ": complex numbers, not real ones");
    if (kind == 'f' || kind == 'i' || kind == 'u' || kind == 'b') {
      column.emplace(py::array_t<double, py::array::forcecast>(array));
    } else {
      column.emplace(values, name);
    }
  } else if (py::isinstance<py::sequence>(values) && !py::isinstance<py::str>(values)) {
    column.emplace(values, name);
  } else {
    throw py::value_error(name + ": a column is a sequence of values");
  }
  if (missing) {
    const auto mask = py::array_t<bool, py::array::forcecast>::ensure(*missing);
    if (!mask || mask.ndim() != 1 || mask.size() != static_cast<py::ssize_t>(column->size())) {
      throw py::value_error(name + ": isna() does not give one flag a row");
    }
    column->mark_missing(mask);
  }
  return std::move(*column);
}

// A table given as columns: the rows shared among the threads, each row's
// fields handed to the analysis as they are, the GIL released throughout.
py::dict analyse_columns(py::handle table, const PyMaterials& materials, int threads,
                         const std::string& folder) {
  std::vector<std::string> names;
  std::vector<InputColumn> columns;
  const py::object keys = table.attr("keys")();
  for (py::handle key : keys) {
    names.push_back(py::str(key));
    columns.push_back(input_column(names.back(), table[key]));
  }
  tables::TableColumns header;
  std::string problem;
  if (!tables::read_header(names, header, problem)) throw py::value_error(problem);
  warn_close_columns(header.close);
  for (InputColumn& column : columns) column.set_use(InputColumn::Use::none);
  for (size_t i = 0; i < static_cast<size_t>(tables::Input::count); ++i) {
    if (const auto at = header.at[i]) {
      columns[*at].set_use(tables::is_number_column(static_cast<tables::Input>(i))
                               ? InputColumn::Use::number
                               : InputColumn::Use::text);
    }
  }
  const size_t rows = columns.empty() ? 0 : columns[0].size();
  for (size_t c = 1; c < columns.size(); ++c) {
    if (columns[c].size() != rows) {
      throw py::value_error(names[c] + ": " + std::to_string(columns[c].size()) + " values, " +
                            names[0] + " has " + std::to_string(rows));
    }
  }
  ResultColumns results;
  results.resize(rows);
  results.enable_last_ply(header[tables::Input::analysis].has_value());
  // The envelope files the rows ask for, claimed in table order: a row that
  // asks for an earlier row's file is an error naming that row.
  std::vector<std::string> refusals;
  if (header[tables::Input::envelope]) {
    refusals.resize(rows);
    tables::RowFileNames claimed;
    std::vector<tables::RowCell> fields(columns.size());
    std::vector<std::string> buffers(columns.size());
    for (size_t i = 0; i < rows; ++i) {
      for (size_t c = 0; c < columns.size(); ++c) fields[c] = columns[c].field(i, buffers[c]);
      const long row = static_cast<long>(i + 1);
      refusals[i] = claimed.claim(
          tables::requested_row_files(std::span<const tables::RowCell>(fields), header, row, false),
          row);
    }
  }
  results.enable_margins(tables::has_margin_columns(header));
  {
    py::gil_scoped_release free;
    struct Worker {
      std::unique_ptr<tables::RowAnalyser> analyser;
      tables::RowResult result;
      std::vector<tables::RowCell> fields;
      std::vector<std::string> buffers;
    };
    std::vector<Worker> workers(static_cast<size_t>(threads));
    for (Worker& w : workers) {
      w.analyser = std::make_unique<tables::RowAnalyser>(header, materials.set, folder);
      w.fields.resize(columns.size());
      w.buffers.resize(columns.size());
    }
    tables::for_each_row_range(
        rows, threads,
        [&](int worker, size_t first, size_t last) {
          Worker& w = workers[static_cast<size_t>(worker)];
          for (size_t i = first; i < last; ++i) {
            for (size_t c = 0; c < columns.size(); ++c)
              w.fields[c] = columns[c].field(i, w.buffers[c]);
            w.analyser->analyse(std::span<const tables::RowCell>(w.fields),
                                static_cast<long>(i + 1), w.result);
            if (!refusals.empty() && !refusals[i].empty())
              tables::refuse_row(w.result, refusals[i]);
            tables::write_row_envelope(folder, w.result);
            results.store(i, w.result.values);
          }
        },
        kRowsPerClaim);
  }
  return results.arrays(tables::has_plate_columns(header));
}

}  // namespace

py::dict analyse_table(py::handle table, py::handle materials_value, py::handle threads_value,
                       std::optional<std::string> envelopes, std::optional<std::string> csv_format,
                       std::optional<std::string> library) {
  PyMaterials materials = materials_argument(materials_value);
  // A table's numbered materials share the row's parameters, as PROPERTY's do.
  if (const int m = materials.with_own_parameters()) {
    throw py::value_error("materials: material " + std::to_string(m) +
                          " has its library's own criterion parameters, which a table's "
                          "numbered materials cannot keep; name it in the layup or material "
                          "column instead");
  }
  // Names in the layup and material columns: the library's, then the shipped ones.
  MaterialLibrary own;
  if (library) {
    std::string error;
    if (!read_material_library_file(*library, own, error)) throw py::value_error(error);
    materials.set.library = &own;
  }
  const int threads = thread_count(threads_value);
  const std::string folder = envelope_folder(envelopes);
  if (py::isinstance<py::str>(table) || py::hasattr(table, "__fspath__")) {
    const std::string path = py::str(py::module_::import("os").attr("fsdecode")(table));
    std::optional<CsvDialect> dialect;  // from the header line, as quarven-batch guesses it
    if (csv_format) {
      dialect = csv_dialect_named(*csv_format);
      if (!dialect) {
        throw py::value_error("csv_format: " + csv_dialect_refusal(*csv_format));
      }
    }
    return analyse_csv(path, materials, threads, folder, dialect);
  }
  if (!py::hasattr(table, "keys")) {
    throw py::value_error("table: a mapping of column names to values, or a CSV file's path");
  }
  return analyse_columns(table, materials, threads, folder);
}

}  // namespace quarven::python
