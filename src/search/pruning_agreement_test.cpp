// The search's bounds against the whole family: with the bounds on, every
// reported laminate and its figures are those of the search that analyses
// every laminate, bit for bit: under the counts bound with each criterion,
// and in the ranking modes whose keys no counts bound may cover (last-ply
// factors, buckling). And the last-ply key of a
// stack: its critical case on an equal key, and a case equal to the
// threshold.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "search/last_ply_strength.h"
#include "search/search.h"
#include "support/laminate_fixture.h"

namespace quarven::search {
namespace {

LoadCase load_case(const char* name, std::initializer_list<float> loads, int criterion,
                   bool strength = true, bool buckling = true) {
  LoadCase c;
  c.name = name;
  c.criterion = criterion;
  int j = 0;
  for (float v : loads) c.loads(++j) = v;
  c.stress_free_temperature = 120;
  c.service_temperature = 21;
  c.moisture = 0.5f;
  c.check_strength = strength;
  c.check_buckling = buckling;
  return c;
}

bool same_bits(float a, float b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

// Runs the search with and without its bounds; the designs must agree in
// every field.
void expect_pruning_changes_nothing(const Family& family, const std::vector<LoadCase>& cases,
                                    Settings settings) {
  settings.prune = true;
  const SearchResult pruned =
      run_search(family, testing::carbon_epoxy_materials(), cases, settings);
  settings.prune = false;
  const SearchResult whole = run_search(family, testing::carbon_epoxy_materials(), cases, settings);
  ASSERT_EQ(pruned.designs.size(), whole.designs.size());
  ASSERT_FALSE(whole.designs.empty());
  for (size_t i = 0; i < whole.designs.size(); ++i) {
    const Design& a = pruned.designs[i];
    const Design& b = whole.designs[i];
    SCOPED_TRACE(::testing::Message() << b.plies << " plies, rank " << b.rank << ": " << b.code);
    EXPECT_EQ(a.plies, b.plies);
    EXPECT_EQ(a.rank, b.rank);
    EXPECT_EQ(a.code, b.code);
    EXPECT_TRUE(same_bits(a.load_factor, b.load_factor)) << a.load_factor << " " << b.load_factor;
    EXPECT_TRUE(same_bits(a.searched_key, b.searched_key));
    EXPECT_EQ(a.outcome, b.outcome);
    EXPECT_EQ(a.critical_case, b.critical_case);
    EXPECT_EQ(a.buckling_critical, b.buckling_critical);
    EXPECT_EQ(a.buckling_m, b.buckling_m);
    EXPECT_EQ(a.buckling_n, b.buckling_n);
    EXPECT_EQ(a.critical_ply, b.critical_ply);
    EXPECT_EQ(a.failure_mode, b.failure_mode);
    EXPECT_EQ(a.meets, b.meets);
  }
}

// Mirrored quad stacks: the family whose membrane cases a bound of the ply
// counts would otherwise cover.
Family quad(int min_plies, int max_plies) {
  Family f;
  f.min_plies = min_plies;
  f.max_plies = max_plies;
  return f;
}

TEST(PruningAgreement, LastPlyRankingFindsWhatTheWholeFamilyFinds) {
  const std::vector<LoadCase> cases = {
      load_case("biaxial", {1, -0.5f, 0, 0, 0, 0}, MAXIMUM_STRESS),
      load_case("shear", {0, 0, 1, 0, 0, 0}, TSAI_WU),
  };
  Settings settings;
  settings.top = 2;
  settings.last_ply = true;
  settings.degradation = 1e-4f;
  expect_pruning_changes_nothing(quad(4, 12), cases, settings);
}

TEST(PruningAgreement, BucklingCasesFindWhatTheWholeFamilyFinds) {
  Settings settings;
  settings.top = 2;
  settings.plate = Plate{150, 100};
  struct Mix {
    const char* name;
    std::vector<LoadCase> cases;
  };
  // A buckling-only case whose strength alone would rank differently, a
  // strength-only case, and a case checked for both.
  const Mix mixes[] = {
      {"buckling only",
       {load_case("compression", {-1, -0.5f, 0, 0, 0, 0}, TSAI_WU, false, true),
        load_case("shear", {0, 0, 2, 0, 0, 0}, TSAI_WU, false, true)}},
      {"buckling only and strength only",
       {load_case("tension", {1, 0.2f, 0, 0, 0, 0}, TSAI_WU, true, false),
        load_case("shear buckling", {0, 0, -3, 0, 0, 0}, MAXIMUM_STRESS, false, true)}},
      {"mixed",
       {load_case("tension", {1, 0.5f, 0, 0, 0, 0}, TSAI_WU, true, false),
        load_case("compression", {-2, 0, 0.5f, 0, 0, 0}, HASHIN, true, true),
        load_case("shear buckling", {0, 0, 1, 0, 0, 0}, PUCK, false, true)}},
  };
  for (const Mix& mix : mixes) {
    SCOPED_TRACE(mix.name);
    expect_pruning_changes_nothing(quad(4, 12), mix.cases, settings);
  }
}

// A membrane case beside a bending one: the counts bound covers the first,
// under each criterion, with the residual stresses of the cooling; the
// balanced family's ±45 plies swapped give ties.
TEST(PruningAgreement, CountsBoundUnderEachCriterionFindsWhatTheWholeFamilyFinds) {
  Settings settings;
  settings.top = 3;
  for (const int criterion : {MAXIMUM_STRESS, TSAI_HILL, TSAI_WU, MAXIMUM_STRAIN, HASHIN, PUCK}) {
    SCOPED_TRACE(criterion);
    const std::vector<LoadCase> cases = {
        load_case("compression and shear", {-2, 0.5f, 0.8f, 0, 0, 0}, criterion),
        load_case("bending", {0, 0, 0, 0.3f, 0, 0}, TSAI_WU)};
    expect_pruning_changes_nothing(quad(4, 12), cases, settings);
  }
}

// The last-ply key of one stack over the given cases below a threshold.
float key_of(const std::vector<LoadCase>& cases, float threshold, int& critical) {
  const Family family = quad(4, 4);
  const Materials materials = testing::carbon_epoxy_materials();
  Context c{family, materials, cases, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  c.last_ply = true;
  c.degradation = 1e-4f;
  LaminateProblem stack;
  const float angles[] = {0, 45, -45, 90, 90, -45, 45, 0};
  for (int k = 1; k <= 8; ++k) {
    stack.plies(k).material = 1;
    stack.plies(k).angle_deg = angles[k - 1];
  }
  return last_ply_key(c, stack, 8, threshold, critical);
}

TEST(LastPlyKey, FirstCaseOfTheSmallestKeyIsCritical) {
  constexpr float kNone = -std::numeric_limits<float>::infinity();
  const LoadCase weak = load_case("weak", {2, 0, 1, 0, 0, 0}, TSAI_WU);
  const LoadCase strong = load_case("strong", {1, 0, 0.5f, 0, 0, 0}, TSAI_WU);
  int critical = -1;
  const float weak_key = key_of({weak}, kNone, critical);
  const float strong_key = key_of({strong}, kNone, critical);
  ASSERT_LT(weak_key, strong_key);

  // Equal keys: the first of them.
  EXPECT_EQ(key_of({strong, weak, weak}, kNone, critical), weak_key);
  EXPECT_EQ(critical, 1);
  LoadCase twin = weak;
  twin.name = "twin";
  EXPECT_EQ(key_of({weak, twin}, kNone, critical), weak_key);
  EXPECT_EQ(critical, 0);

  // A case equal to the threshold is not below it: the next one decides.
  EXPECT_EQ(key_of({strong, weak}, strong_key, critical), weak_key);
  EXPECT_EQ(critical, 1);
  // Below the threshold, the search stops at the first such case.
  EXPECT_EQ(key_of({strong, weak}, std::nextafter(strong_key, INFINITY), critical), strong_key);
  EXPECT_EQ(critical, 0);
}

// A reported design names the first of the cases that give its factor, in
// either ranking.
TEST(LastPlyKey, DesignsNameTheFirstOfEqualCases) {
  const LoadCase strong = load_case("strong", {1, 0, 0.5f, 0, 0, 0}, TSAI_WU);
  const LoadCase weak = load_case("weak", {2, 0, 1, 0, 0, 0}, TSAI_WU);
  LoadCase twin = weak;
  twin.name = "twin";
  for (const bool last_ply : {false, true}) {
    SCOPED_TRACE(last_ply ? "last-ply" : "first-ply");
    Settings settings;
    settings.last_ply = last_ply;
    for (const auto& [cases, critical] :
         {std::pair{std::vector{weak, twin}, 0}, std::pair{std::vector{strong, weak, twin}, 1}}) {
      const SearchResult result =
          run_search(quad(8, 8), testing::carbon_epoxy_materials(), cases, settings);
      ASSERT_EQ(result.designs.size(), 1u);
      EXPECT_EQ(result.designs[0].critical_case, critical);
    }
  }
}

}  // namespace
}  // namespace quarven::search
