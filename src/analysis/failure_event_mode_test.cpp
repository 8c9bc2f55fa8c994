#include "analysis/failure_event_mode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/outcome.h"
#include "support/laminate_fixture.h"

namespace quarven {
namespace {

// A one-ply carbon/epoxy record under the criterion whose face 1 carries the
// given load-only stresses and no residual stresses.
std::unique_ptr<LaminateProblem> face_under(int criterion, float s1, float s2, float s6) {
  testing::LaminateBuilder builder;
  const int m = builder.material(testing::carbon_epoxy(), testing::carbon_epoxy_strengths());
  builder.plies(m, {0});
  auto p = builder.build_input();
  p->criterion = criterion;
  p->ply_stress_12(1, 1, 1) = s1;
  p->ply_stress_12(2, 1, 1) = s2;
  p->ply_stress_12(3, 1, 1) = s6;
  return p;
}

TEST(FailureEventMode, QuadraticCriteriaNameAnExactTieFibreBeforeMatrixBeforeShear) {
  // Strengths Xt 1500, Yt 40, Yc 246, S 68: at the factor 2 the stresses
  // below stand at exactly half of two strengths. On the tie the fibre goes
  // before the matrix before the shear; one float more on the other stress
  // names the other mode, and with it the other discount.
  const float up = std::nextafter(20.0f, 100.0f);
  const float shear_up = std::nextafter(34.0f / 2, 100.0f);
  const struct {
    float s1, s2, s6;
    int mode;
  } cases[] = {
      {375, 10, 0, FIBER},       // |SIG11|/Xt = |SIG22|/Yt = 0.5
      {375, up / 2, 0, MATRIX},  // SIG22 one float above the tie
      {0, 10, 17, MATRIX},       // |SIG22|/Yt = |TAU12|/S = 0.5
      {0, 10, shear_up, SHEAR},  // TAU12 one float above the tie
      {-750, -123, 0, FIBER},    // |SIG11|/Xc = |SIG22|/Yc = 1
      {-750, std::nextafter(-123.0f, -200.0f), 0, MATRIX},
  };
  for (const int criterion : {TSAI_HILL, TSAI_WU}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::Message()
                   << criterion << ": " << c.s1 << ", " << c.s2 << ", " << c.s6);
      auto p = face_under(criterion, c.s1, c.s2, c.s6);
      const int mode = failure_event_mode(*p, 1, 1, 2.0f, false);
      EXPECT_EQ(mode, c.mode);
      EXPECT_EQ(failure_event_discount(mode), c.mode == FIBER ? FIBER : MATRIX);
    }
  }
}

TEST(FailureEventMode, HashinAndPuckNameAFailureWithoutLoadInTheirOwnModes) {
  // Residual stresses alone beyond a strength (Xt 1500, Xc 1500, Yt 40,
  // Yc 246, S 68): the mode each criterion's measures reach 1 in at rest.
  const struct {
    int criterion;
    float r1, r2, r6;
    int mode;
  } cases[] = {
      {HASHIN, 1600, 0, 0, FIBER_TENSION},
      {HASHIN, -1600, 0, 0, FIBER_COMPRESSION},
      {HASHIN, 0, 45, 0, MATRIX_TENSION},
      {HASHIN, 0, -300, 0, MATRIX_COMPRESSION},
      {HASHIN, 0, 0, 80, MATRIX_TENSION},
      {PUCK, 1600, 0, 0, FIBER_TENSION},
      {PUCK, -1600, 0, 0, FIBER_COMPRESSION},
      {PUCK, 0, 45, 0, IFF_A},
      {PUCK, 0, -300, 0, IFF_C},
      {PUCK, 0, -10, 80, IFF_B},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.criterion << ": " << c.r1 << ", " << c.r2 << ", " << c.r6);
    auto p = face_under(c.criterion, 0, 0, 0);
    p->residual_stress_12(1, 1, 1) = c.r1;
    p->residual_stress_12(2, 1, 1) = c.r2;
    p->residual_stress_12(3, 1, 1) = c.r6;
    EXPECT_EQ(failure_event_mode(*p, 1, 1, 0.0f, true), c.mode);
  }
}

TEST(FailureEventMode, FibreModesDiscountTheFibresEveryOtherTheMatrix) {
  for (int mode = 1; mode <= FAILURE_MODE_COUNT; ++mode) {
    const bool fibre = mode == FIBER || mode == FIBER_TENSION || mode == FIBER_COMPRESSION;
    EXPECT_EQ(failure_event_discount(mode), fibre ? FIBER : MATRIX) << failure_mode_name(mode);
  }
  EXPECT_STREQ(discount_name(FIBER), "fiber");
  EXPECT_STREQ(discount_name(MATRIX), "matrix");
}

}  // namespace
}  // namespace quarven
