/*
 * Runs the two laminate analyses for Python callers and writes their console-format files.
 * first_ply_failure and envelope each turn the Python arguments into Conditions and loads.
 * fill_input then copies the laminate's record and those conditions into a working
 * LaminateProblem, which is solved in place, and an InvalidProblem becomes a ValueError. A
 * PyFailure keeps the laminate record, conditions and loads but not the solved problem, so
 * write_report builds and solves a new problem from them. A PyEnvelope keeps its solved problem in
 * `state`, and write_envelope reads that directly.
 */
#include "analyses.h"

#include <sstream>

#include "files.h"
#include "reports/answer_report.h"
#include "reports/envelope_report.h"

namespace quarven::python {

// Copies the input part of a laminate's record and the conditions into `p`.
void fill_input(const LaminateProblem& from, const Conditions& c, LaminateProblem& p) {
  p.criterion = c.criterion;
  p.criterion_parameters = c.parameters;
  p.material_count = from.material_count;
  p.materials = from.materials;
  p.strengths = from.strengths;
  // A laminate of library materials keeps each material's own parameters
  // where the caller gave none.
  p.parameters_per_material = from.parameters_per_material;
  if (from.parameters_per_material) {
    // Materials are numbered from 1 to material_count. Each parameter the caller gave (c.given[k])
    // replaces that entry in the material's own copy, and the others keep the stored values. So
    // one given keyword changes only that entry, but it changes it for every material.
    for (int m = 1; m <= from.material_count; ++m) {
      CriterionParameters own = from.material_parameters(m);
      for (int k = 0; k < CRITERION_PARAMETER_COUNT; ++k) {
        if (c.given[k]) criterion_parameter(own, k) = criterion_parameter(c.parameters, k);
      }
      p.material_parameters(m) = own;
    }
  }
  p.ply_count = from.ply_count;
  p.symmetric = from.symmetric;
  // Plies are copied one by one up to ply_count. Entries of p past that count are not touched.
  for (int k = 1; k <= from.ply_count; ++k) p.plies(k) = from.plies(k);
  p.stress_free_temperature = c.stress_free;
  p.service_temperature = c.service;
  p.delta_moisture = c.moisture;
  // Both envelope resultants are reset to 0 here. envelope assigns them after fill_input, and the
  // given-loads path leaves them at 0.
  p.envelope_first = 0;
  p.envelope_second = 0;
}

namespace {

// Both analyses call this before reading any other argument, so a laminate without strengths is
// refused before any bad load or condition is reported.
void require_strengths(const PyLaminate& laminate) {
  if (!laminate.materials.strengths) {
    throw py::value_error("materials: a material without strengths cannot fail");
  }
}

// The loads become the problem's unit loads and the problem is solved in place. Afterwards p also
// holds the midplane strains and ply stresses that first_ply_failure copies out. An engine
// InvalidProblem becomes a Python ValueError with the same message.
void solve_loads(LaminateProblem& p, const Resultants& loads, GivenLoadsSolution& s) {
  p.unit_loads = loads;
  try {
    s = solve_given_loads_in_place(p);
  } catch (const InvalidProblem& error) {
    throw py::value_error(error.what());
  }
}

}  // namespace

PyFailure first_ply_failure(const PyLaminate& laminate, py::handle loads, py::handle stress_free,
                            py::handle service, py::handle moisture, py::handle criterion,
                            const py::kwargs& parameters) {
  require_strengths(laminate);
  PyFailure r;
  r.laminate = laminate.record;
  r.conditions = conditions_argument(stress_free, service, moisture, criterion, parameters);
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
  // Stresses are flattened ply first, then face, then component, so index i = ((k-1)*FACES +
  // (f-1))*3 + (c-1). With two faces, ply 2, face 1, component 3 lands at (1*2+0)*3+2 = 8.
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

// Solves again from the kept inputs on a newly allocated record rather than the thread's scratch
// one, then formats that record as the report.
void write_report(const PyFailure& r, const std::string& path) {
  auto p = std::make_unique<LaminateProblem>();
  fill_input(*r.laminate, r.conditions, *p);
  GivenLoadsSolution s;
  solve_loads(*p, r.loads, s);
  std::ostringstream report;
  write_results_report(report, *p);
  write_file(path, report.str());
}

std::shared_ptr<PyEnvelope> envelope(const PyLaminate& laminate, py::handle first,
                                     py::handle second, py::handle stress_free, py::handle service,
                                     py::handle moisture, py::handle criterion,
                                     const py::kwargs& parameters) {
  require_strengths(laminate);
  const Conditions c = conditions_argument(stress_free, service, moisture, criterion, parameters);
  auto r = std::make_shared<PyEnvelope>();
  r->state = std::make_unique<LaminateProblem>();
  fill_input(*laminate.record, c, *r->state);
  r->state->envelope_first = resultant_argument(first, "first");
  r->state->envelope_second = resultant_argument(second, "second");
  // Both values are numbers 1..6 from resultant_argument, so "nxx" and "Nxx" compare equal and are
  // refused as one resultant.
  if (r->state->envelope_first == r->state->envelope_second) {
    throw py::value_error("second: the same resultant as first");
  }
  std::string fault;
  {
    // The GIL is released during the solve, so no Python object may be touched inside this block.
    // The message is kept in a std::string, and the ValueError is raised only after the GIL is
    // held again.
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

// Reads the record that envelope already solved; nothing is recomputed here.
void write_envelope(const PyEnvelope& e, const std::string& path) {
  std::ostringstream text;
  write_envelope_file(text, *e.state);
  write_file(path, text.str());
}

}  // namespace quarven::python
