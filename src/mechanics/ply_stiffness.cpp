/*
 * Turns each material's engineering constants into its plane-stress reduced stiffness [Q], then
 * each ply's [Q] and fibre angle into its transformed stiffness [Qbar] in laminate axes.
 * compute_q_matrices must run first, because compute_qbar_matrices reads the q_matrix table by
 * each ply's material number. compute_qbar_matrices fills the shared ply_rotations table itself
 * before it reads it. Products are formed in double from float inputs and rounded to float as they
 * are stored.
 */
#include "mechanics/ply_stiffness.h"

#include "mechanics/laminate_arrays.h"
#include "mechanics/ply_stresses.h"
#include "numeric/single_precision.h"

namespace quarven {

void material_q_matrix(const Material& mat, Matrix1<float, 3, 3>& q) {
  // Minor Poisson ratio from the reciprocal relation nu21/E22 = nu12/E11.
  float nu21 = static_cast<float>(double(mat.nu12) * mat.e22 / mat.e11);
  // When nu12 * nu21 is 1 this is zero, and the three divisions below give non-finite entries
  // rather than failing. For example, e11 = e22 = 70000 and nu12 = 0.33 give nu21 = 0.33, d =
  // 0.8911 and q11 = q22 ≈ 78555.
  float d = static_cast<float>(1.0 - double(nu21) * mat.nu12);
  float q11 = static_cast<float>(double(mat.e11) / d);
  // The numerator is formed again from nu12 and e22, not from nu21 * e11.
  float q12 = static_cast<float>(double(mat.nu12) * mat.e22 / d);
  float q22 = static_cast<float>(double(mat.e22) / d);

  q(1, 1) = q11;
  q(1, 2) = q12;
  q(1, 3) = 0.0f;
  q(2, 2) = q22;
  q(2, 3) = 0.0f;
  q(3, 3) = mat.g12;
  q(2, 1) = q12;
  q(3, 1) = 0.0f;
  q(3, 2) = 0.0f;
}

void compute_q_matrices(LaminateProblem& problem) {
  // Materials past MAX_MATERIALS are not computed, and entries for material numbers above
  // material_count are left as they were.
  int count = problem.material_count < MAX_MATERIALS ? problem.material_count : MAX_MATERIALS;
  for (int m = 1; m <= count; ++m) {
    Matrix1<float, 3, 3> q;
    material_q_matrix(problem.materials(m), q);
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 3; ++c) problem.q_matrix(r, c, m) = q(r, c);
    }
  }
}

void ply_qbar_matrix(const Matrix1<float, 3, 3>& q, float angle_rad, const PlyRotation& rotation,
                     PlyMatrices& qbar, int k) {
  const double q11 = q(1, 1);
  const double q12 = q(1, 2);
  const double q22 = q(2, 2);
  const double q66 = q(3, 3);

  // Plies at exactly 0 and 90 degrees get exact direction cosines, so that
  // their [Qbar] is [Q] itself or its exact 90-degree permutation.
  const float theta = angle_rad;
  float c;
  float s;
  // An angle of -90 degrees takes neither exact branch, so it goes through the stored cosine and
  // sine.
  if (theta == 0.0f) {
    c = 1.0f;
    s = 0.0f;
  } else if (theta == HALF_PI) {
    c = 0.0f;
    s = 1.0f;
  } else {
    c = rotation.c;
    s = rotation.s;
  }
  const float c2 = static_cast<float>(double(c) * c);
  const float c3 = static_cast<float>(double(c) * c2);
  // c4 and s4 are formed from the unrounded c and s, not by squaring the rounded c2 and s2.
  const float c4 = static_cast<float>((double(c) * c) * (double(c) * c));
  const float s2 = static_cast<float>(double(s) * s);
  const float s3 = static_cast<float>(double(s) * s2);
  const float s4 = static_cast<float>((double(s) * s) * (double(s) * s));

  // At c = 1, s = 0 every c2 s2 and c s product vanishes, so qb11 = q11, qb12 = q12, qb22 = q22,
  // qb33 = q66 and both coupling terms are 0. At c = 0, s = 1, qb11 and qb22 become q22 and q11.
  float qb11 = static_cast<float>(2.0 * (q12 + 2.0 * q66) * c2 * s2 + q11 * c4 + q22 * s4);
  float qb12 = static_cast<float>((q11 + q22 - 4.0 * q66) * c2 * s2 + q12 * (double(c4) + s4));
  float qb13 =
      static_cast<float>((q11 - q12 - 2.0 * q66) * c3 * s + (q12 - q22 + 2.0 * q66) * c * s3);
  float qb22 = static_cast<float>(2.0 * (q12 + 2.0 * q66) * c2 * s2 + q11 * s4 + q22 * c4);
  float qb23 =
      static_cast<float>((q11 - q12 - 2.0 * q66) * c * s3 + (q12 - q22 + 2.0 * q66) * c3 * s);
  float qb33 =
      static_cast<float>((q11 + q22 - 2.0 * q12 - 2.0 * q66) * c2 * s2 + q66 * (double(c4) + s4));

  qbar(1, 1, k) = qb11;
  qbar(1, 2, k) = qb12;
  qbar(1, 3, k) = qb13;
  qbar(2, 2, k) = qb22;
  qbar(2, 3, k) = qb23;
  qbar(3, 3, k) = qb33;
  // Exactly symmetric: the lower triangle is a copy of the upper.
  qbar(2, 1, k) = qb12;
  qbar(3, 1, k) = qb13;
  qbar(3, 2, k) = qb23;
}

void compute_qbar_matrices(LaminateProblem& problem) {
  compute_ply_rotations(problem.ply_count, problem.plies, problem.ply_rotations);
  int count = plies_in_tables(problem.ply_count);
  for (int k = 1; k <= count; ++k) {
    const Ply& ply = problem.plies(k);
    // A material number outside the defined materials is never used as an index; every entry of
    // the ply's [Qbar] is set to NaN instead.
    if (!material_in_tables(ply.material, problem.material_count)) {
      for (int r = 1; r <= 3; ++r) {
        for (int c = 1; c <= 3; ++c) problem.qbar_matrix(r, c, k) = NOT_A_NUMBER;
      }
      continue;
    }
    Matrix1<float, 3, 3> q;
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 3; ++c) q(r, c) = problem.q_matrix(r, c, ply.material);
    }
    ply_qbar_matrix(q, ply.angle_rad, problem.ply_rotations(k), problem.qbar_matrix, k);
  }
}

}  // namespace quarven
