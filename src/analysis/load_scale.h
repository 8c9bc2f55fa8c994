// Unit loads whose stresses are so large against the strengths that the
// squares of their ratios overflow single precision: the quadratic criteria
// (Tsai-Hill, Tsai-Wu) would then find no root in some plies and report no
// failure, or the failure of a less stressed ply. Scaled by a power of two,
// every stress, every coefficient of the quadratic and its root scale by
// powers of two as well, exactly, as long as nothing overflows or underflows:
// the analysis of the scaled loads gives the same digits, its factors times
// the same power of two.
#pragma once

#include "problem/problem.h"

namespace quarven {

// The power of two k by which a prepared record's unit loads are divided
// before its failure analysis: 0 for loads whose stresses stay below 2^40
// times the smallest strength (every load of a sensible problem, analysed
// as given), else about the binary exponent of that ratio.
int overflow_scale_exponent(const LaminateProblem& prepared);

// Each unit load times 2^exponent.
void scale_unit_loads(Resultants& unit_loads, int exponent);

}  // namespace quarven
