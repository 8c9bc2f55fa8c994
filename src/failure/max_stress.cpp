// Maximum-stress criterion: every stress component in ply axes is held
// against its own strength, independently of the other two.
#include <cmath>

#include "failure/criteria.h"

namespace quarven {
namespace {

// The load factor at which r + t * s reaches the tensile strength (s > 0) or
// the compressive strength (s < 0, a positive magnitude). A component the
// load leaves unchanged (s = 0) never reaches its strength: no ratio.
bool strength_ratio(float s, float r, float tension, float compression, float& ratio) {
  if (s > 0.0f) {
    ratio = static_cast<float>((static_cast<double>(tension) - r) / s);
    return true;
  }
  if (s < 0.0f) {
    ratio = static_cast<float>((static_cast<double>(compression) + r) / -static_cast<double>(s));
    return true;
  }
  return false;
}

}  // namespace

void apply_max_stress_criterion(LaminateProblem& problem) {
  problem.load_factor = INITIAL_LOAD_FACTOR;
  for (int ply = 1; ply <= problem.ply_count; ++ply) {
    const MaterialStrength& strength = problem.strengths(problem.plies(ply).material);
    for (int face = 1; face <= FACES; ++face) {
      const float r1 = problem.residual_stress_12(1, ply, face);
      const float r2 = problem.residual_stress_12(2, ply, face);
      const float r6 = problem.residual_stress_12(3, ply, face);

      // Strict comparisons: a residual stress equal to a strength still holds.
      if (r1 > strength.sig11_tension || r1 < -strength.sig11_compression ||
          r2 > strength.sig22_tension || r2 < -strength.sig22_compression ||
          std::fabs(r6) > strength.sig12_shear) {
        problem.critical_ply = FAILS_WITHOUT_LOAD;
        problem.residual_failure_ply = ply;
        problem.critical_face = face;
        return;
      }

      // Fibre, matrix, shear in this order, so that on equal ratios the fibre
      // wins over the matrix and the matrix over the shear. The one shear
      // strength serves both signs of TAU12.
      const float tension[3] = {strength.sig11_tension, strength.sig22_tension,
                                strength.sig12_shear};
      const float compression[3] = {strength.sig11_compression, strength.sig22_compression,
                                    strength.sig12_shear};
      const float residual[3] = {r1, r2, r6};
      constexpr int modes[3] = {FIBER, MATRIX, SHEAR};
      for (int c = 0; c < 3; ++c) {
        float ratio = 0.0f;
        const float s = problem.ply_stress_12(c + 1, ply, face);
        if (strength_ratio(s, residual[c], tension[c], compression[c], ratio) &&
            ratio < problem.load_factor) {
          problem.load_factor = ratio;
          problem.failure_mode = modes[c];
          problem.critical_ply = ply;
          problem.critical_face = face;
        }
      }
    }
  }
}

}  // namespace quarven
