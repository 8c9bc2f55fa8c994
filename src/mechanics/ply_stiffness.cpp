#include "mechanics/ply_stiffness.h"

#include "mechanics/laminate_arrays.h"
#include "numeric/single_precision.h"

namespace quarven {

void compute_q_matrices(LaminateProblem& problem) {
  int count = problem.material_count < MAX_MATERIALS ? problem.material_count : MAX_MATERIALS;
  for (int m = 1; m <= count; ++m) {
    const Material& mat = problem.materials(m);
    // Minor Poisson ratio from the reciprocal relation nu21/E22 = nu12/E11.
    float nu21 = static_cast<float>(double(mat.nu12) * mat.e22 / mat.e11);
    float d = static_cast<float>(1.0 - double(nu21) * mat.nu12);
    float q11 = static_cast<float>(double(mat.e11) / d);
    // The numerator is formed again from nu12 and e22, not from nu21 * e11.
    float q12 = static_cast<float>(double(mat.nu12) * mat.e22 / d);
    float q22 = static_cast<float>(double(mat.e22) / d);

    problem.q_matrix(1, 1, m) = q11;
    problem.q_matrix(1, 2, m) = q12;
    problem.q_matrix(1, 3, m) = 0.0f;
    problem.q_matrix(2, 2, m) = q22;
    problem.q_matrix(2, 3, m) = 0.0f;
    problem.q_matrix(3, 3, m) = mat.g12;
    problem.q_matrix(2, 1, m) = q12;
    problem.q_matrix(3, 1, m) = 0.0f;
    problem.q_matrix(3, 2, m) = 0.0f;
  }
}

void compute_qbar_matrices(LaminateProblem& problem) {
  int count = plies_in_tables(problem.ply_count);
  for (int k = 1; k <= count; ++k) {
    const Ply& ply = problem.plies(k);
    if (!material_in_tables(ply.material, problem.material_count)) {
      for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) problem.qbar_matrix(r, c, k) = NOT_A_NUMBER;
      }
      continue;
    }
    const int m = ply.material;
    const double q11 = problem.q_matrix(1, 1, m);
    const double q12 = problem.q_matrix(1, 2, m);
    const double q22 = problem.q_matrix(2, 2, m);
    const double q66 = problem.q_matrix(3, 3, m);

    // Plies at exactly 0 and 90 degrees get exact direction cosines, so that
    // their [Qbar] is [Q] itself or its exact 90-degree permutation.
    const float theta = ply.angle_rad;
    float c;
    float s;
    if (theta == 0.0f) {
      c = 1.0f;
      s = 0.0f;
    } else if (theta == HALF_PI) {
      c = 0.0f;
      s = 1.0f;
    } else {
      c = fcos(theta);
      s = fsin(theta);
    }
    const float c2 = static_cast<float>(double(c) * c);
    const float c3 = static_cast<float>(double(c) * c2);
    const float c4 = static_cast<float>((double(c) * c) * (double(c) * c));
    const float s2 = static_cast<float>(double(s) * s);
    const float s3 = static_cast<float>(double(s) * s2);
    const float s4 = static_cast<float>((double(s) * s) * (double(s) * s));

    float qb11 = static_cast<float>(2.0 * (q12 + 2.0 * q66) * c2 * s2 + q11 * c4 + q22 * s4);
    float qb12 = static_cast<float>((q11 + q22 - 4.0 * q66) * c2 * s2 + q12 * (double(c4) + s4));
    float qb13 =
        static_cast<float>((q11 - q12 - 2.0 * q66) * c3 * s + (q12 - q22 + 2.0 * q66) * c * s3);
    float qb22 = static_cast<float>(2.0 * (q12 + 2.0 * q66) * c2 * s2 + q11 * s4 + q22 * c4);
    float qb23 =
        static_cast<float>((q11 - q12 - 2.0 * q66) * c * s3 + (q12 - q22 + 2.0 * q66) * c3 * s);
    float qb33 =
        static_cast<float>((q11 + q22 - 2.0 * q12 - 2.0 * q66) * c2 * s2 + q66 * (double(c4) + s4));

    problem.qbar_matrix(1, 1, k) = qb11;
    problem.qbar_matrix(1, 2, k) = qb12;
    problem.qbar_matrix(1, 3, k) = qb13;
    problem.qbar_matrix(2, 2, k) = qb22;
    problem.qbar_matrix(2, 3, k) = qb23;
    problem.qbar_matrix(3, 3, k) = qb33;
    // Exactly symmetric: the lower triangle is a copy of the upper.
    problem.qbar_matrix(2, 1, k) = qb12;
    problem.qbar_matrix(3, 1, k) = qb13;
    problem.qbar_matrix(3, 2, k) = qb23;
  }
}

}  // namespace quarven
