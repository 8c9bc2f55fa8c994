// The driver operations shared by both analyses, and the two analyses.
#pragma once

#include <ostream>

#include "driver/problem.h"
#include "records/console.h"

namespace quarven {

// The preparation sequence, once per run: [Q], [Qbar], thermal then moisture
// expansion coefficients in laminate axes, z and [ABD], [abd], the thermal
// and moisture resultants, then the direction cosines of every ply that each
// stress analysis rotates its stresses with.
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

// The apology notice for a laminate that fails under the temperature and
// moisture change alone, worded for the criterion.
void print_residual_failure_notice(std::ostream& out, int criterion);

// Analysis mode 1: first-ply failure under the typed unit loads, the
// "Answer.txt" report and the console summary; ends through the pause.
void analyse_given_loads(LaminateProblem& problem, Console& console);

// Analysis mode 2: the 2001-point failure envelope written to "Envelop.txt";
// ends through the pause.
void generate_failure_envelope(LaminateProblem& problem, Console& console);

}  // namespace quarven
