// The Python module quarven: the library's analyses for Python callers,
// numbers in and out as single-precision values, bit for bit those of the
// console program and of quarven-batch.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/outcome.h"
#include "analysis/problem_input.h"
#include "analysis/solve.h"
#include "input/data_contents.h"
#include "layup/layup_code.h"
#include "records/cell_text.h"
#include "records/criterion_names.h"
#include "records/csv.h"
#include "records/free_form.h"
#include "records/number_text.h"
#include "records/version.h"
#include "records/whole_file.h"
#include "reports/answer_report.h"
#include "reports/envelope_report.h"
#include "tables/material_files.h"
#include "tables/row_analysis.h"
#include "tables/table_columns.h"
#include "tables/table_options.h"
#include "tables/table_run.h"

namespace py = pybind11;

namespace quarven::python {
namespace {

using tables::MaterialSet;

// ---------------------------------------------------------------- numbers in

// A number argument: text is read as the console reads a typed real,
// straight to single precision; a Python or numpy number is rounded once.
float real_argument(py::handle value, const std::string& name) {
  if (PyUnicode_Check(value.ptr())) {
    Py_ssize_t size = 0;
    const char* text = PyUnicode_AsUTF8AndSize(value.ptr(), &size);
    if (text == nullptr) throw py::error_already_set();
    float result = 0;
    if (!read_real_field(std::string_view(text, static_cast<size_t>(size)), result)) {
      throw py::value_error(name + ": not a number");
    }
    return result;
  }
  const double number = PyFloat_AsDouble(value.ptr());
  if (number == -1.0 && PyErr_Occurred()) {
    PyErr_Clear();
    throw py::value_error(name + ": not a number");
  }
  // As the table reader: NaN, an infinity, a value beyond single precision
  // are not numbers the console would take.
  const auto result = static_cast<float>(number);
  if (!std::isfinite(result)) throw py::value_error(name + ": not a number");
  return result;
}

int criterion_argument(py::handle value) {
  const std::string text = py::str(value);
  std::string error;
  const int criterion = criterion_number(text, error);
  if (criterion == 0) throw py::value_error("criterion: " + error);
  return criterion;
}

// "Nxx" .. "Mxy" in any case: 1 .. 6.
int resultant_argument(py::handle value, const char* name) {
  const std::string text = py::str(value);
  if (const int j = tables::resultant_number(text); j != 0) return j;
  throw py::value_error(std::string(name) + ": '" + text +
                        "' is not Nxx, Nyy, Nxy, Mxx, Myy or Mxy");
}

// --------------------------------------------------------------- numbers out

py::array_t<float> float_array(std::vector<py::ssize_t> shape, const float* values) {
  py::array_t<float> array(shape);
  std::memcpy(array.mutable_data(), values, static_cast<size_t>(array.size()) * sizeof(float));
  return array;
}

template <int R, int C>
py::array_t<float> matrix_array(const Matrix1<float, R, C>& m) {
  return float_array({R, C}, &m.item[0][0]);
}

// ----------------------------------------------------------------- materials

struct PyStrengths {
  MaterialStrength value;
};

struct PyMaterial {
  Material value;
  std::optional<MaterialStrength> strengths;
};

// The materials of an analysis, in the order of the PROPERTY file.
struct PyMaterials {
  MaterialSet set;
  bool strengths = true;  // every material has its strengths
};

PyMaterials materials_argument(py::handle value) {
  if (py::isinstance<PyMaterials>(value)) return value.cast<PyMaterials>();
  PyMaterials out;
  if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value)) {
    throw py::value_error("materials: a list of quarven.Material or what read_materials returns");
  }
  const auto list = value.cast<py::sequence>();
  if (list.size() < 1 || list.size() > MAX_MATERIALS) {
    throw py::value_error("materials: " + std::to_string(list.size()) +
                          " materials, from 1 to 5 are possible");
  }
  out.set.count = static_cast<int>(list.size());
  for (int m = 1; m <= out.set.count; ++m) {
    const py::handle item = list[static_cast<size_t>(m - 1)];
    if (!py::isinstance<PyMaterial>(item)) {
      throw py::value_error("materials: item " + std::to_string(m) + " is not a quarven.Material");
    }
    const auto& material = item.cast<const PyMaterial&>();
    out.set.materials(m) = material.value;
    if (material.strengths) {
      out.set.strengths(m) = *material.strengths;
    } else {
      out.strengths = false;
    }
  }
  return out;
}

PyMaterials read_materials(const std::string& property, std::optional<std::string> strengths) {
  std::string strengths_name;
  if (strengths) {
    strengths_name = *strengths;
  } else {
    const size_t slash = property.find_last_of('/');
    strengths_name =
        (slash == std::string::npos ? "" : property.substr(0, slash + 1)) + tables::kStrengthsFile;
  }
  PyMaterials out;
  std::string error;
  if (!tables::read_material_files(property, strengths_name, out.set, error)) {
    throw py::value_error(error);
  }
  return out;
}

// Writes a file whole or not at all, as the commands do; an OSError naming
// it when it cannot be written.
void write_file(const std::string& path, const std::string& bytes) {
  tables::WholeFileWriter file;
  if (file.open(path)) {
    file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (file.commit()) return;
  }
  errno = file.error_number();
  PyErr_SetFromErrnoWithFilename(PyExc_OSError, path.c_str());
  throw py::error_already_set();
}

// A record holding only the materials, for the data-file writers.
std::unique_ptr<LaminateProblem> materials_record(const PyMaterials& materials) {
  auto p = std::make_unique<LaminateProblem>();
  put_materials(materials.set, *p);
  return p;
}

