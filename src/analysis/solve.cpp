#include "analysis/solve.h"

#include <cmath>

#include "analysis/analysis.h"
#include "analysis/envelope.h"
#include "analysis/first_ply_failure.h"
#include "analysis/load_scale.h"

namespace quarven {
namespace {

// First-ply failure under the unit loads divided by 2^exponent, then the
// state at the failure it finds under the loads as given.
void analyse_scaled_loads(LaminateProblem& p, int exponent) {
  const Resultants given = p.unit_loads;
  scale_unit_loads(p.unit_loads, -exponent);
  analyse_first_ply_failure(p);
  p.unit_loads = given;
  if (p.critical_ply < 1 || p.critical_ply > p.ply_count) return;
  p.load_factor = std::ldexp(p.load_factor, -exponent);
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    p.failure_loads(j) = static_cast<float>(double(p.load_factor) * p.unit_loads(j));
    p.mechanical_loads(j) = p.failure_loads(j);
  }
  run_stress_analysis(p);
}

}  // namespace

// The results that an analysis sets only when it finds a failure start at
// zero, as in a fresh record; everything else is written before it is read.
void prepare_record(LaminateProblem& record, int mode) {
  record.load_factor = 0;
  record.critical_ply = 0;
  record.failure_mode = 0;
  record.failure_loads = Resultants{};
  if (mode == FAILURE_ENVELOPE)
    record.envelope_points = Vector1<EnvelopePoint, ENVELOPE_POINT_COUNT>{};
  record.analysis_mode = mode;
  derive_problem_input(record);
  if (std::string fault = problem_fault(record, mode); !fault.empty()) throw InvalidProblem(fault);
  prepare_laminate(record);
}

GivenLoadsSolution solve_given_loads_in_place(LaminateProblem& p) {
  prepare_record(p, GIVEN_UNIT_LOADS);
  // Loads too large for the squares of their stresses are analysed scaled
  // down (the same digits where nothing overflows).
  if (const int exponent = overflow_scale_exponent(p); exponent != 0) {
    analyse_scaled_loads(p, exponent);
  } else {
    analyse_first_ply_failure(p);
  }
  GivenLoadsSolution solution;
  solution.outcome = outcome_of_critical_ply(p.critical_ply, p.ply_count);
  if (solution.outcome == Outcome::failure) {
    solution.load_factor = p.load_factor;
    solution.critical_ply = p.critical_ply;
    solution.failure_mode = criterion_has_modes(p.criterion) ? p.failure_mode : 0;
    solution.failure_loads = p.failure_loads;
  }
  return solution;
}

GivenLoadsSolution solve_given_loads(const LaminateProblem& problem) {
  auto state = std::make_unique<LaminateProblem>(problem);
  GivenLoadsSolution solution = solve_given_loads_in_place(*state);
  solution.state = std::move(state);
  return solution;
}

EnvelopeSolution solve_envelope_in_place(LaminateProblem& p) {
  prepare_record(p, FAILURE_ENVELOPE);
  const EnvelopeTrace trace = trace_failure_envelope(p);
  EnvelopeSolution solution;
  solution.fails_without_load = trace.fails_without_load;
  if (!trace.fails_without_load) {
    solution.first_plus = trace.f1p;
    solution.first_minus = trace.f1m;
    solution.second_plus = trace.f2p;
    solution.second_minus = trace.f2m;
  }
  return solution;
}

EnvelopeSolution solve_envelope(const LaminateProblem& problem) {
  auto state = std::make_unique<LaminateProblem>(problem);
  EnvelopeSolution solution = solve_envelope_in_place(*state);
  solution.state = std::move(state);
  return solution;
}

MembraneConstants membrane_constants(const LaminateProblem& p) {
  const double h = p.total_thickness;
  const Matrix1<float, 6, 6>& a = p.abd_inverse;
  MembraneConstants constants;
  constants.ex = static_cast<float>(1.0 / (h * a(1, 1)));
  constants.ey = static_cast<float>(1.0 / (h * a(2, 2)));
  constants.gxy = static_cast<float>(1.0 / (h * a(3, 3)));
  constants.nuxy = static_cast<float>(-double(a(1, 2)) / a(1, 1));
  return constants;
}

}  // namespace quarven
