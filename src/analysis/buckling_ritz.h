// The Rayleigh-Ritz buckling of a simply supported plate over a double sine
// series, behind plate_buckling (analysis/buckling.h). The linear algebra
// library stays inside its source file: no header of the project names it.
#pragma once

#include "analysis/buckling.h"

namespace quarven {

// The smallest positive buckling factor of the series w = sum over m =
// 1..terms_a, n = 1..terms_b of c_mn sin(m pi x / a) sin(n pi y / b), in
// double, and the half-wave numbers of the mode's largest term. False when
// no positive multiple of the loads buckles the plate. The sides, the loads
// and [D] (positive definite) have been checked by the caller.
bool ritz_smallest_factor(const BendingStiffness& d, const Plate& plate, const InPlaneLoads& loads,
                          int terms_a, int terms_b, double& factor, int& m, int& n);

}  // namespace quarven
