#include "analysis/criterion_parameter_checks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/solve.h"
#include "support/laminate_fixture.h"

namespace quarven {
namespace {

TEST(CriterionParameterChecks, GivenValuesOutsideTheirMeaning) {
  const struct {
    int index;
    float value;
    const char* fault;  // "" for a value that can be used
  } cases[] = {
      {0, 0.01f, ""},
      {0, 0.0f, "eps1t: not a positive number"},
      {4, -1.0f, "gamma12: not a positive number"},
      {5, 0.0f, "transverse_shear_strength: not a positive number"},
      {6, 0.0f, ""},
      {6, -0.1f, "p_plus: below 0"},
      {7, 0.0f, "p_minus: not above 0"},
      {7, 0.3f, ""},
      {8, -0.999f, ""},
      {8, 1.0f, "tsai_wu_f12: not between -1 and 1 (both excluded)"},
      {8, -1.0f, "tsai_wu_f12: not between -1 and 1 (both excluded)"},
      {8, NAN, "tsai_wu_f12: not a number"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(given_parameter_fault(c.index, c.value), c.fault) << c.index << " " << c.value;
  }
}

// [90]s under Nxx: the plies take pure transverse tension, and Puck's mode A
// fails them at Yt (factor 10 for Yt = 40 and 4 MPa per unit load) for every
// p_plus up to S/Yt; above it mode A would fail them earlier (2.048 for 5),
// so such a value is refused, naming the bound.
TEST(CriterionParameterChecks, PuckInclinationUpToSOverYtKeepsYt) {
  auto transverse = [](float p_plus) {
    testing::LaminateBuilder builder;
    const int m = builder.material(testing::carbon_epoxy(), testing::carbon_epoxy_strengths());
    builder.plies(m, {90, 90});
    auto p = builder.build_input();
    p->criterion = PUCK;
    p->criterion_parameters.p_plus = p_plus;
    p->unit_loads(1) = 1;
    return p;
  };
  const float bound = 68.0f / 40.0f;
  for (float p_plus : {0.0f, 0.35f, 1.0f, bound}) {
    const GivenLoadsSolution s = solve_given_loads(*transverse(p_plus));
    ASSERT_EQ(s.outcome, Outcome::failure) << p_plus;
    EXPECT_NEAR(s.load_factor, 10.0f, 1e-5f) << p_plus;
  }
  for (float p_plus : {std::nextafter(bound, 2.0f), 5.0f}) {
    try {
      solve_given_loads(*transverse(p_plus));
      ADD_FAILURE() << p_plus << " accepted";
    } catch (const InvalidProblem& fault) {
      EXPECT_STREQ(fault.what(), "p_plus: above S/Yt of material 1 (mode A would fail below Yt)");
    }
  }
  // Under another criterion the inclination is not read.
  auto other = transverse(5.0f);
  other->criterion = TSAI_WU;
  EXPECT_EQ(solve_given_loads(*other).outcome, Outcome::failure);
}

}  // namespace
}  // namespace quarven
