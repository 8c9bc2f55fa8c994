// The fixed steps every analysis runs on the problem record: preparation,
// one stress analysis, the criterion. Pure computations on the record: no
// stream, file or console.
#pragma once

#include "problem/problem.h"

namespace quarven {

// The preparation sequence, once per problem: [Q], the direction cosines of
// every ply (which [Qbar], the expansion coefficients and each stress
// analysis's rotation share) and [Qbar], thermal then moisture expansion
// coefficients in laminate axes, z and [ABD], [abd], the thermal and
// moisture resultants.
void prepare_laminate(LaminateProblem& problem);

// One stress analysis for the current mechanical_loads, thermal and moisture
// resultants and temperature and moisture changes: mid-plane deformation,
// interface strains, ply stresses in x-y, ply stresses in 1-2 (rotated with
// the direction cosines prepare_laminate worked out: a changed fibre angle
// needs a new preparation).
void run_stress_analysis(LaminateProblem& problem);

// Calls the criterion that problem.criterion selects (1 maximum stress,
// 2 Tsai-Hill, 4 maximum strain, 5 Hashin, 6 Puck, anything else Tsai-Wu)
// with the record's criterion_parameters; sets load_factor, critical_ply
// and, under the criteria that name modes, failure_mode.
void apply_criterion(LaminateProblem& problem);

// Copies ply_stress_12 of the last stress analysis into residual_stress_12,
// every component at both faces of plies 1..ply_count.
void keep_residual_stresses(LaminateProblem& problem);

// What the load-only set-up sets aside: the temperature and moisture changes
// as entered and the thermal and moisture resultants as prepared.
struct ResidualPart {
  float delta_temperature = 0;
  float delta_moisture = 0;
  Resultants thermal;
  Resultants moisture;
};

// The start of both analyses: the residual stresses of the temperature and
// moisture change alone (no mechanical load) kept in residual_stress_12, then
// the record switched to the load-only state in which each further stress
// analysis gives the stresses of its mechanical loads alone (changes and
// resultants zero). By superposition the stress of a load is then the
// residual stress plus the load-only stress.
ResidualPart set_up_load_only(LaminateProblem& problem);

// Puts the set-aside changes and resultants back.
void restore_residual_part(LaminateProblem& problem, const ResidualPart& part);

}  // namespace quarven
