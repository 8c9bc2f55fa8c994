// First-ply failure as a library call: a problem in, its results out.
//
// Fill the input part of a LaminateProblem (criterion, materials and their
// strengths, plies with material and angle in degrees, the two temperatures,
// the moisture change, and the unit loads or the envelope pair), then call
// one of the two functions. The problem itself is not changed: each call
// works on its own copy, so any number of threads may solve problems at once.
// A problem that cannot be analysed throws InvalidProblem with the reason.
#pragma once

#include <memory>

#include "analysis/outcome.h"
#include "analysis/problem_input.h"
#include "problem/problem.h"

namespace quarven {

struct GivenLoadsSolution {
  // How the analysis ends; of a failure, critical_ply fails at load_factor
  // times the unit loads.
  using Outcome = quarven::Outcome;
  Outcome outcome = Outcome::no_failure;
  float load_factor = 0;  // of a failure
  int critical_ply = 0;   // 1..ply_count, of a failure
  int failure_mode = 0;   // FailureMode under a criterion that names modes, else 0
  Resultants failure_loads;
  // The whole record after the analysis: derived input, stiffness matrices,
  // and (after a failure) the mid-plane deformation and ply stresses at
  // first-ply failure; what write_results_report writes.
  std::unique_ptr<LaminateProblem> state;
};

// Derives the record's input (angles in radians, thickness, temperature
// change), checks it for `mode` (AnalysisMode; InvalidProblem with the
// reason) and prepares the laminate, every result cleared: what each
// analysis starts from.
void prepare_record(LaminateProblem& record, int mode);

// Validates, prepares and finds the first-ply failure under the unit loads.
GivenLoadsSolution solve_given_loads(const LaminateProblem& problem);

// The same on a record the caller keeps and reuses, without a copy or an
// allocation (the batch command analyses millions of rows with one record
// per thread): its input part is read, the rest overwritten; `state` of the
// result stays empty, the record itself holds what it would hold.
GivenLoadsSolution solve_given_loads_in_place(LaminateProblem& record);

struct EnvelopeSolution {
  bool fails_without_load = false;  // the residual stresses alone fail a ply: no envelope
  // Load factors along the axes of the plane: each resultant at +1 and -1.
  float first_plus = 0, first_minus = 0, second_plus = 0, second_minus = 0;
  // The record after the analysis; its envelope_points(1..2001) hold the
  // envelope, and write_envelope_file writes it.
  std::unique_ptr<LaminateProblem> state;
};

// Validates, prepares and traces the 2001-point failure envelope in the
// plane of envelope_first and envelope_second.
EnvelopeSolution solve_envelope(const LaminateProblem& problem);
EnvelopeSolution solve_envelope_in_place(LaminateProblem& record);

// The laminate's apparent membrane constants from its [abd] (h the total
// thickness): Ex = 1/(h a11), Ey = 1/(h a22), Gxy = 1/(h a66),
// nuxy = -a12/a11; each worked out in double and rounded once.
struct MembraneConstants {
  float ex = 0, ey = 0, gxy = 0, nuxy = 0;
};
MembraneConstants membrane_constants(const LaminateProblem& prepared);

}  // namespace quarven
