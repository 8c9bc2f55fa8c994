// First-ply failure under given unit loads, residual stresses of the
// temperature and moisture change included.
#pragma once

#include "problem/problem.h"

namespace quarven {

// Runs the analysis on a prepared record (see prepare_laminate). By
// superposition the stress in every ply is the residual stress of the
// temperature and moisture change plus load_factor times the stress of the
// unit loads alone; the criterion finds load_factor from the two stress sets.
//
// On return critical_ply tells the outcome:
// - FAILS_WITHOUT_LOAD: a ply fails under the residual stresses alone; there
//   is no load factor, and the rest of the record is left as it then stands;
// - 0: no ply fails under any multiple of the loads (load_factor keeps the
//   criterion's initial 1.0E20);
// - otherwise the failing ply: load_factor, failure_mode (maximum stress
//   only), failure_loads = load_factor times the unit loads, and the state at
//   first-ply failure (mid-plane deformation and ply stresses of the failure
//   loads with the residual part, resultants and changes as prepared).
void analyse_first_ply_failure(LaminateProblem& problem);

}  // namespace quarven