void write_materials(py::handle value, const std::string& property,
                     std::optional<std::string> strengths) {
  const PyMaterials materials = materials_argument(value);
  const auto p = materials_record(materials);
  write_file(property, property_content(*p));
  if (strengths) write_file(*strengths, strengths_content(*p));
}

// ------------------------------------------------------------------ laminate

// A laminate: its plies and materials, prepared (stiffness matrices) once.
struct PyLaminate {
  std::shared_ptr<const LaminateProblem> record;  // prepared, no temperature change
  PyMaterials materials;
};

// Prepares the record's stiffness matrices; the reason when the plies or
// materials cannot be analysed.
std::shared_ptr<const LaminateProblem> prepared(std::unique_ptr<LaminateProblem> p) {
  p->criterion = TSAI_WU;
  p->analysis_mode = GIVEN_UNIT_LOADS;
  derive_problem_input(*p);
  if (std::string fault = problem_fault(*p, GIVEN_UNIT_LOADS); !fault.empty()) {
    throw py::value_error(fault);
  }
  prepare_laminate(*p);
  return p;
}

PyLaminate make_laminate(py::handle plies, py::handle materials_value) {
  PyLaminate laminate;
  laminate.materials = materials_argument(materials_value);
  auto p = materials_record(laminate.materials);
  p->symmetric = 'N';
  if (py::isinstance<py::str>(plies)) {
    const std::string code = plies.cast<std::string>();
    if (trimmed_cell(code).empty()) throw py::value_error("layup: empty");
    Layup layup;
    LayupError error;
    if (!parse_layup_code(code, layup, error)) throw py::value_error("layup: " + error.message);
    if (auto unknown = unknown_layup_material(layup, laminate.materials.set.count,
                                              laminate.materials.set.property_name)) {
      throw py::value_error("layup: " + unknown->message);
    }
    put_layup(layup.plies, *p);
  } else {
    if (!py::isinstance<py::sequence>(plies)) {
      throw py::value_error("plies: a laminate code or a list of (material, angle) pairs");
    }
    const auto list = plies.cast<py::sequence>();
    if (list.size() < 1 || list.size() > MAX_PLIES) {
      throw py::value_error("plies: " + std::to_string(list.size()) +
                            " plies, from 1 to 60 are possible");
    }
    p->ply_count = static_cast<int>(list.size());
    for (int k = 1; k <= p->ply_count; ++k) {
      const py::handle item = list[static_cast<size_t>(k - 1)];
      const std::string name = "ply " + std::to_string(k);
      if (!py::isinstance<py::sequence>(item) || py::len(item) != 2) {
        throw py::value_error(name + ": a (material, angle) pair");
      }
      const auto pair = item.cast<py::sequence>();
      const py::object material = pair[0];
      if (!PyIndex_Check(material.ptr())) throw py::value_error(name + ": a material number");
      p->plies(k).material = material.cast<int>();
      p->plies(k).angle_deg = real_argument(pair[1], name + " angle");
    }
  }
  laminate.record = prepared(std::move(p));
  return laminate;
}

PyLaminate read_laminate(const std::string& file, py::handle materials_value) {
  PyLaminate laminate;
  laminate.materials = materials_argument(materials_value);
  auto p = materials_record(laminate.materials);
  std::string error;
  if (!tables::read_laminate_file(file, laminate.materials.set, *p, error)) {
    throw py::value_error(error);
  }
  laminate.record = prepared(std::move(p));
  return laminate;
}

// The per-ply 3x3 matrices of the record: (ply_count, 3, 3).
template <class Matrix>
py::array_t<float> per_ply(const LaminateProblem& p, Matrix at) {
  py::array_t<float> array({p.ply_count, 3, 3});
  auto view = array.mutable_unchecked<3>();
  for (int k = 1; k <= p.ply_count; ++k) {
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 3; ++c) view(k - 1, r - 1, c - 1) = at(r, c, k);
    }
  }
  return array;
}

py::dict engineering_constants(const LaminateProblem& p) {
  const MembraneConstants c = membrane_constants(p);
  py::dict out;
  out["Ex"] = c.ex;
  out["Ey"] = c.ey;
  out["Gxy"] = c.gxy;
  out["nuxy"] = c.nuxy;
  return out;
}

// ------------------------------------------------------------- the analyses

// The conditions of one analysis, as given.
struct Conditions {
  float stress_free = 0;
  float service = 0;
  float moisture = 0;
  int criterion = TSAI_WU;
};

Conditions conditions_argument(py::handle stress_free, py::handle service, py::handle moisture,
                               py::handle criterion) {
  Conditions c;
  c.stress_free = real_argument(stress_free, "stress_free_temperature");
  c.service = service.is_none() ? c.stress_free : real_argument(service, "service_temperature");
  c.moisture = real_argument(moisture, "moisture");
  c.criterion = criterion_argument(criterion);
  return c;
}

// Copies the input part of a laminate's record and the conditions into `p`.
void fill_input(const LaminateProblem& from, const Conditions& c, LaminateProblem& p) {
  p.criterion = c.criterion;
  p.material_count = from.material_count;
  p.materials = from.materials;
  p.strengths = from.strengths;
  p.ply_count = from.ply_count;
  p.symmetric = from.symmetric;
  for (int k = 1; k <= from.ply_count; ++k) p.plies(k) = from.plies(k);
  p.stress_free_temperature = c.stress_free;
  p.service_temperature = c.service;
  p.delta_moisture = c.moisture;
  p.envelope_first = 0;
  p.envelope_second = 0;
}

