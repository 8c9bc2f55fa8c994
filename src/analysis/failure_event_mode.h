// The mode of one ply failure of the progressive analysis, in the words of
// the criterion that found it, and the discount it calls for.
#pragma once

#include "problem/problem.h"

namespace quarven {

// The mode of the failure of `ply` at `face` just found by apply_criterion on
// the record (load-only stresses in ply_stress_12, residual stresses in
// residual_stress_12). `load_factor` is the factor at which the criterion
// reached 1 there, or 0 when the residual stresses alone fail the face
// (by_residual_stresses).
//
// A criterion that names modes gives its own: maximum stress and maximum
// strain FIBER, MATRIX or SHEAR; Hashin FIBER-TENSION, FIBER-COMPRESSION,
// MATRIX-TENSION or MATRIX-COMPRESSION; Puck the two fibre modes or IFF-A,
// IFF-B, IFF-C. Under the residual stresses alone Hashin and Puck name the
// mode their measures reach 1 in at rest, maximum stress and maximum strain
// the largest strength ratio below.
//
// The two quadratic criteria of Tsai name no mode: theirs is read from the
// face's stress at that factor, the largest of |SIG11|/X, |SIG22|/Y and
// |TAU12|/S (X, Y the tension or compression strength by the sign of the
// stress), FIBER for the first, MATRIX for the second, SHEAR for the third.
// Two ratios are equal only when their double values are; then the fibre
// goes before the matrix before the shear.
int failure_event_mode(const LaminateProblem& problem, int ply, int face, float load_factor,
                       bool by_residual_stresses);

// The discount a failure in `mode` calls for: FIBER for every fibre mode
// (FIBER, FIBER-TENSION, FIBER-COMPRESSION), MATRIX for every other.
int failure_event_discount(int mode);

// "fiber" or "matrix", the name of a discount in events files, the Python
// module and the page.
const char* discount_name(int discount);

}  // namespace quarven
