// The whole problem input: every question of the run, the three data files.
#pragma once

#include "problem/problem.h"
#include "records/console.h"

namespace quarven {

// Runs the dialogue from the analysis-type menu to the criterion menu and
// fills every input field of the problem (with angle_rad, the mirrored
// symmetric half, total_thickness and delta_temperature).
void read_problem(LaminateProblem& problem, Console& console);

}  // namespace quarven
