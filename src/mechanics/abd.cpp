#include "mechanics/abd.h"

#include "mechanics/laminate_sums.h"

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

  // The sums ply by ply from the bottom face, each step rounded as it is
  // stored; the factors 1/2 and 1/3 once on each sum at the end.
  StiffnessSums sums;
  for (int k = 1; k <= count; ++k) {
    add_ply_stiffness(sums, problem.qbar_matrix, k, ply_span(z(k), z(k + 1)), sums);
  }
  finish_abd(sums, problem.abd);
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
