#include "mechanics/ply_stresses.h"

#include "numeric/face_pair.h"
#include "numeric/single_precision.h"

namespace quarven {

void compute_midplane_deformation(const Resultants& mechanical_loads,
                                  const Resultants& thermal_resultants,
                                  const Resultants& moisture_resultants, const Matrix6& abd_inverse,
                                  Deformation& midplane_strains) {
  midplane_strains = Deformation{};
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) {
      // The expansion resultants act like applied loads: they are added.
      midplane_strains(i) = static_cast<float>(
          double(midplane_strains(i)) +
          (double(mechanical_loads(j)) + thermal_resultants(j) + moisture_resultants(j)) *
              abd_inverse(i, j));
    }
  }
}

void compute_interface_strains(int ply_count, const Deformation& midplane_strains,
                               const InterfaceCoordinates& z, InterfaceStrains& strains) {
  const int count = plies_in_tables(ply_count);
  for (int k = 1; k <= count + 1; ++k) {
    for (int c = 1; c <= 3; ++c) {
      strains(c, k) =
          static_cast<float>(double(z(k)) * midplane_strains(c + 3) + midplane_strains(c));
    }
  }
}

void compute_ply_stresses_xy(int ply_count, float delta_temperature, float delta_moisture,
                             const PlyVectors& alpha_xy, const PlyVectors& beta_xy,
                             const PlyMatrices& qbar, const InterfaceStrains& strains,
                             PlyStresses& stress_xy) {
  const int count = plies_in_tables(ply_count);
  for (int k = 1; k <= count; ++k) {
    // Only the mechanical strain (total minus free expansion, thermal first)
    // is stressed; both faces share the ply's free strain. Each mechanical
    // strain is formed once, in double, for both faces side by side, and
    // serves all three stress components.
    FacePair mechanical[3];
    for (int j = 1; j <= 3; ++j) {
      const double thermal = double(delta_temperature) * alpha_xy(j, k);
      const double moist = double(delta_moisture) * beta_xy(j, k);
      mechanical[j - 1] = face_pair(strains(j, k), strains(j, k + 1)) - thermal - moist;
    }
    for (int c = 1; c <= 3; ++c) {
      // The running sums of both faces, each step rounded as it is stored.
      FacePair sum = {0.0, 0.0};
      for (int j = 1; j <= 3; ++j) {
        const double q = qbar(c, j, k);
        sum = stored_as_float(sum + mechanical[j - 1] * q);
      }
      stress_xy(c, k, 1) = static_cast<float>(sum[0]);
      stress_xy(c, k, 2) = static_cast<float>(sum[1]);
    }
  }
}

void compute_ply_rotations(int ply_count, const PlyTable& plies, PlyRotations& rotations) {
  const int count = plies_in_tables(ply_count);
  for (int k = 1; k <= count; ++k) {
    const float theta = plies(k).angle_rad;
    PlyRotation& r = rotations(k);
    r.c = fcos(theta);
    r.s = fsin(theta);
    r.c2 = static_cast<float>(double(r.c) * r.c);
    r.s2 = static_cast<float>(double(r.s) * r.s);
  }
}

void rotate_ply_stresses(int ply_count, const PlyRotations& rotations, const PlyStresses& stress_xy,
                         PlyStresses& stress_12) {
  const int count = plies_in_tables(ply_count);
  for (int k = 1; k <= count; ++k) {
    const float c = rotations(k).c;
    const float s = rotations(k).s;
    const float c2 = rotations(k).c2;
    const float s2 = rotations(k).s2;
    // Both faces side by side.
    const FacePair sxx = face_pair(stress_xy(1, k, 1), stress_xy(1, k, 2));
    const FacePair syy = face_pair(stress_xy(2, k, 1), stress_xy(2, k, 2));
    const FacePair txy = face_pair(stress_xy(3, k, 1), stress_xy(3, k, 2));
    const FloatPair s11 = rounded_to_float(double(c2) * sxx + double(s2) * syy + 2.0 * s * c * txy);
    const FloatPair s22 = rounded_to_float(double(s2) * sxx + double(c2) * syy - 2.0 * s * c * txy);
    const FloatPair t12 = rounded_to_float(double(s) * c * (syy - sxx) + (double(c2) - s2) * txy);
    for (int face = 1; face <= 2; ++face) {
      stress_12(1, k, face) = s11[face - 1];
      stress_12(2, k, face) = s22[face - 1];
      stress_12(3, k, face) = t12[face - 1];
    }
  }
}

}  // namespace quarven
