// Tsai-Wu criterion. With the residual stress r fixed and the load stress s
// scaled by t, the failure index of the total stress r + t * s reaches 1 where
// A t^2 + B t + C = 0; C + 1 is the index of the residual stress alone. The
// load factor is the larger root, the one reached by loading forwards.
#include "failure/criteria.h"
#include "failure/ply_face_stresses.h"
#include "numeric/face_pair.h"
#include "numeric/single_precision.h"

namespace quarven {

TsaiWuCoefficients tsai_wu_coefficients(const MaterialStrength& strength, float f12_star) {
  const double xt = strength.sig11_tension;
  const double xc = strength.sig11_compression;
  const double yt = strength.sig22_tension;
  const double yc = strength.sig22_compression;
  const double s = strength.sig12_shear;
  TsaiWuCoefficients f;
  f.f1 = static_cast<float>(1 / xt - 1 / xc);
  f.f11 = static_cast<float>(1 / (xt * xc));
  f.f2 = static_cast<float>(1 / yt - 1 / yc);
  f.f22 = static_cast<float>(1 / (yt * yc));
  f.f66 = static_cast<float>((1 / s) * (1 / s));
  // The interaction term as a fraction of the geometric mean of F11 and F22;
  // only -1 < F12* < 1 keeps the index a closed surface. -0.5 is exact in
  // float, so the console's value comes out bit for bit.
  f.f12 = static_cast<float>(double(f12_star) * fsqrt(static_cast<float>(double(f.f11) * f.f22)));
  return f;
}

void apply_tsai_wu_criterion(LaminateProblem& problem) {
  problem.load_factor = INITIAL_LOAD_FACTOR;
  const float f12_star = problem.criterion_parameters.tsai_wu_f12;
  // The coefficients depend on the strengths alone: each material's are
  // worked out once per call, when its first ply comes up, not once per ply.
  TsaiWuCoefficients coefficients[MAX_MATERIALS];
  bool worked_out[MAX_MATERIALS] = {};
  for (int ply = 1; ply <= problem.ply_count; ++ply) {
    const int material = problem.plies(ply).material;
    const MaterialStrength& strength = problem.strengths(material);
    TsaiWuCoefficients f;
    if (material >= 1 && material <= MAX_MATERIALS) {
      if (!worked_out[material - 1]) {
        coefficients[material - 1] =
            tsai_wu_coefficients(strength, parameters_of_material(problem, material).tsai_wu_f12);
        worked_out[material - 1] = true;
      }
      f = coefficients[material - 1];
    } else {
      f = tsai_wu_coefficients(strength, f12_star);  // never cached outside the tables
    }
    const double f1 = f.f1;
    const double f2 = f.f2;
    const double f11 = f.f11;
    const double f22 = f.f22;
    const double f66 = f.f66;
    const double f12 = f.f12;

    // Both faces of the ply side by side (lane 0 face 1, lane 1 face 2),
    // every value rounded to float as it is stored; the decisions then take
    // the faces one by one. The discriminant and the root are worked out
    // even where the face will not need them: A = 0 gives an infinite or
    // undefined root, which is then unused.
    const auto [s1, s2, s6, r1, r2, r6] = ply_face_stresses(problem, ply);
    const FloatPair c = rounded_to_float(f1 * r1 + f2 * r2 + f11 * (r1 * r1) + f22 * (r2 * r2) +
                                         f66 * (r6 * r6) + 2 * f12 * r1 * r2 - 1);
    const FloatPair a =
        rounded_to_float(f11 * (s1 * s1) + f22 * (s2 * s2) + f66 * (s6 * s6) + 2 * f12 * s1 * s2);
    const FloatPair b = rounded_to_float(f1 * s1 + f2 * s2 + 2 * f11 * r1 * s1 + 2 * f22 * r2 * s2 +
                                         2 * f66 * r6 * s6 + 2 * f12 * (r1 * s2 + r2 * s1));
    const FacePair a_d = face_pair(a[0], a[1]);
    const FacePair b_d = face_pair(b[0], b[1]);
    const FloatPair d = rounded_to_float(b_d * b_d - 4 * a_d * face_pair(c[0], c[1]));
    FacePair root_d = {};
    for (int i = 0; i < FACES; ++i) {
      if (!(d[i] < 0.0f)) root_d[i] = fsqrt(d[i]);
    }
    const FloatPair t = rounded_to_float((-b_d + root_d) / (2 * a_d));

    for (int face = 1; face <= FACES; ++face) {
      const int i = face - 1;
      // The residual stresses alone already give an index above 1: the ply
      // fails before any load, whichever way the load points.
      if (c[i] > 0.0f) {
        problem.critical_ply = FAILS_WITHOUT_LOAD;
        problem.residual_failure_ply = ply;
        problem.critical_face = face;
        return;
      }
      // A vanishes only when the load leaves the face unstressed: no ratio.
      if (a[i] == 0.0f) continue;
      if (d[i] < 0.0f) {
        problem.critical_ply = FAILS_WITHOUT_LOAD;
        problem.residual_failure_ply = ply;
        problem.critical_face = face;
        return;
      }
      if (t[i] < problem.load_factor) {
        problem.load_factor = t[i];
        problem.critical_ply = ply;
        problem.critical_face = face;
      }
    }
  }
}

}  // namespace quarven
