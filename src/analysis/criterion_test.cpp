#include <gtest/gtest.h>

#include "analysis/analysis.h"
#include "failure/criteria.h"
#include "support/criterion_test_problem.h"

namespace quarven {
namespace {

using testing_support::CriterionProblem;

// One face where the three criteria give three different factors (maximum
// stress 15, Tsai-Hill about 14.4, Tsai-Wu about 14.3), so the factor shows
// which criterion ran; only maximum stress sets failure_mode.
CriterionProblem face_loaded_by(int criterion) {
  CriterionProblem p(1);
  p.face(1, 1, {100, 1, 0});
  p->criterion = criterion;
  p->critical_ply = 42;
  p->failure_mode = SHEAR;
  return p;
}

float factor_of(void (*apply)(LaminateProblem&)) {
  CriterionProblem p = face_loaded_by(0);
  apply(*p);
  return p->load_factor;
}

TEST(ApplyCriterion, OneIsMaximumStressTwoTsaiHillAnyOtherTsaiWu) {
  const float max_stress = factor_of(apply_max_stress_criterion);
  const float tsai_hill = factor_of(apply_tsai_hill_criterion);
  const float tsai_wu = factor_of(apply_tsai_wu_criterion);
  ASSERT_FLOAT_EQ(max_stress, 15);
  ASSERT_NE(tsai_hill, max_stress);
  ASSERT_NE(tsai_wu, max_stress);
  ASSERT_NE(tsai_wu, tsai_hill);

  const struct {
    int criterion;
    float load_factor;
    int failure_mode;
  } cases[] = {
      {MAXIMUM_STRESS, max_stress, FIBER},
      {TSAI_HILL, tsai_hill, SHEAR},
      {TSAI_WU, tsai_wu, SHEAR},
      {0, tsai_wu, SHEAR},
      {7, tsai_wu, SHEAR},
      {-1, tsai_wu, SHEAR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.criterion);
    CriterionProblem p = face_loaded_by(c.criterion);
    apply_criterion(*p);
    EXPECT_EQ(p->load_factor, c.load_factor);
    EXPECT_EQ(p->critical_ply, 1);
    EXPECT_EQ(p->failure_mode, c.failure_mode);
  }
}

// Compression across the fibres with as much shear: maximum strain fails by
// shear at 70, Hashin in matrix compression at 67.4, Puck in mode C at 94.
TEST(ApplyCriterion, FourIsMaximumStrainFiveHashinSixPuck) {
  const struct {
    int criterion;
    void (*apply)(LaminateProblem&);
    int failure_mode;
  } cases[] = {
      {MAXIMUM_STRAIN, apply_max_strain_criterion, SHEAR},
      {HASHIN, apply_hashin_criterion, MATRIX_COMPRESSION},
      {PUCK, apply_puck_criterion, IFF_C},
  };
  float factors[3] = {};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(cases[k].criterion);
    CriterionProblem direct(1);
    direct.face(1, 1, {0, -1, 1});
    cases[k].apply(*direct);
    CriterionProblem chosen(1);
    chosen.face(1, 1, {0, -1, 1});
    chosen->criterion = cases[k].criterion;
    apply_criterion(*chosen);
    EXPECT_EQ(chosen->load_factor, direct->load_factor);
    EXPECT_EQ(chosen->failure_mode, cases[k].failure_mode);
    factors[k] = chosen->load_factor;
  }
  EXPECT_FLOAT_EQ(factors[0], 70);
  EXPECT_FLOAT_EQ(factors[1], 67.40748f);
  EXPECT_NE(factors[2], factors[0]);
}

}  // namespace
}  // namespace quarven
