#include "analysis/buckling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "analysis/buckling_ritz.h"

namespace quarven {

namespace {

constexpr double kPiSquared = std::numbers::pi * std::numbers::pi;

bool positive_length(float x) {
  return std::isfinite(x) && x > 0;
}

// [D] positive definite (Sylvester's criterion on its leading minors, in
// double): the flat plate has positive bending energy in every shape.
bool positive_definite(const BendingStiffness& d) {
  const double d11 = d.d11, d12 = d.d12, d16 = d.d16, d22 = d.d22, d26 = d.d26, d66 = d.d66;
  if (!(d11 > 0)) return false;
  if (!(d11 * d22 - d12 * d12 > 0)) return false;
  const double det =
      d11 * (d22 * d66 - d26 * d26) - d12 * (d12 * d66 - d26 * d16) + d16 * (d12 * d26 - d22 * d16);
  return det > 0;
}

// A factor rounded once to single precision; one beyond its range is no
// buckling within any load the tables can hold.
Buckling found(double factor, int m, int n) {
  if (!(factor <= std::numeric_limits<float>::max())) return {BucklingStatus::no_buckling};
  return {BucklingStatus::ok, static_cast<float>(factor), m, n};
}

}  // namespace

std::string_view buckling_method_name(BucklingMethod method) {
  switch (method) {
    case BucklingMethod::orthotropic:
      return "orthotropic";
    case BucklingMethod::ritz:
      return "ritz";
    case BucklingMethod::automatic:
      return "auto";
  }
  return "";
}

std::optional<BucklingMethod> buckling_method_named(std::string_view name) {
  for (BucklingMethod m :
       {BucklingMethod::orthotropic, BucklingMethod::ritz, BucklingMethod::automatic}) {
    if (name == buckling_method_name(m)) return m;
  }
  return std::nullopt;
}

// D* = D - B A^-1 B: the plate's bending stiffness with its mid-plane free
// to stretch as the bending asks (the reduced bending stiffness of coupled
// laminates; Ashton and Whitney, Theory of Laminated Plates, 1970; Jones,
// Mechanics of Composite Materials, 2nd ed., 1999, section 5.5). It lies
// below D in every shape, so a factor from it is conservative.
// A symmetric laminate's [B] sums to rounding noise rather than to zero; a
// term below 1e-4 sqrt(A_ii D_jj) would change D by under 1e-8 of itself,
// below the rounding of a float, and counts as zero: [D] stays as it is.
BendingStiffness bending_stiffness(const Matrix1<float, 6, 6>& abd) {
  bool coupled = false;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 4; j <= 6; ++j) {
      const double noise = 1e-4 * std::sqrt(std::abs(double(abd(i, i)) * double(abd(j, j))));
      coupled = coupled || !(std::abs(double(abd(i, j))) <= noise);
    }
  }
  if (!coupled) return {abd(4, 4), abd(4, 5), abd(4, 6), abd(5, 5), abd(5, 6), abd(6, 6)};
  double a[3][3], b[3][3], d[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      a[i][j] = abd(i + 1, j + 1);
      b[i][j] = abd(i + 1, j + 4);
      d[i][j] = abd(i + 4, j + 4);
    }
  }
  // A^-1 by its cofactors; [A] of a real laminate is positive definite.
  double inv[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
      inv[i][j] = a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0];
    }
  }
  const double det = a[0][0] * inv[0][0] + a[0][1] * inv[1][0] + a[0][2] * inv[2][0];
  BendingStiffness reduced;
  reduced.reduced = true;
  if (!(a[0][0] > 0) || !(a[0][0] * a[1][1] - a[0][1] * a[1][0] > 0) || !(det > 0)) {
    return reduced;  // D11 = 0: not stiff
  }
  double star[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      double sum = 0;
      for (int k = 0; k < 3; ++k) {
        for (int l = 0; l < 3; ++l) sum += b[k][i] * inv[k][l] / det * b[l][j];
      }
      star[i][j] = d[i][j] - sum;
    }
  }
  // Symmetric in exact arithmetic: each pair is averaged before its rounding.
  reduced.d11 = static_cast<float>(star[0][0]);
  reduced.d12 = static_cast<float>((star[0][1] + star[1][0]) / 2);
  reduced.d16 = static_cast<float>((star[0][2] + star[2][0]) / 2);
  reduced.d22 = static_cast<float>(star[1][1]);
  reduced.d26 = static_cast<float>((star[1][2] + star[2][1]) / 2);
  reduced.d66 = static_cast<float>(star[2][2]);
  return reduced;
}

