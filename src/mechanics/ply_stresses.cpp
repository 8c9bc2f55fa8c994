/*
 * Carries one stress analysis from load resultants to ply stresses. Each function fills a table
 * that the next one reads: mid-plane deformation, then interface strains, then x-y stresses, then
 * fibre-axis stresses. compute_ply_rotations must run before the rotation. Per-ply work goes
 * through the steps in ply_stress_steps.h, so other analyses reproduce it bit for bit.
 */
#include "mechanics/ply_stresses.h"

#include "mechanics/ply_stress_steps.h"
#include "numeric/face_pair.h"
#include "numeric/single_precision.h"

namespace quarven {

void compute_midplane_deformation(const Resultants& mechanical_loads,
                                  const Resultants& thermal_resultants,
                                  const Resultants& moisture_resultants, const Matrix6& abd_inverse,
                                  Deformation& midplane_strains) {
  // The expansion resultants act like applied loads: they are added.
  double loads[RESULTANT_COUNT];
  // The three resultants are summed in double and never rounded, so they enter the product
  // unrounded.
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    loads[j - 1] = double(mechanical_loads(j)) + thermal_resultants(j) + moisture_resultants(j);
  }
  for (int i = 1; i <= 6; ++i) {
    float sum = 0.0f;
    // The running sum is rounded to float at each of the six steps, so the order j = 1..6 fixes
    // the last bit.
    for (int j = 1; j <= 6; ++j)
      sum = static_cast<float>(double(sum) + loads[j - 1] * abd_inverse(i, j));
    midplane_strains(i) = sum;
  }
}

void compute_interface_strains(int ply_count, const Deformation& midplane_strains,
                               const InterfaceCoordinates& z, InterfaceStrains& strains) {
  const int interfaces = plies_in_tables(ply_count) + 1;
  for (int c = 1; c <= 3; ++c) {
    const double strain = midplane_strains(c);
    const double curvature = midplane_strains(c + 3);
    // Two neighbouring interfaces side by side, then the last one alone.
    int k = 1;
    // With 61 interfaces the pairs are 1-2 through 59-60, and k leaves the loop at 61. With 2
    // interfaces k leaves at 3, and no single interface is left over.
    for (; k + 1 <= interfaces; k += 2) {
      store_pair_at(rounded_to_float(face_pair_at(&z(k)) * curvature + strain), &strains(c, k));
    }
    // Same formula as the paired lanes, so an interface's strain does not depend on whether it was
    // computed alone.
    if (k == interfaces) strains(c, k) = static_cast<float>(double(z(k)) * curvature + strain);
  }
}

void compute_ply_stresses_xy(int ply_count, float delta_temperature, float delta_moisture,
                             const PlyVectors& alpha_xy, const PlyVectors& beta_xy,
                             const PlyMatrices& qbar, const InterfaceStrains& strains,
                             PlyStresses& stress_xy) {
  const int count = plies_in_tables(ply_count);
  for (int k = 1; k <= count; ++k) {
    FacePair mechanical[3];
    mechanical_strains(k,
                       free_strain_pairs(k, delta_temperature, delta_moisture, alpha_xy, beta_xy),
                       strains, mechanical);
    store_ply_stresses(stresses_from_strains(mechanical, qbar_pairs(qbar, k)), k, stress_xy);
  }
}

void compute_ply_rotations(int ply_count, const PlyTable& plies, PlyRotations& rotations) {
  const int count = plies_in_tables(ply_count);
  for (int k = 1; k <= count; ++k) {
    const float theta = plies(k).angle_rad;
    PlyRotation& r = rotations(k);
    r.c = fcos(theta);
    r.s = fsin(theta);
    // The squares come from the already rounded c and s, and each is rounded once.
    r.c2 = static_cast<float>(double(r.c) * r.c);
    r.s2 = static_cast<float>(double(r.s) * r.s);
  }
}

void rotate_ply_stresses(int ply_count, const PlyRotations& rotations, const PlyStresses& stress_xy,
                         PlyStresses& stress_12) {
  const int count = plies_in_tables(ply_count);
  for (int k = 1; k <= count; ++k) {
    store_ply_stresses(
        rotated_stresses(rotation_pairs(rotations(k)), ply_stresses_in(stress_xy, k)), k,
        stress_12);
  }
}

}  // namespace quarven
