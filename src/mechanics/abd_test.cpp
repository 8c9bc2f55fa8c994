/*
 * Tests the stiffness assembly against closed-form laminates and tests the inverse on explicit
 * matrices. Each laminate test runs [Q], [Qbar] and [ABD] in that order through stiffen, because
 * each step reads the one before. Tolerances scale with the largest [A] entry, so they stay
 * relative to the laminate's stiffness.
 */
#include "mechanics/abd.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mechanics/ply_stiffness.h"
#include "support/laminate_fixture.h"

namespace quarven {
namespace {

using testing::LaminateBuilder;

void stiffen(LaminateProblem& p) {
  compute_q_matrices(p);
  compute_qbar_matrices(p);
  assemble_abd(p);
}

// Largest |abd(i,j)| of the [A] block, the scale of in-plane stiffness.
float a_scale(const LaminateProblem& p) {
  // fmax returns its other argument when one is NaN, so a non-finite entry does not become the
  // scale.
  float scale = 0;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) scale = std::fmax(scale, std::fabs(p.abd(i, j)));
  }
  return scale;
}

TEST(LaminateStiffness, SinglePlyHasNoCouplingAndTheBendingOfAPlate) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, {30.0f});
  auto p = builder.build();
  stiffen(*p);

  // t must match the ply thickness that z gives: z(1) = -t/2 = -0.0625 and z(2) = -0.0625 + 0.125
  // = 0.0625, both exact in float.
  const double t = 0.125;
  EXPECT_EQ(p->z(1), -0.0625f);
  EXPECT_EQ(p->z(2), 0.0625f);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      const double qbar = p->qbar_matrix(i, j, 1);
      // One ply gives A = t Qbar, B = 0 and D = t^3/12 Qbar; the D tolerance carries t^2 because D
      // is A times t^2/12.
      EXPECT_NEAR(p->abd(i, j), t * qbar, 1e-6 * a_scale(*p));
      EXPECT_EQ(p->abd(i, j + 3), 0.0f);
      EXPECT_EQ(p->abd(i + 3, j), 0.0f);
      EXPECT_NEAR(p->abd(i + 3, j + 3), t * t * t / 12 * qbar, 1e-6 * a_scale(*p) * t * t);
    }
  }
}

TEST(LaminateStiffness, UnidirectionalLaminateIsThicknessTimesQ) {
  LaminateBuilder builder;
  int m = builder.material(testing::glass_epoxy());
  builder.plies(m, {0, 0, 0, 0, 0});
  auto p = builder.build();
  stiffen(*p);

  const double h = p->total_thickness;
  // EXPECT_FLOAT_EQ because z(6) is a running float sum from -h/2 that reaches h/2 only up to
  // rounding.
  EXPECT_FLOAT_EQ(p->z(6), 0.5f);
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      EXPECT_NEAR(p->abd(i, j), h * p->q_matrix(i, j, 1), 1e-6 * a_scale(*p));
      EXPECT_NEAR(p->abd(i + 3, j + 3), h * h * h / 12 * p->q_matrix(i, j, 1), 1e-6 * a_scale(*p));
    }
  }
}

TEST(LaminateStiffness, CrossPlyPairCouplesStretchingAndBendingWithOppositeSigns) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, {0.0f, 90.0f});
  auto p = builder.build();
  stiffen(*p);

  // The 0-degree ply lies below the mid-plane: B11 = t^2 (Q22 - Q11) / 2.
  const double t = 0.125;
  const double q11 = p->q_matrix(1, 1, 1), q22 = p->q_matrix(2, 2, 1);
  // With z = -t, 0, t and B = (1/2) sum Qbar (z_top^2 - z_bottom^2), the lower 0-degree ply gives
  // Q11 (0 - t^2) and the upper 90-degree ply, whose Qbar11 is Q22, gives Q22 (t^2 - 0), so B11 =
  // t^2 (Q22 - Q11)/2 and B22 has the opposite sign.
  EXPECT_FLOAT_EQ(p->abd(1, 4), static_cast<float>(t * t * (q22 - q11) / 2));
  EXPECT_FLOAT_EQ(p->abd(2, 5), static_cast<float>(t * t * (q11 - q22) / 2));
  EXPECT_EQ(p->abd(1, 5), 0.0f);
  EXPECT_EQ(p->abd(3, 6), 0.0f);
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(p->abd(i, j), p->abd(j, i));
  }
}

TEST(LaminateStiffness, QuasiIsotropicMirroredLaminateIsInPlaneIsotropicWithoutCoupling) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  // One each of 0, 45, -45 and 90, mirrored, should give A11 = A22, A66 = (A11 - A12)/2, A16 = A26
  // = 0 and a vanishing [B].
  builder.plies(m, {0, 45, -45, 90}).mirrored();
  auto p = builder.build();
  stiffen(*p);

  const float scale = a_scale(*p);
  EXPECT_NEAR(p->abd(1, 1), p->abd(2, 2), 1e-6f * scale);
  EXPECT_NEAR(p->abd(3, 3), (double(p->abd(1, 1)) - p->abd(1, 2)) / 2, 1e-6f * scale);
  EXPECT_NEAR(p->abd(1, 3), 0.0f, 1e-6f * scale);
  EXPECT_NEAR(p->abd(2, 3), 0.0f, 1e-6f * scale);
  // [B] vanishes up to the rounding of the running z sums.
  for (int i = 1; i <= 3; ++i) {
    for (int j = 4; j <= 6; ++j) EXPECT_NEAR(p->abd(i, j), 0.0f, 1e-6f * scale) << i << j;
  }
  // Outer 0-degree plies make the laminate stiffer in bending along x.
  EXPECT_GT(p->abd(4, 4), p->abd(5, 5));
}

