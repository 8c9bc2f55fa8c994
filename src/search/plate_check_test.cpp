// The design search with a plate: every stack's factor the smaller of its
// strength and buckling factors, as the library gives them one laminate at
// a time, the best found as analysing every stack finds them.
#include "search/plate_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/solve.h"
#include "layup/layup_code.h"
#include "support/laminate_fixture.h"

namespace quarven::search {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

LoadCase plate_case(const char* name, float nxx, float nyy, float nxy, bool strength,
                    bool buckling) {
  LoadCase c;
  c.name = name;
  c.loads(1) = nxx;
  c.loads(2) = nyy;
  c.loads(3) = nxy;
  c.check_strength = strength;
  c.check_buckling = buckling;
  return c;
}

struct Key {
  float value = kInf;
  bool buckling = false;  // set by the buckling of a case
};

// The library, one laminate at a time: each case's strength when it checks
// it, its buckling as a plate when it checks that.
Key library_key(const std::vector<LayupPly>& plies, const std::vector<LoadCase>& cases,
                const Plate& plate, BucklingMethod method) {
  Key key;
  for (const LoadCase& c : cases) {
    auto p = std::make_unique<LaminateProblem>();
    const Materials m = testing::carbon_epoxy_materials();
    p->material_count = 1;
    p->materials = m.materials;
    p->strengths = m.strengths;
    put_layup(plies, *p);
    p->criterion = TSAI_WU;
    p->unit_loads = c.loads;
    const GivenLoadsSolution s = solve_given_loads(*p);
    if (c.check_strength) {
      const float k = s.outcome == GivenLoadsSolution::Outcome::failure ? s.load_factor : kInf;
      if (k < key.value) key = {k, false};
    }
    if (c.check_buckling) {
      const Buckling b = plate_buckling(bending_stiffness(s.state->abd), plate,
                                        {c.loads(1), c.loads(2), c.loads(3)}, {method});
      const float k = has_factor(b.status) ? b.factor : kInf;
      if (k < key.value) key = {k, true};
    }
  }
  return key;
}

TEST(DesignSearchWithPlate, FindsWhatAnalysingEveryLaminateFinds) {
  // Strength alone under one case, buckling alone under another, both under
  // a third with shear: a 500 x 125 mm panel.
  const std::vector<LoadCase> cases = {plate_case("strength", -10000, -375, 0, true, false),
                                       plate_case("buckling", -100, -12.5f, 0, false, true),
                                       plate_case("shear", 0, 0, 30, true, true)};
  const Plate plate{500, 125};
  for (BucklingMethod method :
       {BucklingMethod::orthotropic, BucklingMethod::ritz, BucklingMethod::automatic}) {
    SCOPED_TRACE(std::string(buckling_method_name(method)));
    Family f;
    f.min_plies = 8;
    f.max_plies = method == BucklingMethod::orthotropic ? 12 : 8;
    f.min_share = 0;
    f.max_run = 0;
    Settings settings;
    settings.top = 3;
    settings.threads = 2;
    settings.plate = plate;
    settings.buckling_method = method;
    const SearchResult result = run_search(f, testing::carbon_epoxy_materials(), cases, settings);

    // Every mirrored, balanced stack of 0, ±45 and 90, by the library.
    std::map<int, std::vector<std::pair<float, std::string>>> expected;
    const float kinds[] = {0, 45, -45, 90};
    for (int n = f.min_plies; n <= f.max_plies; n += 2) {
      const int half = n / 2;
      int stacks = 1;
      for (int k = 0; k < half; ++k) stacks *= 4;
      for (int code = 0; code < stacks; ++code) {
        std::vector<LayupPly> plies;
        int rest = code, plus = 0, minus = 0;
        for (int k = 0; k < half; ++k, rest /= 4) {
          const float angle = kinds[rest % 4];
          plus += angle == 45;
          minus += angle == -45;
          plies.push_back({1, angle});
        }
        if (plus != minus) continue;
        for (int k = half - 1; k >= 0; --k) plies.push_back(plies[static_cast<size_t>(k)]);
        expected[n].push_back(
            {library_key(plies, cases, plate, method).value, write_layup_code(plies)});
      }
      auto& list = expected[n];
      std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
      });
      list.resize(3);
    }
    std::map<int, std::vector<const Design*>> found;
    for (const Design& d : result.designs) found[d.plies].push_back(&d);
    ASSERT_EQ(found.size(), expected.size());
    bool buckling_critical = false, strength_critical = false;
    for (const auto& [n, list] : expected) {
      SCOPED_TRACE(n);
      ASSERT_EQ(found[n].size(), list.size());
      for (size_t i = 0; i < list.size(); ++i) {
        const Design& d = *found[n][i];
        EXPECT_EQ(d.code, list[i].second);
        EXPECT_EQ(ranking_key(d), list[i].first) << d.code;
        EXPECT_EQ(d.searched_key, ranking_key(d)) << d.code;
        const Key key = library_key(d.layup, cases, plate, method);
        EXPECT_EQ(d.buckling_critical, key.buckling) << d.code;
        if (d.buckling_critical) {
          EXPECT_GT(d.buckling_m, 0);
          EXPECT_EQ(d.critical_ply, 0);
        }
        (d.buckling_critical ? buckling_critical : strength_critical) = true;
      }
    }
    // The cases make both checks critical somewhere in the family.
    if (method == BucklingMethod::orthotropic) {
      EXPECT_TRUE(buckling_critical);
      EXPECT_TRUE(strength_critical);
    }
  }
}

