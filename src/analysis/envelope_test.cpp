#include "analysis/envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "analysis/analysis.h"
#include "support/analysis_fixture.h"

namespace quarven {
namespace {

using fixtures::carbon_epoxy;
using fixtures::envelope_problem;
using fixtures::Environment;
using fixtures::kCriteria;
using fixtures::kCuredAndDamp;
using fixtures::kNoChange;
using fixtures::kQuasiIsotropic;

using fixtures::kUnbalanced;

float angle_of(float x, float y) {
  return std::atan2(y, x);
}

float angle_between(float a, float b) {
  float d = std::fabs(a - b);
  return std::min(d, float(2 * std::numbers::pi) - d);
}

// The sweep starts on the positive first axis, passes the other three
// intercepts at points 501, 1001 and 1501, and walks each side of the
// quadrilateral through the intercepts in 500 equal steps: point i lies in
// the direction of its step on the side.
TEST(EnvelopeTrace, WalksTheQuadrilateralThroughTheFourIntercepts) {
  for (int criterion : kCriteria) {
    for (const auto& plane : {std::pair{1, 2}, std::pair{1, 6}, std::pair{3, 4}}) {
      SCOPED_TRACE(::testing::Message() << "criterion " << criterion << ", plane " << plane.first
                                        << "-" << plane.second);
      auto p = envelope_problem(criterion, kCuredAndDamp, plane.first, plane.second);
      const EnvelopeTrace t = trace_failure_envelope(*p);
      ASSERT_FALSE(t.fails_without_load);
      ASSERT_GT(t.f1p, 0);
      ASSERT_GT(t.f1m, 0);
      ASSERT_GT(t.f2p, 0);
      ASSERT_GT(t.f2m, 0);
      auto point = [&](int i) { return p->envelope_points(i); };

      EXPECT_EQ(point(1).first_value, t.f1p);
      EXPECT_EQ(point(1).second_value, 0.0f);
      const float tiny = 1e-5f * std::max({t.f1p, t.f1m, t.f2p, t.f2m});
      EXPECT_NEAR(point(501).first_value, 0.0f, tiny);
      EXPECT_NEAR(point(501).second_value, t.f2p, 1e-5f * t.f2p);
      EXPECT_NEAR(point(1001).first_value, -t.f1m, 1e-5f * t.f1m);
      EXPECT_NEAR(point(1001).second_value, 0.0f, tiny);
      EXPECT_NEAR(point(1501).first_value, 0.0f, tiny);
      EXPECT_NEAR(point(1501).second_value, -t.f2m, 1e-5f * t.f2m);

      struct Side {
        int start;
        float x0, y0, x1, y1;
      };
      const Side sides[] = {{1, t.f1p, 0, 0, t.f2p},
                            {501, 0, t.f2p, -t.f1m, 0},
                            {1001, -t.f1m, 0, 0, -t.f2m},
                            {1501, 0, -t.f2m, t.f1p, 0}};
      for (const Side& side : sides) {
        for (int step : {0, 1, 2, 99, 250, 401, 498, 499, 500}) {
          const int i = side.start + step;
          if (i > ENVELOPE_POINT_COUNT || (step == 500 && side.start != 1501)) continue;
          const float f = step / 500.0f;
          const float x = side.x0 + f * (side.x1 - side.x0);
          const float y = side.y0 + f * (side.y1 - side.y0);
          EXPECT_LT(
              angle_between(angle_of(point(i).first_value, point(i).second_value), angle_of(x, y)),
              5e-4f)
              << "point " << i;
        }
      }
    }
  }
}

TEST(EnvelopeTrace, LastPointRepeatsTheFirst) {
  const struct {
    int criterion;
    Environment environment;
  } cases[] = {{MAXIMUM_STRESS, kNoChange},
               {TSAI_HILL, kNoChange},
               {TSAI_WU, kNoChange},
               {MAXIMUM_STRESS, kCuredAndDamp},
               {TSAI_WU, kCuredAndDamp}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "criterion " << c.criterion << ", moisture " << c.environment.moisture);
    auto p = envelope_problem(c.criterion, c.environment, 1, 2, kUnbalanced);
    const EnvelopeTrace t = trace_failure_envelope(*p);
    const EnvelopePoint& first = p->envelope_points(1);
    const EnvelopePoint& last = p->envelope_points(ENVELOPE_POINT_COUNT);
    // The last side is walked in 500 rounded steps: its end lies within
    // their accumulated rounding of the first intercept.
    const float walk_rounding = 5e-5f * std::max(t.f1p, t.f2m);
    EXPECT_NEAR(last.first_value, first.first_value, walk_rounding);
    EXPECT_NEAR(last.second_value, 0.0f, walk_rounding);
    EXPECT_EQ(last.critical_ply, first.critical_ply);
    EXPECT_EQ(last.failure_mode, first.failure_mode);
  }
}

// With no temperature change and equal strengths in tension and
// compression, reversing a load reverses every stress: the same factor.
TEST(EnvelopeTrace, EqualStrengthsGiveEqualInterceptsBothWays) {
  for (const auto& plane : {std::pair{1, 2}, std::pair{1, 6}, std::pair{4, 5}}) {
    SCOPED_TRACE(::testing::Message() << "plane " << plane.first << "-" << plane.second);
    auto p = envelope_problem(MAXIMUM_STRESS, kNoChange, plane.first, plane.second);
    p->strengths(1).sig22_compression = p->strengths(1).sig22_tension;
    const EnvelopeTrace t = trace_failure_envelope(*p);
    EXPECT_NEAR(t.f1m, t.f1p, 1e-6f * t.f1p);
    EXPECT_NEAR(t.f2m, t.f2p, 1e-6f * t.f2p);
  }
}

// Every point is a first-ply failure load: loading the laminate with the
// point itself (residual stresses included) gives a factor of one on the
// same ply.
TEST(EnvelopeTrace, EveryPointLiesOnTheFailureSurface) {
  for (int criterion : kCriteria) {
    SCOPED_TRACE(::testing::Message() << "criterion " << criterion);
    auto p = envelope_problem(criterion, kCuredAndDamp, 1, 6, kUnbalanced);
    auto check = std::make_unique<LaminateProblem>(*p);
    trace_failure_envelope(*p);

    set_up_load_only(*check);
    for (int i : {1, 137, 250, 501, 777, 1001, 1250, 1501, 1888, 2001}) {
      const EnvelopePoint& point = p->envelope_points(i);
      check->mechanical_loads(1) = point.first_value;
      check->mechanical_loads(6) = point.second_value;
      run_stress_analysis(*check);
      apply_criterion(*check);
      EXPECT_NEAR(check->load_factor, 1.0f, 1e-4f) << "point " << i;
      EXPECT_EQ(check->critical_ply, point.critical_ply) << "point " << i;
    }
  }
}

}  // namespace
}  // namespace quarven
