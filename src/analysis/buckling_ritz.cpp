#include "analysis/buckling_ritz.h"

#include <Eigen/Core>
#include <Eigen/Eigenvalues>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

#include "analysis/buckling_polynomial.h"

namespace quarven {

namespace {

constexpr double kPi = std::numbers::pi;

// The integral over 0..length of sin(m pi x / length) cos(p pi x / length):
// zero when m + p is even (m = p included), else 2 m length / (pi (m^2 - p^2)).
double sine_cosine(int m, int p, double length) {
  if ((m + p) % 2 == 0) return 0;
  return 2 * m * length / (kPi * (double(m) * m - double(p) * p));
}

using Terms = std::vector<std::pair<int, int>>;

// The terms of one family, m major: those of m + n of this parity.
Terms family_terms(int terms_a, int terms_b, int parity) {
  Terms terms;
  for (int m = 1; m <= terms_a; ++m) {
    for (int n = 1; n <= terms_b; ++n) {
      if ((m + n) % 2 == parity) terms.emplace_back(m, n);
    }
  }
  return terms;
}

// The stiffness K (bending energy 1/2 c' K c) and the load matrix -G (work
// of the loads 1/2 c' G c) of the double sine series, terms (m, n).
//
// With w = sum c_mn sin(alpha_m x) sin(beta_n y), alpha_m = m pi / a,
// beta_n = n pi / b, the bending energy
//   U = 1/2 int (D11 w_xx^2 + 2 D12 w_xx w_yy + D22 w_yy^2 + 4 D66 w_xy^2
//                + 4 D16 w_xx w_xy + 4 D26 w_yy w_xy) dx dy = 1/2 c' K c
// and the work of the in-plane loads
//   V = 1/2 int (Nxx w_x^2 + Nyy w_y^2 + 2 Nxy w_x w_y) dx dy = 1/2 c' G c.
// The orthotropic terms and Nxx, Nyy keep each sine to itself (K and G
// diagonal, a b / 4 times the closed form's numerator and denominator); D16,
// D26 and Nxy couple a term (m, n) with those (p, q) of m + p and n + q odd,
// through the sine-cosine integrals.
void sine_matrices(const BendingStiffness& d, const Plate& plate, const InPlaneLoads& loads,
                   const Terms& terms, Eigen::MatrixXd& stiffness, Eigen::MatrixXd& load) {
  const double a = plate.a, b = plate.b;
  const double d11 = d.d11, d12 = d.d12, d16 = d.d16, d22 = d.d22, d26 = d.d26, d66 = d.d66;
  const double nxx = loads.nxx, nyy = loads.nyy, nxy = loads.nxy;
  const double quarter = a * b / 4;
  const auto size = static_cast<Eigen::Index>(terms.size());
  stiffness = Eigen::MatrixXd::Zero(size, size);
  load = Eigen::MatrixXd::Zero(size, size);
  for (Eigen::Index i = 0; i < size; ++i) {
    const auto [m, n] = terms[static_cast<size_t>(i)];
    const double am = m * kPi / a, bn = n * kPi / b;
    stiffness(i, i) = quarter * (d11 * am * am * am * am + 2 * (d12 + 2 * d66) * am * am * bn * bn +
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
}

// The same energies over w = sum c_ij phi_i(xi) psi_j(eta), xi = 2 x / a - 1,
// eta = 2 y / b - 1, phi and psi the polynomials of buckling_polynomial.h.
// With X^pq_ik the integral of phi_i^(p) phi_k^(q) over -1..1 (Y^pq alike
// along y), s_x = 2 / a, s_y = 2 / b and J = a b / 4:
//   K = J [D11 s_x^4 X22 Y00 + D12 s_x^2 s_y^2 (X20 Y02 + X02 Y20)
//          + D22 s_y^4 X00 Y22 + 4 D66 s_x^2 s_y^2 X11 Y11
//          + 2 D16 s_x^3 s_y (X21 Y01 + X12 Y10)
//          + 2 D26 s_x s_y^3 (X10 Y12 + X01 Y21)]
//   G = J [Nxx s_x^2 X11 Y00 + Nyy s_y^2 X00 Y11
//          + Nxy s_x s_y (X10 Y01 + X01 Y10)],
// each product taken at (i, k) along x and (j, l) along y for the terms
// (i, j) and (k, l).
void polynomial_matrices(const BendingStiffness& d, const Plate& plate, const InPlaneLoads& loads,
                         const EdgeFreeBasis& bx, const EdgeFreeBasis& by, const Terms& terms,
                         Eigen::MatrixXd& stiffness, Eigen::MatrixXd& load) {
  const double sx = 2 / double(plate.a), sy = 2 / double(plate.b);
  const double jacobian = double(plate.a) * double(plate.b) / 4;
  const double c11 = jacobian * d.d11 * sx * sx * sx * sx;
  const double c12 = jacobian * d.d12 * sx * sx * sy * sy;
  const double c22 = jacobian * d.d22 * sy * sy * sy * sy;
  const double c66 = jacobian * 4 * double(d.d66) * sx * sx * sy * sy;
  const double c16 = jacobian * 2 * double(d.d16) * sx * sx * sx * sy;
  const double c26 = jacobian * 2 * double(d.d26) * sx * sy * sy * sy;
  const double gxx = jacobian * loads.nxx * sx * sx;
  const double gyy = jacobian * loads.nyy * sy * sy;
  const double gxy = jacobian * loads.nxy * sx * sy;
  const auto nx = static_cast<size_t>(bx.count), ny = static_cast<size_t>(by.count);
  const auto size = static_cast<Eigen::Index>(terms.size());
  stiffness.resize(size, size);
  load.resize(size, size);
  for (Eigen::Index r = 0; r < size; ++r) {
    const auto i = static_cast<size_t>(terms[static_cast<size_t>(r)].first - 1);
    const auto j = static_cast<size_t>(terms[static_cast<size_t>(r)].second - 1);
    for (Eigen::Index s = r; s < size; ++s) {
      const auto k = static_cast<size_t>(terms[static_cast<size_t>(s)].first - 1);
      const auto l = static_cast<size_t>(terms[static_cast<size_t>(s)].second - 1);
      const size_t ik = i * nx + k, jl = j * ny + l;
      auto x = [&](int p, int q) { return bx.x[p][q][ik]; };
      auto y = [&](int p, int q) { return by.x[p][q][jl]; };
      const double k_rs = c11 * x(2, 2) * y(0, 0) + c12 * (x(2, 0) * y(0, 2) + x(0, 2) * y(2, 0)) +
                          c22 * x(0, 0) * y(2, 2) + c66 * x(1, 1) * y(1, 1) +
                          c16 * (x(2, 1) * y(0, 1) + x(1, 2) * y(1, 0)) +
                          c26 * (x(1, 0) * y(1, 2) + x(0, 1) * y(2, 1));
      const double g_rs = gxx * x(1, 1) * y(0, 0) + gyy * x(0, 0) * y(1, 1) +
                          gxy * (x(1, 0) * y(0, 1) + x(0, 1) * y(1, 0));
      stiffness(r, s) = stiffness(s, r) = k_rs;
      load(r, s) = load(s, r) = -g_rs;
    }
  }
}

}  // namespace

std::pair<int, int> dominant_half_waves(std::span<const double> amplitudes,
                                        std::span<const std::pair<int, int>> terms) {
  size_t dominant = 0;
  for (size_t i = 1; i < amplitudes.size(); ++i) {
    if (std::abs(amplitudes[i]) > std::abs(amplitudes[dominant])) dominant = i;
  }
  return terms[dominant];
}

// Both series keep the modes symmetric about the plate's centre apart from
// those antisymmetric about it: sin(m pi x / a) sin(n pi y / b) and
// phi_m(xi) psi_n(eta) both have the parity of m + n under the turn about
// the centre, and D16, D26 and Nxy couple only terms of the same parity.
// Each family is solved on its own (two problems of half the size, a
// quarter of the work).
// The plate buckles at the lambda of K c = lambda (-G) c: with K positive
// definite, solved as (-G) c = mu K c, mu = 1 / lambda, the largest mu giving
// the smallest positive lambda.
bool ritz_smallest_factor(const BendingStiffness& d, const Plate& plate, const InPlaneLoads& loads,
                          RitzBasis basis, int terms_a, int terms_b, double& factor, int& m_out,
                          int& n_out) {
  EdgeFreeBasis bx, by;
  if (basis == RitzBasis::polynomial) {
    bx = edge_free_basis(terms_a);
    by = terms_b == terms_a ? bx : edge_free_basis(terms_b);
  }
  double best_mu = 0;
  double scale = 0;  // the largest |mu| of both families
  bool found = false;
  Eigen::MatrixXd stiffness, load;
  for (int parity = 0; parity <= 1; ++parity) {
    const Terms terms = family_terms(terms_a, terms_b, parity);
    const auto size = static_cast<Eigen::Index>(terms.size());
    if (size == 0) continue;
    if (basis == RitzBasis::sine) {
      sine_matrices(d, plate, loads, terms, stiffness, load);
    } else {
      polynomial_matrices(d, plate, loads, bx, by, terms, stiffness, load);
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
    // The mode's half-waves: those of its largest double-sine term. A
    // polynomial mode is projected on the sines first.
    Eigen::VectorXd mode = solver.eigenvectors().col(size - 1);
    Terms sines = terms;
    if (basis == RitzBasis::polynomial) {
      const auto nx = static_cast<size_t>(terms_a), ny = static_cast<size_t>(terms_b);
      sines.clear();
      std::vector<double> share;
      for (int mm = 1; mm <= terms_a; ++mm) {
        for (int nn = 1; nn <= terms_b; ++nn) {
          double c = 0;
          for (Eigen::Index r = 0; r < size; ++r) {
            const auto i = static_cast<size_t>(terms[static_cast<size_t>(r)].first - 1);
            const auto j = static_cast<size_t>(terms[static_cast<size_t>(r)].second - 1);
            c += mode(r) * bx.sine[i * nx + static_cast<size_t>(mm - 1)] *
                 by.sine[j * ny + static_cast<size_t>(nn - 1)];
          }
          sines.emplace_back(mm, nn);
          share.push_back(c);
        }
      }
      mode = Eigen::Map<Eigen::VectorXd>(share.data(), static_cast<Eigen::Index>(share.size()));
    }
    std::tie(m_out, n_out) = dominant_half_waves({mode.data(), sines.size()}, sines);
  }
  // A largest mu at the rounding noise of the others is none: the loads
  // stretch or leave the plate in every shape.
  if (!found || !(best_mu > 1e-10 * scale)) return false;
  factor = 1 / best_mu;
  return true;
}

}  // namespace quarven
