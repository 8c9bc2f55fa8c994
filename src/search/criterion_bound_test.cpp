// The bound of a face's Hashin factor against the library's factor of the
// same face: at the stresses themselves it is the factor to the last bits,
// over a small box around them it still lies at or above it, and a face
// that fails without load gives -infinity.
#include "search/criterion_bound.h"

#include <gtest/gtest.h>

#include <cmath>

#include "failure/criteria.h"
#include "support/criterion_test_problem.h"

namespace quarven::search {
namespace {

using testing_support::CriterionProblem;
using testing_support::Stress12;

struct HashinFace {
  const char* name;
  Stress12 load;
  Stress12 residual;
  float transverse_shear_strength;  // 0 for Yc/2
};

FaceStressBox box_of(const HashinFace& f, double spread) {
  auto widen = [spread](float v) {
    const double d = std::fabs(double(v)) * spread;
    return Interval{v - d, v + d};
  };
  FaceStressBox b;
  const float load[3] = {f.load.sig11, f.load.sig22, f.load.tau12};
  const float residual[3] = {f.residual.sig11, f.residual.sig22, f.residual.tau12};
  for (int c = 0; c < 3; ++c) {
    b.s[c] = widen(load[c]);
    b.r[c] = widen(residual[c]);
  }
  return b;
}

TEST(HashinBound, EnclosesTheFactorOfEachMode) {
  // Xt 1500, Xc 1200, Yt 50, Yc 250, S 70.
  const HashinFace faces[] = {
      {"fibre tension with shear", {1000, 0, 50}, {}, 0},
      {"fibre compression", {-1, 0.01f, 0}, {-30, 5, 2}, 0},
      {"matrix tension with residual", {0, 1, 1}, {0, 10, 0}, 0},
      {"matrix compression with shear", {0, -1, 1}, {}, 0},
      {"matrix compression, ST 100", {0.2f, -1, 0.3f}, {4, 12, -3}, 100},
      // The fibre stress turns positive at t = 10 with the shear above S:
      // the factor is where the sign changes, not a root.
      {"fibre mode switch at s1 = 0", {1, 0, 7.5f}, {-10, -40, 0}, 62.5f},
      // Residual shear at S eased by compression across the fibres.
      {"residual shear eased by compression", {0, 0, 1}, {0, -40, 70}, 62.5f},
      // No residual stress: the linear coefficient is zero, and its
      // interval holds both signs.
      {"matrix tension without residual", {-1, 1, 1}, {}, 0},
  };
  for (const HashinFace& f : faces) {
    SCOPED_TRACE(f.name);
    CriterionProblem p(1);
    p.face(1, 1, f.load, f.residual);
    p->criterion_parameters.transverse_shear_strength = f.transverse_shear_strength;
    apply_hashin_criterion(*p);
    ASSERT_EQ(p->critical_ply, 1);
    const double factor = p->load_factor;
    const double at_point = face_factor_upper(*p, HASHIN, 1, box_of(f, 0));
    EXPECT_GE(at_point, factor);
    EXPECT_LE(at_point, factor * (1 + 1e-6));
    const double over_box = face_factor_upper(*p, HASHIN, 1, box_of(f, 1e-4));
    EXPECT_GE(over_box, at_point);
    EXPECT_LE(over_box, factor * 1.01);
  }
}

TEST(HashinBound, FailureWithoutLoadAndNoKnownFactor) {
  CriterionProblem p(1);
  // A residual shear above S: the face surely fails without load.
  const HashinFace at_rest{"residual shear above S", {1, 0, 0}, {0, 0, 75}, 0};
  EXPECT_EQ(face_factor_upper(*p, HASHIN, 1, box_of(at_rest, 1e-6)), -kInf);
  // A box whose load stresses may take either sign drives no mode surely.
  FaceStressBox unknown;
  for (int c = 0; c < 3; ++c) unknown.s[c] = Interval{-1, 1};
  EXPECT_EQ(face_factor_upper(*p, HASHIN, 1, unknown), kInf);
}

}  // namespace
}  // namespace quarven::search
