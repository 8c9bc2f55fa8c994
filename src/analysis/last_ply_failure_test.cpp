#include "analysis/last_ply_failure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/failure_event_mode.h"
#include "analysis/solve.h"
#include "support/example_problem.h"
#include "support/laminate_fixture.h"

namespace quarven {
namespace {

constexpr int kCriteria[] = {MAXIMUM_STRESS, TSAI_HILL, TSAI_WU, MAXIMUM_STRAIN, HASHIN, PUCK};

// Carbon/epoxy plies at the given angles under the given unit loads.
std::unique_ptr<LaminateProblem> laminate(const std::vector<float>& angles, int criterion,
                                          Resultants loads, bool cured_and_damp = false) {
  testing::LaminateBuilder builder;
  const int m = builder.material(testing::carbon_epoxy(), testing::carbon_epoxy_strengths());
  builder.plies(m, angles);
  if (cured_and_damp) builder.temperatures(120.0f, 21.0f).moisture(0.5f);
  auto p = builder.build_input();
  p->criterion = criterion;
  p->unit_loads = loads;
  return p;
}

Resultants nxx(float value, float nyy = 0) {
  Resultants loads;
  loads(1) = value;
  loads(2) = nyy;
  return loads;
}

// Random problems: up to 24 plies of two materials at angles with a few
// digits, loads of both signs, a temperature and moisture change.
class RandomProblems {
 public:
  explicit RandomProblems(unsigned seed) : random_(seed) {}

  std::unique_ptr<LaminateProblem> next(int criterion) {
    testing::LaminateBuilder builder;
    Material glass = testing::glass_epoxy();
    builder.material(testing::carbon_epoxy(), testing::carbon_epoxy_strengths());
    builder.material(glass, MaterialStrength{1062, 610, 31, 118, 72});
    const int plies = integer(1, 24);
    for (int k = 0; k < plies; ++k) {
      const float angle = static_cast<float>(integer(-180, 180)) / 2;
      builder.plies(integer(1, 2), {angle});
    }
    builder.temperatures(static_cast<float>(integer(20, 180)),
                         static_cast<float>(integer(-60, 40)));
    builder.moisture(static_cast<float>(integer(0, 100)) / 100);
    auto p = builder.build_input();
    p->criterion = criterion;
    for (int j = 1; j <= RESULTANT_COUNT; ++j) {
      p->unit_loads(j) = integer(0, 1) ? static_cast<float>(integer(-300, 300)) / 100 : 0.0f;
    }
    if (p->unit_loads(1) == 0) p->unit_loads(1) = 1.5f;
    return p;
  }

