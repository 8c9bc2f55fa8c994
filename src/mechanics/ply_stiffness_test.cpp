/*
 * Checks [Q] and [Qbar] against published values, against an independent invariant-based formula,
 * and against exact identities at special angles. It also checks how undefined or degenerate
 * materials are handled. Each test builds a problem with LaminateBuilder and runs
 * compute_q_matrices before compute_qbar_matrices, the order the stiffness code needs.
 */
#include "mechanics/ply_stiffness.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/laminate_fixture.h"

namespace quarven {
namespace {

using testing::LaminateBuilder;

// A 3 x 3 matrix in double, indexed from 0 unlike the tables.
struct Stiffness3 {
  double q[3][3];
};

// [Qbar] from the lamination invariants, in double with exact trigonometry:
// an independent route to the same matrix.
Stiffness3 qbar_from_invariants(double q11, double q12, double q22, double q66, double theta) {
  // At theta = 0 the cosines are 1 and the sines 0, so q[0][0] = u1 + u2 + u3 = (8 q11) / 8 = q11.
  const double u1 = (3 * q11 + 3 * q22 + 2 * q12 + 4 * q66) / 8;
  const double u2 = (q11 - q22) / 2;
  const double u3 = (q11 + q22 - 2 * q12 - 4 * q66) / 8;
  const double u4 = (q11 + q22 + 6 * q12 - 4 * q66) / 8;
  const double u5 = (q11 + q22 - 2 * q12 + 4 * q66) / 8;
  // Exact means std::cos and std::sin of the stored float angle taken in double, not the
  // single-precision cosine and sine that the code under test stores.
  const double c2 = std::cos(2 * theta), c4 = std::cos(4 * theta);
  const double s2 = std::sin(2 * theta), s4 = std::sin(4 * theta);
  Stiffness3 r{};
  r.q[0][0] = u1 + u2 * c2 + u3 * c4;
  r.q[1][1] = u1 - u2 * c2 + u3 * c4;
  r.q[0][1] = r.q[1][0] = u4 - u3 * c4;
  r.q[2][2] = u5 - u3 * c4;
  r.q[0][2] = r.q[2][0] = u2 / 2 * s2 + u3 * s4;
  r.q[1][2] = r.q[2][1] = u2 / 2 * s2 - u3 * s4;
  return r;
}

TEST(ReducedStiffness, CarbonEpoxyMatchesPublishedValues) {
  LaminateBuilder builder;
  builder.material(testing::carbon_epoxy());
  auto p = builder.build();
  compute_q_matrices(*p);

  // Published [Q] of this carbon/epoxy, GPa: 181.8, 2.897, 10.35, 7.17.
  EXPECT_NEAR(p->q_matrix(1, 1, 1) / 1000, 181.8, 0.05);
  EXPECT_NEAR(p->q_matrix(1, 2, 1) / 1000, 2.897, 0.0005);
  EXPECT_NEAR(p->q_matrix(2, 2, 1) / 1000, 10.35, 0.005);
  // g12 is copied into q(3, 3) without arithmetic, so the equality is exact.
  EXPECT_EQ(p->q_matrix(3, 3, 1), 7170.0f);
  EXPECT_EQ(p->q_matrix(2, 1, 1), p->q_matrix(1, 2, 1));
  for (int i = 1; i <= 2; ++i) {
    EXPECT_EQ(p->q_matrix(i, 3, 1), 0.0f);
    EXPECT_EQ(p->q_matrix(3, i, 1), 0.0f);
  }
}

TEST(ReducedStiffness, EntriesOfUndefinedMaterialsAreNotTouched) {
  LaminateBuilder builder;
  for (int m = 0; m < 3; ++m) builder.material(testing::glass_epoxy());
  auto p = builder.build();
  // Materials 4 and 5 lie past material_count 3; the sentinel -7 shows whether compute_q_matrices
  // wrote to them.
  for (int m = 4; m <= 5; ++m) {
    p->materials(m) = testing::carbon_epoxy();
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) p->q_matrix(i, j, m) = -7.0f;
    }
  }
  compute_q_matrices(*p);
  EXPECT_NEAR(p->q_matrix(1, 1, 3), 39167.0f, 1.0f);
  for (int m = 4; m <= 5; ++m) {
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) EXPECT_EQ(p->q_matrix(i, j, m), -7.0f);
    }
  }
}

