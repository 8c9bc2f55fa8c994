// The mode of one ply failure of the progressive analysis: what failed, as
// the ply discount needs it (FIBER discounts the fibres, MATRIX and SHEAR the
// matrix).
#pragma once

#include "problem/problem.h"

namespace quarven {

// The mode of the failure of `ply` at `face` just found by apply_criterion on
// the record (load-only stresses in ply_stress_12, residual stresses in
// residual_stress_12). `load_factor` is the factor at which the criterion
// reached 1 there, or 0 when the residual stresses alone fail the face
// (by_residual_stresses). A criterion that names its own mode gives it; one
// that names none is read from the face's stress at that factor: the largest
// of |SIG11|/X, |SIG22|/Y and |TAU12|/S (X, Y the tension or compression
// strength by the sign of the stress), FIBER for the first, MATRIX for the
// second, SHEAR for the third; on equal ratios the fibre before the matrix
// before the shear.
int failure_event_mode(const LaminateProblem& problem, int ply, int face, float load_factor,
                       bool by_residual_stresses);

}  // namespace quarven