// [abd] [ABD] for laminates with and without coupling.
TEST(LaminateInverse, InverseTimesStiffnessIsTheIdentity) {
  LaminateBuilder quasi_isotropic;
  int m = quasi_isotropic.material(testing::carbon_epoxy());
  quasi_isotropic.plies(m, {0, 45, -45, 90}).mirrored();

  LaminateBuilder hybrid;  // unsymmetric, two materials, every block full
  int carbon = hybrid.material(testing::carbon_epoxy());
  int glass = hybrid.material(testing::glass_epoxy());
  hybrid.plies(carbon, {0, 30}).plies(glass, {-60, 90}).plies(carbon, {15});

  for (auto* builder : {&quasi_isotropic, &hybrid}) {
    auto p = builder->build();
    stiffen(*p);
    // The check sums the product in double, so only the float rounding of the two matrices shows
    // up within 2e-5.
    invert_matrix(6, p->abd, p->abd_inverse);
    for (int i = 1; i <= 6; ++i) {
      for (int j = 1; j <= 6; ++j) {
        double sum = 0;
        for (int k = 1; k <= 6; ++k) sum += double(p->abd_inverse(i, k)) * p->abd(k, j);
        EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 2e-5) << i << j;
      }
    }
  }
}

TEST(LaminateInverse, LeadingBlockOnlyAndTheInputUnchanged) {
  Matrix6 input;
  Matrix6 result;
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) {
      // Distinct input values and a -99 fill in result show that only the leading block is read
      // and written.
      input(i, j) = 50.0f + i + 10.0f * j;
      result(i, j) = -99.0f;
    }
  }
  // Tridiagonal 2, 1 block: inverse (1/4) [[3, -2, 1], [-2, 4, -2], [1, -2, 3]].
  const float block[3][3] = {{2, 1, 0}, {1, 2, 1}, {0, 1, 2}};
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) input(i, j) = block[i - 1][j - 1];
  }
  const Matrix6 before = input;
  invert_matrix(3, input, result);

  // The block's determinant is 4, so for example entry (1,1) = (2*2 - 1*1)/4 = 0.75.
  const float expected[3][3] = {{0.75f, -0.5f, 0.25f}, {-0.5f, 1.0f, -0.5f}, {0.25f, -0.5f, 0.75f}};
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(input(i, j), before(i, j));
      if (i <= 3 && j <= 3) {
        EXPECT_FLOAT_EQ(result(i, j), expected[i - 1][j - 1]) << i << j;
      } else {
        EXPECT_EQ(result(i, j), -99.0f) << i << j;
      }
    }
  }
}

TEST(LaminateInverse, ZeroPivotGivesNonFiniteValuesAndNoRowExchange) {
  // Invertible, but only with a row exchange, which the elimination never does.
  Matrix6 input;
  // This is [[0,1],[1,0]]: the first pivot is 0, and dividing by it spreads infinities and NaNs.
  input(1, 2) = 1.0f;
  input(2, 1) = 1.0f;
  Matrix6 result;
  invert_matrix(2, input, result);
  EXPECT_FALSE(std::isfinite(result(1, 1)));
  EXPECT_FALSE(std::isfinite(result(2, 2)));

  // An order outside 1..6 touches nothing.
  Matrix6 untouched;
  invert_matrix(0, input, untouched);
  invert_matrix(7, input, untouched);
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) EXPECT_EQ(untouched(i, j), 0.0f);
  }
}

TEST(LaminateInverse, DegenerateLaminatesGiveNonFiniteInverseWithoutReadingOutsideTables) {
  struct Case {
    const char* what;
    Material material;
    int ply_material;
  };
  // The first two cases change the only material, so every ply has it. The third points ply 2 at
  // material 6, outside a one-entry table, so assemble_abd gives that ply a NaN thickness.
  Material zero_thickness = testing::carbon_epoxy();
  zero_thickness.thickness = 0.0f;
  Material zero_modulus = testing::carbon_epoxy();
  zero_modulus.e11 = 0.0f;
  const Case cases[] = {{"zero thickness", zero_thickness, 1},
                        {"zero e11", zero_modulus, 1},
                        {"material out of range", testing::carbon_epoxy(), 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaminateBuilder builder;
    int m = builder.material(c.material);
    builder.plies(m, {0, 90, 90, 0});
    auto p = builder.build();
    p->plies(2).material = c.ply_material;
    stiffen(*p);
    invert_matrix(6, p->abd, p->abd_inverse);
    bool any_non_finite = false;
    for (int i = 1; i <= 6; ++i) {
      for (int j = 1; j <= 6; ++j) any_non_finite |= !std::isfinite(p->abd_inverse(i, j));
    }
    EXPECT_TRUE(any_non_finite);
  }
}

}  // namespace
}  // namespace quarven
