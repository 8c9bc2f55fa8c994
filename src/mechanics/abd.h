// Ply interface coordinates, the laminate stiffness [ABD] and its inverse.
#pragma once

#include "mechanics/laminate_arrays.h"

namespace quarven {

// z(1..ply_count+1), ply 1 at the most negative z, and the 6 x 6 [ABD] from
// [Qbar] and the material thickness of every ply.
void assemble_abd(LaminateProblem& problem);

// Inverts the leading n x n part of input into the leading n x n part of
// result by Gauss-Jordan elimination without row exchanges (n = 1..6). Input
// is left unchanged, the rest of result untouched. A zero pivot makes the
// result non-finite; it is not reported.
void invert_matrix(int n, const Matrix6& input, Matrix6& result);

}  // namespace quarven