// The search works the Ritz solution out only for stacks whose closed form
// reaches the K-th best so far, and stops a series that falls below it: its
// best are those of the search that works out every stack in full, bit for
// bit, under compression with shear of both signs and shear alone.
TEST(DesignSearchWithPlate, PrunedRitzRankingIsTheFullRanking) {
  const std::vector<LoadCase> cases = {
      plate_case("compression and shear", -400, 0, 150, true, true),
      plate_case("shear", 0, 0, -250, false, true)};
  Family f;
  f.min_plies = 8;
  f.max_plies = 10;
  f.min_share = 0;
  f.max_run = 0;
  Settings settings;
  settings.top = 4;
  settings.threads = 2;
  settings.plate = Plate{500, 250};
  settings.buckling_method = BucklingMethod::automatic;
  const SearchResult pruned = run_search(f, testing::carbon_epoxy_materials(), cases, settings);
  settings.prune = false;
  const SearchResult full = run_search(f, testing::carbon_epoxy_materials(), cases, settings);
  ASSERT_EQ(pruned.designs.size(), full.designs.size());
  ASSERT_FALSE(pruned.designs.empty());
  for (size_t i = 0; i < full.designs.size(); ++i) {
    const Design &a = pruned.designs[i], &b = full.designs[i];
    EXPECT_EQ(a.code, b.code);
    EXPECT_EQ(a.searched_key, b.searched_key) << a.code;
    EXPECT_EQ(a.load_factor, b.load_factor) << a.code;
    EXPECT_EQ(a.buckling_critical, b.buckling_critical) << a.code;
  }
}

// Where the closed form is exact (cross-ply stacks under Nxx and Nyy) the
// default search ranks by its digits: the same best as the closed form's.
TEST(DesignSearchWithPlate, AutoIsTheClosedFormWhereItIsExact) {
  const std::vector<LoadCase> cases = {plate_case("buckling", -100, -12.5f, 0, false, true)};
  Family f;
  f.min_plies = 8;
  f.max_plies = 12;
  f.min_share = 0;
  f.max_run = 0;
  f.angles = {0, 90};
  Settings settings;
  settings.top = 3;
  settings.plate = Plate{500, 125};
  const SearchResult automatic = run_search(f, testing::carbon_epoxy_materials(), cases, settings);
  settings.buckling_method = BucklingMethod::orthotropic;
  const SearchResult closed = run_search(f, testing::carbon_epoxy_materials(), cases, settings);
  ASSERT_EQ(automatic.designs.size(), closed.designs.size());
  ASSERT_FALSE(closed.designs.empty());
  for (size_t i = 0; i < closed.designs.size(); ++i) {
    EXPECT_EQ(automatic.designs[i].code, closed.designs[i].code);
    EXPECT_EQ(automatic.designs[i].load_factor, closed.designs[i].load_factor);
  }
}

}  // namespace
}  // namespace quarven::search
