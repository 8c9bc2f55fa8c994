// What every criterion stores about the face that decides it: a ply failing
// under the residual stresses alone, or the running smallest load factor.
#pragma once

#include "problem/problem.h"

namespace quarven {

// The residual stresses alone fail this face: the evaluation ends here.
inline void record_failure_without_load(LaminateProblem& problem, int ply, int face) {
  problem.critical_ply = FAILS_WITHOUT_LOAD;
  problem.residual_failure_ply = ply;
  problem.critical_face = face;
}

// Keeps the face's factor when strictly smaller than the smallest so far, so
// that ties go to the lower ply and, within a ply, to face 1. A zero factor
// is stored as +0, so that it never prints as "-0".
inline void record_candidate(LaminateProblem& problem, int ply, int face, float factor, int mode) {
  if (factor < problem.load_factor) {
    problem.load_factor = factor == 0.0f ? 0.0f : factor;
    problem.critical_ply = ply;
    problem.critical_face = face;
    problem.failure_mode = mode;
  }
}

}  // namespace quarven
