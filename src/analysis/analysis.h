// The fixed steps every analysis runs on the problem record: preparation,
// one stress analysis, the criterion. Pure computations on the record: no
// stream, file or console.
#pragma once

#include "problem/problem.h"

namespace quarven {

// The preparation sequence, once per problem: [Q], [Qbar], thermal then
// moisture expansion coefficients in laminate axes, z and [ABD], [abd], the
// thermal and moisture resultants, then the direction cosines of every ply
// that each stress analysis rotates its stresses with.
void prepare_laminate(LaminateProblem& problem);

// One stress analysis for the current mechanical_loads, thermal and moisture
// resultants and temperature and moisture changes: mid-plane deformation,
// interface strains, ply stresses in x-y, ply stresses in 1-2 (rotated with
// the direction cosines prepare_laminate worked out: a changed fibre angle
// needs a new preparation).
void run_stress_analysis(LaminateProblem& problem);

// Calls the criterion that problem.criterion selects (1 maximum stress,
// 2 Tsai-Hill, anything else Tsai-Wu); sets load_factor, critical_ply and,
// under maximum stress, failure_mode.
void apply_criterion(LaminateProblem& problem);

// Copies ply_stress_12 of the last stress analysis into residual_stress_12,
// every component at both faces of plies 1..ply_count.
void keep_residual_stresses(LaminateProblem& problem);

}  // namespace quarven
