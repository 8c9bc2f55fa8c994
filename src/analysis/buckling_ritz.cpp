#include "analysis/buckling_ritz.h"

#include <Eigen/Core>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace quarven {

namespace {

constexpr double kPi = std::numbers::pi;

// The integral over 0..length of sin(m pi x / length) cos(p pi x / length):
// zero when m + p is even (m = p included), else 2 m length / (pi (m^2 - p^2)).
double sine_cosine(int m, int p, double length) {
  if ((m + p) % 2 == 0) return 0;
  return 2 * m * length / (kPi * (double(m) * m - double(p) * p));
}

}  // namespace

// With w = sum c_mn sin(alpha_m x) sin(beta_n y), alpha_m = m pi / a,
// beta_n = n pi / b, the bending energy
//   U = 1/2 int (D11 w_xx^2 + 2 D12 w_xx w_yy + D22 w_yy^2 + 4 D66 w_xy^2
//                + 4 D16 w_xx w_xy + 4 D26 w_yy w_xy) dx dy = 1/2 c' K c
// and the work of the in-plane loads
//   V = 1/2 int (Nxx w_x^2 + Nyy w_y^2 + 2 Nxy w_x w_y) dx dy = 1/2 c' G c.
// The orthotropic terms and Nxx, Nyy keep each sine to itself (K and G
// diagonal, a b / 4 times the closed form's numerator and denominator); D16,
// D26 and Nxy couple a term (m, n) with those (p, q) of m + p and n + q odd,
// through the sine-cosine integrals. Such terms have m + n and p + q of the
// same parity: the modes symmetric about the plate's centre and those
// antisymmetric about it never mix, and each family is solved on its own
// (two problems of half the size, a quarter of the work).
// The plate buckles at the lambda of K c = lambda (-G) c: with K positive
// definite, solved as (-G) c = mu K c, mu = 1 / lambda, the largest mu giving
// the smallest positive lambda.
bool ritz_smallest_factor(const BendingStiffness& d, const Plate& plate, const InPlaneLoads& loads,
                          int terms_a, int terms_b, double& factor, int& m_out, int& n_out) {
  const double a = plate.a, b = plate.b;
  const double d11 = d.d11, d12 = d.d12, d16 = d.d16, d22 = d.d22, d26 = d.d26, d66 = d.d66;
  const double nxx = loads.nxx, nyy = loads.nyy, nxy = loads.nxy;
  const double quarter = a * b / 4;

  double best_mu = 0;
  double scale = 0;  // the largest |mu| of both families
  bool found = false;
  for (int parity = 0; parity <= 1; ++parity) {
    // The terms of this family, m major, and their half-waves.
    std::vector<std::pair<int, int>> terms;
    for (int m = 1; m <= terms_a; ++m) {
      for (int n = 1; n <= terms_b; ++n) {
        if ((m + n) % 2 == parity) terms.emplace_back(m, n);
      }
    }
    const auto size = static_cast<Eigen::Index>(terms.size());
    if (size == 0) continue;
    Eigen::MatrixXd stiffness = Eigen::MatrixXd::Zero(size, size);
    Eigen::MatrixXd load = Eigen::MatrixXd::Zero(size, size);
    for (Eigen::Index i = 0; i < size; ++i) {
      const auto [m, n] = terms[static_cast<size_t>(i)];
      const double am = m * kPi / a, bn = n * kPi / b;
      stiffness(i, i) =
          quarter * (d11 * am * am * am * am + 2 * (d12 + 2 * d66) * am * am * bn * bn +
                     d22 * bn * bn * bn * bn);
      load(i, i) = -quarter * (nxx * am * am + nyy * bn * bn);
      for (Eigen::Index j = i + 1; j < size; ++j) {
        const auto [p, q] = terms[static_cast<size_t>(j)];
        if ((m + p) % 2 == 0) continue;  // then n + q is even too: no coupling
        const double ap = p * kPi / a, bq = q * kPi / b;
        const double mp_nq = sine_cosine(m, p, a) * sine_cosine(n, q, b);
        const double pm_qn = sine_cosine(p, m, a) * sine_cosine(q, n, b);
        const double pm_nq = sine_cosine(p, m, a) * sine_cosine(n, q, b);
        const double mp_qn = sine_cosine(m, p, a) * sine_cosine(q, n, b);
        const double k = 2 * d16 * (-am * am * ap * bq * mp_nq - ap * ap * am * bn * pm_qn) +
                         2 * d26 * (-bn * bn * ap * bq * mp_nq - bq * bq * am * bn * pm_qn);
        const double g = nxy * (am * bq * pm_nq + ap * bn * mp_qn);
        stiffness(i, j) = stiffness(j, i) = k;
        load(i, j) = load(j, i) = -g;
      }
    }

    Eigen::GeneralizedSelfAdjointEigenSolver<Eigen::MatrixXd> solver(
        load, stiffness, Eigen::ComputeEigenvectors | Eigen::Ax_lBx);
    if (solver.info() != Eigen::Success) return false;
    const Eigen::VectorXd& mu = solver.eigenvalues();  // ascending
    const double largest = mu(size - 1);
    scale = std::max({scale, std::abs(mu(0)), std::abs(largest)});
    if (found && !(largest > best_mu)) continue;
    found = true;
    best_mu = largest;
    // The mode's half-waves: those of its largest term (the first of equals).
    const auto mode = solver.eigenvectors().col(size - 1);
    Eigen::Index dominant = 0;
    for (Eigen::Index i = 1; i < size; ++i) {
      if (std::abs(mode(i)) > std::abs(mode(dominant))) dominant = i;
    }
    m_out = terms[static_cast<size_t>(dominant)].first;
    n_out = terms[static_cast<size_t>(dominant)].second;
  }
  // A largest mu at the rounding noise of the others is none: the loads
  // stretch or leave the plate in every shape.
  if (!found || !(best_mu > 1e-10 * scale)) return false;
  factor = 1 / best_mu;
  return true;
}

}  // namespace quarven
