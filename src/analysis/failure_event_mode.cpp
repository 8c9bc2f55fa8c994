#include "analysis/failure_event_mode.h"

#include <cmath>

namespace quarven {
namespace {

// The component of the face's stress r + t s nearest its strength.
int largest_strength_ratio(const LaminateProblem& p, int ply, int face, float t) {
  const MaterialStrength& strength = p.strengths(p.plies(ply).material);
  double stress[3];
  for (int c = 1; c <= 3; ++c) {
    stress[c - 1] =
        double(p.residual_stress_12(c, ply, face)) + double(t) * p.ply_stress_12(c, ply, face);
  }
  const double ratios[3] = {
      std::fabs(stress[0]) / (stress[0] < 0 ? strength.sig11_compression : strength.sig11_tension),
      std::fabs(stress[1]) / (stress[1] < 0 ? strength.sig22_compression : strength.sig22_tension),
      std::fabs(stress[2]) / strength.sig12_shear};
  constexpr int modes[3] = {FIBER, MATRIX, SHEAR};
  int best = 0;
  for (int c = 1; c < 3; ++c) {
    if (ratios[c] > ratios[best]) best = c;
  }
  return modes[best];
}

}  // namespace

int failure_event_mode(const LaminateProblem& p, int ply, int face, float load_factor,
                       bool by_residual_stresses) {
  switch (p.criterion) {
    case MAXIMUM_STRESS:
    case MAXIMUM_STRAIN:
      // The criterion's own mode, which it names only for a failure under load.
      if (!by_residual_stresses) return p.failure_mode;
      return largest_strength_ratio(p, ply, face, 0.0f);
    case HASHIN:
    case PUCK:
      // Fibre for the criterion's fibre modes, matrix for every other.
      if (!by_residual_stresses) {
        return p.failure_mode == FIBER_TENSION || p.failure_mode == FIBER_COMPRESSION ? FIBER
                                                                                      : MATRIX;
      }
      return largest_strength_ratio(p, ply, face, 0.0f);
    case TSAI_HILL:
    case TSAI_WU:
    default:
      return largest_strength_ratio(p, ply, face, by_residual_stresses ? 0.0f : load_factor);
  }
}

}  // namespace quarven