 private:
  int integer(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  std::mt19937 random_;
};

// The problem with `ply` made of a new material: its own with the constants
// the discount leaves it (the matrix's, or the fibres' too), the same
// strengths and expansion.
std::unique_ptr<LaminateProblem> with_discounted_ply(const LaminateProblem& problem, int ply,
                                                     bool fibres, float d) {
  auto p = std::make_unique<LaminateProblem>(problem);
  const int own = p->plies(ply).material;
  Material m = p->materials(own);
  m.e22 = static_cast<float>(double(m.e22) * d);
  m.g12 = static_cast<float>(double(m.g12) * d);
  m.nu12 = static_cast<float>(double(m.nu12) * d);
  if (fibres) m.e11 = static_cast<float>(double(m.e11) * d);
  const int added = ++p->material_count;
  p->materials(added) = m;
  p->strengths(added) = p->strengths(own);
  p->plies(ply).material = added;
  return p;
}

bool same_bits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// What holds of every sequence: factors never decrease, each ply fails at
// most twice and never after a fibre failure, only the last event collapses.
void expect_well_formed(const LastPlyFailure& r, int ply_count) {
  std::vector<int> events_of(ply_count + 1, 0);
  std::vector<bool> fibres_gone(ply_count + 1, false);
  for (int i = 0; i < r.event_count; ++i) {
    const PlyFailureEvent& e = r.events[i];
    SCOPED_TRACE(i);
    ASSERT_GE(e.ply, 1);
    ASSERT_LE(e.ply, ply_count);
    EXPECT_TRUE(e.face == 1 || e.face == 2);
    EXPECT_TRUE(e.mode >= 1 && e.mode <= FAILURE_MODE_COUNT);
    EXPECT_TRUE(e.discount == FIBER || e.discount == MATRIX);
    if (i > 0) {
      EXPECT_GE(e.factor, r.events[i - 1].factor);
    }
    EXPECT_FALSE(fibres_gone[e.ply]) << "ply " << e.ply << " failed after its fibres";
    fibres_gone[e.ply] = failure_event_discount(e.mode) == FIBER || ++events_of[e.ply] == 2;
    EXPECT_EQ(e.discount, fibres_gone[e.ply] ? FIBER : MATRIX);
    EXPECT_EQ(e.collapse, r.collapsed && i == r.event_count - 1);
    if (!e.collapse) {
      EXPECT_TRUE(e.after_known);
    }
  }
}

// The reduced stiffness of a ply, in double.
struct Q {
  double q11, q12, q22;
};
Q q_of(double e1, double e2, double nu12) {
  const double nu21 = nu12 * e2 / e1;
  const double den = 1 - nu12 * nu21;
  return Q{e1 / den, nu12 * e2 / den, e2 / den};
}

// Membrane strains eps_x, eps_y of a [0/90]s under Nxx = 1: [A] of the two
// 0-degree plies and the two 90-degree plies, each 0.125 thick.
std::pair<double, double> cross_ply_strains(const Q& zero, const Q& ninety) {
  const double t = 0.125;
  const double a11 = 2 * t * (zero.q11 + ninety.q22);
  const double a22 = 2 * t * (zero.q22 + ninety.q11);
  const double a12 = 2 * t * (zero.q12 + ninety.q12);
  const double det = a11 * a22 - a12 * a12;
  return std::pair{a22 / det, -a12 / det};
}

TEST(LastPlyFailure, CrossPlyUnderNxxByHand) {
  // [0/90]s of 0.125 mm under Nxx, maximum stress, no residual stresses.
  // The 90-degree plies carry SIG22 = Q12 eps_y + Q22 eps_x and fail in the
  // matrix at Y/SIG22, ply 2 first, ply 3 at once after it; with their E22,
  // G12 and nu12 gone the 0-degree plies carry SIG11 = Q11 eps_x + Q12 eps_y
  // and fail by their fibres at X/SIG11, ply 1, then ply 4 at the same load,
  // which leaves nothing to carry Nxx: a collapse.
  const float d = DEFAULT_DEGRADATION;
  const Material m = testing::carbon_epoxy();
  const MaterialStrength strength = testing::carbon_epoxy_strengths();
  const Q intact = q_of(m.e11, m.e22, m.nu12);
  const Q matrix_gone = q_of(m.e11, double(m.e22) * d, double(m.nu12) * d);
  const auto [ex1, ey1] = cross_ply_strains(intact, intact);
  const double matrix_factor = strength.sig22_tension / (intact.q12 * ey1 + intact.q22 * ex1);
  const auto [ex2, ey2] = cross_ply_strains(intact, matrix_gone);
  const double fibre_factor = strength.sig11_tension / (intact.q11 * ex2 + intact.q12 * ey2);

  auto r = solve_last_ply_failure(*laminate({0, 90, 90, 0}, MAXIMUM_STRESS, nxx(1)));
  ASSERT_EQ(r->outcome, Outcome::failure);
  ASSERT_EQ(r->event_count, 4);
  const struct {
    int ply, mode;
    double factor;
  } expected[] = {{2, MATRIX, matrix_factor},
                  {3, MATRIX, matrix_factor},
                  {1, FIBER, fibre_factor},
                  {4, FIBER, fibre_factor}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r->events[i].ply, expected[i].ply);
    EXPECT_EQ(r->events[i].mode, expected[i].mode);
    EXPECT_NEAR(r->events[i].factor, expected[i].factor, 2e-6 * expected[i].factor);
    EXPECT_EQ(r->events[i].collapse, i == 3);
  }
  // Ply 3 and ply 4 fail at the load already reached (cascades).
  EXPECT_EQ(r->events[1].factor, r->events[0].factor);
  EXPECT_EQ(r->events[3].factor, r->events[2].factor);
  EXPECT_TRUE(r->collapsed);
  EXPECT_EQ(r->last_factor(), r->events[3].factor);
  // Before the fibres fail the laminate strains by eps_x at the fibre factor.
  EXPECT_NEAR(r->events[2].before(1), fibre_factor * ex2, 1e-5 * fibre_factor * ex2);
  // Losing the matrix of the 90-degree plies softens the laminate in x.
  EXPECT_GT(r->events[0].after(1), r->events[0].before(1));
  expect_well_formed(*r, 4);
}

TEST(LastPlyFailure, CrossPlyUnderCompressionFailsInTheFibresOfItsZeroPlies) {
  // [0/90]s under Nxx = -1, Hashin and Puck, no residual stresses. The
  // 0-degree plies carry SIG11 = Q11 eps_x + Q12 eps_y, about 15 times the
  // SIG22 of the 90-degree plies, against an Xc only 6 times Yc: their fibres
  // fail first, at Xc/|SIG11| (both criteria reduce to |SIG11| = Xc there),
  // ply 1 before ply 4 on the tie. A fibre discount takes ply 1 out of Nxx:
  // the laminate, no longer symmetric, bends, and every other ply fails at
  // once in turn: ply 2 beside it in transverse compression, ply 4 in its
  // fibres, ply 3 on its far face in transverse tension, the collapse. The
  // last-ply factor is the fibre factor: the 90-degree plies, which alone
  // would hold to nearly three times it, go down with the fibres.
  const Material m = testing::carbon_epoxy();
  const MaterialStrength strength = testing::carbon_epoxy_strengths();
  const Q intact = q_of(m.e11, m.e22, m.nu12);
  const auto [ex, ey] = cross_ply_strains(intact, intact);
  const double fibre_factor = strength.sig11_compression / (intact.q11 * ex + intact.q12 * ey);
  // The 90-degree plies would hold to Yc/|SIG22| with the 0-degree fibres
  // intact: far above the fibre factor.
  EXPECT_GT(strength.sig22_compression / (intact.q22 * ex + intact.q12 * ey), 2.5 * fibre_factor);
  const struct {
    int criterion;
    int compression_mode, tension_mode;
  } cases[] = {{HASHIN, MATRIX_COMPRESSION, MATRIX_TENSION}, {PUCK, IFF_C, IFF_A}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.criterion);
    auto problem = laminate({0, 90, 90, 0}, c.criterion, nxx(-1));
    auto r = solve_last_ply_failure(*problem);
    ASSERT_EQ(r->outcome, Outcome::failure);
    ASSERT_EQ(r->event_count, 4);
    const struct {
      int ply, mode, discount;
    } expected[] = {{1, FIBER_COMPRESSION, FIBER},
                    {2, c.compression_mode, MATRIX},
                    {4, FIBER_COMPRESSION, FIBER},
                    {3, c.tension_mode, MATRIX}};
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(r->events[i].ply, expected[i].ply);
      EXPECT_EQ(r->events[i].mode, expected[i].mode);
      EXPECT_EQ(r->events[i].discount, expected[i].discount);
      EXPECT_EQ(r->events[i].factor, r->events[0].factor);
    }
    EXPECT_NEAR(r->events[0].factor, fibre_factor, 2e-6 * fibre_factor);
    EXPECT_TRUE(r->collapsed);
    EXPECT_EQ(r->last_factor(), r->events[0].factor);
    expect_well_formed(*r, 4);
  }
}