bool has_factor(BucklingStatus status) {
  return status == BucklingStatus::ok || status == BucklingStatus::approximate ||
         status == BucklingStatus::not_converged;
}

bool closed_form_exact(const BendingStiffness& d, const InPlaneLoads& loads) {
  return d.d16 == 0 && d.d26 == 0 && loads.nxy == 0;
}

std::string_view buckling_status_text(BucklingStatus status) {
  switch (status) {
    case BucklingStatus::ok:
      return "ok";
    case BucklingStatus::approximate:
      return "approximate: D16, D26, Nxy left out";
    case BucklingStatus::not_converged:
      return "not converged";
    case BucklingStatus::no_closed_form:
      return "not computed: the closed form leaves Nxy out";
    case BucklingStatus::no_buckling:
      return "no buckling";
    case BucklingStatus::invalid_plate:
      return "the plate's sides must be positive numbers";
    case BucklingStatus::invalid_loads:
      return "the in-plane loads must be numbers";
    case BucklingStatus::not_stiff:
      return "the laminate's bending stiffness [D] is not positive definite";
    case BucklingStatus::beyond_reach:
      return "the plate needs more half-waves than the buckling analysis takes";
  }
  return "";
}

// The closed form of a specially orthotropic plate. With t = (m/a)^2,
// s = (n/b)^2, H = D12 + 2 D66, p = -Nxx and q = -Nyy:
//
//   lambda(m, n) = pi^2 (D11 t^2 + 2 H t s + D22 s^2) / (p t + q s),
//
// over the m, n >= 1 whose denominator is positive. Where the search may
// stop: for t, s >= 0 the numerator is at least c (t^2 + s^2), c the
// smaller eigenvalue of [[D11, min(H, 0)], [min(H, 0), D22]] (positive when
// [D] is positive definite: H < 0 needs D12 < -2 D66, so H^2 < D12^2 <
// D11 D22); the denominator is at most r (t + s), r = max(p, q); and
// t^2 + s^2 >= (t + s)^2 / 2. So every positive denominator gives
//
//   lambda(m, n) >= L(m, n) = pi^2 c (t + s) / (2 r),
//
// and L grows with m and with n. Once L(m, n) reaches the smallest factor
// found, no larger n for that m, and (at n = 1) no larger m, can give a
// smaller one. The search also ends while nothing is found: with q <= 0 the
// denominator falls as n grows, so the first n without a positive one ends
// that m; with q > 0 it grows with n until it is positive; and with r > 0
// some m, n has a positive denominator, so a factor is found and the bound
// closes the search. Ties keep the smallest m, then the smallest n.
Buckling orthotropic_buckling(const BendingStiffness& d, const Plate& plate,
                              const InPlaneLoads& loads) {
  if (!positive_length(plate.a) || !positive_length(plate.b)) {
    return {BucklingStatus::invalid_plate};
  }
  if (!std::isfinite(loads.nxx) || !std::isfinite(loads.nyy) || !std::isfinite(loads.nxy)) {
    return {BucklingStatus::invalid_loads};
  }
  if (!positive_definite(d)) return {BucklingStatus::not_stiff};
  const double p = -double(loads.nxx);
  const double q = -double(loads.nyy);
  const double r = std::max(p, q);
  // No compression along either side: every denominator is zero or negative.
  if (!(r > 0)) return {BucklingStatus::no_buckling};

  const double d11 = d.d11, d22 = d.d22;
  const double h = double(d.d12) + 2 * double(d.d66);
  const double h_low = std::min(h, 0.0);
  const double half_gap = (d11 - d22) / 2;
  const double c = (d11 + d22) / 2 - std::sqrt(half_gap * half_gap + h_low * h_low);
  const double bound_scale = kPiSquared * c / (2 * r);
  const double a = plate.a, b = plate.b;
  const double s1 = (1 / b) * (1 / b);

  double best = std::numeric_limits<double>::infinity();
  int best_m = 0, best_n = 0;
  for (int m = 1;; ++m) {
    const double t = (m / a) * (m / a);
    if (bound_scale * (t + s1) >= best) break;
    if (m > MAX_HALF_WAVES) return {BucklingStatus::beyond_reach};
    for (int n = 1;; ++n) {
      const double s = (n / b) * (n / b);
      if (bound_scale * (t + s) >= best) break;
      if (n > MAX_HALF_WAVES) return {BucklingStatus::beyond_reach};
      const double denominator = p * t + q * s;
      if (!(denominator > 0)) {
        if (q <= 0) break;
        continue;
      }
      const double factor = kPiSquared * (d11 * t * t + 2 * h * t * s + d22 * s * s) / denominator;
      if (factor < best) {
        best = factor;
        best_m = m;
        best_n = n;
      }
    }
  }
  return found(best, best_m, best_n);
}

