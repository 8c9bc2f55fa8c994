#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "failure/criteria.h"
#include "numeric/single_precision.h"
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

float tsai_wu_factor(const MaterialStrength& strength, Stress12 load, Stress12 residual = {}) {
  CriterionProblem p(1, strength);
  p.face(1, 1, load, residual);
  apply_tsai_wu_criterion(*p);
  return p->load_factor;
}

void check(const FaceCase& c) {
  SCOPED_TRACE(c.name);
  CriterionProblem p(1, c.strength);
  p.face(1, 2, c.load, c.residual);
  p->critical_ply = KEPT;
  apply_tsai_wu_criterion(*p);
  EXPECT_EQ(p->critical_ply, c.critical_ply);
  if (c.critical_ply == 1) {
    EXPECT_NEAR(p->load_factor, c.load_factor, c.load_factor * 2e-6);
  } else if (c.critical_ply == KEPT) {
    EXPECT_EQ(p->load_factor, 1.0E20f);
  }
}

TEST(TsaiWuCriterion, CoefficientsOfTheStrengths) {
  const TsaiWuCoefficients f = tsai_wu_coefficients(kCarbonEpoxy);
  EXPECT_FLOAT_EQ(f.f1, 1.0f / 1500 - 1.0f / 1200);
  EXPECT_FLOAT_EQ(f.f11, 1.0f / 1800000);
  EXPECT_FLOAT_EQ(f.f2, 0.016f);
  EXPECT_FLOAT_EQ(f.f22, 1.0f / 12500);
  EXPECT_FLOAT_EQ(f.f66, 1.0f / 4900);
  EXPECT_FLOAT_EQ(f.f12, -1.0f / 300000);  // -sqrt(F11 F22) / 2
}

// Xt 1500, Xc 1200, Yt 50, Yc 250, S 70. A uniaxial stress fails at its own
// strength, so F1 and F2 make the tension and compression factors differ.
// The load factor is the larger root of the quadratic.
TEST(TsaiWuCriterion, LoadFactorWhereTheIndexOfTheTotalStressReachesOne) {
  const FaceCase cases[] = {
      {"fibre tension", {1, 0, 0}, {}, 1, 1500},
      {"fibre compression", {-1, 0, 0}, {}, 1, 1200},
      {"matrix tension", {0, 1, 0}, {}, 1, 50},
      {"matrix compression", {0, -1, 0}, {}, 1, 250},
      {"positive shear", {0, 0, 1}, {}, 1, 70},
      {"negative shear", {0, 0, -1}, {}, 1, 70},
      {"fibre and matrix tension", {100, 10, 0}, {}, 1, 5.5149524f},
      {"fibre and matrix compression", {-100, -10, 0}, {}, 1, 26.321404f},
      {"tensile residual eats tension", {1, 0, 0}, {300, 0, 0}, 1, 1200},
      {"roots -1200 and 1500", {-1, 0, 0}, {300, 0, 0}, 1, 1500},
      {"roots -225 and 75", {0, 1, 0}, {0, -25, 0}, 1, 75},
      {"all components", {1, 2, 3}, {100, -20, 10}, 1, 17.2159882f},
      {"all components reversed", {-2, 1, -3}, {-100, 20, 10}, 1, 15.4549017f},
      {"residual interaction just inside", {0, 0, -1}, {0, 40, 30}, 1, 63.7164648f},
  };
  for (const FaceCase& c : cases) check(c);
}

// Equal tension and compression strengths: F1 = F2 = 0, and without residual
// stress the factor is 1 / sqrt(A), the same for the reversed load.
TEST(TsaiWuCriterion, EqualStrengthsGiveTheSameFactorForTheReversedLoad) {
  const MaterialStrength symmetric{1000, 1000, 100, 100, 80};
  const struct {
    Stress12 load;
    float load_factor;
  } cases[] = {
      {{1, 0, 0}, 1000}, {{0, 1, 0}, 100},          {{0, 0, 1}, 80},
      {{10, 1, 0}, 100}, {{-10, 1, 0}, 57.735027f}, {{3, -2, 5}, 15.118147f},
  };
  for (const auto& c : cases) {
    const Stress12 reversed{-c.load.sig11, -c.load.sig22, -c.load.tau12};
    const float forward = tsai_wu_factor(symmetric, c.load);
    EXPECT_NEAR(forward, c.load_factor, c.load_factor * 2e-6) << c.load.sig11;
    EXPECT_EQ(tsai_wu_factor(symmetric, reversed), forward) << c.load.sig11;
  }
}

