/*
 * Tests the stress-analysis steps one at a time and end to end. The cases are a single ply under
 * tension, free expansion that must carry no stress, the rounding of every step of the [Qbar]
 * product, rotation into fibre axes against hand-worked values, and the last ply and interface the
 * tables hold. Some tests first run the whole stiffness, [ABD] and inversion chain. Others fill
 * the tables by hand, so only the step under test runs.
 */
#include "mechanics/ply_stresses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>

#include "mechanics/abd.h"
#include "mechanics/ply_stiffness.h"
#include "support/laminate_fixture.h"

namespace quarven {
namespace {

using testing::angle_in_radians;
using testing::LaminateBuilder;

TEST(PlyStresses, SinglePlyUnderUnitTensionCarriesOneOverThickness) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, {0.0f});
  auto p = builder.build();
  compute_q_matrices(*p);
  compute_qbar_matrices(*p);
  assemble_abd(*p);
  invert_matrix(6, p->abd, p->abd_inverse);
  // Only Nxx is set, to 1.
  p->mechanical_loads(1) = 1.0f;

  compute_midplane_deformation(p->mechanical_loads, p->thermal_resultants, p->moisture_resultants,
                               p->abd_inverse, p->midplane_strains);
  compute_interface_strains(p->ply_count, p->midplane_strains, p->z, p->interface_strains);
  compute_ply_stresses_xy(p->ply_count, 0.0f, 0.0f, p->alpha_xy, p->beta_xy, p->qbar_matrix,
                          p->interface_strains, p->ply_stress_xy);
  compute_ply_rotations(p->ply_count, p->plies, p->ply_rotations);
  rotate_ply_stresses(p->ply_count, p->ply_rotations, p->ply_stress_xy, p->ply_stress_12);

  for (int face = 1; face <= 2; ++face) {
    SCOPED_TRACE(face);
    // A single 0.125 mm ply under Nxx = 1 carries 1 / 0.125 = 8 through its whole thickness.
    EXPECT_FLOAT_EQ(p->ply_stress_xy(1, 1, face), 8.0f);
    EXPECT_NEAR(p->ply_stress_xy(2, 1, face), 0.0f, 1e-5f);
    EXPECT_NEAR(p->ply_stress_xy(3, 1, face), 0.0f, 1e-5f);
    // cos(0) and sin(0) are exact: the ply axes are the laminate axes.
    for (int c = 1; c <= 3; ++c)
      EXPECT_EQ(p->ply_stress_12(c, 1, face), p->ply_stress_xy(c, 1, face));
  }
  // Uniaxial stress: the mid-plane stretches by 1 / (t E11).
  EXPECT_NEAR(p->midplane_strains(1), 1.0 / (0.125 * 181000.0), 1e-6 / (0.125 * 181000.0));
}

TEST(PlyStresses, ThermalAndMoistureFreeStrainIsStressFree) {
  // Ply 1 strained by exactly its free thermal and moisture expansion carries
  // no stress; ply 2, held at zero strain, is pulled by the same amount.
  const float dt = -156.0f, dm = 0.5f;
  PlyVectors alpha, beta;
  PlyMatrices qbar;
  InterfaceStrains strains;
  const float a[3] = {1.5E-6f, 20E-6f, -3E-6f};
  const float b[3] = {0.0f, 0.006f, 0.001f};
  const float q[3][3] = {{140000, 3000, 500}, {3000, 11000, 200}, {500, 200, 6000}};
  for (int k = 1; k <= 2; ++k) {
    for (int j = 1; j <= 3; ++j) {
      alpha(j, k) = a[j - 1];
      beta(j, k) = b[j - 1];
      for (int i = 1; i <= 3; ++i) qbar(i, j, k) = q[i - 1][j - 1];
    }
  }
  for (int j = 1; j <= 3; ++j) {
    for (int k = 1; k <= 2; ++k) {
      // Interfaces 1 and 2 get the free strain and interface 3 gets zero, so ply 1 is free at both
      // faces and ply 2 only at face 1.
      strains(j, k) = static_cast<float>(double(dt) * a[j - 1] + double(dm) * b[j - 1]);
    }
    strains(j, 3) = 0.0f;
  }
  PlyStresses stress;
  compute_ply_stresses_xy(2, dt, dm, alpha, beta, qbar, strains, stress);

  for (int c = 1; c <= 3; ++c) {
    double expected = 0;  // stress of the negated free strain
    for (int j = 1; j <= 3; ++j) {
      expected -= (double(dt) * a[j - 1] + double(dm) * b[j - 1]) * q[c - 1][j - 1];
    }
    EXPECT_NEAR(stress(c, 1, 1), 0.0f, 1e-4f) << c;
    EXPECT_NEAR(stress(c, 1, 2), 0.0f, 1e-4f) << c;
    EXPECT_NEAR(stress(c, 2, 1), 0.0f, 1e-4f) << c;  // interface 2 is still free strain
    // Face 2 of ply 2 sees zero total strain, so its stress is [Qbar] times the negated free
    // strain; the tolerance is relative to that value.
    EXPECT_NEAR(stress(c, 2, 2), expected, 1e-5 * std::fabs(expected)) << c;
  }
}

