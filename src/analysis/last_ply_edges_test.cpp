// Last-ply failure where a rule decides at its edge: the collapse at exactly
// the compliance limit, each sign of the load on a ply whose paired
// strengths and allowables differ, and the mode an event is named by from
// the stress ratios of such a ply.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "analysis/failure_event_mode.h"
#include "analysis/last_ply_failure.h"
#include "analysis/solve.h"
#include "support/asymmetric_material.h"
#include "support/criterion_test_problem.h"
#include "support/laminate_fixture.h"

namespace quarven {
namespace {

using testing_support::asymmetric_parameters;
using testing_support::asymmetric_ply;
using testing_support::kAsymmetricStrengths;

// One 0-degree ply 1 mm thick without Poisson coupling under Nxx alone: its
// compliance is a11 = 1/E11, and its fibre failure discounts E11 by d.
// E11 = 253241 and d the float below 0.001 make the discounted compliance
// exactly 1000 times the intact one.
std::unique_ptr<LaminateProblem> single_ply(float e11) {
  Material m;
  m.e11 = e11;
  m.e22 = 10000;
  m.g12 = 5000;
  m.thickness = 1;
  testing::LaminateBuilder builder;
  builder.plies(builder.material(m, kAsymmetricStrengths), {0});
  auto p = builder.build_input();
  p->criterion = MAXIMUM_STRESS;
  p->unit_loads(1) = 1;
  return p;
}

double a11_of(LaminateProblem problem) {
  prepare_record(problem, GIVEN_UNIT_LOADS);
  return problem.abd_inverse(1, 1);
}

TEST(LastPlyCollapse, OnlyAComplianceBeyondTheLimitIsACollapse) {
  const float e11 = 253241;
  const float at_limit = std::nextafter(0.001f, 0.0f);
  const float beyond_limit = std::nextafter(at_limit, 0.0f);
  auto problem = single_ply(e11);
  const double intact = a11_of(*problem);
  // The discounted laminate's compliance, as a laminate of the discounted ply.
  auto discounted = [&](float d) {
    return a11_of(*single_ply(static_cast<float>(double(e11) * d)));
  };
  ASSERT_EQ(discounted(at_limit), COLLAPSE_COMPLIANCE_RATIO * intact);
  ASSERT_GT(discounted(beyond_limit), COLLAPSE_COMPLIANCE_RATIO * intact);

  for (const auto& [d, collapses] : {std::pair{at_limit, false}, std::pair{beyond_limit, true}}) {
    SCOPED_TRACE(d);
    const auto r = solve_last_ply_failure(*problem, d);
    ASSERT_EQ(r->event_count, 1);
    EXPECT_EQ(r->events[0].mode, FIBER);
    EXPECT_TRUE(r->events[0].after_known);
    EXPECT_EQ(r->events[0].collapse, collapses);
    EXPECT_EQ(r->collapsed, collapses);
  }
}

// Two plies of one angle, 0.5 mm in all, under Nxx = +-1: the stress along
// x is 2 Nxx, the fibres' at 0 degrees, across them at 90. Each criterion's
// first factor is then the allowable of that sign over 2; the second ply
// fails at the same load, and both events are of the fibres at 0 degrees,
// of the matrix at 90.
TEST(LastPlyFailureEdges, OneAngleFailsAtTheAllowableOfTheLoadsSign) {
  struct Case {
    int criterion;
    float angle;
    float tension;      // the factor under Nxx = +1
    float compression;  // under Nxx = -1
  };
  // Strengths 1500, 1200, 50, 250; strain allowables 2^-7, 2^-8 of E11
  // 140000 and 2^-9, 2^-6 of E22 10000.
  const Case cases[] = {
      {MAXIMUM_STRESS, 0, 750, 600}, {TSAI_HILL, 0, 750, 600},
      {TSAI_WU, 0, 750, 600},        {MAXIMUM_STRAIN, 0, 546.875f, 273.4375f},
      {HASHIN, 0, 750, 600},         {PUCK, 0, 750, 600},
      {MAXIMUM_STRESS, 90, 25, 125}, {TSAI_HILL, 90, 25, 125},
      {TSAI_WU, 90, 25, 125},        {MAXIMUM_STRAIN, 90, 9.765625f, 78.125f},
      {HASHIN, 90, 25, 125},         {PUCK, 90, 25, 125},
  };
  for (const Case& c : cases) {
    for (const float nxx : {1.0f, -1.0f}) {
      SCOPED_TRACE(::testing::Message()
                   << "criterion " << c.criterion << ", " << c.angle << " degrees, Nxx " << nxx);
      testing::LaminateBuilder builder;
      builder.plies(builder.material(asymmetric_ply(), kAsymmetricStrengths), {c.angle, c.angle});
      auto p = builder.build_input();
      p->criterion = c.criterion;
      p->criterion_parameters = asymmetric_parameters();
      p->unit_loads(1) = nxx;
      const auto r = solve_last_ply_failure(*p);
      ASSERT_EQ(r->outcome, Outcome::failure);
      ASSERT_EQ(r->event_count, 2);
      const float expected = nxx > 0 ? c.tension : c.compression;
      EXPECT_NEAR(r->first_factor(), expected, expected * 1e-5);
      EXPECT_EQ(r->last_factor(), r->first_factor());
      // Each criterion names the mode in its own words; the discount is
      // of the fibres at 0 degrees, of the matrix at 90.
      const int discount = c.angle == 0 ? FIBER : MATRIX;
      EXPECT_EQ(r->events[0].discount, discount);
      EXPECT_EQ(r->events[1].discount, discount);
      EXPECT_EQ(failure_event_discount(r->events[0].mode), discount);
    }
  }
}

// A face's event mode by its largest stress ratio, each component against
// the strength of its own sign. Under the other sign's strength each of
// these faces would be named otherwise (in brackets).
TEST(LastPlyFailureEdges, EventModeTakesTheStrengthOfTheStresssSign) {
  struct Case {
    const char* name;
    testing_support::Stress12 stress;
    int mode;
  };
  const Case cases[] = {
      // 1100/1200 > 200/250 > 60/70 (200/50 first)
      {"fibre compression", {-1100, -200, 60}, FIBER},
      // 45/50 > 1100/1500 (1100/1200 first)
      {"transverse tension", {1100, 45, 0}, MATRIX},
      // 60/70 > 200/250 (200/50 first)
      {"shear over transverse compression", {0, -200, 60}, SHEAR},
      // 48/50 > 1100/1200 (1100/1500 first)
      {"transverse tension over fibre compression", {-1100, 48, 40}, MATRIX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const int criterion : {TSAI_HILL, TSAI_WU}) {
      // Under the load at factor 1.
      testing_support::CriterionProblem loaded(1, kAsymmetricStrengths);
      loaded.ply(1, c.stress);
      loaded->criterion = criterion;
      EXPECT_EQ(failure_event_mode(*loaded, 1, 2, 1.0f, false), c.mode);
    }
    for (const int criterion : {MAXIMUM_STRESS, MAXIMUM_STRAIN, TSAI_WU}) {
      // Under the residual stresses alone (Hashin and Puck name these by
      // their own measures at rest).
      testing_support::CriterionProblem at_rest(1, kAsymmetricStrengths);
      at_rest.ply(1, {}, c.stress);
      at_rest->criterion = criterion;
      EXPECT_EQ(failure_event_mode(*at_rest, 1, 1, 0.0f, true), c.mode) << criterion;
    }
  }
}

}  // namespace
}  // namespace quarven
