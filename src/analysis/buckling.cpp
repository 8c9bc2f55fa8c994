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
  return method == BucklingMethod::ritz ? "ritz" : "orthotropic";
}

std::optional<BucklingMethod> buckling_method_named(std::string_view name) {
  if (name == "orthotropic") return BucklingMethod::orthotropic;
  if (name == "ritz") return BucklingMethod::ritz;
  return std::nullopt;
}

BendingStiffness bending_stiffness(const Matrix1<float, 6, 6>& abd) {
  return {abd(4, 4), abd(4, 5), abd(4, 6), abd(5, 5), abd(5, 6), abd(6, 6)};
}

std::string_view buckling_status_text(BucklingStatus status) {
  switch (status) {
    case BucklingStatus::ok:
      return "ok";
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

Buckling plate_buckling(const BendingStiffness& d, const Plate& plate, const InPlaneLoads& loads,
                        const BucklingOptions& options) {
  const Buckling closed = orthotropic_buckling(d, plate, loads);
  if (options.method == BucklingMethod::orthotropic) return closed;
  if (closed.status != BucklingStatus::ok && closed.status != BucklingStatus::no_buckling) {
    return closed;
  }
  // The series holds the closed form's mode with as many half-waves again
  // along each side: the coupling terms move the mode, not far.
  const int least = std::max(1, options.ritz_terms);
  const int along_a = std::max(least, 2 * closed.m);
  const int along_b = std::max(least, 2 * closed.n);
  if (along_a > MAX_RITZ_TERMS / along_b) return {BucklingStatus::beyond_reach};
  double factor = 0;
  int m = 0, n = 0;
  if (!ritz_smallest_factor(d, plate, loads, along_a, along_b, factor, m, n)) {
    return {BucklingStatus::no_buckling};
  }
  return found(factor, m, n);
}

}  // namespace quarven
