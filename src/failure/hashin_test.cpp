#include <gtest/gtest.h>

#include "failure/criteria.h"
#include "support/criterion_test_problem.h"

namespace quarven {
namespace {

using testing_support::CriterionProblem;
using testing_support::Stress12;

constexpr int KEPT = 42;  // critical_ply before the call: no face gave a factor

struct FaceCase {
  const char* name;
  Stress12 load;
  Stress12 residual;
  int critical_ply;  // 1, FAILS_WITHOUT_LOAD or KEPT
  float load_factor;
  int mode;
  float transverse_shear_strength = 0;  // ST, 0 for Yc/2
};

void check(const FaceCase& c) {
  SCOPED_TRACE(c.name);
  CriterionProblem p(1);
  p.face(1, 1, c.load, c.residual);
  p->criterion_parameters.transverse_shear_strength = c.transverse_shear_strength;
  p->critical_ply = KEPT;
  apply_hashin_criterion(*p);
  EXPECT_EQ(p->critical_ply, c.critical_ply);
  if (c.critical_ply == 1) {
    EXPECT_EQ(p->load_factor, c.load_factor);
    EXPECT_EQ(p->failure_mode, c.mode);
    EXPECT_EQ(p->critical_face, 1);
  }
}

// Xt 1500, Xc 1200, Yt 50, Yc 250, S 70; the factors worked out by hand
// from the four measures and rounded to the nearest float.
TEST(HashinCriterion, FactorWhereTheFirstActiveModeReachesOne) {
  const FaceCase cases[] = {
      {"fibre tension", {1, 0, 0}, {}, 1, 1500, FIBER_TENSION},
      {"fibre compression", {-1, 0, 0}, {}, 1, 1200, FIBER_COMPRESSION},
      {"matrix tension", {0, 1, 0}, {}, 1, 50, MATRIX_TENSION},
      // (s2/(2 ST))^2 + ((Yc/(2 ST))^2 - 1) s2/Yc reaches 1 at s2 = -Yc for any ST.
      {"matrix compression", {0, -1, 0}, {}, 1, 250, MATRIX_COMPRESSION},
      {"matrix compression, ST 100", {0, -1, 0}, {}, 1, 250, MATRIX_COMPRESSION, 100},
      // Pure shear: s2 = 0 takes the matrix-tension side; no fibre mode at s1 = 0.
      {"pure shear", {0, 0, 1}, {}, 1, 70, MATRIX_TENSION},
      {"negative shear", {0, 0, -1}, {}, 1, 70, MATRIX_TENSION},
      // t^2 ((1000/1500)^2 + (50/70)^2) = 1.
      {"fibre tension with shear", {1000, 0, 50}, {}, 1, 1.0234774f, FIBER_TENSION},
      // t^2 (1/250^2 + 1/70^2) = 1.
      {"matrix compression with shear", {0, -1, 1}, {}, 1, 67.40748f, MATRIX_COMPRESSION},
      // ((10 + t)/50)^2 + (t/70)^2 = 1.
      {"matrix tension with residual", {0, 1, 1}, {0, 10, 0}, 1, 33.789207f, MATRIX_TENSION},
      // Both reach 1 at t = 50: the first listed is named.
      {"fibre and matrix tension tie", {30, 1, 0}, {}, 1, 50, FIBER_TENSION},
      // s1 = -10 + t crosses 0 at t = 10, where t12 = 75 > S: fibre tension
      // stands at (75/70)^2 just past it. Before, matrix compression with
      // ST = Yc/4 stays below 1 (it reaches 1 only at t12 = 82.16).
      {"fibre mode switch at s1 = 0", {1, 0, 7.5f}, {-10, -40, 0}, 1, 10, FIBER_TENSION, 62.5f},
      {"unloaded face", {}, {100, 10, 5}, KEPT, 0, 0},
      {"residual shear at S", {1, 0, 0}, {0, 0, 70}, FAILS_WITHOUT_LOAD, 0, 0},
      {"residual fibre compression at Xc", {1, 0, 0}, {-1200, 0, 0}, FAILS_WITHOUT_LOAD, 0, 0},
      // Shear alone at S with compression across the fibres and ST = Yc/4:
      // matrix compression measure 0.1024 - 0.48 + 1 < 1 holds.
      {"residual shear at S eased by compression",
       {0, 0, 1},
       {0, -40, 70},
       1,
       12.159844f,
       MATRIX_COMPRESSION,
       62.5f},
  };
  for (const FaceCase& c : cases) check(c);
}

}  // namespace
}  // namespace quarven
