// Behaviour that the criteria share: the running minimum over plies and
// faces, what is left alone when no face yields a ratio, a ply that fails
// under the residual stresses alone, and data no criterion can make sense of.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "failure/criteria.h"
#include "support/criterion_test_problem.h"

namespace quarven {
namespace {

using testing_support::CriterionProblem;
using testing_support::kCarbonEpoxy;
using testing_support::Stress12;

struct Criterion {
  const char* name;
  void (*apply)(LaminateProblem&);
};

class EveryCriterion : public ::testing::TestWithParam<Criterion> {
 protected:
  void apply(CriterionProblem& p) { GetParam().apply(*p); }
};

INSTANTIATE_TEST_SUITE_P(, EveryCriterion,
                         ::testing::Values(Criterion{"MaxStress", apply_max_stress_criterion},
                                           Criterion{"TsaiHill", apply_tsai_hill_criterion},
                                           Criterion{"TsaiWu", apply_tsai_wu_criterion},
                                           Criterion{"MaxStrain", apply_max_strain_criterion},
                                           Criterion{"Hashin", apply_hashin_criterion},
                                           Criterion{"Puck", apply_puck_criterion}),
                         [](const ::testing::TestParamInfo<Criterion>& criterion) {
                           return std::string(criterion.param.name);
                         });

TEST_P(EveryCriterion, NoLoadedFaceKeepsTheEarlierPlyAndMode) {
  CriterionProblem p(3);
  for (int k = 1; k <= 3; ++k) p.ply(k, {}, {100, 10, 5});
  p->load_factor = 7;
  p->critical_ply = 42;
  p->failure_mode = SHEAR;
  apply(p);
  EXPECT_EQ(p->load_factor, 1.0E20f);
  EXPECT_EQ(p->critical_ply, 42);
  EXPECT_EQ(p->failure_mode, SHEAR);
}

// Uniaxial fibre loads with no residual stress: every criterion gives about
// Xt / s1 at a loaded face, the same value for the same stresses, and the
// lower ply keeps an equal ratio.
TEST_P(EveryCriterion, SmallestRatioOverPliesAndFacesLowerPlyWinsTies) {
  struct Load {
    int ply;
    int face;
    float s1;
  };
  struct PlyCase {
    const char* name;
    std::vector<Load> loads;
    int weak_ply;  // 0, or a ply of a material half as strong
    int critical_ply;
    float load_factor;
  };
  const PlyCase cases[] = {
      {"ply 1 face 2 and ply 2 face 1 equal", {{1, 2, 1}, {2, 1, 1}}, 0, 1, 1500},
      {"every face equal",
       {{1, 1, 2}, {1, 2, 2}, {2, 1, 2}, {2, 2, 2}, {3, 1, 2}, {3, 2, 2}},
       0,
       1,
       750},
      {"larger load on ply 2", {{1, 1, 1}, {1, 2, 1}, {2, 1, 3}}, 0, 2, 500},
      {"largest load on the top face of the last ply",
       {{1, 1, 1}, {2, 2, 2}, {3, 2, 4}},
       0,
       3,
       375},
      {"weaker material on ply 2", {{1, 1, 1}, {2, 1, 1}, {3, 1, 1}}, 2, 2, 750},
      {"weaker material on an unloaded ply", {{1, 1, 1}, {3, 2, 1}}, 2, 1, 1500},
  };
  MaterialStrength half = kCarbonEpoxy;
  half.sig11_tension /= 2;
  for (const PlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    CriterionProblem p(3);
    p.material(2, half);
    if (c.weak_ply != 0) p.ply_material(c.weak_ply, 2);
    for (const Load& load : c.loads) p.face(load.ply, load.face, {load.s1, 0, 0});
    apply(p);
    EXPECT_EQ(p->critical_ply, c.critical_ply);
    EXPECT_NEAR(p->load_factor, c.load_factor, c.load_factor * 1e-5);
  }
}

// The residual check runs face by face inside the same loop: a failing face
// ends the evaluation whatever earlier plies gave, and a face without load
// is still checked.
TEST_P(EveryCriterion, ResidualFailureAtAnUnloadedFaceAfterEarlierRatios) {
  const Stress12 beyond[] = {{0, 60, 0}, {0, 0, 75}, {0, 0, -75}};
  for (const Stress12& r : beyond) {
    SCOPED_TRACE(::testing::Message() << r.sig22 << " " << r.tau12);
    CriterionProblem p(3);
    p.ply(1, {1, 0, 0}).face(3, 2, {}, r);
    apply(p);
    EXPECT_EQ(p->critical_ply, FAILS_WITHOUT_LOAD);
  }
  // Inside every criterion's surface the unloaded face is passed over.
  CriterionProblem p(3);
  p.ply(1, {1, 0, 0}).face(3, 2, {}, {0, 49, 0});
  apply(p);
  EXPECT_EQ(p->critical_ply, 1);
}

// A face whose load stresses and residual stresses are all zero never
// fails, however the faces around it do: the last-ply analysis leaves out a
// ply that can fail no more by zeroing its stresses. Ply 2 carries nothing;
// ply 1's face 2 and ply 3's face 1 fail under load.
TEST_P(EveryCriterion, AFaceWithoutAnyStressYieldsNoCandidate) {
  CriterionProblem p(3);
  p.ply(1, {}, {}).face(1, 2, {2, 0, 0}, {10, 5, 1}).ply(2, {}, {});
  p.face(3, 1, {1, 0, 0});
  p->critical_ply = 42;
  apply(p);
  EXPECT_EQ(p->critical_ply, 1);
  EXPECT_EQ(p->critical_face, 2);

  CriterionProblem unloaded(2);
  unloaded->critical_ply = 42;
  unloaded->load_factor = 3;
  apply(unloaded);
  EXPECT_EQ(unloaded->critical_ply, 42);
  EXPECT_EQ(unloaded->load_factor, 1.0E20f);
}

// A zero strength comes only from a hand-edited strengths file. Whatever the
// criterion then reports stays within its outputs, without a trap (the
// sanitizer build checks the arithmetic and every index): both plies carry
// the same stresses, so either the first ply is named with the factor found
// for it (zero where a zero strength meets the load, never negative or
// undefined), or no ply is named and the factor stays at 1E20 (the residual
// stresses fail the first face before any ratio, or no face yields one and
// the earlier ply and mode are kept).
TEST_P(EveryCriterion, ZeroStrengthsGiveTheFirstPlyWithItsFactorOrNoneWithoutFault) {
  const MaterialStrength zero_strengths[] = {
      {0, 0, 0, 0, 0},          {0, 1200, 50, 250, 70},  {1500, 0, 50, 250, 70},
      {1500, 1200, 0, 250, 70}, {1500, 1200, 50, 0, 70}, {1500, 1200, 50, 250, 0},
  };
  const Stress12 loads[] = {{}, {1, 1, 1}, {-1, -1, -1}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}};
  const Stress12 residuals[] = {{}, {10, -5, 3}, {-10, 5, -3}};
  for (const MaterialStrength& strength : zero_strengths) {
    for (const Stress12& load : loads) {
      for (const Stress12& residual : residuals) {
        SCOPED_TRACE(::testing::Message()
                     << "strengths " << strength.sig11_tension << " " << strength.sig11_compression
                     << " " << strength.sig22_tension << " " << strength.sig22_compression << " "
                     << strength.sig12_shear << ", load " << load.sig11 << " " << load.sig22 << " "
                     << load.tau12 << ", residual " << residual.sig11);
        CriterionProblem p(2, strength);
        p.ply(1, load, residual).ply(2, load, residual);
        p->critical_ply = 42;
        p->failure_mode = SHEAR;
        apply(p);
        const int ply = p->critical_ply;
        if (ply == 1) {
          EXPECT_GE(p->load_factor, 0.0f);
          EXPECT_LT(p->load_factor, 1.0E20f);
        } else {
          EXPECT_TRUE(ply == 42 || ply == FAILS_WITHOUT_LOAD) << ply;
          EXPECT_EQ(p->load_factor, 1.0E20f);
        }
        if (ply == 42) {
          EXPECT_EQ(p->failure_mode, SHEAR);
        }
        EXPECT_TRUE(p->failure_mode >= FIBER && p->failure_mode <= FAILURE_MODE_COUNT);
      }
    }
  }
}

}  // namespace
}  // namespace quarven
