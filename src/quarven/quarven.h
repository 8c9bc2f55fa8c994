// The QUARVEN library: first-ply failure of fibre-reinforced composite
// laminates by classical lamination theory, residual stresses of a
// temperature and moisture change included, under six criteria; last-ply
// failure by ply discount (analysis/last_ply_failure.h); the buckling
// factor of a laminate as a simply supported plate (analysis/buckling.h).
//
//   quarven::LaminateProblem p;               // fill the input part
//   auto result = quarven::solve_given_loads(p);
//   quarven::write_results_report(std::cout, *result.state);  // "Answer.txt"
//
// See docs/library.md for a whole program.
#pragma once

#include "analysis/buckling.h"
#include "analysis/last_ply_failure.h"
#include "analysis/problem_input.h"
#include "analysis/solve.h"
#include "problem/problem.h"
#include "reports/answer_report.h"
#include "reports/envelope_report.h"
