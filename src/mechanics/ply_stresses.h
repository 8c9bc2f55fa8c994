// One stress analysis, in four steps run in this order: mid-plane strains and
// curvatures, total strains at the ply interfaces, ply stresses at both faces
// in laminate axes x-y, and the same stresses in each ply's axes 1-2.
// Face 1 of ply k lies at z(k), face 2 at z(k+1). Shear strains are
// engineering shear strains throughout.
#pragma once

#include "mechanics/laminate_arrays.h"

namespace quarven {

// deformation = [abd] (loads + thermal + moisture resultants).
void compute_midplane_deformation(const Resultants& mechanical_loads,
                                  const Resultants& thermal_resultants,
                                  const Resultants& moisture_resultants, const Matrix6& abd_inverse,
                                  Deformation& midplane_strains);

// strains(interface k) = mid-plane strains + z(k) curvatures, k = 1..ply_count+1.
void compute_interface_strains(int ply_count, const Deformation& midplane_strains,
                               const InterfaceCoordinates& z, InterfaceStrains& strains);

// SIGxx, SIGyy, TAUxy at both faces: [Qbar] (total strain minus the free
// thermal and moisture strain of the ply).
void compute_ply_stresses_xy(int ply_count, float delta_temperature, float delta_moisture,
                             const PlyVectors& alpha_xy, const PlyVectors& beta_xy,
                             const PlyMatrices& qbar, const InterfaceStrains& strains,
                             PlyStresses& stress_xy);

// The cosine and sine of each ply's fibre angle and their squares, each
// rounded to float, for rotate_ply_stresses.
void compute_ply_rotations(int ply_count, const PlyTable& plies, PlyRotations& rotations);

// SIG11, SIG22, TAU12 at both faces, rotated by each ply's fibre angle.
void rotate_ply_stresses(int ply_count, const PlyRotations& rotations, const PlyStresses& stress_xy,
                         PlyStresses& stress_12);

}  // namespace quarven