void require_strengths(const PyLaminate& laminate) {
  if (!laminate.materials.strengths) {
    throw py::value_error("materials: a material without strengths cannot fail");
  }
}

Resultants loads_argument(py::handle loads) {
  Resultants out;
  if (py::isinstance<py::dict>(loads)) {
    for (auto [key, value] : loads.cast<py::dict>()) {
      out(resultant_argument(key, "loads")) = real_argument(value, py::str(key));
    }
    return out;
  }
  const bool flat = !py::isinstance<py::array>(loads) || loads.cast<py::array>().ndim() == 1;
  PyObject* fast = flat ? PySequence_Fast(loads.ptr(), "") : nullptr;
  if (fast == nullptr || PySequence_Fast_GET_SIZE(fast) != RESULTANT_COUNT) {
    Py_XDECREF(fast);
    PyErr_Clear();
    throw py::value_error("loads: six values Nxx, Nyy, Nxy, Mxx, Myy, Mxy");
  }
  const py::object owner = py::reinterpret_steal<py::object>(fast);
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    out(j) = real_argument(PySequence_Fast_GET_ITEM(fast, j - 1), RESULTANT_LABELS[j]);
  }
  return out;
}

// The outcome of a first-ply-failure analysis, what write_report needs to
// write the console's report again.
struct PyFailure {
  std::shared_ptr<const LaminateProblem> laminate;  // its plies and materials
  Conditions conditions;
  Resultants loads;
  Outcome outcome{};
  float load_factor = 0;
  int critical_ply = 0;
  int failure_mode = 0;
  Resultants failure_loads;
  Vector1<float, 6> midplane;
  std::vector<float> stress_12;  // (ply, face, component)
  std::vector<float> stress_xy;

  std::string_view status() const { return outcome_status(outcome); }
};

void solve_loads(LaminateProblem& p, const Resultants& loads, GivenLoadsSolution& s) {
  p.unit_loads = loads;
  try {
    s = solve_given_loads_in_place(p);
  } catch (const InvalidProblem& error) {
    throw py::value_error(error.what());
  }
}

PyFailure first_ply_failure(const PyLaminate& laminate, py::handle loads, py::handle stress_free,
                            py::handle service, py::handle moisture, py::handle criterion) {
  require_strengths(laminate);
  PyFailure r;
  r.laminate = laminate.record;
  r.conditions = conditions_argument(stress_free, service, moisture, criterion);
  r.loads = loads_argument(loads);
  // One working record per thread: the analysis allocates nothing.
  thread_local std::unique_ptr<LaminateProblem> scratch = std::make_unique<LaminateProblem>();
  LaminateProblem& p = *scratch;
  fill_input(*laminate.record, r.conditions, p);
  GivenLoadsSolution s;
  solve_loads(p, r.loads, s);
  r.outcome = s.outcome;
  r.load_factor = s.load_factor;
  r.critical_ply = s.critical_ply;
  r.failure_mode = s.failure_mode;
  r.failure_loads = s.failure_loads;
  r.midplane = p.midplane_strains;
  const size_t values = static_cast<size_t>(p.ply_count) * FACES * 3;
  r.stress_12.resize(values);
  r.stress_xy.resize(values);
  size_t i = 0;
  for (int k = 1; k <= p.ply_count; ++k) {
    for (int f = 1; f <= FACES; ++f) {
      for (int c = 1; c <= 3; ++c, ++i) {
        r.stress_12[i] = p.ply_stress_12(c, k, f);
        r.stress_xy[i] = p.ply_stress_xy(c, k, f);
      }
    }
  }
  return r;
}

// The mean time of the analysis alone that first_ply_failure runs, over
// `repeats` runs: what the benchmark holds a whole call against.
double analysis_seconds(const PyLaminate& laminate, py::handle loads, int repeats) {
  const Resultants unit_loads = loads_argument(loads);
  Conditions c;
  c.stress_free = 120;
  c.service = 21;
  c.moisture = 0.5f;
  auto p = std::make_unique<LaminateProblem>();
  fill_input(*laminate.record, c, *p);
  GivenLoadsSolution s;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) solve_loads(*p, unit_loads, s);
  const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
  return spent.count() / std::max(1, repeats);
}

void write_report(const PyFailure& r, const std::string& path) {
  auto p = std::make_unique<LaminateProblem>();
  fill_input(*r.laminate, r.conditions, *p);
  GivenLoadsSolution s;
  solve_loads(*p, r.loads, s);
  std::ostringstream report;
  write_results_report(report, *p);
  write_file(path, report.str());
}

struct PyEnvelope {
  std::unique_ptr<LaminateProblem> state;
  EnvelopeSolution solution;
};

std::shared_ptr<PyEnvelope> envelope(const PyLaminate& laminate, py::handle first,
                                     py::handle second, py::handle stress_free, py::handle service,
                                     py::handle moisture, py::handle criterion) {
  require_strengths(laminate);
  const Conditions c = conditions_argument(stress_free, service, moisture, criterion);
  auto r = std::make_shared<PyEnvelope>();
  r->state = std::make_unique<LaminateProblem>();
  fill_input(*laminate.record, c, *r->state);
  r->state->envelope_first = resultant_argument(first, "first");
  r->state->envelope_second = resultant_argument(second, "second");
  if (r->state->envelope_first == r->state->envelope_second) {
    throw py::value_error("second: the same resultant as first");
  }
  std::string fault;
  {
    py::gil_scoped_release free;
    try {
      r->solution = solve_envelope_in_place(*r->state);
    } catch (const InvalidProblem& error) {
      fault = error.what();
    }
  }
  if (!fault.empty()) throw py::value_error(fault);
  return r;
}

