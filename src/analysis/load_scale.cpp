#include "analysis/load_scale.h"

#include <algorithm>
#include <cmath>

namespace quarven {

int overflow_scale_exponent(const LaminateProblem& p) {
  // The mid-plane strains and curvatures of the unit loads, bounded by the
  // rows of [abd]; the strain of a ply face by their sum at the largest |z|.
  double load = 0;
  for (int j = 1; j <= RESULTANT_COUNT; ++j)
    load = std::max(load, std::fabs(double(p.unit_loads(j))));
  double strain = 0, curvature = 0, z = 0;
  for (int i = 1; i <= 6; ++i) {
    double row = 0;
    for (int j = 1; j <= 6; ++j) row += std::fabs(double(p.abd_inverse(i, j)));
    (i <= 3 ? strain : curvature) = std::max(i <= 3 ? strain : curvature, row * load);
  }
  for (int k = 1; k <= p.ply_count + 1; ++k) z = std::max(z, std::fabs(double(p.z(k))));
  // A stress in laminate axes sums three stiffness terms; turned into the
  // ply's axes, at most twice the largest.
  double stiffness = 0;
  for (int k = 1; k <= p.ply_count; ++k) {
    for (int r = 1; r <= 3; ++r) {
      for (int c = 1; c <= 3; ++c) {
        stiffness = std::max(stiffness, std::fabs(double(p.qbar_matrix(r, c, k))));
      }
    }
  }
  const double stress = 6 * stiffness * (strain + z * curvature);
  double strength = INFINITY;
  for (int m = 1; m <= p.material_count; ++m) {
    const MaterialStrength& s = p.strengths(m);
    for (double value : {s.sig11_tension, s.sig11_compression, s.sig22_tension, s.sig22_compression,
                         s.sig12_shear}) {
      if (value > 0) strength = std::min(strength, value);
    }
  }
  const double ratio = stress / strength;
  if (!std::isfinite(ratio) || !(ratio > 0x1p40)) return 0;
  return std::ilogb(ratio);
}

void scale_unit_loads(Resultants& unit_loads, int exponent) {
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    unit_loads(j) = std::ldexp(unit_loads(j), exponent);
  }
}

}  // namespace quarven
