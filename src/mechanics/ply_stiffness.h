// Plane-stress reduced stiffness [Q] of each material in its own axes 1-2,
// and transformed reduced stiffness [Qbar] of each ply in laminate axes x-y.
#pragma once

#include "problem/problem.h"

namespace quarven {

// [Q] of materials 1..material_count from e11, e22, nu12, g12.
void compute_q_matrices(LaminateProblem& problem);

// [Qbar] of plies 1..ply_count from [Q] of the ply's material and its angle.
// A ply whose material number names no defined material gets a non-finite
// [Qbar].
void compute_qbar_matrices(LaminateProblem& problem);

}  // namespace quarven