TEST(LastPlyFailure, CascadeFailsAPlyAtTheLoadReached) {
  // After ply 2's discount ply 3 alone would fail below ply 2's factor: it
  // fails at ply 2's instead.
  auto problem = laminate({0, 90, 90, 0}, MAXIMUM_STRESS, nxx(1));
  auto r = solve_last_ply_failure(*problem);
  ASSERT_GE(r->event_count, 2);
  ASSERT_EQ(r->events[0].ply, 2);
  auto own = solve_given_loads(*with_discounted_ply(*problem, 2, false, DEFAULT_DEGRADATION));
  ASSERT_EQ(own.critical_ply, 3);
  EXPECT_LT(own.load_factor, r->events[0].factor);
  EXPECT_EQ(r->events[1].ply, 3);
  EXPECT_EQ(r->events[1].factor, r->events[0].factor);
}

TEST(LastPlyFailure, AngleplyCollapsesAtItsMatrixFailures) {
  // [+-45]s under Nxx: once the matrix has gone from every ply the fibres
  // alone form a mechanism; the laminate collapses without a fibre failure.
  for (int criterion : kCriteria) {
    SCOPED_TRACE(criterion);
    auto r = solve_last_ply_failure(*laminate({45, -45, -45, 45}, criterion, nxx(1)));
    ASSERT_EQ(r->outcome, Outcome::failure);
    ASSERT_TRUE(r->collapsed);
    for (int i = 0; i < r->event_count; ++i) {
      EXPECT_EQ(failure_event_discount(r->events[i].mode), MATRIX) << i;
    }
    expect_well_formed(*r, 4);
  }
}

