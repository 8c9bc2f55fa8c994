#include "search/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>

#include "analysis/solve.h"
#include "support/laminate_fixture.h"

namespace quarven::search {
namespace {

Materials carbon() {
  Materials m;
  m.count = 1;
  m.materials(1) = testing::carbon_epoxy();
  m.strengths(1) = testing::carbon_epoxy_strengths();
  return m;
}

LoadCase load_case(const char* name, std::initializer_list<float> loads, int criterion = TSAI_WU) {
  LoadCase c;
  c.name = name;
  c.criterion = criterion;
  int j = 0;
  for (float v : loads) c.loads(++j) = v;
  c.stress_free_temperature = 120;
  c.service_temperature = 21;
  c.moisture = 0.5f;
  return c;
}

const std::vector<LoadCase> kWithMoments = {
    load_case("compression and shear", {-1, 0, 0.5f, 0, 0, 0}),
    load_case("shear", {0, 0, 1, 0, 0, 0}, MAXIMUM_STRESS),
    load_case("bending", {0, 0, 0, 1, 0.2f, 0}, TSAI_HILL)};
const std::vector<LoadCase> kMembrane = {load_case("biaxial", {1, -0.5f, 0, 0, 0, 0}),
                                         load_case("shear", {0, 0, 1, 0, 0, 0})};

constexpr float kInf = std::numeric_limits<float>::infinity();

// The smallest factor over the cases, by the library one laminate at a time.
float library_key(const std::vector<LayupPly>& plies, const std::vector<LoadCase>& cases) {
  float smallest = kInf;
  for (const LoadCase& c : cases) {
    LaminateProblem p;
    const Materials m = carbon();
    p.material_count = 1;
    p.materials = m.materials;
    p.strengths = m.strengths;
    p.ply_count = static_cast<int>(plies.size());
    for (int k = 1; k <= p.ply_count; ++k) {
      p.plies(k).material = plies[static_cast<size_t>(k - 1)].material;
      p.plies(k).angle_deg = plies[static_cast<size_t>(k - 1)].angle_deg;
    }
    p.criterion = c.criterion;
    p.unit_loads = c.loads;
    p.stress_free_temperature = c.stress_free_temperature;
    p.service_temperature = c.service_temperature;
    p.delta_moisture = c.moisture;
    const GivenLoadsSolution s = solve_given_loads(p);
    const float key = s.outcome == GivenLoadsSolution::Outcome::failure      ? s.load_factor
                      : s.outcome == GivenLoadsSolution::Outcome::no_failure ? kInf
                                                                             : -kInf;
    smallest = std::min(smallest, key);
  }
  return smallest;
}

// The rules checked on a whole stack, written plainly.
bool meets_rules(const Family& f, const std::vector<float>& angles) {
  const size_t n = angles.size();
  if (f.symmetric) {
    for (size_t k = 0; k < n; ++k) {
      if (angles[k] != angles[n - 1 - k]) return false;
    }
  }
  std::map<float, int> count;
  for (float a : angles) ++count[a];
  for (float a : f.angles) {
    const int need =
        f.min_share == 0 ? 0 : static_cast<int>(std::ceil(f.min_share * n / 100.0 - 1e-9));
    if (count[a] < need) return false;
    if (a != 0 && a != 90) {
      if (count[-a] < need) return false;
      if (f.balanced && count[a] != count[-a]) return false;
    }
  }
  if (f.max_run > 0) {
    int run = 0;
    for (size_t k = 0; k < n; ++k) {
      run = k > 0 && angles[k] == angles[k - 1] ? run + 1 : 1;
      if (run > f.max_run) return false;
    }
  }
  return true;
}

// Every laminate of a family, analysed one by one: the K best of each count.
std::map<int, std::vector<std::pair<float, std::string>>> brute_force(
    const Family& f, const std::vector<LoadCase>& cases, size_t top) {
  std::map<int, std::vector<std::pair<float, std::string>>> best;
  auto offer = [&](const std::vector<LayupPly>& plies) {
    auto& list = best[static_cast<int>(plies.size())];
    list.emplace_back(library_key(plies, cases), write_layup_code(plies));
  };
  if (f.kind == FamilyKind::dd) {
    for (int n = f.min_plies; n <= f.max_plies; ++n) {
      if (n % 4 != 0) continue;
      for (float phi = 0; phi <= 90; phi += f.step) {
        for (float psi = phi + f.step; psi <= 90; psi += f.step) {
          std::vector<LayupPly> plies;
          const float group[4] = {phi, phi == 0 || phi == 90 ? phi : -phi, psi,
                                  psi == 90 ? psi : -psi};
          for (int k = 0; k < n; ++k) plies.push_back({1, group[k % 4]});
          offer(plies);
        }
      }
    }
  } else {
    std::vector<float> kinds;
    for (float a : f.angles) {
      kinds.push_back(a);
      if (a != 0 && a != 90) kinds.push_back(-a);
    }
    for (int n = f.min_plies; n <= f.max_plies; ++n) {
      if (f.symmetric && n % 2 != 0) continue;
      std::vector<float> angles(static_cast<size_t>(n));
      std::function<void(int)> fill = [&](int k) {
        if (k == n) {
          if (!meets_rules(f, angles)) return;
          std::vector<LayupPly> plies;
          for (float a : angles) plies.push_back({1, a});
          offer(plies);
          return;
        }
        for (float a : kinds) {
          angles[static_cast<size_t>(k)] = a;
          fill(k + 1);
        }
      };
      fill(0);
    }
  }
  for (auto& [n, list] : best) {
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return ranks_before(a.first, a.second, b.first, b.second);
    });
    if (list.size() > top) list.resize(top);
  }
  return best;
}

