// Tsai-Hill criterion. With the residual stress r fixed and the load stress s
// scaled by t, the failure index of the total stress r + t * s reaches 1 where
// A t^2 + B t + C = 0; C + 1 is the index of the residual stress alone.
#include "failure/criteria.h"
#include "failure/ply_face_stresses.h"
#include "numeric/face_pair.h"
#include "numeric/single_precision.h"

namespace quarven {
namespace {

// A zero candidate is stored as +0, so that it never prints as "-0".
float without_negative_zero(float t) {
  return t == 0.0f ? 0.0f : t;
}

// The quadratic A t^2 + B t + C of one face and the two roots of
// A t^2 + B t + C = 0, each value rounded to float as it is stored.
struct FaceQuadratic {
  float a = 0;
  float b = 0;
  float c = 0;
  float d = 0;
  float roots[2] = {};
};

// The quadratics of both faces of one ply, worked out side by side: one
// division instruction serves both faces, and the twelve divisions of each
// face are most of this criterion's time. Everything is worked out even
// where it will not be needed (A = 0 gives infinite or undefined roots; a
// face after one that ends the evaluation is never looked at); the square
// root wherever the discriminant is not negative (an undefined one gives
// undefined roots, as it always has).
void ply_quadratics(const LaminateProblem& problem, int ply, FaceQuadratic (&faces)[FACES]) {
  const MaterialStrength& strength = problem.strengths(problem.plies(ply).material);
  const auto [s1, s2, s6, r1, r2, r6] = ply_face_stresses(problem, ply);

  // The strengths on the side the load drives each face towards; a zero
  // load stress takes the tension strength.
  FacePair x;
  FacePair y;
  for (int i = 0; i < FACES; ++i) {
    x[i] = s1[i] < 0.0 ? strength.sig11_compression : strength.sig11_tension;
    y[i] = s2[i] < 0.0 ? strength.sig22_compression : strength.sig22_tension;
  }
  const double s = strength.sig12_shear;
  const FacePair xx = x * x;
  const FacePair yy = y * y;
  const double ss = s * s;

  const FloatPair c = rounded_to_float((r1 * r1 - r1 * r2) / xx + r2 * r2 / yy + r6 * r6 / ss - 1);
  const FloatPair a =
      rounded_to_float((s1 * s1) / xx - (s1 * s2) / xx + (s2 * s2) / yy + (s6 * s6) / ss);
  const FloatPair b = rounded_to_float((2 * r1 * s1 - r1 * s2 - r2 * s1) / xx + 2 * r2 * s2 / yy +
                                       2 * r6 * s6 / ss);
  const FacePair a_d = face_pair(a[0], a[1]);
  const FacePair b_d = face_pair(b[0], b[1]);
  const FacePair c_d = face_pair(c[0], c[1]);
  const FloatPair d = rounded_to_float(b_d * b_d - 4 * a_d * c_d);
  FacePair root_d = {};
  for (int i = 0; i < FACES; ++i) {
    if (!(d[i] < 0.0f)) root_d[i] = fsqrt(d[i]);
  }
  const FloatPair plus = rounded_to_float((-b_d + root_d) / (2 * a_d));
  const FloatPair minus = rounded_to_float((-b_d - root_d) / (2 * a_d));
  for (int i = 0; i < FACES; ++i) {
    faces[i] = FaceQuadratic{a[i], b[i], c[i], d[i], {plus[i], minus[i]}};
  }
}

}  // namespace

void apply_tsai_hill_criterion(LaminateProblem& problem) {
  problem.load_factor = INITIAL_LOAD_FACTOR;
  const int ply_count = problem.ply_count < MAX_PLIES ? problem.ply_count : MAX_PLIES;

  // The quadratics of a run of plies first, the decisions after: with no
  // branch waiting on a ply's chain of divisions and square roots, the
  // divider works on the next plies meanwhile. Runs of kChunk plies keep the
  // table small whatever the ply count; the decisions still go ply by ply
  // in order.
  constexpr int kChunk = 64;
  FaceQuadratic quadratics[kChunk][FACES];
  for (int first = 1; first <= ply_count; first += kChunk) {
    const int last = first + kChunk - 1 < ply_count ? first + kChunk - 1 : ply_count;
    for (int ply = first; ply <= last; ++ply) {
      ply_quadratics(problem, ply, quadratics[ply - first]);
    }

    for (int ply = first; ply <= last; ++ply) {
      for (int face = 1; face <= FACES; ++face) {
        const FaceQuadratic& q = quadratics[ply - first][face - 1];
        // The residual stresses alone already give an index above 1: the ply
        // fails before any load, whichever way the load points.
        if (q.c > 0.0f) {
          problem.critical_ply = FAILS_WITHOUT_LOAD;
          problem.residual_failure_ply = ply;
          problem.critical_face = face;
          return;
        }

        // The smallest load factor t >= 0 at which the index reaches 1. With
        // C <= 0 and A > 0 the roots have opposite signs (or one is zero).
        bool has_candidate = false;
        float candidate = 0.0f;
        if (q.a == 0.0f) {
          // No quadratic term: either the load leaves the face unstressed (B = 0
          // as well, no candidate), or the chosen transverse strength exceeds
          // twice the longitudinal one and the index is linear along this load.
          if (q.b != 0.0f) {
            const float root = static_cast<float>(-static_cast<double>(q.c) / q.b);
            if (root >= 0.0f) {
              has_candidate = true;
              candidate = root;
            }
          }
        } else {
          // No real root, which with C <= 0 needs A < 0 (the same weak-fibre
          // material): the ply is reported as failing without load.
          if (q.d < 0.0f) {
            problem.critical_ply = FAILS_WITHOUT_LOAD;
            problem.residual_failure_ply = ply;
            problem.critical_face = face;
            return;
          }
          for (const float root : q.roots) {
            if (root >= 0.0f && (!has_candidate || root < candidate)) {
              has_candidate = true;
              candidate = root;
            }
          }
        }

        if (has_candidate && candidate < problem.load_factor) {
          problem.load_factor = without_negative_zero(candidate);
          problem.critical_ply = ply;
          problem.critical_face = face;
        }
      }
    }
  }
}

}  // namespace quarven
