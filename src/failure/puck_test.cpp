#include <gtest/gtest.h>

#include <cmath>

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
};

void check(const FaceCase& c) {
  SCOPED_TRACE(c.name);
  CriterionProblem p(1);
  p.face(1, 2, c.load, c.residual);
  p->critical_ply = KEPT;
  apply_puck_criterion(*p);
  EXPECT_EQ(p->critical_ply, c.critical_ply);
  if (c.critical_ply == 1) {
    EXPECT_EQ(p->load_factor, c.load_factor);
    EXPECT_EQ(p->failure_mode, c.mode);
    EXPECT_EQ(p->critical_face, 2);
  }
}

// Xt 1500, Xc 1200, Yt 50, Yc 250, S 70 with p+ 0.35 and p- 0.30:
// RA = 90.1612, p-- = 0.386405, t21c = 93.2029, so that mode B holds up to
// |s2/t21| = 0.967366. Under the load alone the factor is 1/fE(s); under
// residual stresses the root of fE(r + t s) = 1, each worked out to 40
// digits and rounded to the nearest float.
TEST(PuckCriterion, FactorOfTheFirstModeToReachOne) {
  const FaceCase cases[] = {
      {"fibre tension", {1, 0, 0}, {}, 1, 1500, FIBER_TENSION},
      {"fibre compression", {-1, 0, 0}, {}, 1, 1200, FIBER_COMPRESSION},
      // Mode A on the s2 axis: (1 - p+ Yt/S) s2/Yt + p+ s2/S = s2/Yt.
      {"transverse tension", {0, 1, 0}, {}, 1, 50, IFF_A},
      {"pure shear", {0, 0, 1}, {}, 1, 70, IFF_A},
      {"negative shear", {0, 0, -1}, {}, 1, 70, IFF_A},
      // Mode C on the s2 axis: -s2/Yc.
      {"transverse compression", {0, -1, 0}, {}, 1, 250, IFF_C},
      {"tension and shear", {0, 1, 1}, {}, 1, 38.88889f, IFF_A},
      {"compression and shear, |s2/t21| 0.5 (mode B)", {0, -0.5f, 1}, {}, 1, 81.28312f, IFF_B},
      {"compression and shear, |s2/t21| 2 (mode C)", {0, -2, 1}, {}, 1, 88.355f, IFF_C},
      // sqrt((t/70)^2 + 0.09) + 0.1 = 1: t = 70 sqrt(0.72).
      {"shear under residual tension", {0, 0, 1}, {0, 20, 0}, 1, 59.39697f, IFF_A},
      // sqrt(t^2 + 18^2) - 18 = 70: t = sqrt(7420), in mode B (60/t < 0.967).
      {"shear under residual compression, mode B", {0, 0, 1}, {0, -60, 0}, 1, 86.13942f, IFF_B},
      {"shear under residual compression, mode C", {0, 0, 1}, {0, -150, 0}, 1, 95.08759f, IFF_C},
      {"residual leads into mode A", {0, 1, 2}, {0, -20, 10}, 1, 28.270523f, IFF_A},
      {"load leads from A into C", {0, -3, 1}, {0, 30, 5}, 1, 75.15641f, IFF_C},
      // Fibre tension at 1500 - 100 = 1400 before the matrix, loaded in
      // proportion, reaches 1 (at t = 1470).
      {"fibre before matrix", {1, 0, 0.0476190485f}, {100, 0, 0}, 1, 1400, FIBER_TENSION},
      {"unloaded face", {}, {100, 10, 5}, KEPT, 0, 0},
      {"residual fibre stress at Xt", {0, 1, 0}, {1500, 0, 0}, FAILS_WITHOUT_LOAD, 0, 0},
      {"residual transverse stress at Yt", {1, 0, 0}, {0, 50, 0}, FAILS_WITHOUT_LOAD, 0, 0},
      {"residual shear at S", {1, 0, 0}, {0, 0, -70}, FAILS_WITHOUT_LOAD, 0, 0},
  };
  for (const FaceCase& c : cases) check(c);
}

// The factor under residual stresses is the float nearest the root: the
// measure is below 1 at the midpoint to the float below and at or above 1
// at the midpoint to the float above, along many directions and residual
// states (checked by the measure of the criterion's own formulas).
TEST(PuckCriterion, RootIsTheNearestFloatAlongManyLoads) {
  const double s = 70, yt = 50, yc = 250, pp = 0.35f, pm = 0.30f;
  const double ra = s / (2 * pm) * (std::sqrt(1 + 2 * pm * yc / s) - 1);
  const double pmm = pm * ra / s;
  const double t21c = s * std::sqrt(1 + 2 * pmm);
  auto measure = [&](double s2, double t) {
    if (s2 >= 0) {
      const double a = 1 - pp * yt / s;
      return std::sqrt((t / s) * (t / s) + a * a * (s2 / yt) * (s2 / yt)) + pp * s2 / s;
    }
    if (-s2 * t21c <= ra * std::fabs(t)) {
      return (std::sqrt(t * t + (pm * s2) * (pm * s2)) + pm * s2) / s;
    }
    const double u = t / (2 * (1 + pmm) * s);
    return (u * u + (s2 / yc) * (s2 / yc)) * yc / -s2;
  };
  for (int i = 0; i < 72; ++i) {
    for (const Stress12 residual :
         {Stress12{0, 30, 20}, Stress12{0, -100, -10}, Stress12{0, -5, 40}}) {
      const double angle = i * 5.0 * 3.14159265358979 / 180 + 0.01;
      const Stress12 load{0, float(std::cos(angle)), float(std::sin(angle))};
      SCOPED_TRACE(::testing::Message() << i << " " << residual.sig22);
      CriterionProblem p(1);
      p.face(1, 1, load, residual);
      apply_puck_criterion(*p);
      ASSERT_EQ(p->critical_ply, 1);
      const float t = p->load_factor;
      auto at = [&](double factor) {
        return measure(residual.sig22 + factor * load.sig22, residual.tau12 + factor * load.tau12);
      };
      EXPECT_LT(at((double(std::nextafter(t, 0.0f)) + t) / 2), 1);
      EXPECT_GE(at((double(std::nextafter(t, 1e30f)) + t) / 2), 1);
    }
  }
}

}  // namespace
}  // namespace quarven