// Each step of the sum [Qbar] (strain - free strain) is rounded to float as
// it is stored, at both faces alike, for every ply the tables hold. The
// strains are chosen so that a sum carried in double, or one rounded only at
// the end, gives another last bit.
TEST(PlyStresses, EveryStepOfTheSumIsRoundedToFloat) {
  const float dt = -99.0f, dm = 0.5f;
  PlyVectors alpha, beta;
  PlyMatrices qbar;
  InterfaceStrains strains;
  // Every ply and interface the tables hold is filled, so the check reaches MAX_PLIES and
  // MAX_INTERFACES.
  for (int k = 1; k <= MAX_PLIES; ++k) {
    for (int j = 1; j <= 3; ++j) {
      alpha(j, k) = 1.0E-6f * float(j + k % 7);
      beta(j, k) = 1.0E-3f * float(4 - j);
      for (int c = 1; c <= 3; ++c) qbar(c, j, k) = 1000.0f * float(c * j + k) + 0.1f * float(c);
    }
  }
  for (int k = 1; k <= MAX_INTERFACES; ++k) {
    for (int j = 1; j <= 3; ++j) strains(j, k) = 1.0E-4f * float(k * j % 11) - 3.3E-4f;
  }
  PlyStresses stress;
  compute_ply_stresses_xy(MAX_PLIES, dt, dm, alpha, beta, qbar, strains, stress);

  int sums_unlike_double = 0;
  for (int k = 1; k <= MAX_PLIES; ++k) {
    for (int face = 1; face <= 2; ++face) {
      for (int c = 1; c <= 3; ++c) {
        float stepwise = 0.0f;
        double in_double = 0.0;
        for (int j = 1; j <= 3; ++j) {
          // The thermal part is subtracted before the moisture part, in double, in the same order
          // as the code under test.
          const double mechanical =
              strains(j, k + face - 1) - double(dt) * alpha(j, k) - double(dm) * beta(j, k);
          stepwise = static_cast<float>(double(stepwise) + mechanical * qbar(c, j, k));
          in_double += mechanical * qbar(c, j, k);
        }
        // The stored stress must equal the stepwise float sum exactly.
        ASSERT_EQ(stress(c, k, face), stepwise)
            << "ply " << k << " face " << face << " c " << c << std::setprecision(9) << ": "
            << stress(c, k, face) << " for " << stepwise;
        // A case counts when rounding only once at the end gives a different float from the
        // stepwise sum.
        if (static_cast<float>(in_double) != stepwise) ++sums_unlike_double;
      }
    }
  }
  EXPECT_GT(sums_unlike_double, 0) << "no case tells the two roundings apart";
}