TEST(TransformedStiffness, AgreesWithLaminationInvariantsAtEveryAngle) {
  // Angles past 90 degrees, and negative ones, check that the formulas hold outside the first
  // quadrant.
  const float angles[] = {0, 15, 30, 45, 60, 75, 90, 120, -30, -45, -60, -90, 180};
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  for (float angle : angles) builder.plies(m, {angle});
  auto p = builder.build();
  compute_q_matrices(*p);
  compute_qbar_matrices(*p);

  const double q11 = p->q_matrix(1, 1, 1), q12 = p->q_matrix(1, 2, 1);
  const double q22 = p->q_matrix(2, 2, 1), q66 = p->q_matrix(3, 3, 1);
  for (int k = 1; k <= p->ply_count; ++k) {
    SCOPED_TRACE(p->plies(k).angle_deg);
    Stiffness3 expected = qbar_from_invariants(q11, q12, q22, q66, p->plies(k).angle_rad);
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) {
        // The tolerance scales with q11; for this material's 181.8 GPa it is about 0.18 MPa.
        EXPECT_NEAR(p->qbar_matrix(i, j, k), expected.q[i - 1][j - 1], 1e-6 * q11)
            << "element " << i << j;
        // Exact equality of (i, j) and (j, i) follows from the lower triangle being written as a
        // copy of the upper.
        EXPECT_EQ(p->qbar_matrix(i, j, k), p->qbar_matrix(j, i, k)) << "element " << i << j;
      }
    }
  }
}

TEST(TransformedStiffness, ExactAxesGiveQOrItsExactPermutation) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, {0.0f, 90.0f});
  auto p = builder.build();
  // The exact-permutation checks below depend on the 90-degree ply's stored angle being this
  // float.
  ASSERT_EQ(p->plies(2).angle_rad, 1.5707964f);
  compute_q_matrices(*p);
  compute_qbar_matrices(*p);

  for (int i = 1; i <= 3; ++i) {
    // EXPECT_EQ rather than a tolerance: the 0-degree ply must reproduce [Q] bit for bit.
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(p->qbar_matrix(i, j, 1), p->q_matrix(i, j, 1));
  }
  EXPECT_EQ(p->qbar_matrix(1, 1, 2), p->q_matrix(2, 2, 1));
  EXPECT_EQ(p->qbar_matrix(2, 2, 2), p->q_matrix(1, 1, 1));
  EXPECT_EQ(p->qbar_matrix(1, 2, 2), p->q_matrix(1, 2, 1));
  EXPECT_EQ(p->qbar_matrix(3, 3, 2), p->q_matrix(3, 3, 1));
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(p->qbar_matrix(1, 3, k), 0.0f);
    EXPECT_EQ(p->qbar_matrix(2, 3, k), 0.0f);
    EXPECT_EQ(p->qbar_matrix(3, 1, k), 0.0f);
    EXPECT_EQ(p->qbar_matrix(3, 2, k), 0.0f);
  }
}

TEST(TransformedStiffness, MinusNinetyGoesThroughCosineAndSine) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, {-90.0f});
  auto p = builder.build();
  compute_q_matrices(*p);
  compute_qbar_matrices(*p);

  // cos(-pi/2 in single precision) is about -4.4e-8: the coupling terms are
  // tiny but not zero.
  const float q11 = p->q_matrix(1, 1, 1);
  EXPECT_NE(p->qbar_matrix(1, 3, 1), 0.0f);
  EXPECT_NE(p->qbar_matrix(2, 3, 1), 0.0f);
  EXPECT_LT(std::fabs(p->qbar_matrix(1, 3, 1)), 1e-6f * q11);
  EXPECT_LT(std::fabs(p->qbar_matrix(2, 3, 1)), 1e-6f * q11);
  // Compared within a few units in the last place, because the tiny cosine still enters the c2 s2
  // and c4 terms.
  EXPECT_FLOAT_EQ(p->qbar_matrix(1, 1, 1), p->q_matrix(2, 2, 1));
  EXPECT_FLOAT_EQ(p->qbar_matrix(2, 2, 1), q11);
}

