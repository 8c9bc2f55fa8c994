// The Rayleigh-Ritz buckling of a simply supported plate, behind
// plate_buckling (analysis/buckling.h). The linear algebra library stays
// inside its source file: no header of the project names it.
#pragma once

#include <span>
#include <utility>

#include "analysis/buckling.h"

namespace quarven {

// The smallest positive buckling factor of one series, in double, and the
// half-waves of its mode: those of the mode's largest double-sine term. The
// series holds terms_a functions along x times terms_b along y: the double
// sine series w = sum c_mn sin(m pi x / a) sin(n pi y / b), or the products
// of the polynomials of analysis/buckling_polynomial.h. False when no
// positive multiple of the loads buckles the plate. The sides, the loads and
// [D] (positive definite) have been checked by the caller.
bool ritz_smallest_factor(const BendingStiffness& d, const Plate& plate, const InPlaneLoads& loads,
                          RitzBasis basis, int terms_a, int terms_b, double& factor, int& m,
                          int& n);

// The half-waves (m, n) a mode reports: those of its double-sine amplitude
// of largest magnitude, whatever its sign; of equal magnitudes the first in
// `terms` (m major). `amplitudes` and `terms` have the same length, at
// least 1.
std::pair<int, int> dominant_half_waves(std::span<const double> amplitudes,
                                        std::span<const std::pair<int, int>> terms);

}  // namespace quarven
