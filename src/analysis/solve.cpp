#include "analysis/solve.h"

#include "analysis/analysis.h"
#include "analysis/envelope.h"
#include "analysis/first_ply_failure.h"

namespace quarven {
namespace {

// A prepared copy of the problem for one analysis mode.
std::unique_ptr<LaminateProblem> prepared_copy(const LaminateProblem& problem, int mode) {
  auto state = std::make_unique<LaminateProblem>(problem);
  state->analysis_mode = mode;
  derive_problem_input(*state);
  if (std::string fault = problem_fault(*state, mode); !fault.empty()) throw InvalidProblem(fault);
  prepare_laminate(*state);
  return state;
}

}  // namespace

GivenLoadsSolution solve_given_loads(const LaminateProblem& problem) {
  GivenLoadsSolution solution;
  solution.state = prepared_copy(problem, GIVEN_UNIT_LOADS);
  LaminateProblem& p = *solution.state;
  analyse_first_ply_failure(p);
  if (p.critical_ply == FAILS_WITHOUT_LOAD) {
    solution.outcome = GivenLoadsSolution::Outcome::fails_without_load;
  } else if (p.critical_ply >= 1 && p.critical_ply <= p.ply_count) {
    solution.outcome = GivenLoadsSolution::Outcome::failure;
    solution.load_factor = p.load_factor;
    solution.critical_ply = p.critical_ply;
    solution.failure_mode = p.criterion == MAXIMUM_STRESS ? p.failure_mode : 0;
    solution.failure_loads = p.failure_loads;
  }
  return solution;
}

EnvelopeSolution solve_envelope(const LaminateProblem& problem) {
  EnvelopeSolution solution;
  solution.state = prepared_copy(problem, FAILURE_ENVELOPE);
  const EnvelopeTrace trace = trace_failure_envelope(*solution.state);
  solution.fails_without_load = trace.fails_without_load;
  if (!trace.fails_without_load) {
    solution.first_plus = trace.f1p;
    solution.first_minus = trace.f1m;
    solution.second_plus = trace.f2p;
    solution.second_minus = trace.f2m;
  }
  return solution;
}

}  // namespace quarven