TEST(TransformedStiffness, PlusAndMinusFortyFiveAreMirrorImages) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, {45.0f, -45.0f});
  auto p = builder.build();
  compute_q_matrices(*p);
  compute_qbar_matrices(*p);

  const float tol = 1e-6f * p->q_matrix(1, 1, 1);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_NEAR(p->qbar_matrix(1, 1, k), p->qbar_matrix(2, 2, k), tol);
    EXPECT_NEAR(p->qbar_matrix(1, 3, k), p->qbar_matrix(2, 3, k), tol);
  }
  // Q16 = (Q11 - Q22) / 4 at +45 degrees and its negative at -45.
  const double q16 = (double(p->q_matrix(1, 1, 1)) - p->q_matrix(2, 2, 1)) / 4;
  EXPECT_NEAR(p->qbar_matrix(1, 3, 1), q16, tol);
  EXPECT_NEAR(p->qbar_matrix(1, 3, 2), -q16, tol);
  for (int i = 1; i <= 3; ++i) {
    for (int j = i; j <= 3; ++j) {
      // In the upper triangle only (1, 3) and (2, 3) change sign between +45 and -45.
      const float sign = (j == 3 && i != 3) ? -1.0f : 1.0f;
      EXPECT_NEAR(p->qbar_matrix(i, j, 2), sign * p->qbar_matrix(i, j, 1), tol);
    }
  }
}

TEST(TransformedStiffness, IsotropicMaterialIsTheSameAtEveryAngle) {
  LaminateBuilder builder;
  int m = builder.material(testing::isotropic(70000.0f, 0.33f, 1.0f));
  builder.plies(m, {0, 10, 30, 45, 60, 90, -37.5f, 135, 180});
  auto p = builder.build();
  compute_q_matrices(*p);
  compute_qbar_matrices(*p);

  const float tol = 1e-6f * p->q_matrix(1, 1, 1);
  for (int k = 1; k <= p->ply_count; ++k) {
    SCOPED_TRACE(p->plies(k).angle_deg);
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) EXPECT_NEAR(p->qbar_matrix(i, j, k), p->q_matrix(i, j, 1), tol);
    }
  }
}

TEST(TransformedStiffness, DegenerateInputGivesNonFiniteValuesWithoutReadingOutsideTables) {
  LaminateBuilder builder;
  // nu12 * nu12 * e22 / e11 = 1: the Poisson denominator vanishes.
  int good = builder.material(testing::carbon_epoxy());
  int bad = builder.material(testing::isotropic(1000.0f, 1.0f, 0.125f));
  builder.plies(good, {30.0f}).plies(bad, {30.0f});
  auto p = builder.build();
  // Material numbers that name no defined material: 0, one past the count,
  // and beyond the table.
  p->ply_count = 5;
  p->plies(3).material = 0;
  p->plies(4).material = 3;
  p->plies(5).material = 99;
  compute_q_matrices(*p);
  compute_qbar_matrices(*p);

  EXPECT_FALSE(std::isfinite(p->q_matrix(1, 1, bad)));
  EXPECT_TRUE(std::isfinite(p->qbar_matrix(1, 1, 1)));
  // Ply 2 becomes non-finite through the zero denominator of its material's [Q]; plies 3 to 5
  // become non-finite through the NaN fill.
  for (int k = 2; k <= 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FALSE(std::isfinite(p->qbar_matrix(1, 1, k)));
  }
  // Only the NaN fill guarantees NaN in all nine entries, so this stricter check covers plies 3 to
  // 5 alone.
  for (int k = 3; k <= 5; ++k) {
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) EXPECT_TRUE(std::isnan(p->qbar_matrix(i, j, k)));
    }
  }
}

}  // namespace
}  // namespace quarven
