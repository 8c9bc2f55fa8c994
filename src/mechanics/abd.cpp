#include "mechanics/abd.h"

namespace quarven {

void assemble_abd(LaminateProblem& problem) {
  const int count = plies_in_tables(problem.ply_count);
  Vector1<float, MAX_INTERFACES>& z = problem.z;

  // Interfaces as a running single-precision sum from the bottom face; the
  // top one equals half the thickness only up to rounding.
  z(1) = static_cast<float>(-(double(problem.total_thickness) / 2));
  for (int k = 2; k <= count + 1; ++k) {
    const int m = problem.plies(k - 1).material;
    const float t = material_in_tables(m, problem.material_count) ? problem.materials(m).thickness
                                                                  : NOT_A_NUMBER;
    z(k) = static_cast<float>(double(z(k - 1)) + t);
  }

  Matrix1<float, 3, 3> a;
  Matrix1<float, 3, 3> b;
  Matrix1<float, 3, 3> d;
  problem.abd = Matrix6{};
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      for (int k = 1; k <= count; ++k) {
        const double z0 = z(k);
        const double z1 = z(k + 1);
        const float qbar = problem.qbar_matrix(i, j, k);
        a(i, j) = static_cast<float>(double(a(i, j)) + (z1 - z0) * qbar);
        b(i, j) = static_cast<float>(double(b(i, j)) + (z1 * z1 - z0 * z0) * qbar);
        d(i, j) = static_cast<float>(double(d(i, j)) + (z1 * z1 * z1 - z0 * z0 * z0) * qbar);
      }
      // The factors 1/2 and 1/3 of the moment integrals, once on each sum.
      b(i, j) = static_cast<float>(double(b(i, j)) / 2);
      d(i, j) = static_cast<float>(double(d(i, j)) / 3);
    }
  }

  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      problem.abd(i, j) = a(i, j);
      problem.abd(i, j + 3) = b(i, j);
      problem.abd(i + 3, j) = b(i, j);
      problem.abd(i + 3, j + 3) = d(i, j);
    }
  }
}

void invert_matrix(int n, const Matrix6& input, Matrix6& result) {
  if (n < 1 || n > 6) return;

  // Augmented working matrix [input | identity], n rows by 2n columns.
  Matrix1<float, 6, 12> w;
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) w(i, j) = input(i, j);
    for (int j = n + 1; j <= 2 * n; ++j) w(i, j) = (j == n + i) ? 1.0f : 0.0f;
  }

  for (int i = 1; i <= n; ++i) {
    const float p = w(i, i);
    for (int j = i; j <= 2 * n; ++j) w(i, j) = static_cast<float>(double(w(i, j)) / p);
    for (int r = 1; r <= n; ++r) {
      if (r == i) continue;
      const float f = w(r, i);
      for (int j = i; j <= 2 * n; ++j) {
        w(r, j) = static_cast<float>(double(w(r, j)) - double(f) * w(i, j));
      }
    }
  }

  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) result(i, j) = w(i, n + j);
  }
}

}  // namespace quarven
