// The first-ply failure criteria. Each reads ply_count, the plies'
// materials, the strengths, the load-only stresses ply_stress_12 and the
// residual stresses residual_stress_12 (and, where it has any, its
// parameters in criterion_parameters), and sets load_factor (the factor on
// the load at first-ply failure), critical_ply (or FAILS_WITHOUT_LOAD, with
// residual_failure_ply) and critical_face; maximum stress, maximum strain,
// Hashin and Puck also set failure_mode.
//
// The total stress at a ply face under load factor t is r + t * s, with r the
// residual stress of the temperature and moisture change and s the stress of
// the load alone. Each criterion starts load_factor at 1.0E20 and keeps the
// strictly smallest ratio over the plies in order, face 1 before face 2, so
// ties go to the lower ply and the lower face. critical_ply (and
// failure_mode) are not reset on entry: when no face yields a ratio they keep
// their earlier values. A face that already fails under the residual stresses
// alone ends the evaluation with critical_ply = FAILS_WITHOUT_LOAD.
#pragma once

#include "problem/problem.h"

namespace quarven {

inline constexpr float INITIAL_LOAD_FACTOR = 1.0E20f;

void apply_max_stress_criterion(LaminateProblem& problem);
void apply_tsai_hill_criterion(LaminateProblem& problem);
void apply_tsai_wu_criterion(LaminateProblem& problem);
void apply_max_strain_criterion(LaminateProblem& problem);
void apply_hashin_criterion(LaminateProblem& problem);
void apply_puck_criterion(LaminateProblem& problem);

// The Tsai-Wu strength coefficients of one material, each rounded to float;
// f12 is the interaction term taken from the already rounded f11 and f22,
// f12_star times their geometric mean (-0.5 the console's).
struct TsaiWuCoefficients {
  float f1 = 0;
  float f11 = 0;
  float f2 = 0;
  float f22 = 0;
  float f66 = 0;
  float f12 = 0;
};

TsaiWuCoefficients tsai_wu_coefficients(const MaterialStrength& strength, float f12_star = -0.5f);

}  // namespace quarven