TEST(LastPlyFailure, APlyFailsInItsMatrixThenInItsFibres) {
  // [0/90]s under equal Nxx and Nyy: every ply loses its matrix first, the
  // fibres of both directions carry on, then fail.
  auto r = solve_last_ply_failure(*laminate({0, 90, 90, 0}, MAXIMUM_STRESS, nxx(1, 1)));
  ASSERT_EQ(r->outcome, Outcome::failure);
  ASSERT_GE(r->event_count, 5);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(r->events[i].mode, MATRIX) << i;
  const PlyFailureEvent& fifth = r->events[4];
  EXPECT_EQ(fifth.mode, FIBER);
  EXPECT_GT(fifth.factor, r->events[3].factor);
  EXPECT_TRUE(r->collapsed);
  expect_well_formed(*r, 4);
}

TEST(LastPlyFailure, SecondEventIsFirstPlyFailureOfTheDiscountedLaminate) {
  // With the first failed ply made of its discounted material, the first-ply
  // failure of that laminate (stiffness, [ABD] and residual stresses
  // recomputed) is the second event, or lies below the first event's load
  // and is a cascade to it. Random problems with temperature and moisture
  // changes, every criterion.
  RandomProblems random(27);
  int checked = 0;
  for (int n = 0; n < 300; ++n) {
    const int criterion = kCriteria[n % std::size(kCriteria)];
    auto problem = random.next(criterion);
    auto r = solve_last_ply_failure(*problem);
    if (r->event_count < 2) continue;
    const PlyFailureEvent& first = r->events[0];
    const PlyFailureEvent& second = r->events[1];
    SCOPED_TRACE(n);
    auto discounted =
        with_discounted_ply(*problem, first.ply, first.discount == FIBER, DEFAULT_DEGRADATION);
    const GivenLoadsSolution own = solve_given_loads(*discounted);
    if (first.discount == FIBER && own.critical_ply == first.ply) continue;  // fails no more
    if (own.outcome == Outcome::fails_without_load) {
      EXPECT_EQ(second.ply, own.state->residual_failure_ply);
      EXPECT_TRUE(same_bits(second.factor, first.factor));
    } else {
      ASSERT_EQ(own.outcome, Outcome::failure);
      EXPECT_EQ(second.ply, own.critical_ply);
      EXPECT_TRUE(same_bits(second.factor, std::max(own.load_factor, first.factor)));
      if (criterion_has_modes(criterion)) {
        EXPECT_EQ(second.mode, own.failure_mode);
      }
    }
    ++checked;
  }
  EXPECT_GT(checked, 100);
}