// --------------------------------------------------------------- the tables

// One input column of a table, each row's field as text.
class Column {
 public:
  // A numeric numpy column: each value rounded to single precision when read.
  explicit Column(py::array_t<double, py::array::forcecast> numbers)
      : numbers_(std::move(numbers)) {}
  // Any other sequence: texts as they are, numbers rounded, None empty.
  Column(py::handle sequence, const std::string& name) {
    const auto list = py::reinterpret_borrow<py::sequence>(sequence);
    const size_t n = list.size();
    texts_.resize(n);
    for (size_t i = 0; i < n; ++i) {
      py::object item = list[i];
      if (item.is_none()) continue;
      if (PyUnicode_Check(item.ptr())) {
        Py_ssize_t size = 0;
        const char* text = PyUnicode_AsUTF8AndSize(item.ptr(), &size);
        if (text == nullptr) throw py::error_already_set();
        texts_[i] = std::string_view(text, static_cast<size_t>(size));
        owners_.push_back(std::move(item));
        continue;
      }
      const double number = PyFloat_AsDouble(item.ptr());
      if (number == -1.0 && PyErr_Occurred()) {
        PyErr_Clear();
        throw py::value_error(name + ": row " + std::to_string(i + 1) +
                              ": neither a number nor a text");
      }
      owned_.push_back(number_text(number));
    }
    // The owned texts no longer move: point the rows at them.
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
      py::object item = list[i];
      if (!item.is_none() && !PyUnicode_Check(item.ptr())) texts_[i] = owned_[next++];
    }
  }

  size_t size() const { return numbers_ ? static_cast<size_t>(numbers_->size()) : texts_.size(); }

  // Rows whose cell is missing (a pandas column's NaN, None or NA): empty
  // cells, as in a table. `mask` is a boolean array of the column's length.
  void mark_missing(const py::array_t<bool, py::array::forcecast>& mask) {
    missing_.assign(mask.data(), mask.data() + mask.size());
  }

  // The field of row i; `buffer` holds a number's text.
  std::string_view field(size_t i, std::string& buffer) const {
    if (!missing_.empty() && missing_[i]) return {};
    if (!numbers_) return texts_[i];
    buffer = number_text(numbers_->data()[i]);
    return buffer;
  }

  // The text a number stands for in a table: the float it rounds to, or,
  // for a finite value beyond single precision, the value itself, which the
  // table reader refuses as the console does.
  static std::string number_text(double number) {
    const auto value = static_cast<float>(number);
    char buffer[kMaxNumberText];
    if (std::isinf(value) && std::isfinite(number)) {
      std::snprintf(buffer, sizeof buffer, "%.17g", number);
      return buffer;
    }
    return std::string(write_shortest(buffer, value));
  }

 private:
  std::optional<py::array_t<double, py::array::forcecast>> numbers_;
  std::vector<bool> missing_;
  std::vector<std::string_view> texts_;
  std::vector<std::string> owned_;
  std::vector<py::object> owners_;
};

// Rows a worker thread takes at a time: the results of 256 rows fill whole
// cache lines of every result array, so that two threads never write to one.
constexpr size_t kRowsPerClaim = 256;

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

// The result columns, filled by the worker threads row by row.
class ResultColumns {
 public:
  static constexpr size_t kReals = 15;
  // store() puts the reals by their place among the result columns.
  static_assert(tables::kResultColumns[0] == "load_factor" &&
                tables::kResultColumns[3] == "Nxx_fail" && tables::kResultColumns[9] == "Ex" &&
                tables::kResultColumns[13] == "first_plus" &&
                tables::kResultColumns[16] == "second_minus");

  // Room for `rows` rows in all; call before the workers store them. A
  // table read block by block gives its expected size first, so that the
  // columns seldom move as they grow.
  void resize(size_t rows, size_t expected = 0) {
    const size_t room = std::max(rows, expected);
    for (auto& column : reals_) column.reserve(room);
    plies_.reserve(room);
    modes_.reserve(room);
    statuses_.reserve(room);
    rows_ = rows;
  }

  // The reals in the order of the result columns: load_factor, the six
  // failure loads, Ex, Ey, Gxy, nuxy and the four axis factors; NaN where
  // quarven-batch leaves the column empty.
  void store(size_t row, const tables::RowValues& v) {
    // A row number beyond the rows made room for is a fault of the caller:
    // nothing is written out of range, and arrays() raises it.
    if (row >= rows_) {
      std::lock_guard lock(mutex_);
      if (!stray_row_ || row < *stray_row_) stray_row_ = row;
      return;
    }
    const float none = std::nanf("");
    auto put = [&](size_t column, bool present, float value) {
      reals_[column].data()[row] = present ? value : none;
    };
    put(0, v.has_failure, v.load_factor);
    for (int j = 0; j < RESULTANT_COUNT; ++j) {
      put(1 + static_cast<size_t>(j), v.has_failure, v.failure_loads[j]);
    }
    put(7, v.has_constants, v.constants.ex);
    put(8, v.has_constants, v.constants.ey);
    put(9, v.has_constants, v.constants.gxy);
    put(10, v.has_constants, v.constants.nuxy);
    put(11, v.has_axis_factors, v.first_plus);
    put(12, v.has_axis_factors, v.first_minus);
    put(13, v.has_axis_factors, v.second_plus);
    put(14, v.has_axis_factors, v.second_minus);
    plies_.data()[row] = v.has_failure ? v.critical_ply : 0;
    modes_.data()[row] = static_cast<unsigned char>(v.has_failure ? v.failure_mode : 0);
    statuses_.data()[row] = status_code(row, v);
    if (!v.envelope_file.empty()) {
      std::lock_guard lock(mutex_);
      envelope_files_[row] = v.envelope_file;
    }
  }

