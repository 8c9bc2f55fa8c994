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

namespace {

// Gauss-Jordan on the augmented [input | identity], N rows by 2N columns,
// without row exchanges. Step i divides row i by its pivot and subtracts it
// from the other rows, from column i + 1 on: column i itself would become
// 1 in row i and 0 elsewhere, and is never read again (each later step
// reads its own column, the result the right half). The size is a constant
// so that the compiler lays the loops out in full, and the row that holds
// the next pivot goes first: every step waits on that one value.
template <int N>
void gauss_jordan(const Matrix6& input, Matrix6& result) {
  Matrix1<float, N, 2 * N> w;
  for (int i = 1; i <= N; ++i) {
    for (int j = 1; j <= N; ++j) w(i, j) = input(i, j);
    for (int j = N + 1; j <= 2 * N; ++j) w(i, j) = (j == N + i) ? 1.0f : 0.0f;
  }

  for (int i = 1; i <= N; ++i) {
    const float p = w(i, i);
    for (int j = i + 1; j <= 2 * N; ++j) w(i, j) = static_cast<float>(double(w(i, j)) / p);
    for (int r = 1; r <= N; ++r) {
      if (r == i) continue;
      const float f = w(r, i);
      for (int j = i + 1; j <= 2 * N; ++j) {
        w(r, j) = static_cast<float>(double(w(r, j)) - double(f) * w(i, j));
      }
    }
  }

  for (int i = 1; i <= N; ++i) {
    for (int j = 1; j <= N; ++j) result(i, j) = w(i, N + j);
  }
}

}  // namespace

void invert_matrix(int n, const Matrix6& input, Matrix6& result) {
  switch (n) {
    case 1:
      return gauss_jordan<1>(input, result);
    case 2:
      return gauss_jordan<2>(input, result);
    case 3:
      return gauss_jordan<3>(input, result);
    case 4:
      return gauss_jordan<4>(input, result);
    case 5:
      return gauss_jordan<5>(input, result);
    case 6:
      return gauss_jordan<6>(input, result);
    default:
      return;
  }
}

}  // namespace quarven
