#include <gtest/gtest.h>

#include "failure/criteria.h"
#include "support/criterion_test_problem.h"

namespace quarven {
namespace {

using testing_support::CriterionProblem;
using testing_support::Stress12;

struct FaceCase {
  const char* name;
  Stress12 load;
  Stress12 residual;
  float load_factor;
  int failure_mode;
};

// One loaded face of one ply (Xt 1500, Xc 1200, Yt 50, Yc 250, S 70): each
// component against the strength of its own sign, the residual stress moving
// the total towards or away from it, and the smallest of the three winning.
TEST(MaxStressCriterion, RatioOfEachComponentAgainstTheStrengthOfItsSign) {
  const FaceCase cases[] = {
      {"fibre tension", {1, 0, 0}, {}, 1500, FIBER},
      {"fibre compression", {-1, 0, 0}, {}, 1200, FIBER},
      {"matrix tension", {0, 1, 0}, {}, 50, MATRIX},
      {"matrix compression", {0, -1, 0}, {}, 250, MATRIX},
      {"positive shear", {0, 0, 1}, {}, 70, SHEAR},
      {"negative shear", {0, 0, -1}, {}, 70, SHEAR},
      {"scaled load", {4, 0, 0}, {}, 375, FIBER},
      {"smallest of three", {10, 0.1f, 1}, {}, 70, SHEAR},
      {"tensile residual eats tension", {1, 0, 0}, {300, 0, 0}, 1200, FIBER},
      {"tensile residual adds to compression", {-2, 0, 0}, {100, 0, 0}, 650, FIBER},
      {"compressive residual adds to tension", {1, 0, 0}, {-300, 0, 0}, 1800, FIBER},
      {"matrix with residual", {0, 1, 0}, {0, 20, 0}, 30, MATRIX},
      {"shear against residual", {0, 0, -1}, {0, 0, 10}, 80, SHEAR},
      {"shear with residual", {0, 0, 1}, {0, 0, 10}, 60, SHEAR},
      {"residual at tension strength", {1, 0, 0}, {1500, 0, 0}, 0, FIBER},
      {"residual at compression strength", {0, -3, 0}, {0, -250, 0}, 0, MATRIX},
      {"residual at shear strength", {0, 0, -0.5f}, {0, 0, -70}, 0, SHEAR},
  };
  for (const FaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    CriterionProblem p(1);
    p.face(1, 2, c.load, c.residual);
    apply_max_stress_criterion(*p);
    EXPECT_FLOAT_EQ(p->load_factor, c.load_factor);
    EXPECT_EQ(p->critical_ply, 1);
    EXPECT_EQ(p->failure_mode, c.failure_mode);
  }
}

// Among equal ratios the first one met stays: fibre before matrix before
// shear, face 1 before face 2. Ratios are compared as stored floats: 50 /
// 0.1f is just below 500 in double but 500 once rounded, a tie with the fibre.
TEST(MaxStressCriterion, FirstOfEqualRatiosKeepsTheFailureMode) {
  struct TieCase {
    const char* name;
    Stress12 face1;
    Stress12 face2;
    int failure_mode;
  };
  const TieCase cases[] = {
      {"fibre and matrix", {30, 1, 0}, {}, FIBER},
      {"matrix and shear", {0, 1, 1.4f}, {}, MATRIX},
      {"fibre and negative shear", {3, 0, -0.14f}, {}, FIBER},
      {"all three", {3, 0.1f, 0.14f}, {}, FIBER},
      {"matrix on face 1, fibre on face 2", {0, 0.1f, 0}, {3, 0, 0}, MATRIX},
      {"shear on face 1, fibre on face 2", {0, 0, 0.14f}, {3, 0, 0}, SHEAR},
      {"fibre on face 2 is smaller", {0, 0.1f, 0}, {4, 0, 0}, FIBER},
  };
  for (const TieCase& c : cases) {
    SCOPED_TRACE(c.name);
    CriterionProblem p(1);
    p.face(1, 1, c.face1).face(1, 2, c.face2);
    apply_max_stress_criterion(*p);
    EXPECT_EQ(p->failure_mode, c.failure_mode);
  }
}

// A compression strength is a magnitude: the residual check holds r1 against
// -Xc and r2 against -Yc, and |TAU12| against S for both signs.
TEST(MaxStressCriterion, ResidualStressBeyondAnyStrengthFailsWithoutLoad) {
  const Stress12 beyond[] = {
      {1500.01f, 0, 0}, {-1200.01f, 0, 0}, {0, 50.01f, 0},
      {0, -250.01f, 0}, {0, 0, 70.01f},    {0, 0, -70.01f},
  };
  for (const Stress12& r : beyond) {
    SCOPED_TRACE(::testing::Message() << r.sig11 << " " << r.sig22 << " " << r.tau12);
    CriterionProblem p(1);
    p.face(1, 1, {1, 1, 1}, r);
    apply_max_stress_criterion(*p);
    EXPECT_EQ(p->critical_ply, FAILS_WITHOUT_LOAD);
  }
  // The same stresses exactly at the strengths hold.
  CriterionProblem at(1);
  at.face(1, 1, {-1, 1, 1}, {-1200, 50, -70}).face(1, 2, {1, -1, 1}, {1500, -250, 70});
  apply_max_stress_criterion(*at);
  EXPECT_EQ(at->critical_ply, 1);
  EXPECT_FLOAT_EQ(at->load_factor, 0);
}

}  // namespace
}  // namespace quarven
