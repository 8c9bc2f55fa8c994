// Puck criterion for plane stress (Puck and Schuermann 2002): fibre failure
// by the fibre stress alone, inter-fibre failure on the action plane,
// depending on the transverse stress s2 and the shear t21:
//   mode A (s2 >= 0):  sqrt((t21/S)^2 + (1 - p+ Yt/S)^2 (s2/Yt)^2) + p+ s2/S
//   mode B (s2 < 0, |s2/t21| <= RA/t21c):  (sqrt(t21^2 + (p- s2)^2) + p- s2)/S
//   mode C (s2 < 0 otherwise):  ((t21/(2 (1 + p--) S))^2 + (s2/Yc)^2) Yc/(-s2)
// with RA = S/(2 p-) (sqrt(1 + 2 p- Yc/S) - 1) the fracture resistance of the
// action plane against transverse shear, p-- = p- RA/S and
// t21c = S sqrt(1 + 2 p--) the shear at the turning point between B and C.
//
// The inter-fibre measure is homogeneous of degree one in the stress: under
// the load alone the face fails at 1 / fE(s). Under residual stresses the
// factor is the root of fE(r + t s) = 1, found by a bracket on the double
// measure and then settled to the float nearest the root.
#include <cfloat>
#include <cmath>

#include "failure/criteria.h"
#include "failure/failure_record.h"
#include "failure/modes_at_rest.h"

