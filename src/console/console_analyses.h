// The two analyses as the console program runs them: the analysis itself,
// its result file in the working folder, the console summary and the pause.
#pragma once

#include <ostream>

#include "problem/problem.h"
#include "records/console.h"

namespace quarven {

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
