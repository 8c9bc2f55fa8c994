#include <gtest/gtest.h>

#include "failure/criteria.h"
#include "support/criterion_test_problem.h"

namespace quarven {
namespace {

using testing_support::CriterionProblem;
using testing_support::kCarbonEpoxy;
using testing_support::Stress12;

constexpr int KEPT = 42;  // critical_ply before the call: no face gave a factor

struct FaceCase {
  const char* name;
  Stress12 load;
  Stress12 residual;
  int critical_ply;  // 1, FAILS_WITHOUT_LOAD or KEPT
  float load_factor;
  int mode;
};

void check(const FaceCase& c, const CriterionParameters& parameters = {}) {
  SCOPED_TRACE(c.name);
  CriterionProblem p(1);
  p.face(1, 2, c.load, c.residual);
  p->criterion_parameters = parameters;
  p->critical_ply = KEPT;
  apply_max_strain_criterion(*p);
  EXPECT_EQ(p->critical_ply, c.critical_ply);
  if (c.critical_ply == 1) {
    EXPECT_EQ(p->load_factor, c.load_factor);
    EXPECT_EQ(p->failure_mode, c.mode);
    EXPECT_EQ(p->critical_face, 2);
  }
}

// Xt 1500, Xc 1200, Yt 50, Yc 250, S 70 with E11 140000, E22 10000,
// nu12 0.3, G12 5000: the derived allowables are 1500/140000, 1200/140000,
// 0.005, 0.025 and 0.014. A transverse stress strains the fibres through
// nu12 (e1 = -0.3 s2 / E11), which never decides on these allowables:
// uniaxial stresses fail at their strengths.
TEST(MaxStrainCriterion, FactorOfTheFirstStrainToReachItsAllowable) {
  const FaceCase cases[] = {
      {"fibre tension", {1, 0, 0}, {}, 1, 1500, FIBER},
      {"fibre compression", {-1, 0, 0}, {}, 1, 1200, FIBER},
      {"matrix tension", {0, 1, 0}, {}, 1, 50, MATRIX},
      {"matrix compression", {0, -1, 0}, {}, 1, 250, MATRIX},
      {"positive shear", {0, 0, 1}, {}, 1, 70, SHEAR},
      {"negative shear", {0, 0, -1}, {}, 1, 70, SHEAR},
      // e1 = (1000 - 0.3 * 40) / 140000 per unit factor: 1500 / 988.
      {"transverse stress relieves the fibre strain", {1000, 40, 0}, {}, 1, 1.5182186f, FIBER},
      // g12 = (10 + 3 t) / 5000 reaches 0.014 at t = 20.
      {"residual shear", {1, 2, 3}, {100, -20, 10}, 1, 20, SHEAR},
      // (70 + 10) / 3 = 26.67 for the shear; the other strains come later.
      {"residual against the load", {-2, 1, -3}, {-100, 20, 10}, 1, 26.666666f, SHEAR},
      // e2 = (10 + t) / 10000 reaches 0.005 at t = 40.
      {"transverse residual", {0, 1, 0}, {0, 10, 0}, 1, 40, MATRIX},
      {"unloaded face", {}, {100, 10, 5}, KEPT, 0, 0},
      {"residual strain at the allowable", {1, 0, 0}, {0, 0, 70}, FAILS_WITHOUT_LOAD, 0, 0},
      {"residual strain beyond the compressive allowable",
       {1, 0, 0},
       {0, -260, 0},
       FAILS_WITHOUT_LOAD,
       0,
       0},
  };
  for (const FaceCase& c : cases) check(c);
}

// Allowables given by the user replace the derived ones, each on its own.
TEST(MaxStrainCriterion, GivenAllowablesReplaceTheDerivedOnes) {
  CriterionParameters given;
  given.eps2_tension = 0.004f;
  given.gamma12 = 0.01f;
  const FaceCase cases[] = {
      {"given transverse tension", {0, 1, 0}, {}, 1, 40, MATRIX},
      {"derived transverse compression", {0, -1, 0}, {}, 1, 250, MATRIX},
      {"given shear", {0, 0, -1}, {}, 1, 50, SHEAR},
      {"derived fibre tension", {1, 0, 0}, {}, 1, 1500, FIBER},
  };
  for (const FaceCase& c : cases) check(c, given);
}

// With the allowables derived from the strengths, a single ply under a
// uniaxial stress fails at the same factor, of the same mode, as under
// maximum stress, bit for bit.
TEST(MaxStrainCriterion, DerivedAllowablesAgreeWithMaximumStressUnderUniaxialStress) {
  const float stresses[] = {1, -1, 3.7f, -0.013f, 12345.6f, -7e-4f};
  for (int component = 0; component < 3; ++component) {
    for (const float s : stresses) {
      SCOPED_TRACE(::testing::Message() << component << " " << s);
      Stress12 load;
      (component == 0 ? load.sig11 : component == 1 ? load.sig22 : load.tau12) = s;
      CriterionProblem strain(1);
      strain.ply(1, load);
      apply_max_strain_criterion(*strain);
      CriterionProblem stress(1);
      stress.ply(1, load);
      apply_max_stress_criterion(*stress);
      EXPECT_EQ(strain->load_factor, stress->load_factor);
      EXPECT_EQ(strain->failure_mode, stress->failure_mode);
    }
  }
}

}  // namespace
}  // namespace quarven