TEST(LastPlyFailure, ResidualStressesFollowTheDiscount) {
  // A cured and damp [0/90]s: the 90-degree plies hold the 0-degree ones
  // with a residual SIG11 of their own. Once the 90-degree plies have lost
  // their matrix they hold nothing, the residual stresses recomputed from
  // the discounted stiffness are nearly gone, and the 0-degree plies' fibres
  // fail where those of the dry laminate do, at X / (Nxx / 0.25) = 375.
  auto damp = laminate({0, 90, 90, 0}, MAXIMUM_STRESS, nxx(1), true);
  const GivenLoadsSolution intact = solve_given_loads(*damp);
  const float held = intact.state->residual_stress_12(1, 1, 1);
  // Kept, it would move the fibre factor by held / 4, more than a whole unit.
  EXPECT_GT(std::fabs(held), 4.0f);
  auto dry = solve_last_ply_failure(*laminate({0, 90, 90, 0}, MAXIMUM_STRESS, nxx(1)));
  auto r = solve_last_ply_failure(*damp);
  ASSERT_EQ(r->event_count, 4);
  EXPECT_EQ(r->events[2].mode, FIBER);
  EXPECT_NEAR(r->events[2].factor, 375.0f, 0.01f);
  EXPECT_NEAR(r->events[2].factor, dry->events[2].factor, 0.01f);
  // The matrix failures do feel the residual stresses.
  EXPECT_NE(r->events[0].factor, dry->events[0].factor);
}

TEST(LastPlyFailure, WithoutDiscountEachPlyFailsAtItsOwnFirstPlyFactor) {
  // d = 1 changes nothing: every ply fails at the factor the criterion gives
  // it in the intact laminate, in the order of those factors (the lower ply
  // first), once if by its fibres and twice in a row otherwise.
  RandomProblems random(1);
  for (int n = 0; n < 60; ++n) {
    const int criterion = kCriteria[n % std::size(kCriteria)];
    auto problem = random.next(criterion);
    SCOPED_TRACE(n);
    auto r = solve_last_ply_failure(*problem, 1.0f);
    if (r->outcome != Outcome::failure) continue;

    // Each ply's own factor: the criterion over that ply alone.
    const GivenLoadsSolution solution = solve_given_loads(*problem);
    LaminateProblem& p = *solution.state;
    prepare_laminate(p);
    set_up_load_only(p);
    for (int j = 1; j <= RESULTANT_COUNT; ++j) p.mechanical_loads(j) = p.unit_loads(j);
    run_stress_analysis(p);
    const PlyStresses load = p.ply_stress_12;
    const PlyStresses residual = p.residual_stress_12;
    struct Own {
      float factor;
      int ply;
    };
    std::vector<Own> own;
    for (int k = 1; k <= p.ply_count; ++k) {
      p.ply_stress_12 = PlyStresses{};
      p.residual_stress_12 = PlyStresses{};
      for (int face = 1; face <= FACES; ++face) {
        for (int c = 1; c <= 3; ++c) {
          p.ply_stress_12(c, k, face) = load(c, k, face);
          p.residual_stress_12(c, k, face) = residual(c, k, face);
        }
      }
      p.critical_ply = 0;
      apply_criterion(p);
      ASSERT_NE(p.critical_ply, FAILS_WITHOUT_LOAD);
      if (p.critical_ply == k) own.push_back({p.load_factor, k});
    }
    std::stable_sort(own.begin(), own.end(),
                     [](const Own& a, const Own& b) { return a.factor < b.factor; });
    int i = 0;
    for (const Own& o : own) {
      ASSERT_LT(i, r->event_count);
      EXPECT_EQ(r->events[i].ply, o.ply);
      EXPECT_TRUE(same_bits(r->events[i].factor, o.factor));
      if (r->events[i++].discount == FIBER) continue;
      ASSERT_LT(i, r->event_count);
      EXPECT_EQ(r->events[i].ply, o.ply);
      EXPECT_TRUE(same_bits(r->events[i++].factor, o.factor));
    }
    EXPECT_EQ(i, r->event_count);
    EXPECT_FALSE(r->collapsed);
  }
}