// The residual stresses alone give an index above 1: the ply fails before
// any load, also where the larger root would be positive (the load leads back
// through the surface), negative (the load leads further out) or undefined
// (no load at the face). An index of exactly 1 still holds.
TEST(TsaiWuCriterion, IndexAboveOneUnderResidualStressAloneFailsWithoutLoad) {
  const MaterialStrength powers_of_two{1024, 1024, 64, 64, 32};
  const FaceCase cases[] = {
      {"load leads back inside", {-1, 0, 0}, {1600, 0, 0}, FAILS_WITHOUT_LOAD, 0},
      {"load leads further out", {1, 0, 0}, {1600, 0, 0}, FAILS_WITHOUT_LOAD, 0},
      // 40 / 50 and 50 / 70 are each within strength; together above 1.
      {"interaction, load leads back", {0, 0, -1}, {0, 40, 50}, FAILS_WITHOUT_LOAD, 0},
      {"interaction, face unloaded", {}, {0, 40, 50}, FAILS_WITHOUT_LOAD, 0},
      {"index exactly 1, load outwards", {1, 0, 0}, {1024, 0, 0}, 1, 0, powers_of_two},
      {"index exactly 1, load inwards", {-1, 0, 0}, {1024, 0, 0}, 1, 2048, powers_of_two},
      {"index exactly 1, face unloaded", {}, {1024, 0, 0}, KEPT, 0, powers_of_two},
  };
  for (const FaceCase& c : cases) check(c);
}

// Strengths of the wrong sign, as a hand-edited strengths file may hold
// them (-1500, 1200, -40, 246, 68), make F11 and F22 negative: along some
// loads the quadratic has no real root, the index of the total stress never
// reaches 1, and the ply is reported failing without load, as for an index
// above 1. Without residual stress the index starts at 0 (C = -1), so only
// the missing root decides.
TEST(TsaiWuCriterion, NoRealRootAlongTheLoadFailsWithoutLoad) {
  const MaterialStrength wrong_signs{-1500, 1200, -40, 246, 68};
  const FaceCase cases[] = {
      {"fibres pushed, matrix pulled", {-10, 1, 0}, {}, FAILS_WITHOUT_LOAD, 0, wrong_signs},
      {"fibres pulled, matrix pushed", {100, -1, 0}, {}, FAILS_WITHOUT_LOAD, 0, wrong_signs},
  };
  for (const FaceCase& c : cases) check(c);
}

// The interaction term F12* given by the user scales sqrt(F11 F22); at the
// default -0.5 every coefficient and every factor keeps the bits of the
// fixed term, over strengths of every size.
TEST(TsaiWuCriterion, InteractionTermOfTheUser) {
  std::mt19937 random(26);
  std::uniform_real_distribution<float> exponent(-3, 4);
  for (int n = 0; n < 2000; ++n) {
    const MaterialStrength strength{
        std::pow(10.0f, exponent(random)), std::pow(10.0f, exponent(random)),
        std::pow(10.0f, exponent(random)), std::pow(10.0f, exponent(random)),
        std::pow(10.0f, exponent(random))};
    const TsaiWuCoefficients f = tsai_wu_coefficients(strength);
    const float fixed = static_cast<float>(-0.5 * fsqrt(static_cast<float>(double(f.f11) * f.f22)));
    ASSERT_EQ(f.f12, fixed);
    ASSERT_EQ(tsai_wu_coefficients(strength, -0.5f).f12, fixed);
  }

  // F12* = 0: F11 s1^2 + F22 s2^2 against F1 s1 + F2 s2 for s = (100, 10, 0).
  CriterionProblem p(1);
  p.face(1, 1, {100, 10, 0});
  p->criterion_parameters.tsai_wu_f12 = 0;
  apply_tsai_wu_criterion(*p);
  EXPECT_NEAR(p->load_factor, 4.7988296f, 4.8 * 2e-6);
  EXPECT_EQ(tsai_wu_coefficients(kCarbonEpoxy, 0).f12, 0);
  EXPECT_FLOAT_EQ(tsai_wu_coefficients(kCarbonEpoxy, 0.9f).f12, 0.9f / 150000);
  // The default leaves the earlier factor (5.5149524 with -0.5).
  p->criterion_parameters.tsai_wu_f12 = -0.5f;
  apply_tsai_wu_criterion(*p);
  EXPECT_EQ(p->load_factor, tsai_wu_factor(kCarbonEpoxy, {100, 10, 0}));
}

}  // namespace
}  // namespace quarven