namespace quarven {
namespace {

// The constants of one material's action-plane criterion, in double.
struct PuckConstants {
  double yt = 0;
  double yc = 0;
  double s = 0;
  double p_plus = 0;
  double p_minus = 0;
  double a_factor = 0;   // (1 - p+ Yt/S)^2
  double ra = 0;         // RA
  double tau21c = 0;     // t21c
  double c_divisor = 0;  // 2 (1 + p--) S
};

PuckConstants puck_constants(const MaterialStrength& strength, const CriterionParameters& p) {
  PuckConstants k;
  k.yt = strength.sig22_tension;
  k.yc = strength.sig22_compression;
  k.s = strength.sig12_shear;
  k.p_plus = p.p_plus;
  k.p_minus = p.p_minus;
  const double a = 1 - k.p_plus * k.yt / k.s;
  k.a_factor = a * a;
  k.ra = k.s / (2 * k.p_minus) * (std::sqrt(1 + 2 * k.p_minus * k.yc / k.s) - 1);
  const double p_minus_minus = k.p_minus * k.ra / k.s;
  k.tau21c = k.s * std::sqrt(1 + 2 * p_minus_minus);
  k.c_divisor = 2 * (1 + p_minus_minus) * k.s;
  return k;
}

// The inter-fibre measure of (s2, t21) and its mode.
double inter_fibre_measure(const PuckConstants& k, double s2, double t21, int& mode) {
  if (s2 >= 0) {
    mode = IFF_A;
    const double u = t21 / k.s;
    const double v = s2 / k.yt;
    return std::sqrt(u * u + k.a_factor * v * v) + k.p_plus * s2 / k.s;
  }
  // |s2 / t21| <= RA / t21c, without dividing by a zero shear.
  if (-s2 * k.tau21c <= k.ra * std::fabs(t21)) {
    mode = IFF_B;
    const double w = k.p_minus * s2;
    return (std::sqrt(t21 * t21 + w * w) + w) / k.s;
  }
  mode = IFF_C;
  const double u = t21 / k.c_divisor;
  const double v = s2 / k.yc;
  return (u * u + v * v) * k.yc / -s2;
}

double inter_fibre_measure(const PuckConstants& k, double s2, double t21) {
  int mode = 0;
  return inter_fibre_measure(k, s2, t21, mode);
}

// The float nearest the smallest t > 0 with fE(r + t s) >= 1, given
// fE(r) < 1 and fE(s) > 0 (so that the measure grows without bound along the
// load). The measure is convex along the line (its level set is the convex
// fracture body), so it crosses 1 once: a bracket [below, above] with the
// measure under 1 at below and at or over 1 at above is narrowed by false
// position (Illinois, halving where it stalls), then the float whose
// rounding interval holds the root is found by the measure at the midpoints
// between neighbouring floats.
float inter_fibre_root(const PuckConstants& k, double r2, double r6, double s2, double s6,
                       double at_rest, double of_load) {
  auto excess = [&](double t) { return inter_fibre_measure(k, r2 + t * s2, r6 + t * s6) - 1; };

  // Bounds from the measure's convexity and homogeneity:
  // fE(r + t s) <= fE(r) + t fE(s) and fE(r + t s) >= t fE(s) - fE(-r).
  double below = (1 - at_rest) / of_load;
  double above = (1 + inter_fibre_measure(k, -r2, -r6)) / of_load;
  double f_below = excess(below);
  if (!(f_below < 0)) {
    below = 0;
    f_below = at_rest - 1;
  }
  double f_above = excess(above);
  for (int n = 0; n < 2100 && !(f_above >= 0); ++n) {  // never needed for a convex measure
    below = above;
    f_below = f_above;
    above *= 2;
    f_above = excess(above);
  }
  if (!(f_above >= 0)) return INFINITY;  // not a finite root in double

  // Beyond the largest factor any criterion reports, no digits are needed.
  if (below >= INITIAL_LOAD_FACTOR) return static_cast<float>(below);

  int side = 0;
  for (int n = 0; n < 200 && above - below > 0x1p-40 * above; ++n) {
    double t = above - f_above * (above - below) / (f_above - f_below);
    if (!(t > below && t < above) || n >= 100) t = below + (above - below) / 2;
    if (t <= below || t >= above) break;  // adjacent doubles
    const double f = excess(t);
    if (f >= 0) {
      above = t;
      f_above = f;
      if (side == 1) f_below /= 2;
      side = 1;
    } else {
      below = t;
      f_below = f;
      if (side == -1) f_above /= 2;
      side = -1;
    }
  }

  // The root lies in (below, above]; settle the nearest float: x is it when
  // the root lies between the midpoints to its neighbours.
  float x = static_cast<float>(above);
  for (int n = 0; n < 64; ++n) {
    const float down = std::nextafter(x, 0.0f);
    const float up = std::nextafter(x, FLT_MAX);
    const double low_mid = x > 0 ? (double(down) + x) / 2 : 0.0;
    const double high_mid = (double(x) + up) / 2;
    if (excess(high_mid) < 0) {
      x = up;
    } else if (low_mid > 0 && excess(low_mid) >= 0) {
      x = down;
    } else {
      break;
    }
  }
  return x;
}

}  // namespace

int puck_mode_at_rest(const LaminateProblem& problem, int ply, int face) {
  const int material = problem.plies(ply).material;
  const MaterialStrength& strength = problem.strengths(material);
  const PuckConstants k = puck_constants(strength, parameters_of_material(problem, material));
  const double r1 = problem.residual_stress_12(1, ply, face);
  if (r1 / strength.sig11_tension >= 1) return FIBER_TENSION;
  if (-r1 / strength.sig11_compression >= 1) return FIBER_COMPRESSION;
  int mode = 0;
  const double at_rest = inter_fibre_measure(k, problem.residual_stress_12(2, ply, face),
                                             problem.residual_stress_12(3, ply, face), mode);
  return at_rest >= 1 ? mode : 0;
}

void apply_puck_criterion(LaminateProblem& problem) {
  problem.load_factor = INITIAL_LOAD_FACTOR;
  PuckConstants constants[MAX_MATERIALS];
  bool worked_out[MAX_MATERIALS] = {};
  for (int ply = 1; ply <= problem.ply_count; ++ply) {
    const int material = problem.plies(ply).material;
    const MaterialStrength& strength = problem.strengths(material);
    PuckConstants k;
    if (material >= 1 && material <= MAX_MATERIALS) {
      if (!worked_out[material - 1]) {
        constants[material - 1] =
            puck_constants(strength, parameters_of_material(problem, material));
        worked_out[material - 1] = true;
      }
      k = constants[material - 1];
    } else {
      k = puck_constants(strength, problem.criterion_parameters);
    }
    const double xt = strength.sig11_tension;
    const double xc = strength.sig11_compression;

    for (int face = 1; face <= FACES; ++face) {
      const double r1 = problem.residual_stress_12(1, ply, face);
      const double r2 = problem.residual_stress_12(2, ply, face);
      const double r6 = problem.residual_stress_12(3, ply, face);
      const double s1 = problem.ply_stress_12(1, ply, face);
      const double s2 = problem.ply_stress_12(2, ply, face);
      const double s6 = problem.ply_stress_12(3, ply, face);

      // At or above 1 under the residual stresses alone: fails before any load.
      const double at_rest = inter_fibre_measure(k, r2, r6);
      if (r1 / xt >= 1 || -r1 / xc >= 1 || at_rest >= 1) {
        record_failure_without_load(problem, ply, face);
        return;
      }

      // Fibre failure, linear in the factor; it is named before the
      // inter-fibre modes on an equal factor.
      bool found = false;
      float factor = 0;
      int mode = 0;
      if (s1 > 0) {
        found = true;
        factor = static_cast<float>((xt - r1) / s1);
        mode = FIBER_TENSION;
      } else if (s1 < 0) {
        found = true;
        factor = static_cast<float>((xc + r1) / -s1);
        mode = FIBER_COMPRESSION;
      }

      // Inter-fibre failure: none when the load leaves s2 and t21 alone.
      int load_mode = 0;
      const double of_load = inter_fibre_measure(k, s2, s6, load_mode);
      if (of_load > 0) {
        float t = 0;
        int iff_mode = load_mode;
        if (r2 == 0 && r6 == 0) {
          t = static_cast<float>(1 / of_load);
        } else {
          t = inter_fibre_root(k, r2, r6, s2, s6, at_rest, of_load);
          inter_fibre_measure(k, r2 + double(t) * s2, r6 + double(t) * s6, iff_mode);
        }
        if (!found || t < factor) {
          found = true;
          factor = t;
          mode = iff_mode;
        }
      }
      if (found) record_candidate(problem, ply, face, factor, mode);
    }
  }
}

}  // namespace quarven
