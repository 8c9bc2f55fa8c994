#include <gtest/gtest.h>

#include "failure/criteria.h"
#include "support/criterion_test_problem.h"

namespace quarven {
namespace {

using testing_support::CriterionProblem;
using testing_support::kCarbonEpoxy;
using testing_support::Stress12;

constexpr int KEPT = 42;  // critical_ply before the call: no face gave a ratio

struct FaceCase {
  const char* name;
  Stress12 load;
  Stress12 residual;
  int critical_ply;   // 1, FAILS_WITHOUT_LOAD or KEPT
  float load_factor;  // checked when critical_ply is 1
  MaterialStrength strength = kCarbonEpoxy;
};

void check(const FaceCase& c) {
  SCOPED_TRACE(c.name);
  CriterionProblem p(1, c.strength);
  p.face(1, 2, c.load, c.residual);
  p->critical_ply = KEPT;
  apply_tsai_hill_criterion(*p);
  EXPECT_EQ(p->critical_ply, c.critical_ply);
  if (c.critical_ply == 1) {
    EXPECT_NEAR(p->load_factor, c.load_factor, c.load_factor * 2e-6);
  } else if (c.critical_ply == KEPT) {
    EXPECT_EQ(p->load_factor, 1.0E20f);
  }
}

// Xt 1500, Xc 1200, Yt 50, Yc 250, S 70. X and Y follow the sign of the load
// stress (a zero load stress takes the tension strength) and serve every
// term, the residual ones included.
TEST(TsaiHillCriterion, LoadFactorWhereTheIndexOfTheTotalStressReachesOne) {
  const FaceCase cases[] = {
      // No residual stress: 1 / sqrt(A).
      {"fibre tension", {1, 0, 0}, {}, 1, 1500},
      {"fibre compression", {-1, 0, 0}, {}, 1, 1200},
      {"matrix tension", {0, 1, 0}, {}, 1, 50},
      {"matrix compression", {0, -1, 0}, {}, 1, 250},
      {"negative shear", {0, 0, -1}, {}, 1, 70},
      {"fibre and matrix tension", {100, 10, 0}, {}, 1, 4.76731295f},  // A = 0.044
      {"Xc in the interaction term", {-100, 10, 0}, {}, 1, 4.58162129f},
      {"Yc for compressive SIG22", {100, -10, 0}, {}, 1, 12.4140883f},
      // Residual stress: the smallest root that is not negative.
      {"tensile residual eats tension", {1, 0, 0}, {300, 0, 0}, 1, 1200},
      {"roots -900 and 1500", {-1, 0, 0}, {300, 0, 0}, 1, 1500},
      {"roots -25 and 75", {0, 1, 0}, {0, -25, 0}, 1, 75},
      {"zero SIG11 load takes Xt", {0, 1, 0}, {600, 0, 0}, 1, 46.1603026f},
      {"all components", {1, 2, 3}, {100, -20, 10}, 1, 18.5324916f},
      {"all components reversed", {-2, 1, -3}, {-100, 20, 10}, 1, 18.1276859f},
      {"index exactly 1 before load", {1, 0, 0}, {1500, 0, 0}, 1, 0},
      {"index exactly 1, face unloaded", {}, {1500, 0, 0}, KEPT, 0},
      // A tiny load gives a large but ordinary ratio.
      {"ratio beyond a million", {1e-4f, 0, 0}, {}, 1, 1.5e7f},
  };
  for (const FaceCase& c : cases) check(c);
}

// The residual stresses alone already give an index above 1. The ply fails
// before any load, whether the load leads further out of the surface, back
// into it, or nowhere at all.
TEST(TsaiHillCriterion, IndexAboveOneUnderResidualStressAloneFailsWithoutLoad) {
  const FaceCase cases[] = {
      {"load leads further out", {1, 0, 0}, {1600, 0, 0}, FAILS_WITHOUT_LOAD, 0},
      {"load leads back inside", {-1, 0, 0}, {1600, 0, 0}, FAILS_WITHOUT_LOAD, 0},
      // 40 / 50 and 50 / 70 are each within strength; together above 1.
      {"interaction, load leads back", {0, 0, -1}, {0, 40, 50}, FAILS_WITHOUT_LOAD, 0},
      {"interaction, face unloaded", {}, {0, 40, 50}, FAILS_WITHOUT_LOAD, 0},
      {"just inside", {0, 0, -1}, {0, 40, 30}, 1, 72},
  };
  for (const FaceCase& c : cases) check(c);
}

// Transverse strength more than twice the longitudinal one (Xt 8, Yt 20): the
// quadratic form is indefinite, A can be zero or negative along some loads.
TEST(TsaiHillCriterion, IndefiniteIndexOfAMaterialWithWeakFibres) {
  const MaterialStrength weak_fibres{8, 8, 20, 20, 10};
  const FaceCase cases[] = {
      // A = 0: the index is linear in the load factor, 0.0025 + 0.0375 t.
      {"A zero, index grows", {4, 5, 0}, {0, -1, 0}, 1, 26.6f, weak_fibres},
      {"A zero, index falls", {4, 5, 0}, {0, 1, 0}, KEPT, 0, weak_fibres},
      {"A negative, no real root", {4, 6, 0}, {}, FAILS_WITHOUT_LOAD, 0, weak_fibres},
      {"A negative, two positive roots", {4, 5.5f, 0}, {0, -10, 0}, 1, 2.45496103f, weak_fibres},
      {"A negative, two negative roots", {4, 5.5f, 0}, {0, 10, 0}, KEPT, 0, weak_fibres},
  };
  for (const FaceCase& c : cases) check(c);
}

}  // namespace
}  // namespace quarven
