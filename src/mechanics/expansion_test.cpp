/*
 * Checks the rotation of expansion coefficients against xx = c^2 a1 + s^2 a2, yy = s^2 a1 + c^2 a2
 * and xy = 2cs (a1 - a2). rotate builds the ply table directly, puts every ply on material 1, and
 * has compute_ply_rotations store the cosines and sines that the transform reads.
 */
#include "mechanics/expansion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "mechanics/ply_stresses.h"
#include "support/laminate_fixture.h"

namespace quarven {
namespace {

using testing::angle_in_radians;

constexpr float kAlong = 0.02E-6f;
constexpr float kAcross = 22.5E-6f;

// One material with the carbon/epoxy thermal coefficients, one ply per angle.
void rotate(std::initializer_list<float> angles_deg, PlyVectors& result, float along = kAlong,
            float across = kAcross) {
  MaterialValues a1, a2;
  a1(1) = along;
  a2(1) = across;
  PlyTable plies;
  int k = 0;
  for (float angle : angles_deg) {
    ++k;
    plies(k).material = 1;
    plies(k).angle_deg = angle;
    plies(k).angle_rad = angle_in_radians(angle);
  }
  PlyRotations rotations;
  compute_ply_rotations(k, plies, rotations);
  transform_expansion_coefficients(a1, a2, plies, rotations, result, k);
}

TEST(ExpansionCoefficients, RotateIntoLaminateAxes) {
  struct Case {
    float angle;
    double xx, yy, xy;  // expected, in units of 1e-6 per degree
  };
  const double a1 = kAlong * 1e6, a2 = kAcross * 1e6;
  // At 30 degrees c^2 = 0.75, s^2 = 0.25 and 2cs = sqrt(3)/2; at 120 degrees c = -1/2 swaps the
  // squares and flips the sign of xy.
  const Case cases[] = {
      {0, a1, a2, 0},
      {45, (a1 + a2) / 2, (a1 + a2) / 2, a1 - a2},
      {-45, (a1 + a2) / 2, (a1 + a2) / 2, -(a1 - a2)},
      {90, a2, a1, 0},
      {30, 0.75 * a1 + 0.25 * a2, 0.25 * a1 + 0.75 * a2, std::sqrt(3.0) / 2 * (a1 - a2)},
      {120, 0.25 * a1 + 0.75 * a2, 0.75 * a1 + 0.25 * a2, -std::sqrt(3.0) / 2 * (a1 - a2)},
  };
  PlyVectors result;
  rotate({0, 45, -45, 90, 30, 120}, result);
  int k = 0;
  for (const Case& c : cases) {
    ++k;
    SCOPED_TRACE(c.angle);
    EXPECT_NEAR(result(1, k) * 1e6, c.xx, 1e-5);
    EXPECT_NEAR(result(2, k) * 1e6, c.yy, 1e-5);
    EXPECT_NEAR(result(3, k) * 1e6, c.xy, 1e-5);
  }
  // At 0 degrees the coefficients pass through unchanged.
  EXPECT_EQ(result(1, 1), kAlong);
  EXPECT_EQ(result(2, 1), kAcross);
  EXPECT_EQ(result(3, 1), 0.0f);
}

TEST(ExpansionCoefficients, NinetyDegreesKeepsTheCosineOfSinglePrecisionHalfPi) {
  PlyVectors result;
  rotate({90}, result);
  EXPECT_EQ(result(2, 1), kAlong);
  EXPECT_FLOAT_EQ(result(1, 1), kAcross);
  // cos(1.5707964f) is about -4.37e-8: the shear coupling is tiny, not zero.
  ASSERT_NE(result(3, 1), 0.0f);
  // xy / (a1 - a2) is 2cs; with s = 1 and c about -4.37e-8 this gives about -8.74e-8.
  EXPECT_NEAR(result(3, 1) / (double(kAlong) - kAcross), -8.74e-8, 0.01e-8);
}

TEST(ExpansionCoefficients, EqualCoefficientsDoNotDependOnTheAngle) {
  PlyVectors result;
  // With a1 = a2 = a, xx and yy are (c^2 + s^2) a, equal to a up to rounding, and xy carries the
  // factor a1 - a2 = 0.
  rotate({0, 17, 45, 90, -60, 135}, result, 5E-6f, 5E-6f);
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(result(1, k), 5E-6f);
    EXPECT_FLOAT_EQ(result(2, k), 5E-6f);
    EXPECT_EQ(result(3, k), 0.0f);
  }
}

TEST(ExpansionCoefficients, EachPlyUsesItsOwnMaterialAndNothingBeyondThePlyCount) {
  MaterialValues a1, a2;
  a1(1) = 1E-6f;
  a2(1) = 2E-6f;
  a1(5) = 7E-6f;
  a2(5) = 9E-6f;
  PlyTable plies;
  plies(1).material = 5;
  plies(2).material = 1;
  plies(3).material = 6;  // names no table entry
  plies(4).material = 1;
  PlyVectors result;
  // Column 4 lies past the ply count of 3, so its seeded -1 must survive.
  result(1, 4) = -1.0f;
  PlyRotations rotations;
  compute_ply_rotations(3, plies, rotations);
  transform_expansion_coefficients(a1, a2, plies, rotations, result, 3);
  EXPECT_EQ(result(1, 1), 7E-6f);
  EXPECT_EQ(result(2, 1), 9E-6f);
  EXPECT_EQ(result(1, 2), 1E-6f);
  EXPECT_TRUE(std::isnan(result(1, 3)));
  EXPECT_EQ(result(1, 4), -1.0f);
}

}  // namespace
}  // namespace quarven
