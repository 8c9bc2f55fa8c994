// A ply whose paired values all differ: tension and compression strengths
// along and across the fibres, the strain allowables of each sign, and
// Puck's inclinations p(+) and p(-). Any formula that reads the value of the
// other sign then moves a result. The allowables are powers of two, so that
// a stress of allowable times modulus gives the allowable's strain exactly.
#pragma once

#include "problem/criterion_parameters.h"
#include "problem/problem.h"

namespace quarven::testing_support {

// E11, E22, nu12, G12 (MPa), expansion per degree and per percent
// moisture, thickness (mm).
inline Material asymmetric_ply() {
  Material m;
  m.e11 = 140000.0f;
  m.e22 = 10000.0f;
  m.nu12 = 0.3f;
  m.g12 = 5000.0f;
  m.alpha11 = -0.5E-6f;
  m.alpha22 = 30E-6f;
  m.beta11 = 0.0f;
  m.beta22 = 0.005f;
  m.thickness = 0.25f;
  return m;
}

// SIG11+, SIG11-, SIG22+, SIG22-, SIG12 (MPa): no two alike.
inline constexpr MaterialStrength kAsymmetricStrengths{.sig11_tension = 1500,
                                                       .sig11_compression = 1200,
                                                       .sig22_tension = 50,
                                                       .sig22_compression = 250,
                                                       .sig12_shear = 70};

// eps1t 2^-7, eps1c 2^-8, eps2t 2^-9, eps2c 2^-6, gamma12 2^-7 (each
// unlike the strength over the modulus), ST 100 (not Yc/2), p(+) 0.35 and
// p(-) 0.25.
inline CriterionParameters asymmetric_parameters() {
  CriterionParameters p;
  p.eps1_tension = 0x1p-7f;
  p.eps1_compression = 0x1p-8f;
  p.eps2_tension = 0x1p-9f;
  p.eps2_compression = 0x1p-6f;
  p.gamma12 = 0x1p-7f;
  p.transverse_shear_strength = 100;
  p.p_plus = 0.35f;
  p.p_minus = 0.25f;
  return p;
}

}  // namespace quarven::testing_support
