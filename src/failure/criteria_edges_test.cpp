// Each failure rule at both of its edges, tension and compression, on a ply
// whose paired strengths and allowables all differ: a rule that reads the
// value of the other sign moves the outcome. And the order that names a
// face's mode when two of its modes reach failure at the same factor.
#include <gtest/gtest.h>

#include <cmath>

#include "failure/criteria.h"
#include "support/asymmetric_material.h"
#include "support/criterion_test_problem.h"

namespace quarven {
namespace {

using testing_support::asymmetric_parameters;
using testing_support::CriterionProblem;
using testing_support::kAsymmetricStrengths;
using testing_support::Stress12;

constexpr int KEPT = 42;  // critical_ply before the call: no face gave a factor

void apply(int criterion, LaminateProblem& p) {
  switch (criterion) {
    case MAXIMUM_STRESS:
      return apply_max_stress_criterion(p);
    case MAXIMUM_STRAIN:
      return apply_max_strain_criterion(p);
    case HASHIN:
      return apply_hashin_criterion(p);
    case PUCK:
      return apply_puck_criterion(p);
    default:
      FAIL() << "no such criterion here";
  }
}

// One face under a load and a residual state. `holds` is the expectation
// that the face takes some load (critical ply 1); otherwise the residual
// stresses alone fail it.
struct EdgeCase {
  const char* name;
  int criterion;
  bool parameters;  // the material's own allowables and ST; else derived ones
  Stress12 load;
  Stress12 residual;
  bool holds;
};

void check_edge(const EdgeCase& c) {
  SCOPED_TRACE(c.name);
  CriterionProblem p(1, kAsymmetricStrengths);
  if (c.parameters) p->criterion_parameters = asymmetric_parameters();
  p.ply(1, c.load, c.residual);
  p->critical_ply = KEPT;
  apply(c.criterion, *p);
  EXPECT_EQ(p->critical_ply, c.holds ? 1 : FAILS_WITHOUT_LOAD);
}

float beyond(float x) {
  return std::nextafter(x, x > 0 ? INFINITY : -INFINITY);
}
float inside(float x) {
  return std::nextafter(x, 0.0f);
}

// A residual stress exactly at an allowable: maximum stress still holds
// (strict comparisons), the other rules fail at it. Just inside every rule
// holds; just beyond maximum stress fails too. Each edge on both sides.
TEST(FailureRuleEdges, ResidualStressAtEachAllowableOnBothSides) {
  // The material's strain allowables times its moduli: 2^-7 E11, 2^-8 E11,
  // 2^-9 E22, 2^-6 E22, 2^-7 G12 (exact, and the strains of them exact).
  const float e1t = 1093.75f, e1c = -546.875f, e2t = 19.53125f, e2c = -156.25f, g = 39.0625f;
  const EdgeCase cases[] = {
      // Maximum stress: at Xt, -Xc, Yt, -Yc, +-S holds; beyond fails.
      {"max stress at Xt", MAXIMUM_STRESS, false, {1, 0, 0}, {1500, 0, 0}, true},
      {"max stress beyond Xt", MAXIMUM_STRESS, false, {1, 0, 0}, {beyond(1500), 0, 0}, false},
      {"max stress at -Xc", MAXIMUM_STRESS, false, {-1, 0, 0}, {-1200, 0, 0}, true},
      {"max stress beyond -Xc", MAXIMUM_STRESS, false, {-1, 0, 0}, {beyond(-1200), 0, 0}, false},
      {"max stress at Yt", MAXIMUM_STRESS, false, {0, 1, 0}, {0, 50, 0}, true},
      {"max stress beyond Yt", MAXIMUM_STRESS, false, {0, 1, 0}, {0, beyond(50), 0}, false},
      {"max stress at -Yc", MAXIMUM_STRESS, false, {0, -1, 0}, {0, -250, 0}, true},
      {"max stress beyond -Yc", MAXIMUM_STRESS, false, {0, -1, 0}, {0, beyond(-250), 0}, false},
      {"max stress at -S", MAXIMUM_STRESS, false, {0, 0, -1}, {0, 0, -70}, true},
      {"max stress beyond -S", MAXIMUM_STRESS, false, {0, 0, -1}, {0, 0, beyond(-70)}, false},
      // Maximum strain with the allowables given: at each fails, inside holds.
      {"max strain at eps1t", MAXIMUM_STRAIN, true, {1, 0, 0}, {e1t, 0, 0}, false},
      {"max strain inside eps1t", MAXIMUM_STRAIN, true, {1, 0, 0}, {inside(e1t), 0, 0}, true},
      {"max strain at -eps1c", MAXIMUM_STRAIN, true, {-1, 0, 0}, {e1c, 0, 0}, false},
      {"max strain inside -eps1c", MAXIMUM_STRAIN, true, {-1, 0, 0}, {inside(e1c), 0, 0}, true},
      {"max strain at eps2t", MAXIMUM_STRAIN, true, {0, 1, 0}, {0, e2t, 0}, false},
      {"max strain inside eps2t", MAXIMUM_STRAIN, true, {0, 1, 0}, {0, inside(e2t), 0}, true},
      {"max strain at -eps2c", MAXIMUM_STRAIN, true, {0, -1, 0}, {0, e2c, 0}, false},
      {"max strain inside -eps2c", MAXIMUM_STRAIN, true, {0, -1, 0}, {0, inside(e2c), 0}, true},
      {"max strain at gamma12", MAXIMUM_STRAIN, true, {0, 0, 1}, {0, 0, g}, false},
      {"max strain at -gamma12", MAXIMUM_STRAIN, true, {0, 0, -1}, {0, 0, -g}, false},
      {"max strain inside -gamma12", MAXIMUM_STRAIN, true, {0, 0, -1}, {0, 0, inside(-g)}, true},
      // Maximum strain with allowables derived from the strengths: Xc/E11.
      {"derived strain at -Xc/E11", MAXIMUM_STRAIN, false, {-1, 0, 0}, {-1200, 0, 0}, false},
      {"derived strain inside -Xc/E11",
       MAXIMUM_STRAIN,
       false,
       {-1, 0, 0},
       {inside(-1200), 0, 0},
       true},
      {"derived strain at Xt/E11", MAXIMUM_STRAIN, false, {1, 0, 0}, {1500, 0, 0}, false},
      {"derived strain at -Yc/E22", MAXIMUM_STRAIN, false, {0, -1, 0}, {0, -250, 0}, false},
      {"derived strain inside -Yc/E22",
       MAXIMUM_STRAIN,
       false,
       {0, -1, 0},
       {0, inside(-250), 0},
       true},
      // Hashin: each of its four modes reaches 1 at its strength.
      {"Hashin at Xt", HASHIN, false, {1, 0, 0}, {1500, 0, 0}, false},
      {"Hashin inside Xt", HASHIN, false, {1, 0, 0}, {inside(1500), 0, 0}, true},
      {"Hashin at -Xc", HASHIN, false, {-1, 0, 0}, {-1200, 0, 0}, false},
      {"Hashin inside -Xc", HASHIN, false, {-1, 0, 0}, {inside(-1200), 0, 0}, true},
      {"Hashin at Yt", HASHIN, false, {0, 1, 0}, {0, 50, 0}, false},
      {"Hashin inside Yt", HASHIN, false, {0, 1, 0}, {0, inside(50), 0}, true},
      // (-250/200)^2 + ((250/200)^2 - 1) (-250/250) = 1 with ST 100, exactly.
      {"Hashin at -Yc, ST given", HASHIN, true, {0, -1, 0}, {0, -250, 0}, false},
      {"Hashin inside -Yc, ST given", HASHIN, true, {0, -1, 0}, {0, inside(-250), 0}, true},
      {"Hashin at -Yc, ST Yc/2", HASHIN, false, {0, -1, 0}, {0, -250, 0}, false},
      {"Hashin at -S", HASHIN, false, {0, 0, -1}, {0, 0, -70}, false},
      // Puck: fibre stress at Xt and -Xc, the action plane at Yt, -Yc and S.
      {"Puck at Xt", PUCK, true, {1, 0, 0}, {1500, 0, 0}, false},
      {"Puck inside Xt", PUCK, true, {1, 0, 0}, {inside(1500), 0, 0}, true},
      {"Puck at -Xc", PUCK, true, {-1, 0, 0}, {-1200, 0, 0}, false},
      {"Puck inside -Xc", PUCK, true, {-1, 0, 0}, {inside(-1200), 0, 0}, true},
      {"Puck at -Yc", PUCK, true, {0, -1, 0}, {0, -250, 0}, false},
      {"Puck inside -Yc", PUCK, true, {0, -1, 0}, {0, inside(-250), 0}, true},
      {"Puck at -S", PUCK, true, {0, 0, -1}, {0, 0, -70}, false},
  };
  for (const EdgeCase& c : cases) check_edge(c);
}

// One face under the load alone: the factor and mode of each direction of
// each component, compression as well as tension.
struct SideCase {
  const char* name;
  int criterion;
  bool parameters;
  Stress12 load;
  float load_factor;
  int mode;
};

void check_side(const SideCase& c) {
  SCOPED_TRACE(c.name);
  CriterionProblem p(1, kAsymmetricStrengths);
  if (c.parameters) p->criterion_parameters = asymmetric_parameters();
  p.ply(1, c.load);
  apply(c.criterion, *p);
  EXPECT_EQ(p->critical_ply, 1);
  EXPECT_EQ(p->load_factor, c.load_factor);
  EXPECT_EQ(p->failure_mode, c.mode);
}

TEST(FailureRuleEdges, EachSideOfEachComponentTakesItsOwnAllowable) {
  const SideCase cases[] = {
      // Strain allowable times modulus; across the fibres the Poisson strain
      // along them stays far from its allowable.
      {"max strain, fibre tension", MAXIMUM_STRAIN, true, {1, 0, 0}, 1093.75f, FIBER},
      {"max strain, fibre compression", MAXIMUM_STRAIN, true, {-1, 0, 0}, 546.875f, FIBER},
      {"max strain, transverse tension", MAXIMUM_STRAIN, true, {0, 1, 0}, 19.53125f, MATRIX},
      {"max strain, transverse compression", MAXIMUM_STRAIN, true, {0, -1, 0}, 156.25f, MATRIX},
      {"max strain, negative shear", MAXIMUM_STRAIN, true, {0, 0, -1}, 39.0625f, SHEAR},
      {"derived strain, fibre compression", MAXIMUM_STRAIN, false, {-1, 0, 0}, 1200, FIBER},
      {"derived strain, transverse compression", MAXIMUM_STRAIN, false, {0, -1, 0}, 250, MATRIX},
      {"max stress, fibre compression", MAXIMUM_STRESS, false, {-1, 0, 0}, 1200, FIBER},
      {"max stress, transverse compression", MAXIMUM_STRESS, false, {0, -1, 0}, 250, MATRIX},
      {"Hashin, fibre tension", HASHIN, true, {1, 0, 0}, 1500, FIBER_TENSION},
      {"Hashin, fibre compression", HASHIN, true, {-1, 0, 0}, 1200, FIBER_COMPRESSION},
      {"Hashin, matrix tension", HASHIN, true, {0, 1, 0}, 50, MATRIX_TENSION},
      {"Hashin, matrix compression", HASHIN, true, {0, -1, 0}, 250, MATRIX_COMPRESSION},
      // Mode B under the load alone, p(-) 0.25: (sqrt(1 + 0.125^2) - 0.125)/70 per unit.
      {"Puck, fibre compression", PUCK, true, {-1, 0, 0}, 1200, FIBER_COMPRESSION},
      {"Puck, compression and shear (mode B)",
       PUCK,
       true,
       {0, -0.5f, 1},
       static_cast<float>(70 / (std::sqrt(1 + 0.125 * 0.125) - 0.125)),
       IFF_B},
  };
  for (const SideCase& c : cases) check_side(c);
}

// Hashin's matrix compression with ST given and a shear: the measure
// (s2/200)^2 + 0.5625 s2/250 + (t12/70)^2 with ST 100, not Yc/2 (125).
// Along s2 = -250 t, t12 = 70 t: 2.5625 t^2 - 0.5625 t = 1.
TEST(FailureRuleEdges, HashinMatrixCompressionReadsTheTransverseShearStrength) {
  CriterionProblem p(1, kAsymmetricStrengths);
  p->criterion_parameters = asymmetric_parameters();
  p.ply(1, {0, -250, 70});
  apply_hashin_criterion(*p);
  EXPECT_EQ(p->load_factor,
            static_cast<float>((0.5625 + std::sqrt(0.5625 * 0.5625 + 4 * 2.5625)) / (2 * 2.5625)));
  EXPECT_EQ(p->failure_mode, MATRIX_COMPRESSION);
  // With ST Yc/2 the measure is (s2/250)^2 + (t12/70)^2: t = sqrt(1/2).
  p->criterion_parameters.transverse_shear_strength = 0;
  apply_hashin_criterion(*p);
  EXPECT_EQ(p->load_factor, static_cast<float>(std::sqrt(0.5)));
}

// Two modes of one face reach failure at the same factor, exactly: the
// fibre names the event. Each mode alone is shown at that factor first, so
// that the other choice of mode would be seen.
struct TieCase {
  const char* name;
  int criterion;
  Stress12 fibre_load;  // alone, fails the fibres at `factor`
  Stress12 other_load;  // alone, fails otherwise at `factor`
  float factor;
  int fibre_mode;
  int other_mode;
};

TEST(FailureRuleEdges, FibreNamesTheFaceOnAnEqualFactor) {
  const TieCase cases[] = {
      // 1500/30 = 1200/24 = 50 = Yt/1.
      {"max stress, fibre tension and matrix",
       MAXIMUM_STRESS,
       {30, 0, 0},
       {0, 1, 0},
       50,
       FIBER,
       MATRIX},
      {"Hashin, fibre tension and matrix tension",
       HASHIN,
       {30, 0, 0},
       {0, 1, 0},
       50,
       FIBER_TENSION,
       MATRIX_TENSION},
      {"Hashin, fibre compression and matrix tension",
       HASHIN,
       {-24, 0, 0},
       {0, 1, 0},
       50,
       FIBER_COMPRESSION,
       MATRIX_TENSION},
      {"Puck, fibre tension and mode A", PUCK, {30, 0, 0}, {0, 1, 0}, 50, FIBER_TENSION, IFF_A},
      {"Puck, fibre compression and mode A",
       PUCK,
       {-24, 0, 0},
       {0, 1, 0},
       50,
       FIBER_COMPRESSION,
       IFF_A},
      // 1200/4.8 is not exact; Yc/5 = 50 in mode C and 1500/30 in tension.
      {"Puck, fibre tension and mode C", PUCK, {30, 0, 0}, {0, -5, 0}, 50, FIBER_TENSION, IFF_C},
  };
  for (const TieCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& [load, mode] :
         {std::pair{c.fibre_load, c.fibre_mode}, std::pair{c.other_load, c.other_mode}}) {
      CriterionProblem alone(1, kAsymmetricStrengths);
      alone.ply(1, load);
      apply(c.criterion, *alone);
      ASSERT_EQ(alone->load_factor, c.factor);
      ASSERT_EQ(alone->failure_mode, mode);
    }
    const Stress12 both{c.fibre_load.sig11, c.other_load.sig22, 0};
    CriterionProblem p(1, kAsymmetricStrengths);
    p.ply(1, both);
    apply(c.criterion, *p);
    EXPECT_EQ(p->load_factor, c.factor);
    EXPECT_EQ(p->failure_mode, c.fibre_mode);
  }
}

}  // namespace
}  // namespace quarven