TEST(PlyStresses, RotationIntoFibreAxes) {
  struct Case {
    float angle;
    float sxx, syy, txy;
    double s11, s22, t12;
  };
  const double h = std::sqrt(3.0) / 4;  // sin 30 cos 30
  // At 30 degrees cos^2 = 0.75, sin^2 = 0.25 and sin cos = h ≈ 0.433, so SIGxx = 1 gives SIG11 =
  // 0.75, SIG22 = 0.25 and TAU12 = h (0 - 1) = -h.
  const Case cases[] = {
      {0, 3, -2, 5, 3, -2, 5},
      {30, 1, 0, 0, 0.75, 0.25, -h},  // fibre sense: SIG11 = c2 SIGxx + ...
      {-30, 1, 0, 0, 0.75, 0.25, h},
      {45, 0, 0, 1, 1, -1, 0},  // pure shear becomes tension and compression
      {-45, 0, 0, 1, -1, 1, 0},
      {90, 3, -2, 5, -2, 3, -5},  // up to about 1e-7 of the other components
      {60, 10, 4, -2, 10 * 0.25 + 4 * 0.75 - 2 * 2 * h, 10 * 0.75 + 4 * 0.25 + 2 * 2 * h,
       h * (4 - 10) - 2 * (0.25 - 0.75)},
  };
  PlyTable plies;
  PlyStresses xy, ply_axes;
  int k = 0;
  for (const Case& c : cases) {
    ++k;
    plies(k).angle_rad = angle_in_radians(c.angle);
    for (int face = 1; face <= 2; ++face) {
      // The two faces get different scales, 1 and -0.5, so any mix-up of faces shows.
      const float f = face == 1 ? 1.0f : -0.5f;  // each face on its own
      xy(1, k, face) = f * c.sxx;
      xy(2, k, face) = f * c.syy;
      xy(3, k, face) = f * c.txy;
    }
  }
  // A copy of the input, used to check that the rotation leaves the x-y stresses unchanged.
  const PlyStresses before = xy;
  PlyRotations rotations;
  compute_ply_rotations(k, plies, rotations);
  rotate_ply_stresses(k, rotations, xy, ply_axes);

  k = 0;
  for (const Case& c : cases) {
    ++k;
    SCOPED_TRACE(c.angle);
    for (int face = 1; face <= 2; ++face) {
      const double f = face == 1 ? 1.0 : -0.5;
      EXPECT_NEAR(ply_axes(1, k, face), f * c.s11, 1e-6);
      EXPECT_NEAR(ply_axes(2, k, face), f * c.s22, 1e-6);
      EXPECT_NEAR(ply_axes(3, k, face), f * c.t12, 1e-6);
      for (int i = 1; i <= 3; ++i) EXPECT_EQ(xy(i, k, face), before(i, k, face));
    }
  }
}

TEST(PlyStresses, SixtyPliesReachTheSixtyFirstInterface) {
  InterfaceCoordinates z;
  // 61 interfaces run from -7.5 to 7.5 mm in steps of 0.25: z(61) = -7.5 + 0.25 * 60 = 7.5.
  for (int k = 1; k <= MAX_INTERFACES; ++k) z(k) = static_cast<float>(-7.5 + 0.25 * (k - 1));
  Deformation deformation;
  deformation(1) = 1E-3f;
  deformation(4) = 2E-4f;  // kxx
  InterfaceStrains strains;
  compute_interface_strains(MAX_PLIES, deformation, z, strains);
  // exx + z kxx at the bottom face is 1e-3 - 7.5 * 2e-4 = -5e-4; the top face gives 2.5e-3.
  EXPECT_FLOAT_EQ(strains(1, 1), static_cast<float>(1E-3 - 7.5 * 2E-4));
  EXPECT_FLOAT_EQ(strains(1, 61), static_cast<float>(1E-3 + 7.5 * 2E-4));
  EXPECT_EQ(strains(2, 61), 0.0f);

  PlyVectors no_expansion;
  PlyMatrices qbar;
  // With only Q11 set and no expansion, SIGxx is 1000 times the strain at each face.
  for (int k = 1; k <= MAX_PLIES; ++k) qbar(1, 1, k) = 1000.0f;
  PlyStresses stress;
  compute_ply_stresses_xy(MAX_PLIES, 0.0f, 0.0f, no_expansion, no_expansion, qbar, strains, stress);
  EXPECT_FLOAT_EQ(stress(1, 60, 1), 1000.0f * strains(1, 60));
  EXPECT_FLOAT_EQ(stress(1, 60, 2), 1000.0f * strains(1, 61));
  // Plies 59 and 60 share interface 60, so the top of ply 59 equals the bottom of ply 60.
  EXPECT_FLOAT_EQ(stress(1, 59, 2), stress(1, 60, 1));
}

}  // namespace
}  // namespace quarven