TEST(LastPlyFailure, FirstEventIsFirstPlyFailureBitForBit) {
  RandomProblems random(2026);
  int failures = 0;
  int without_load = 0;
  for (int n = 0; n < 600; ++n) {
    const int criterion = kCriteria[n % std::size(kCriteria)];
    auto problem = random.next(criterion);
    SCOPED_TRACE(n);
    const GivenLoadsSolution first = solve_given_loads(*problem);
    auto r = solve_last_ply_failure(*problem);
    ASSERT_EQ(r->outcome, first.outcome);
    expect_well_formed(*r, first.state->ply_count);
    if (first.outcome == Outcome::fails_without_load) ++without_load;
    if (first.outcome != Outcome::failure) {
      EXPECT_EQ(r->event_count, 0);
      continue;
    }
    ++failures;
    const PlyFailureEvent& e = r->events[0];
    EXPECT_TRUE(same_bits(e.factor, first.load_factor));
    EXPECT_EQ(e.ply, first.critical_ply);
    EXPECT_EQ(e.face, first.state->critical_face);
    if (criterion_has_modes(criterion)) {
      EXPECT_EQ(e.mode, first.failure_mode);
    }
    for (int j = 1; j <= 6; ++j) {
      EXPECT_TRUE(same_bits(e.before(j), first.state->midplane_strains(j))) << j;
    }
  }
  EXPECT_GT(failures, 300);
  EXPECT_GT(without_load, 0);
}

TEST(LastPlyFailure, EachEventIsNamedInItsCriterionsWords) {
  // The example laminate under Nxx: the 90-degree plies fail in the matrix
  // under every criterion, in transverse tension. The criteria that name
  // modes give theirs; the two of Tsai the largest strength ratio.
  const struct {
    int criterion;
    int mode;
  } cases[] = {{MAXIMUM_STRESS, MATRIX}, {TSAI_HILL, MATRIX},      {TSAI_WU, MATRIX},
               {MAXIMUM_STRAIN, MATRIX}, {HASHIN, MATRIX_TENSION}, {PUCK, IFF_A}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.criterion);
    auto r = solve_last_ply_failure(*fixtures::example_problem(c.criterion));
    ASSERT_EQ(r->outcome, Outcome::failure);
    EXPECT_EQ(r->events[0].ply, 4);
    EXPECT_EQ(r->events[0].mode, c.mode);
    EXPECT_EQ(r->events[0].discount, MATRIX);
  }
}

TEST(LastPlyFailure, RefusesADegradationOutsideZeroToOne) {
  auto problem = laminate({0, 90, 90, 0}, TSAI_WU, nxx(1));
  for (float d : {0.0f, -1e-6f, 1.5f, std::nanf("")}) {
    EXPECT_THROW(solve_last_ply_failure(*problem, d), InvalidProblem) << d;
  }
  EXPECT_NO_THROW(solve_last_ply_failure(*problem, 1.0f));
}

TEST(LastPlyFailure, FailsWithoutLoadBeforeAnyEvent) {
  auto problem = laminate({0, 90, 90, 0}, MAXIMUM_STRESS, nxx(1));
  problem->stress_free_temperature = 900;  // far too hot a cure
  auto r = solve_last_ply_failure(*problem);
  EXPECT_EQ(r->outcome, Outcome::fails_without_load);
  EXPECT_EQ(r->event_count, 0);
}

