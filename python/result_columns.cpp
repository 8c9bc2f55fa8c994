/*
 * Collects the results of a table analysis, row by row, from several threads and hands them to
 * Python as a dict of numpy arrays. resize reserves every buffer before the workers start. store
 * writes each row straight into the raw buffers and takes the mutex only for the sparse text maps
 * and the stray-row mark. arrays runs after the stores: it turns status and mode codes into shared
 * Python strings and passes the buffers to numpy without copying them.
 */
#include "result_columns.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "analysis/buckling.h"
#include "analysis/outcome.h"
#include "problem/problem.h"

namespace quarven::python {

using tables::kResultColumns;
using tables::result_kind;
using tables::ResultKind;

void ResultColumns::resize(size_t rows, size_t expected) {
  // Room is reserved for the larger count, but only rows is kept in rows_. With rows 100 and
  // expected 1000, each buffer reserves 1000 values, yet store accepts only rows 0 to 99.
  const size_t room = std::max(rows, expected);
  for (size_t c = 0; c < kResultColumns.size(); ++c) {
    if (result_kind(c) == ResultKind::real) reals_[c].reserve(room);
  }
  plies_.reserve(room);
  modes_.reserve(room);
  statuses_.reserve(room);
  buckling_factors_.reserve(room);
  buckling_m_.reserve(room);
  buckling_n_.reserve(room);
  buckling_statuses_.reserve(room);
  buckling_terms_.reserve(room);
  buckling_changes_.reserve(room);
  rows_ = rows;
}

void ResultColumns::store(size_t row, const tables::RowValues& v) {
  // A row number beyond the rows made room for is a fault of the caller:
  // nothing is written out of range, and arrays() raises it.
  if (row >= rows_) {
    std::lock_guard lock(mutex_);
    // Only the smallest stray row is kept. If rows 7 and then 5 arrive beyond the end, 5 is the
    // one reported.
    if (!stray_row_ || row < *stray_row_) stray_row_ = row;
    return;
  }
  // NaN stands for an empty cell in every float column.
  const float none = std::nanf("");
  for (size_t c = 0; c < kResultColumns.size(); ++c) {
    if (result_kind(c) != ResultKind::real) continue;
    const std::optional<float> value = tables::result_real(v, c);
    reals_[c].data()[row] = value ? *value : none;
  }
  // Rows without a failure get ply 0 and mode 0. Mode 0 is the slot that arrays() maps to the
  // empty string.
  plies_.data()[row] = v.has_failure ? v.critical_ply : 0;
  modes_.data()[row] = static_cast<unsigned char>(v.has_failure ? v.failure_mode : 0);
  statuses_.data()[row] = status_code(row, v);
  const Buckling& b = v.buckling.result;
  // A factor is stored only when buckling was asked for and its status has one. The terms and
  // change need a Ritz series as well.
  const bool buckles = v.buckling.asked && has_factor(b.status);
  const bool series = buckles && b.terms > 0;
  buckling_factors_.data()[row] = buckles ? b.factor : none;
  buckling_m_.data()[row] = buckles ? b.m : 0;
  buckling_n_.data()[row] = buckles ? b.n : 0;
  buckling_terms_.data()[row] = series ? b.terms : 0;
  buckling_changes_.data()[row] = series ? b.change : none;
  // Code 0 means buckling was not asked for, so each status is stored one higher: status 0 becomes
  // code 1.
  buckling_statuses_.data()[row] =
      static_cast<unsigned char>(v.buckling.asked ? 1 + static_cast<int>(b.status) : 0);
  last_ply_.store(row, v.last_ply);
  margins_.store(row, v.margin);
  if (!v.envelope_file.empty()) {
    std::lock_guard lock(mutex_);
    envelope_files_[row] = v.envelope_file;
  }
}

unsigned char ResultColumns::status_code(size_t row, const tables::RowValues& v) {
  // An analysed row stores its outcome's number. Any other row stores kError and keeps its text in
  // the map under its row.
  if (v.analysed) return static_cast<unsigned char>(v.outcome);
  std::lock_guard lock(mutex_);
  other_statuses_[row] = tables::row_status_text(v);
  return kError;
}

py::dict ResultColumns::arrays(bool buckling) {
  // The stray row is reported counting from 1, so stored row index 5 appears as row 6.
  if (stray_row_) {
    throw std::runtime_error("the result of row " + std::to_string(*stray_row_ + 1) +
                             " lies beyond the table's " + std::to_string(rows_) + " rows");
  }
  py::dict out;
  const auto rows = static_cast<py::ssize_t>(rows_);
  const py::str empty("");
  // Each outcome's string is built once and shared by every row that has that outcome.
  py::str outcomes[kError];  // an analysed row's status, by the number of its outcome
  for (unsigned char i = 0; i < kError; ++i) {
    outcomes[i] = py::str(outcome_status(static_cast<Outcome>(i)));
  }
  py::str modes[FAILURE_MODE_COUNT + 1];  // by number, "" for none
  for (int mode = 0; mode <= FAILURE_MODE_COUNT; ++mode) {
    modes[mode] = py::str(failure_mode_name(mode));
  }
  for (size_t c = 0; c < kResultColumns.size(); ++c) {
    const std::string name(kResultColumns[c]);
    const ResultKind kind = result_kind(c);
    if (kind == ResultKind::real) {
      out[name.c_str()] = reals_[c].release(rows_);
      continue;
    }
    if (kind == ResultKind::ply) {
      out[name.c_str()] = plies_.release(rows_);
      continue;
    }
    // Every slot of the object array already holds a reference. That reference is dropped before
    // the slot takes the reference released from text.
    py::array array(py::dtype("O"), std::vector<py::ssize_t>{rows});
    auto** items = static_cast<PyObject**>(array.mutable_data());
    for (size_t row = 0; row < rows_; ++row) {
      py::object text;
      if (kind == ResultKind::mode) {
        text = modes[modes_.data()[row]];
      } else if (kind == ResultKind::file) {
        const auto file = envelope_files_.find(row);
        // A row without an envelope file gets the empty string.
        text = file == envelope_files_.end() ? py::object(empty) : py::str(file->second);
      } else {
        const unsigned char status = statuses_.data()[row];
        text = status < kError ? outcomes[status] : py::str(other_statuses_.at(row));
      }
      Py_XDECREF(items[row]);
      items[row] = text.release().ptr();
    }
    out[name.c_str()] = array;
  }
  // The last-ply columns follow the result columns. The margin columns come last on both paths,
  // after the buckling columns when those are present.
  last_ply_.add_to(out, rows_);
  if (!buckling) {
    margins_.add_to(out, rows_);
    return out;
  }
  using tables::kBucklingColumns;
  out[std::string(kBucklingColumns[0]).c_str()] = buckling_factors_.release(rows_);
  out[std::string(kBucklingColumns[1]).c_str()] = buckling_m_.release(rows_);
  out[std::string(kBucklingColumns[2]).c_str()] = buckling_n_.release(rows_);
  py::array array(py::dtype("O"), std::vector<py::ssize_t>{rows});
  auto** items = static_cast<PyObject**>(array.mutable_data());
  // Each status's text made once; a row in error has none.
  std::vector<py::str> texts;
  // The texts are indexed by status number, from 0 up to beyond_reach, so code - 1 selects a row's
  // text.
  for (int s = 0; s <= static_cast<int>(BucklingStatus::beyond_reach); ++s) {
    texts.emplace_back(buckling_status_text(static_cast<BucklingStatus>(s)));
  }
  for (size_t row = 0; row < rows_; ++row) {
    const unsigned char code = buckling_statuses_.data()[row];
    const auto status = static_cast<BucklingStatus>(code - 1);
    // A row gets text only for the statuses the module's buckling call returns rather than raises.
    // A row not asked for, or with any other status, gets the empty string.
    const bool said = code > 0 && (has_factor(status) || status == BucklingStatus::no_buckling ||
                                   status == BucklingStatus::no_closed_form);
    const py::str& text = said ? texts[static_cast<size_t>(code - 1)] : empty;
    Py_XDECREF(items[row]);
    items[row] = py::object(text).release().ptr();
  }
  out[std::string(kBucklingColumns[3]).c_str()] = array;
  out[std::string(kBucklingColumns[4]).c_str()] = buckling_terms_.release(rows_);
  out[std::string(kBucklingColumns[5]).c_str()] = buckling_changes_.release(rows_);
  margins_.add_to(out, rows_);
  return out;
}

}  // namespace quarven::python