  py::dict arrays() {
    if (stray_row_) {
      throw std::runtime_error("the result of row " + std::to_string(*stray_row_ + 1) +
                               " lies beyond the table's " + std::to_string(rows_) + " rows");
    }
    py::dict out;
    const auto rows = static_cast<py::ssize_t>(rows_);
    const py::str empty("");
    py::str outcomes[kError];  // an analysed row's status, by the number of its outcome
    for (unsigned char i = 0; i < kError; ++i) {
      outcomes[i] = py::str(outcome_status(static_cast<Outcome>(i)));
    }
    py::str modes[SHEAR + 1];  // by number, "" for none
    for (int mode = 0; mode <= SHEAR; ++mode) modes[mode] = py::str(failure_mode_name(mode));
    for (size_t c = 0, r = 0; c < tables::kResultColumns.size(); ++c) {
      const std::string name(tables::kResultColumns[c]);
      if (name == "critical_ply") {
        out[name.c_str()] = plies_.release(rows_);
      } else if (name == "failure_mode" || name == "envelope_file" || name == "status") {
        py::array array(py::dtype("O"), std::vector<py::ssize_t>{rows});
        auto** items = static_cast<PyObject**>(array.mutable_data());
        for (size_t row = 0; row < rows_; ++row) {
          py::object text;
          if (name == "failure_mode") {
            text = modes[modes_.data()[row]];
          } else if (name == "envelope_file") {
            const auto file = envelope_files_.find(row);
            text = file == envelope_files_.end() ? py::object(empty) : py::str(file->second);
          } else {
            const unsigned char status = statuses_.data()[row];
            text = status < kError ? outcomes[status] : py::str(other_statuses_.at(row));
          }
          Py_XDECREF(items[row]);
          items[row] = text.release().ptr();
        }
        out[name.c_str()] = array;
      } else {
        out[name.c_str()] = reals_[r++].release(rows_);
      }
    }
    return out;
  }

 private:
  // An analysed row's outcome as a number, kError for an error row, whose
  // text is kept apart.
  static constexpr unsigned char kError = 3;
  unsigned char status_code(size_t row, const tables::RowValues& v) {
    if (v.analysed) return static_cast<unsigned char>(v.outcome);
    std::lock_guard lock(mutex_);
    other_statuses_[row] = tables::row_status_text(v);
    return kError;
  }

  ColumnBuffer<float> reals_[kReals];
  ColumnBuffer<int> plies_;
  ColumnBuffer<unsigned char> modes_;
  ColumnBuffer<unsigned char> statuses_;
  size_t rows_ = 0;
  std::map<size_t, std::string> envelope_files_;
  std::map<size_t, std::string> other_statuses_;
  std::optional<size_t> stray_row_;  // the first row stored beyond rows_
  std::mutex mutex_;
};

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

// A table given as a CSV file: read and analysed in blocks, as quarven-batch
// reads it, the GIL released throughout.
py::dict analyse_csv(const std::string& path, const PyMaterials& materials, int threads,
                     const std::string& folder, std::optional<CsvDialect> dialect) {
  ResultColumns results;
  std::string problem;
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
        ResultColumnsSink sink(results, bytes > 0 ? static_cast<std::uintmax_t>(bytes) : 0);
        tables::analyse_rows(reader, columns, materials.set, folder, reader.dialect(), threads,
                             sink);
      }
    }
  }
  if (!problem.empty()) throw py::value_error(problem);
  return results.arrays();
}

py::dict analyse_columns(py::handle table, const PyMaterials& materials, int threads,
                         const std::string& folder) {
  std::vector<std::string> names;
  std::vector<Column> columns;
  const py::object keys = table.attr("keys")();
  for (py::handle key : keys) {
    const std::string name = py::str(key);
    py::object values = table[key];
    // A pandas column marks a missing value by NaN (or None, NA): an empty cell.
    std::optional<py::object> missing;
    if (py::hasattr(values, "isna")) missing = values.attr("isna")().attr("to_numpy")();
    if (py::hasattr(values, "to_numpy")) values = values.attr("to_numpy")();
    if (py::isinstance<py::array>(values)) {
      const auto array = values.cast<py::array>();
      if (array.ndim() != 1) {
        throw py::value_error(name + ": a column of one dimension, not " +
                              std::to_string(array.ndim()));
      }
      const char kind = array.dtype().kind();
      if (kind == 'c') throw py::value_error(name + ": complex numbers, not real ones");
      if (kind == 'f' || kind == 'i' || kind == 'u' || kind == 'b') {
        columns.emplace_back(py::array_t<double, py::array::forcecast>(array));
      } else {
        columns.emplace_back(values, name);
      }
    } else if (py::isinstance<py::sequence>(values) && !py::isinstance<py::str>(values)) {
      columns.emplace_back(values, name);
    } else {
      throw py::value_error(name + ": a column is a sequence of values");
    }
    if (missing) {
      const auto mask = py::array_t<bool, py::array::forcecast>::ensure(*missing);
      if (!mask || mask.ndim() != 1 ||
          mask.size() != static_cast<py::ssize_t>(columns.back().size())) {
        throw py::value_error(name + ": isna() does not give one flag a row");
      }
      columns.back().mark_missing(mask);
    }
    names.push_back(name);
  }
  tables::TableColumns header;
  std::string problem;
  if (!tables::read_header(names, header, problem)) throw py::value_error(problem);
  const size_t rows = columns.empty() ? 0 : columns[0].size();
  for (size_t c = 1; c < columns.size(); ++c) {
    if (columns[c].size() != rows) {
      throw py::value_error(names[c] + ": " + std::to_string(columns[c].size()) + " values, " +
                            names[0] + " has " + std::to_string(rows));
    }
  }
  ResultColumns results;
  results.resize(rows);
  {
    py::gil_scoped_release free;
    struct Worker {
      std::unique_ptr<tables::RowAnalyser> analyser;
      tables::RowResult result;
      std::vector<std::string_view> fields;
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
            w.analyser->analyse(std::span<const std::string_view>(w.fields),
                                static_cast<long>(i + 1), w.result);
            tables::write_row_envelope(folder, w.result);
            results.store(i, w.result.values);
          }
        },
        kRowsPerClaim);
  }
  return results.arrays();
}