struct FamilyCase {
  const char* what;
  Family family;
  const std::vector<LoadCase>* cases;
  // Mirrored stacks under membrane loads stand for every order of their
  // plies, which may differ from the one shown in the last bit.
  bool any_order = false;
};

Family quad(int min, int max, bool symmetric, bool balanced, int share, int run) {
  Family f;
  f.min_plies = min;
  f.max_plies = max;
  f.symmetric = symmetric;
  f.balanced = balanced;
  f.min_share = share;
  f.max_run = run;
  return f;
}

TEST(DesignSearch, FindsWhatAnalysingEveryLaminateFinds) {
  Family dd;
  dd.kind = FamilyKind::dd;
  dd.min_plies = 4;
  dd.max_plies = 8;
  dd.step = 30;
  const FamilyCase families[] = {
      {"mirrored, balanced, rules on, moments", quad(4, 10, true, true, 10, 4), &kWithMoments},
      {"mirrored, unbalanced, rules off, moments", quad(2, 8, true, false, 0, 0), &kWithMoments},
      {"unsymmetric, unbalanced, rules off, moments", quad(1, 5, false, false, 0, 0),
       &kWithMoments},
      {"unsymmetric, balanced, short runs, membrane", quad(4, 6, false, true, 20, 2), &kMembrane},
      {"mirrored, balanced, rules on, membrane", quad(4, 10, true, true, 10, 2), &kMembrane, true},
      {"mirrored, unbalanced, rules off, membrane", quad(2, 10, true, false, 0, 0), &kMembrane,
       true},
      {"double-double, 30 degree grid, moments", dd, &kWithMoments},
  };
  for (const FamilyCase& fc : families) {
    SCOPED_TRACE(fc.what);
    Settings settings;
    settings.top = 3;
    settings.threads = 2;
    const SearchResult result = run_search(fc.family, carbon(), *fc.cases, settings);
    const auto expected = brute_force(fc.family, *fc.cases, 3);
    std::map<int, std::vector<const Design*>> found;
    for (const Design& d : result.designs) found[d.plies].push_back(&d);
    for (const auto& [n, list] : expected) {
      SCOPED_TRACE(n);
      ASSERT_EQ(found[n].size(), fc.any_order ? found[n].size() : list.size());
      ASSERT_FALSE(found[n].empty());
      // The reported factor is the library's own for the reported laminate.
      // So is the factor the search ranked it by, along its shared sums.
      for (const Design* d : found[n]) {
        EXPECT_EQ(ranking_key(*d), library_key(d->layup, *fc.cases)) << d->code;
        EXPECT_EQ(d->searched_key, ranking_key(*d)) << d->code;
      }
      if (fc.any_order) {
        EXPECT_NEAR(ranking_key(*found[n][0]), list[0].first, 1e-5 * std::fabs(list[0].first));
        continue;
      }
      for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(found[n][i]->code, list[i].second);
        EXPECT_EQ(ranking_key(*found[n][i]), list[i].first) << list[i].second;
        EXPECT_EQ(found[n][i]->rank, static_cast<int>(i + 1));
      }
    }
  }
}

TEST(DesignSearch, SlicesAndThreadsDoNotChangeTheResult) {
  const Family f = quad(4, 12, true, true, 10, 4);
  Settings one;
  one.top = 2;
  one.threads = 1;
  const SearchResult whole = run_search(f, carbon(), kWithMoments, one);
  Settings many = one;
  many.threads = 3;
  const SearchResult threaded = run_search(f, carbon(), kWithMoments, many);
  std::map<int, std::vector<std::pair<float, std::string>>> merged;
  for (int part = 1; part <= 3; ++part) {
    Settings slice = one;
    slice.part = part;
    slice.parts = 3;
    for (const Design& d : run_search(f, carbon(), kWithMoments, slice).designs) {
      merged[d.plies].emplace_back(ranking_key(d), d.code);
    }
  }
  ASSERT_EQ(threaded.designs.size(), whole.designs.size());
  std::vector<std::pair<float, std::string>> sliced;
  for (auto& [n, list] : merged) {
    std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
      return ranks_before(a.first, a.second, b.first, b.second);
    });
    list.resize(std::min<size_t>(list.size(), 2));
    sliced.insert(sliced.end(), list.begin(), list.end());
  }
  ASSERT_EQ(sliced.size(), whole.designs.size());
  for (size_t i = 0; i < whole.designs.size(); ++i) {
    EXPECT_EQ(threaded.designs[i].code, whole.designs[i].code);
    EXPECT_EQ(sliced[i].second, whole.designs[i].code);
    EXPECT_EQ(sliced[i].first, ranking_key(whole.designs[i]));
  }
}

TEST(DesignSearch, SaysWhichCountsHaveNoLaminateUnderTheRules) {
  // Two angles at 40% each need 3 plies of each: 3 mirrored pairs cannot give them.
  Family f = quad(4, 10, true, true, 40, 0);
  f.angles = {0, 90};
  const SearchResult r = run_search(f, carbon(), kMembrane, Settings{});
  EXPECT_EQ(r.empty_counts, (std::vector<int>{6}));
}

}  // namespace
}  // namespace quarven::search
