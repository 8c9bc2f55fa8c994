/*
 * Checks the expansion resultants on cases with known answers: no change, one ply, a mirrored
 * cross-ply, and proportionality to the change. thermal_resultants runs the whole chain in order
 * ([Q], [Qbar], rotated coefficients, z) and seeds the result with 123, so any entry left
 * unwritten would show.
 */
#include "mechanics/expansion_resultants.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mechanics/abd.h"
#include "mechanics/expansion.h"
#include "mechanics/ply_stiffness.h"
#include "support/laminate_fixture.h"

namespace quarven {
namespace {

using testing::LaminateBuilder;

// [Qbar], thermal coefficients in laminate axes and z, then the resultants of
// the given temperature change.
Resultants thermal_resultants(LaminateProblem& p, float change) {
  compute_q_matrices(p);
  compute_qbar_matrices(p);
  MaterialValues a1, a2;
  // Copies the two coefficients of every table entry, used or not, into the per-material arrays
  // that the rotation reads.
  for (int m = 1; m <= MAX_MATERIALS; ++m) {
    a1(m) = p.materials(m).alpha11;
    a2(m) = p.materials(m).alpha22;
  }
  transform_expansion_coefficients(a1, a2, p.plies, p.ply_rotations, p.alpha_xy, p.ply_count);
  assemble_abd(p);
  Resultants result;
  for (int i = 1; i <= 6; ++i) result(i) = 123.0f;  // overwritten in full
  compute_expansion_resultants(p.ply_count, change, p.qbar_matrix, p.alpha_xy, p.z, result);
  return result;
}

TEST(ExpansionResultants, NoChangeGivesExactZeros) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, {0, 30, -60, 90, 45});
  auto p = builder.build();
  Resultants r = thermal_resultants(*p, 0.0f);
  // Exact zeros: with change 0 every factor change * Qbar * alpha is 0, and sums of zeros stay 0.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(r(i), 0.0f) << i;
}

TEST(ExpansionResultants, SinglePlyPullsWithFreeExpansionAndHasNoMoments) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, {0.0f});
  auto p = builder.build();
  const float change = 100.0f;
  Resultants r = thermal_resultants(*p, change);

  // N = change t [Qbar] {alpha}; a heated 0-degree ply pushes out in x and y.
  const double t = 0.125;
  for (int i = 1; i <= 3; ++i) {
    double expected = 0;
    for (int j = 1; j <= 3; ++j) expected += p->qbar_matrix(i, j, 1) * double(p->alpha_xy(j, 1));
    // N_i = change * t * sum_j Qbar_ij alpha_j, and the moment term of a single ply centred on the
    // mid-plane vanishes.
    EXPECT_NEAR(r(i), change * t * expected, 1e-6 * std::fabs(r(2))) << i;
    EXPECT_EQ(r(i + 3), 0.0f) << i;
  }
  EXPECT_GT(r(1), 0.0f);
  EXPECT_GT(r(2), 0.0f);
}

TEST(ExpansionResultants, MirroredCrossPlyHasNoShearAndNoMoments) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, {0, 90, 0, 90}).mirrored();
  auto p = builder.build();
  Resultants r = thermal_resultants(*p, -156.0f);

  const float scale = std::fabs(r(1));
  ASSERT_GT(scale, 0.0f);
  EXPECT_LT(r(1), 0.0f);  // cooling
  // The mirrored 0/90 stack has four plies at each angle, so Nxx and Nyy agree up to float
  // rounding.
  EXPECT_FLOAT_EQ(r(1), r(2));
  EXPECT_NEAR(r(3), 0.0f, 1e-6f * scale);
  for (int i = 4; i <= 6; ++i) EXPECT_NEAR(r(i), 0.0f, 1e-6f * scale) << i;
}

TEST(ExpansionResultants, AreProportionalToTheChange) {
  LaminateBuilder builder;
  int carbon = builder.material(testing::carbon_epoxy());
  int glass = builder.material(testing::glass_epoxy());
  builder.plies(carbon, {0, 30}).plies(glass, {-60, 90});
  auto p = builder.build();
  Resultants once = thermal_resultants(*p, -78.0f);
  Resultants twice = thermal_resultants(*p, -156.0f);
  for (int i = 1; i <= 6; ++i) {
    // ASSERT stops the test on a zero resultant, since proportionality would pass trivially for
    // zero.
    ASSERT_NE(once(i), 0.0f) << i;  // unsymmetric: every resultant present
    EXPECT_NEAR(twice(i), 2 * once(i), 1e-6f * std::fabs(twice(i))) << i;
  }
}

}  // namespace
}  // namespace quarven
