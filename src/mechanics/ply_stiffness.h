// Plane-stress reduced stiffness [Q] of each material in its own axes 1-2,
// and transformed reduced stiffness [Qbar] of each ply in laminate axes x-y.
#pragma once

#include "mechanics/laminate_arrays.h"

namespace quarven {

// [Q] of one material (or of a ply whose constants were discounted).
void material_q_matrix(const Material& material, Matrix1<float, 3, 3>& q);

// [Qbar] of ply k of the tables from a [Q], the ply's fibre angle and its
// rotation (the stored cosine and sine of that angle).
void ply_qbar_matrix(const Matrix1<float, 3, 3>& q, float angle_rad, const PlyRotation& rotation,
                     PlyMatrices& qbar, int k);

// [Q] of materials 1..material_count from e11, e22, nu12, g12.
void compute_q_matrices(LaminateProblem& problem);

// The rotation of every ply (compute_ply_rotations), which [Qbar], the
// expansion coefficients and the stress analysis share, then [Qbar] of
// plies 1..ply_count from [Q] of the ply's material and its angle. A ply
// whose material number names no defined material gets a non-finite
// [Qbar].
void compute_qbar_matrices(LaminateProblem& problem);

}  // namespace quarven
