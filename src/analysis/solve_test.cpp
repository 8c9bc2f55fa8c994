#include "analysis/solve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/example_problem.h"

namespace quarven {
namespace {

using fixtures::example_problem;
using Outcome = GivenLoadsSolution::Outcome;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

TEST(SolveGivenLoads, ExampleLaminateUnderEachCriterion) {
  // The console program's figures for the same problem (120 to 21 degrees, 0.5 %).
  const struct {
    int criterion;
    float load_factor;
    int failure_mode;
  } cases[] = {
      {MAXIMUM_STRESS, 347.5256f, MATRIX}, {TSAI_HILL, 342.9993f, 0}, {TSAI_WU, 326.6989f, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.criterion);
    auto input = example_problem(c.criterion);
    const GivenLoadsSolution s = solve_given_loads(*input);
    ASSERT_EQ(s.outcome, Outcome::failure);
    EXPECT_NEAR(s.load_factor, c.load_factor, 1e-4f);
    EXPECT_EQ(s.critical_ply, 4);
    EXPECT_EQ(s.failure_mode, c.failure_mode);
    EXPECT_EQ(s.failure_loads(1), s.load_factor);
    EXPECT_EQ(s.failure_loads(2), 0.0f);
    // The record holds the derived input and the state at failure.
    EXPECT_EQ(s.state->delta_temperature, -99.0f);
    EXPECT_EQ(s.state->total_thickness, 1.0f);
    EXPECT_EQ(s.state->mechanical_loads(1), s.load_factor);
  }
}

TEST(SolveGivenLoads, LeavesTheInputUntouched) {
  // The analyses derive, prepare and overwrite all of these in their copy.
  auto input = example_problem(TSAI_WU);
  solve_given_loads(*input);
  solve_envelope(*input);
  EXPECT_EQ(input->plies(2).angle_rad, 0.0f);
  EXPECT_EQ(input->total_thickness, 0.0f);
  EXPECT_EQ(input->delta_temperature, 0.0f);
  EXPECT_EQ(input->abd(1, 1), 0.0f);
  EXPECT_EQ(input->load_factor, 0.0f);
  EXPECT_EQ(input->envelope_points(1).critical_ply, 0);
}

TEST(SolveGivenLoads, OutcomesWithoutALoadFactor) {
  // Heated far beyond its cure, the matrix cracks under the residual stresses alone.
  auto hot = example_problem(TSAI_WU);
  hot->service_temperature = 2000.0f;
  EXPECT_EQ(solve_given_loads(*hot).outcome, Outcome::fails_without_load);
  EXPECT_EQ(solve_envelope(*hot).fails_without_load, true);

  // No load and no change: nothing is stressed, nothing ever fails.
  auto idle = example_problem(TSAI_WU);
  idle->unit_loads(1) = 0;
  idle->service_temperature = 120.0f;
  idle->delta_moisture = 0;
  const GivenLoadsSolution s = solve_given_loads(*idle);
  EXPECT_EQ(s.outcome, Outcome::no_failure);
  EXPECT_EQ(s.critical_ply, 0);
}

// A laminate of 400 plies, [0_50/45_50/-45_50/90_50]s, is the example
// [0/45/-45/90]s made 50 times thicker: under 50 times its forces and 2500
// times its moments (the thickness squared) every ply group is strained as
// the thin ply it stands for, residual stresses included, so it fails at
// the same factor, in the outer ply of the group of the thin laminate's
// critical ply.
TEST(SolveGivenLoads, FourHundredPliesFailAsTheirThinEquivalent) {
  constexpr int kGroup = 50;
  const float forces[3] = {1, -0.4f, 0.3f};
  const float moments[3] = {0.05f, 0, -0.02f};
  for (int criterion : {MAXIMUM_STRESS, TSAI_HILL, TSAI_WU}) {
    SCOPED_TRACE(criterion);
    auto thin = example_problem(criterion);
    auto thick = example_problem(criterion);
    thick->ply_count = 2 * 4 * kGroup;
    for (int k = 1; k <= thick->ply_count; ++k) {
      thick->plies(k) = thin->plies((k - 1) / kGroup + 1);
    }
    for (int j = 1; j <= 3; ++j) {
      thin->unit_loads(j) = forces[j - 1];
      thin->unit_loads(j + 3) = moments[j - 1];
      thick->unit_loads(j) = kGroup * forces[j - 1];
      thick->unit_loads(j + 3) = kGroup * kGroup * moments[j - 1];
    }
    const GivenLoadsSolution a = solve_given_loads(*thin);
    const GivenLoadsSolution b = solve_given_loads(*thick);
    ASSERT_EQ(a.outcome, Outcome::failure);
    ASSERT_EQ(b.outcome, Outcome::failure);
    EXPECT_NEAR(b.load_factor, a.load_factor, 2e-5 * a.load_factor);
    EXPECT_EQ(b.failure_mode, a.failure_mode);
    const int group = (b.critical_ply - 1) / kGroup + 1;
    EXPECT_EQ(group, a.critical_ply);
    // The face of the group that lies farthest out on the side of the thin
    // ply's critical face.
    EXPECT_TRUE(b.critical_ply == (group - 1) * kGroup + 1 || b.critical_ply == group * kGroup)
        << b.critical_ply;
    EXPECT_EQ(b.state->total_thickness, 50.0f);  // 400 plies of 0.125 mm
  }
}

TEST(SolveEnvelope, AxisFactorsAndPointsOfTheExample) {
  auto input = example_problem(TSAI_WU);
  const EnvelopeSolution s = solve_envelope(*input);
  ASSERT_FALSE(s.fails_without_load);
  EXPECT_NEAR(s.first_plus, 326.6989f, 1e-4f);
  EXPECT_NEAR(s.first_minus, 630.8488f, 1e-4f);
  EXPECT_NEAR(s.second_plus, 326.6989f, 1e-4f);
  EXPECT_NEAR(s.second_minus, 630.8488f, 1e-4f);
  EXPECT_EQ(s.state->envelope_points(1).first_value, s.first_plus);
  EXPECT_NEAR(s.state->envelope_points(ENVELOPE_POINT_COUNT).first_value, s.first_plus, 1e-3f);
  // The file shows the changes as entered.
  EXPECT_EQ(s.state->delta_temperature, -99.0f);
  EXPECT_EQ(s.state->delta_moisture, 0.5f);
}

TEST(SolveProblem, MembraneConstantsOfTheQuasiIsotropicLaminate) {
  auto input = example_problem(TSAI_WU);
  const MembraneConstants c = membrane_constants(*solve_given_loads(*input).state);
  // A11 = 76368.21, A12 = 22607.35 N/mm over 1 mm: Ex = (A11^2 - A12^2) / A11.
  EXPECT_NEAR(c.ex, 69675.7f, 0.5f);
  EXPECT_EQ(c.ey, c.ex);
  EXPECT_NEAR(c.nuxy, 22607.35f / 76368.21f, 1e-5f);
  EXPECT_NEAR(c.gxy, c.ex / (2 * (1 + c.nuxy)), 0.5f);  // isotropic in the plane
}

// A single ply along and across x: the laminate's constants are the ply's
// own, Ex the fibre modulus at 0 and the transverse one at 90 degrees.
TEST(SolveProblem, MembraneConstantsOfASinglePlyAlongAndAcrossX) {
  const double e11 = 181000, e22 = 10300, nu12 = 0.28, g12 = 7170;
  const struct {
    float angle;
    double ex, ey, nuxy;
  } cases[] = {{0, e11, e22, nu12}, {90, e22, e11, nu12 * e22 / e11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    auto input = example_problem(TSAI_WU);
    input->ply_count = 1;
    input->symmetric = 'N';
    input->plies(1).angle_deg = c.angle;
    const MembraneConstants m = membrane_constants(*solve_given_loads(*input).state);
    EXPECT_NEAR(m.ex, c.ex, c.ex * 1e-5);
    EXPECT_NEAR(m.ey, c.ey, c.ey * 1e-5);
    EXPECT_NEAR(m.gxy, g12, g12 * 1e-5);
    EXPECT_NEAR(m.nuxy, c.nuxy, c.nuxy * 1e-4);
  }
}

// A record reused for another problem gives what a fresh one gives, bit for bit.
TEST(SolveProblem, AReusedRecordForgetsTheProblemBefore) {
  auto big = example_problem(MAXIMUM_STRESS);
  big->material_count = 2;
  big->materials(2) = big->materials(1);
  big->materials(2).thickness = 0.3f;
  big->strengths(2) = MaterialStrength{900, 700, 30, 120, 50};
  for (int k = 9; k <= 40; ++k) big->plies(++big->ply_count) = Ply{1 + k % 2, 15.0f * k, 0};
  big->service_temperature = -50;
  auto small = example_problem(TSAI_HILL);
  small->ply_count = 3;
  small->unit_loads(4) = 2.0f;

  auto record = std::make_unique<LaminateProblem>(*big);
  solve_envelope_in_place(*record);
  solve_given_loads_in_place(*record);
  LaminateProblem& r = *record;
  const LaminateProblem& s = *small;
  // Only the input part is set again, as the batch command does.
  r.criterion = s.criterion;
  r.material_count = s.material_count;
  r.materials = s.materials;
  r.strengths = s.strengths;
  r.ply_count = s.ply_count;
  r.plies = s.plies;
  r.stress_free_temperature = s.stress_free_temperature;
  r.service_temperature = s.service_temperature;
  r.delta_moisture = s.delta_moisture;
  r.unit_loads = s.unit_loads;
  const GivenLoadsSolution reused = solve_given_loads_in_place(r);
  const GivenLoadsSolution fresh = solve_given_loads(s);
  ASSERT_EQ(reused.outcome, Outcome::failure);
  EXPECT_EQ(reused.load_factor, fresh.load_factor);
  EXPECT_EQ(reused.critical_ply, fresh.critical_ply);
  for (int c = 1; c <= 3; ++c) {
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(r.ply_stress_12(c, k, 2), fresh.state->ply_stress_12(c, k, 2));
    }
  }

  // After a failure, a problem in which nothing fails names no ply.
  r.unit_loads = Resultants{};
  r.service_temperature = r.stress_free_temperature;
  r.delta_moisture = 0;
  r.criterion = MAXIMUM_STRESS;
  const GivenLoadsSolution idle = solve_given_loads_in_place(r);
  EXPECT_EQ(idle.outcome, Outcome::no_failure);
  EXPECT_EQ(r.critical_ply, 0);
  EXPECT_EQ(r.failure_mode, 0);
}

TEST(SolveProblem, RefusesWhatCannotBeAnalysed) {
  const struct {
    const char* name;
    void (*spoil)(LaminateProblem&);
    const char* message;
  } cases[] = {
      {"no plies", [](LaminateProblem& p) { p.ply_count = 0; }, "0 plies: 1 to 400 are possible"},
      {"401 plies", [](LaminateProblem& p) { p.ply_count = 401; },
       "401 plies: 1 to 400 are possible"},
      {"negative plies", [](LaminateProblem& p) { p.ply_count = -5; },
       "-5 plies: 1 to 400 are possible"},
      {"6 materials", [](LaminateProblem& p) { p.material_count = 6; },
       "6 materials: 1 to 5 are possible"},
      {"no material", [](LaminateProblem& p) { p.material_count = 0; },
       "0 materials: 1 to 5 are possible"},
      {"ply material", [](LaminateProblem& p) { p.plies(3).material = 2; },
       "ply 3: material 2 is not one of the 1 materials"},
      {"ply material 0", [](LaminateProblem& p) { p.plies(1).material = 0; },
       "ply 1: material 0 is not one of the 1 materials"},
      {"criterion", [](LaminateProblem& p) { p.criterion = 7; }, "criterion 7 is not 1 to 6"},
      {"strain allowable",
       [](LaminateProblem& p) { p.criterion_parameters.eps2_compression = -0.01f; },
       "eps2c: not a positive number"},
      {"transverse shear strength",
       [](LaminateProblem& p) { p.criterion_parameters.transverse_shear_strength = nan; },
       "transverse_shear_strength: not a number"},
      {"p_plus", [](LaminateProblem& p) { p.criterion_parameters.p_plus = -0.1f; },
       "p_plus: below 0"},
      {"p_minus", [](LaminateProblem& p) { p.criterion_parameters.p_minus = 0; },
       "p_minus: not above 0"},
      {"F12* at -1", [](LaminateProblem& p) { p.criterion_parameters.tsai_wu_f12 = -1; },
       "tsai_wu_f12: not between -1 and 1 (both excluded)"},
      {"F12* at 1", [](LaminateProblem& p) { p.criterion_parameters.tsai_wu_f12 = 1; },
       "tsai_wu_f12: not between -1 and 1 (both excluded)"},
      {"zero strength under Puck",
       [](LaminateProblem& p) {
         p.criterion = PUCK;
         p.strengths(1).sig22_tension = 0;
       },
       "material 1: a strength is not a positive number"},
      {"modulus", [](LaminateProblem& p) { p.materials(1).e22 = nan; },
       "material 1: a property is not a finite number"},
      {"strength", [](LaminateProblem& p) { p.strengths(1).sig12_shear = inf; },
       "material 1: a strength is not a finite number"},
      {"angle", [](LaminateProblem& p) { p.plies(8).angle_deg = -inf; },
       "ply 8: the angle is not a finite number"},
      {"temperature", [](LaminateProblem& p) { p.service_temperature = nan; },
       "a temperature is not a finite number"},
      {"moisture", [](LaminateProblem& p) { p.delta_moisture = inf; },
       "the moisture change is not a finite number"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto input = example_problem(TSAI_WU);
    c.spoil(*input);
    for (int mode : {GIVEN_UNIT_LOADS, FAILURE_ENVELOPE}) {
      try {
        if (mode == GIVEN_UNIT_LOADS) solve_given_loads(*input);
        if (mode == FAILURE_ENVELOPE) solve_envelope(*input);
        ADD_FAILURE() << "not refused";
      } catch (const InvalidProblem& error) {
        EXPECT_EQ(std::string(error.what()), c.message);
      }
    }
  }

  // What only one analysis needs is checked for that analysis alone.
  auto loads = example_problem(TSAI_WU);
  loads->unit_loads(6) = nan;
  EXPECT_THROW(solve_given_loads(*loads), InvalidProblem);
  EXPECT_NO_THROW(solve_envelope(*loads));
  for (auto [first, second] : {std::pair{1, 1}, std::pair{0, 2}, std::pair{3, 7}}) {
    auto plane = example_problem(TSAI_WU);
    plane->envelope_first = first;
    plane->envelope_second = second;
    EXPECT_THROW(solve_envelope(*plane), InvalidProblem) << first << "-" << second;
    EXPECT_NO_THROW(solve_given_loads(*plane));
  }
}

// Every point of an envelope, bit for bit.
std::vector<EnvelopePoint> points_of(const EnvelopeSolution& s) {
  const auto& all = s.state->envelope_points;
  return std::vector<EnvelopePoint>(all.item, all.item + ENVELOPE_POINT_COUNT);
}

bool same_bits(const std::vector<EnvelopePoint>& a, const std::vector<EnvelopePoint>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
}

TEST(SolveProblem, TwoThreadsGiveWhatOneGivesInTurn) {
  // Two different problems, each solved alone first.
  auto first = example_problem(TSAI_HILL);
  auto second = example_problem(MAXIMUM_STRESS);
  second->plies(2).angle_deg = 30.0f;
  second->envelope_second = 6;
  const auto first_alone = points_of(solve_envelope(*first));
  const auto second_alone = points_of(solve_envelope(*second));
  const float factor_alone = solve_given_loads(*second).load_factor;

  bool first_same = true, second_same = true;
  std::thread a([&] {
    for (int i = 0; i < 20; ++i)
      first_same &= same_bits(points_of(solve_envelope(*first)), first_alone);
  });
  std::thread b([&] {
    for (int i = 0; i < 20; ++i) {
      second_same &= same_bits(points_of(solve_envelope(*second)), second_alone);
      second_same &= solve_given_loads(*second).load_factor == factor_alone;
    }
  });
  a.join();
  b.join();
  EXPECT_TRUE(first_same);
  EXPECT_TRUE(second_same);
}

// Loads so large that the squares of their stresses overflow: every
// criterion finds the failure, at the factor of the unit load scaled by the
// same power of two, bit for bit (the quadratic criteria used to find no
// root and report no failure).
TEST(SolveGivenLoads, LoadsTooLargeForTheSquaresOfTheirStressesStillFail) {
  for (int criterion = MAXIMUM_STRESS; criterion <= CRITERION_COUNT; ++criterion) {
    for (int j : {1, 3, 4}) {
      for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(::testing::Message()
                     << "criterion " << criterion << ", load " << j << ", " << sign);
        auto unit = example_problem(criterion);
        unit->unit_loads = Resultants{};
        unit->unit_loads(j) = sign;
        auto large = std::make_unique<LaminateProblem>(*unit);
        large->unit_loads(j) = std::ldexp(sign, 83);  // about 1e25
        const GivenLoadsSolution a = solve_given_loads(*unit);
        const GivenLoadsSolution b = solve_given_loads(*large);
        ASSERT_EQ(a.outcome, Outcome::failure);
        ASSERT_EQ(b.outcome, Outcome::failure);
        EXPECT_EQ(b.load_factor, std::ldexp(a.load_factor, -83));
        EXPECT_EQ(b.critical_ply, a.critical_ply);
        EXPECT_EQ(b.failure_mode, a.failure_mode);
        EXPECT_EQ(b.failure_loads(j), a.failure_loads(j));
        for (int k = 1; k <= 6; ++k) {
          EXPECT_EQ(b.state->midplane_strains(k), a.state->midplane_strains(k)) << k;
        }
      }
    }
  }
  // The case by its decimal load: near the factor of Nxx = -1.
  auto cross = example_problem(TSAI_WU);
  cross->unit_loads = Resultants{};
  cross->unit_loads(1) = -1e25f;
  const GivenLoadsSolution s = solve_given_loads(*cross);
  ASSERT_EQ(s.outcome, Outcome::failure);
  cross->unit_loads(1) = -1;
  EXPECT_NEAR(s.load_factor / solve_given_loads(*cross).load_factor, 1e-25, 1e-31);
}

}  // namespace
}  // namespace quarven
