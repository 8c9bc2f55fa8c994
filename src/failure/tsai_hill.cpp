// Tsai-Hill criterion. With the residual stress r fixed and the load stress s
// scaled by t, the failure index of the total stress r + t * s reaches 1 where
// A t^2 + B t + C = 0; C + 1 is the index of the residual stress alone.
#include "failure/criteria.h"
#include "mechanics/single_precision.h"

namespace quarven {
namespace {

// A zero candidate is stored as +0, so that it never prints as "-0".
float without_negative_zero(float t) {
  return t == 0.0f ? 0.0f : t;
}

}  // namespace

void apply_tsai_hill_criterion(LaminateProblem& problem) {
  problem.load_factor = INITIAL_LOAD_FACTOR;
  for (int ply = 1; ply <= problem.ply_count; ++ply) {
    const MaterialStrength& strength = problem.strengths(problem.plies(ply).material);
    for (int face = 1; face <= FACES; ++face) {
      const float s1 = problem.ply_stress_12(1, ply, face);
      const float s2 = problem.ply_stress_12(2, ply, face);
      const float s6 = problem.ply_stress_12(3, ply, face);
      const double r1 = problem.residual_stress_12(1, ply, face);
      const double r2 = problem.residual_stress_12(2, ply, face);
      const double r6 = problem.residual_stress_12(3, ply, face);

      // The strengths on the side the load drives the ply towards; a zero
      // load stress takes the tension strength.
      const double x = s1 < 0.0f ? strength.sig11_compression : strength.sig11_tension;
      const double y = s2 < 0.0f ? strength.sig22_compression : strength.sig22_tension;
      const double s = strength.sig12_shear;
      const double xx = x * x;
      const double yy = y * y;
      const double ss = s * s;

      // The residual stresses alone already give an index above 1: the ply
      // fails before any load, whichever way the load points.
      const float c =
          static_cast<float>((r1 * r1 - r1 * r2) / xx + r2 * r2 / yy + r6 * r6 / ss - 1);
      if (c > 0.0f) {
        problem.critical_ply = FAILS_WITHOUT_LOAD;
        return;
      }

      const float a = static_cast<float>((double(s1) * s1) / xx - (double(s1) * s2) / xx +
                                         (double(s2) * s2) / yy + (double(s6) * s6) / ss);
      const float b = static_cast<float>((2 * r1 * s1 - r1 * s2 - r2 * s1) / xx + 2 * r2 * s2 / yy +
                                         2 * r6 * s6 / ss);

      // The smallest load factor t >= 0 at which the index reaches 1. With
      // C <= 0 and A > 0 the roots have opposite signs (or one is zero).
      bool has_candidate = false;
      float candidate = 0.0f;
      if (a == 0.0f) {
        // No quadratic term: either the load leaves the face unstressed (B = 0
        // as well, no candidate), or the chosen transverse strength exceeds
        // twice the longitudinal one and the index is linear along this load.
        if (b != 0.0f) {
          const float root = static_cast<float>(-static_cast<double>(c) / b);
          if (root >= 0.0f) {
            has_candidate = true;
            candidate = root;
          }
        }
      } else {
        const float d = static_cast<float>(double(b) * b - 4 * double(a) * c);
        // No real root, which with C <= 0 needs A < 0 (the same weak-fibre
        // material): the ply is reported as failing without load.
        if (d < 0.0f) {
          problem.critical_ply = FAILS_WITHOUT_LOAD;
          return;
        }
        const float root_d = fsqrt(d);
        const float roots[2] = {
            static_cast<float>((-static_cast<double>(b) + root_d) / (2 * double(a))),
            static_cast<float>((-static_cast<double>(b) - root_d) / (2 * double(a)))};
        for (const float root : roots) {
          if (root >= 0.0f && (!has_candidate || root < candidate)) {
            has_candidate = true;
            candidate = root;
          }
        }
      }

      if (has_candidate && candidate < problem.load_factor) {
        problem.load_factor = without_negative_zero(candidate);
        problem.critical_ply = ply;
      }
    }
  }
}

}  // namespace quarven
