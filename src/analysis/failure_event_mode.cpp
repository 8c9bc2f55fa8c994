/*
 * Names the mode of one ply failure and the discount that mode calls for. Under load, maximum
 * stress, maximum strain, Hashin and Puck give the criterion's own failure_mode. The Tsai
 * criteria, and failures under residual stress alone, take the component with the largest
 * stress-to-strength ratio; Hashin and Puck first try their at-rest modes.
 */
#include "analysis/failure_event_mode.h"

#include <cmath>

#include "failure/modes_at_rest.h"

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
  // A negative component is measured against the compression strength, any other against the
  // tension strength, so a zero stress gives ratio 0.
  const double ratios[3] = {
      std::fabs(stress[0]) / (stress[0] < 0 ? strength.sig11_compression : strength.sig11_tension),
      std::fabs(stress[1]) / (stress[1] < 0 ? strength.sig22_compression : strength.sig22_tension),
      std::fabs(stress[2]) / strength.sig12_shear};
  constexpr int modes[3] = {FIBER, MATRIX, SHEAR};
  int best = 0;
  // The strict comparison keeps the earlier component on an exact tie: fibre, then matrix, then
  // shear.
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
    case PUCK: {
      if (!by_residual_stresses) return p.failure_mode;
      const int at_rest = p.criterion == HASHIN ? hashin_mode_at_rest(p, ply, face)
                                                : puck_mode_at_rest(p, ply, face);
      // Zero means no at-rest mode was named, so the largest ratio decides.
      return at_rest ? at_rest : largest_strength_ratio(p, ply, face, 0.0f);
    }
    case TSAI_HILL:
    case TSAI_WU:
    default:
      // With factor 0 only the residual stress is read.
      return largest_strength_ratio(p, ply, face, by_residual_stresses ? 0.0f : load_factor);
  }
}

int failure_event_discount(int mode) {
  // Every mode other than the three fibre modes, SHEAR and IFF included, gives MATRIX.
  return mode == FIBER || mode == FIBER_TENSION || mode == FIBER_COMPRESSION ? FIBER : MATRIX;
}

const char* discount_name(int discount) {
  return discount == FIBER ? "fiber" : "matrix";
}

}  // namespace quarven