// Loads whose stresses in ply axes are zero in some component (shear on a
// cross-ply, tension on a unidirectional ply): the sign of that zero must not
// decide whether the laminate fails without load. Each criterion's last-ply
// analysis starts as its first-ply analysis does, bit for bit.
TEST(LastPlyFailure, StartsWhereFirstPlyFailureDoesUnderZeroStressComponents) {
  const std::vector<float> cross = {0, 90, 90, 0};
  const std::vector<float> unidirectional = {0, 0};
  struct Case {
    const std::vector<float>* angles;
    int load;  // the one unit load, 1..6
    float value;
    float moisture;
  };
  const Case cases[] = {{&cross, 3, 0.5f, 1.2f},          {&cross, 3, -0.5f, 1.2f},
                        {&cross, 3, 0.5f, 0.3f},          {&cross, 1, 1.0f, 1.2f},
                        {&unidirectional, 1, 1.0f, 1.2f}, {&unidirectional, 2, -1.0f, 0.8f},
                        {&cross, 6, 0.5f, 1.2f}};
  int without_load = 0;
  for (int criterion : kCriteria) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "criterion " << criterion << ", load " << c.load << " = "
                                        << c.value << ", moisture " << c.moisture);
      Resultants loads;
      loads(c.load) = c.value;
      auto problem = laminate(*c.angles, criterion, loads);
      problem->delta_moisture = c.moisture;
      const GivenLoadsSolution first = solve_given_loads(*problem);
      auto r = solve_last_ply_failure(*problem);
      ASSERT_EQ(r->outcome, first.outcome);
      // The table commands analyse both in one record, one after the other:
      // the first-ply analysis leaves the record's changes as they were.
      LastPlyFailure after_first_ply;
      solve_given_loads_in_place(*problem);
      solve_last_ply_failure_in_place(*problem, DEFAULT_DEGRADATION, after_first_ply);
      EXPECT_EQ(after_first_ply.outcome, first.outcome);
      EXPECT_EQ(after_first_ply.event_count, r->event_count);
      if (first.outcome != Outcome::failure) {
        EXPECT_EQ(r->event_count, 0);
        without_load += first.outcome == Outcome::fails_without_load;
        continue;
      }
      EXPECT_TRUE(same_bits(r->events[0].factor, first.load_factor));
      EXPECT_EQ(r->events[0].ply, first.critical_ply);
      EXPECT_EQ(r->events[0].face, first.state->critical_face);
    }
  }
  EXPECT_GT(without_load, 0);
}

TEST(LastPlyFailure, LoadsTooLargeForTheSquaresOfTheirStressesStillFail) {
  for (int criterion : kCriteria) {
    SCOPED_TRACE(criterion);
    auto unit = laminate({0, 90, 90, 0}, criterion, nxx(-1), true);
    auto large = laminate({0, 90, 90, 0}, criterion, nxx(std::ldexp(-1.0f, 83)), true);
    const auto a = solve_last_ply_failure(*unit);
    const auto b = solve_last_ply_failure(*large);
    ASSERT_EQ(a->outcome, Outcome::failure);
    ASSERT_EQ(b->outcome, Outcome::failure);
    ASSERT_EQ(b->event_count, a->event_count);
    for (int i = 0; i < a->event_count; ++i) {
      EXPECT_EQ(b->events[i].factor, std::ldexp(a->events[i].factor, -83)) << i;
      EXPECT_EQ(b->events[i].ply, a->events[i].ply) << i;
      EXPECT_EQ(b->events[i].before(1), a->events[i].before(1)) << i;
    }
    EXPECT_EQ(b->collapsed, a->collapsed);
    EXPECT_EQ(large->unit_loads(1), std::ldexp(-1.0f, 83));  // the problem as given
  }
}

}  // namespace
}  // namespace quarven
