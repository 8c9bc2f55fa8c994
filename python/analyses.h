// The single analyses of a laminate: first-ply failure under given loads,
// and the failure envelope in the plane of two resultants.
#pragma once

#include <pybind11/pybind11.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/outcome.h"
#include "analysis/solve.h"
#include "arguments.h"
#include "laminate.h"
#include "problem/problem.h"

namespace quarven::python {

namespace py = pybind11;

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

// Copies the input part of a laminate's record and the conditions into `p`.
void fill_input(const LaminateProblem& from, const Conditions& c, LaminateProblem& p);

PyFailure first_ply_failure(const PyLaminate& laminate, py::handle loads, py::handle stress_free,
                            py::handle service, py::handle moisture, py::handle criterion,
                            const py::kwargs& parameters);

// The console's report of the analysis ("Answer.txt").
void write_report(const PyFailure& r, const std::string& path);

struct PyEnvelope {
  std::unique_ptr<LaminateProblem> state;
  EnvelopeSolution solution;
};

std::shared_ptr<PyEnvelope> envelope(const PyLaminate& laminate, py::handle first,
                                     py::handle second, py::handle stress_free, py::handle service,
                                     py::handle moisture, py::handle criterion,
                                     const py::kwargs& parameters);

// The console's envelope file ("Envelop.txt").
void write_envelope(const PyEnvelope& e, const std::string& path);

}  // namespace quarven::python