py::dict analyse_table(py::handle table, py::handle materials_value, py::handle threads_value,
                       std::optional<std::string> envelopes,
                       std::optional<std::string> csv_format) {
  const PyMaterials materials = materials_argument(materials_value);
  const int threads = thread_count(threads_value);
  const std::string folder = envelope_folder(envelopes);
  if (py::isinstance<py::str>(table) || py::hasattr(table, "__fspath__")) {
    const std::string path = py::str(py::module_::import("os").attr("fsdecode")(table));
    std::optional<CsvDialect> dialect;  // from the header line, as quarven-batch guesses it
    if (csv_format) {
      dialect = csv_dialect_named(*csv_format);
      if (!dialect) {
        throw py::value_error("csv_format: comma or semicolon, not '" + *csv_format + "'");
      }
    }
    return analyse_csv(path, materials, threads, folder, dialect);
  }
  if (!py::hasattr(table, "keys")) {
    throw py::value_error("table: a mapping of column names to values, or a CSV file's path");
  }
  return analyse_columns(table, materials, threads, folder);
}

}  // namespace
}  // namespace quarven::python

#include "docstrings.h"

namespace quarven::python {
namespace {

py::object optional_float(bool present, float value) {
  return present ? py::object(py::float_(value)) : py::none();
}

void define_module(py::module_& m) {
  // Each help text opens with its own signature, in Python's words.
  py::options options;
  options.disable_function_signatures();
  m.doc() = doc::kModule;
  m.attr("__version__") = std::string(quarven::program_version());

  py::class_<PyStrengths>(m, "Strengths", doc::kStrengths)
      .def(py::init([](py::handle st, py::handle sc, py::handle tt, py::handle tc, py::handle s) {
             PyStrengths out;
             out.value.sig11_tension = real_argument(st, "sig11_tension");
             out.value.sig11_compression = real_argument(sc, "sig11_compression");
             out.value.sig22_tension = real_argument(tt, "sig22_tension");
             out.value.sig22_compression = real_argument(tc, "sig22_compression");
             out.value.sig12_shear = real_argument(s, "sig12");
             return out;
           }),
           py::arg("sig11_tension"), py::arg("sig11_compression"), py::arg("sig22_tension"),
           py::arg("sig22_compression"), py::arg("sig12"))
      .def_property_readonly("sig11_tension",
                             [](const PyStrengths& s) { return s.value.sig11_tension; })
      .def_property_readonly("sig11_compression",
                             [](const PyStrengths& s) { return s.value.sig11_compression; })
      .def_property_readonly("sig22_tension",
                             [](const PyStrengths& s) { return s.value.sig22_tension; })
      .def_property_readonly("sig22_compression",
                             [](const PyStrengths& s) { return s.value.sig22_compression; })
      .def_property_readonly("sig12", [](const PyStrengths& s) { return s.value.sig12_shear; })
      .def("__repr__", [](const PyStrengths& s) {
        return py::str("Strengths({}, {}, {}, {}, {})")
            .format(s.value.sig11_tension, s.value.sig11_compression, s.value.sig22_tension,
                    s.value.sig22_compression, s.value.sig12_shear);
      });

  py::class_<PyMaterial>(m, "Material", doc::kMaterial)
      .def(py::init([](py::handle e11, py::handle e22, py::handle nu12, py::handle g12,
                       py::handle a11, py::handle a22, py::handle b11, py::handle b22, py::handle t,
                       py::handle strengths) {
             PyMaterial out;
             Material& v = out.value;
             v.e11 = real_argument(e11, "E11");
             v.e22 = real_argument(e22, "E22");
             v.nu12 = real_argument(nu12, "nu12");
             v.g12 = real_argument(g12, "G12");
             v.alpha11 = real_argument(a11, "alpha11");
             v.alpha22 = real_argument(a22, "alpha22");
             v.beta11 = real_argument(b11, "beta11");
             v.beta22 = real_argument(b22, "beta22");
             v.thickness = real_argument(t, "thickness");
             if (!strengths.is_none()) {
               if (!py::isinstance<PyStrengths>(strengths)) {
                 throw py::value_error("strengths: a quarven.Strengths or None");
               }
               out.strengths = strengths.cast<const PyStrengths&>().value;
             }
             return out;
           }),
           py::arg("E11"), py::arg("E22"), py::arg("nu12"), py::arg("G12"), py::arg("alpha11"),
           py::arg("alpha22"), py::arg("beta11"), py::arg("beta22"), py::arg("thickness"),
           py::arg("strengths") = py::none())
      .def_property_readonly("E11", [](const PyMaterial& x) { return x.value.e11; })
      .def_property_readonly("E22", [](const PyMaterial& x) { return x.value.e22; })
      .def_property_readonly("nu12", [](const PyMaterial& x) { return x.value.nu12; })
      .def_property_readonly("G12", [](const PyMaterial& x) { return x.value.g12; })
      .def_property_readonly("alpha11", [](const PyMaterial& x) { return x.value.alpha11; })
      .def_property_readonly("alpha22", [](const PyMaterial& x) { return x.value.alpha22; })
      .def_property_readonly("beta11", [](const PyMaterial& x) { return x.value.beta11; })
      .def_property_readonly("beta22", [](const PyMaterial& x) { return x.value.beta22; })
      .def_property_readonly("thickness", [](const PyMaterial& x) { return x.value.thickness; })
      .def_property_readonly("strengths",
                             [](const PyMaterial& x) -> py::object {
                               if (!x.strengths) return py::none();
                               return py::cast(PyStrengths{*x.strengths});
                             })
      .def("__repr__", [](const PyMaterial& x) {
        const Material& v = x.value;
        return py::str("Material({}, {}, {}, {}, {}, {}, {}, {}, {})")
            .format(v.e11, v.e22, v.nu12, v.g12, v.alpha11, v.alpha22, v.beta11, v.beta22,
                    v.thickness);
      });

  py::class_<PyMaterials>(m, "Materials", doc::kMaterials)
      .def(py::init([](py::handle list) { return materials_argument(list); }), py::arg("materials"))
      .def("__len__", [](const PyMaterials& x) { return x.set.count; })
      .def("__getitem__",
           [](const PyMaterials& x, int i) {
             if (i < 0) i += x.set.count;
             if (i < 0 || i >= x.set.count) throw py::index_error("material index out of range");
             PyMaterial out;
             out.value = x.set.materials(i + 1);
             if (x.strengths) out.strengths = x.set.strengths(i + 1);
             return out;
           })
      .def_property_readonly("source", [](const PyMaterials& x) { return x.set.property_name; });

  m.def("read_materials", &read_materials, doc::kReadMaterials, py::arg("property_file"),
        py::arg("strengths_file") = py::none());
  m.def("write_materials", &write_materials, doc::kWriteMaterials, py::arg("materials"),
        py::arg("property_file"), py::arg("strengths_file") = py::none());

  py::class_<PyLaminate>(m, "Laminate", doc::kLaminate)
      .def(py::init(&make_laminate), py::arg("plies"), py::arg("materials"))
      .def_static("read", &read_laminate, doc::kLaminateRead, py::arg("laminate_file"),
                  py::arg("materials"))
      .def(
          "write",
          [](const PyLaminate& x, const std::string& path) {
            write_file(path, laminate_content(*x.record));
          },
          doc::kLaminateWrite, py::arg("laminate_file"))
      .def_property_readonly("plies",
                             [](const PyLaminate& x) {
                               py::list out;
                               for (int k = 1; k <= x.record->ply_count; ++k) {
                                 const Ply& ply = x.record->plies(k);
                                 out.append(py::make_tuple(ply.material, ply.angle_deg));
                               }
                               return out;
                             })
      .def_property_readonly("materials", [](const PyLaminate& x) { return x.materials; })
      .def_property_readonly("thickness",
                             [](const PyLaminate& x) { return x.record->total_thickness; })
      .def_property_readonly("abd", [](const PyLaminate& x) { return matrix_array(x.record->abd); })
      .def_property_readonly(
          "abd_inverse", [](const PyLaminate& x) { return matrix_array(x.record->abd_inverse); })
      .def_property_readonly("engineering_constants",
                             [](const PyLaminate& x) { return engineering_constants(*x.record); })
      .def_property_readonly("q",
                             [](const PyLaminate& x) {
                               const LaminateProblem& p = *x.record;
                               return per_ply(p, [&](int r, int c, int k) {
                                 return p.q_matrix(r, c, p.plies(k).material);
                               });
                             })
      .def_property_readonly("qbar",
                             [](const PyLaminate& x) {
                               const LaminateProblem& p = *x.record;
                               return per_ply(
                                   p, [&](int r, int c, int k) { return p.qbar_matrix(r, c, k); });
                             })
      .def("__len__", [](const PyLaminate& x) { return x.record->ply_count; })
      .def("__repr__", [](const PyLaminate& x) {
        return "<quarven.Laminate of " + std::to_string(x.record->ply_count) + " plies>";
      });

  py::class_<PyFailure>(m, "FirstPlyFailure", doc::kFirstPlyFailure)
      .def_property_readonly("status", [](const PyFailure& r) { return py::str(r.status()); })
      .def_property_readonly(
          "load_factor",
          [](const PyFailure& r) {
            return optional_float(r.outcome == GivenLoadsSolution::Outcome::failure, r.load_factor);
          })
      .def_property_readonly("critical_ply",
                             [](const PyFailure& r) -> py::object {
                               if (r.outcome != GivenLoadsSolution::Outcome::failure)
                                 return py::none();
                               return py::int_(r.critical_ply);
                             })
      .def_property_readonly("failure_mode",
                             [](const PyFailure& r) -> py::object {
                               const std::string_view name = failure_mode_name(r.failure_mode);
                               if (name.empty()) return py::none();
                               return py::str(name);
                             })
      .def_property_readonly(
          "failure_loads",
          [](const PyFailure& r) { return float_array({RESULTANT_COUNT}, r.failure_loads.item); })
      .def_property_readonly("midplane_strains",
                             [](const PyFailure& r) { return float_array({3}, r.midplane.item); })
      .def_property_readonly(
          "curvatures", [](const PyFailure& r) { return float_array({3}, r.midplane.item + 3); })
      .def_property_readonly("stresses_12",
                             [](const PyFailure& r) {
                               return float_array(
                                   {static_cast<py::ssize_t>(r.stress_12.size() / 6), FACES, 3},
                                   r.stress_12.data());
                             })
      .def_property_readonly("stresses_xy",
                             [](const PyFailure& r) {
                               return float_array(
                                   {static_cast<py::ssize_t>(r.stress_xy.size() / 6), FACES, 3},
                                   r.stress_xy.data());
                             })
      .def("write_report", &write_report, doc::kWriteReport, py::arg("path") = "Answer.txt")
      .def("__repr__", [](const PyFailure& r) {
        if (r.outcome != GivenLoadsSolution::Outcome::failure) {
          return "<quarven.FirstPlyFailure: " + std::string(r.status()) + ">";
        }
        char factor[kMaxNumberText];
        return "<quarven.FirstPlyFailure: load factor " +
               std::string(write_shortest(factor, r.load_factor)) + ", ply " +
               std::to_string(r.critical_ply) + ">";
      });

  py::class_<PyEnvelope, std::shared_ptr<PyEnvelope>>(m, "Envelope", doc::kEnvelope)
      .def_property_readonly("status",
                             [](const PyEnvelope& e) {
                               return py::str(outcome_status(e.solution.fails_without_load
                                                                 ? Outcome::fails_without_load
                                                                 : Outcome::failure));
                             })
      .def_property_readonly(
          "first", [](const PyEnvelope& e) { return RESULTANT_LABELS[e.state->envelope_first]; })
      .def_property_readonly(
          "second", [](const PyEnvelope& e) { return RESULTANT_LABELS[e.state->envelope_second]; })
      .def_property_readonly("points",
                             [](const PyEnvelope& e) {
                               py::array_t<float> out({ENVELOPE_POINT_COUNT, 2});
                               auto view = out.mutable_unchecked<2>();
                               for (int i = 1; i <= ENVELOPE_POINT_COUNT; ++i) {
                                 view(i - 1, 0) = e.state->envelope_points(i).first_value;
                                 view(i - 1, 1) = e.state->envelope_points(i).second_value;
                               }
                               return out;
                             })
      .def_property_readonly("plies",
                             [](const PyEnvelope& e) {
                               py::array_t<int> out(ENVELOPE_POINT_COUNT);
                               for (int i = 1; i <= ENVELOPE_POINT_COUNT; ++i) {
                                 out.mutable_data()[i - 1] =
                                     e.state->envelope_points(i).critical_ply;
                               }
                               return out;
                             })
      .def_property_readonly("modes",
                             [](const PyEnvelope& e) {
                               py::list out;
                               for (int i = 1; i <= ENVELOPE_POINT_COUNT; ++i) {
                                 const int mode = e.state->envelope_points(i).failure_mode;
                                 const std::string_view name = failure_mode_name(mode);
                                 if (e.state->criterion != MAXIMUM_STRESS || name.empty()) {
                                   out.append(py::none());
                                 } else {
                                   out.append(py::str(name));
                                 }
                               }
                               return out;
                             })
      .def_property_readonly("axis_factors",
                             [](const PyEnvelope& e) {
                               // None when a ply fails without load, as the
                               // cells quarven-batch leaves empty
                               const bool ok = !e.solution.fails_without_load;
                               py::dict out;
                               out["first_plus"] = optional_float(ok, e.solution.first_plus);
                               out["first_minus"] = optional_float(ok, e.solution.first_minus);
                               out["second_plus"] = optional_float(ok, e.solution.second_plus);
                               out["second_minus"] = optional_float(ok, e.solution.second_minus);
                               return out;
                             })
      .def(
          "write",
          [](const PyEnvelope& e, const std::string& path) {
            std::ostringstream text;
            write_envelope_file(text, *e.state);
            write_file(path, text.str());
          },
          doc::kEnvelopeWrite, py::arg("path") = "Envelop.txt");

  m.def("first_ply_failure", &first_ply_failure, doc::kFirstPlyFailureCall, py::arg("laminate"),
        py::arg("loads"), py::arg("stress_free_temperature") = 0,
        py::arg("service_temperature") = py::none(), py::arg("moisture") = 0,
        py::arg("criterion") = "tsai-wu");
  m.def("envelope", &envelope, doc::kEnvelopeCall, py::arg("laminate"), py::arg("first"),
        py::arg("second"), py::arg("stress_free_temperature") = 0,
        py::arg("service_temperature") = py::none(), py::arg("moisture") = 0,
        py::arg("criterion") = "tsai-wu");
  m.def("_analysis_seconds", &analysis_seconds, py::arg("laminate"), py::arg("loads"),
        py::arg("repeats"));
  m.def("analyse_table", &analyse_table, doc::kAnalyseTable, py::arg("table"), py::arg("materials"),
        py::arg("threads") = py::none(), py::arg("envelopes") = py::none(),
        py::arg("csv_format") = py::none());
}

}  // namespace
}  // namespace quarven::python

PYBIND11_MODULE(_quarven, m) {
  quarven::python::define_module(m);
}