// The Ritz solution grows its series until the factor settles. The first
// series holds, along each side, the closed form's half-waves twice and four
// more terms (at least options.ritz_terms); each next one half as many again
// along each side. The change of a series is |lambda_prev - lambda| / lambda
// against the series before; the solution has converged at the first series
// whose change is at most the tolerance. The bases grow by adding functions,
// so the factors fall from above; the polynomial series converges faster
// than geometrically, so what remains above the buckling load is well below
// the last change. The factor reported is the smaller of the series' and the
// closed form's: both are the energy quotients of shapes the plate may take,
// so both lie above its buckling load, and the smaller is the nearer.
Buckling plate_buckling(const BendingStiffness& d, const Plate& plate, const InPlaneLoads& loads,
                        const BucklingOptions& options) {
  const Buckling closed = orthotropic_buckling(d, plate, loads);
  if (closed.status != BucklingStatus::ok && closed.status != BucklingStatus::no_buckling) {
    return closed;
  }
  if (closed_form_exact(d, loads)) return closed;
  if (options.method == BucklingMethod::orthotropic) {
    if (closed.status == BucklingStatus::ok) {
      Buckling approximate = closed;
      approximate.status = BucklingStatus::approximate;
      return approximate;
    }
    // Nothing compresses, yet shear may buckle the plate.
    return loads.nxy != 0 ? Buckling{BucklingStatus::no_closed_form} : closed;
  }
  const int least = std::max(1, options.ritz_terms);
  int along_a = std::max(least, 2 * closed.m + 4);
  int along_b = std::max(least, 2 * closed.n + 4);
  const int cap = std::min(options.max_terms, MAX_RITZ_TERMS);
  if (along_a > cap / along_b) return {BucklingStatus::beyond_reach};
  const double tolerance = options.tolerance;
  double previous = 0;
  bool has_previous = false;
  Buckling out;
  for (;;) {
    double factor = 0;
    int m = 0, n = 0;
    if (!ritz_smallest_factor(d, plate, loads, options.basis, along_a, along_b, factor, m, n)) {
      return {BucklingStatus::no_buckling};
    }
    double change = 0;
    if (has_previous) change = std::abs(previous - factor) / factor;
    if (closed.status == BucklingStatus::ok && double(closed.factor) < factor) {
      factor = closed.factor;
      m = closed.m;
      n = closed.n;
    }
    out = found(factor, m, n);
    if (out.status != BucklingStatus::ok) return out;
    out.terms = along_a * along_b;
    out.change = static_cast<float>(change);
    if (has_previous && change <= tolerance) return out;
    // A millionth for the rounding of the eigensolutions, far above it.
    if (factor < options.below * (1 - 1e-6)) {
      out.status = BucklingStatus::not_converged;
      return out;
    }
    previous = factor;
    has_previous = true;
    const int next_a = along_a + std::max(2, along_a / 2);
    const int next_b = along_b + std::max(2, along_b / 2);
    if (next_a > cap / next_b) {
      out.status = BucklingStatus::not_converged;
      return out;
    }
    along_a = next_a;
    along_b = next_b;
  }
}

}  // namespace quarven
