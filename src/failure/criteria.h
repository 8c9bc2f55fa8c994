// The three first-ply failure criteria. Each reads ply_count, the plies'
// materials, the strengths, the load-only stresses ply_stress_12 and the
// residual stresses residual_stress_12, and sets load_factor (the factor on
// the load at first-ply failure) and critical_ply (or FAILS_WITHOUT_LOAD);
// maximum stress also sets failure_mode.
#pragma once

#include "driver/problem.h"

namespace quarven {

void apply_max_stress_criterion(LaminateProblem& problem);
void apply_tsai_hill_criterion(LaminateProblem& problem);
void apply_tsai_wu_criterion(LaminateProblem& problem);

}  // namespace quarven
