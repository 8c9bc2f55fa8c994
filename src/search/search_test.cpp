#include "search/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <set>

#include "analysis/solve.h"
#include "search/composition_bound.h"
#include "search/work_units.h"
#include "support/laminate_fixture.h"

namespace quarven::search {
namespace {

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
    const Materials m = testing::carbon_epoxy_materials();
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
  if (f.kind == FamilyKind::blocks) {
    // Each angle the blocks hold on its share of the plies; balance: as
    // many of each angle as of its opposite.
    const int need =
        f.min_share == 0 ? 0 : static_cast<int>(std::ceil(f.min_share * n / 100.0 - 1e-9));
    for (const auto& block : f.blocks) {
      for (const LayupPly& p : block) {
        if (count[p.angle_deg] < need) return false;
        if (f.balanced && p.angle_deg != 0 && p.angle_deg != 90 &&
            count[p.angle_deg] != count[-p.angle_deg]) {
          return false;
        }
      }
    }
  }
  for (float a : f.kind == FamilyKind::blocks ? std::vector<float>{} : f.angles) {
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

std::vector<float> angles_of(const std::vector<LayupPly>& plies) {
  std::vector<float> angles;
  for (const LayupPly& p : plies) angles.push_back(p.angle_deg);
  return angles;
}

// The compact code of plies of material 1 at whole degrees, written plainly:
// a mirrored stack as its half and "s", else its shortest repeating group and
// the count, equal neighbours joined as "angle_count".
std::string code_of(const std::vector<float>& a) {
  const size_t n = a.size();
  size_t shown = n;
  std::string tail;
  if (n % 2 == 0 && std::equal(a.begin(), a.begin() + static_cast<long>(n / 2), a.rbegin())) {
    shown = n / 2;
    tail = "s";
  } else {
    for (size_t p = 1; p < n && shown == n; ++p) {
      if (n % p == 0 && std::equal(a.begin() + static_cast<long>(p), a.end(), a.begin())) {
        shown = p;
        tail = std::to_string(n / p);
      }
    }
  }
  std::string code = "[";
  for (size_t k = 0; k < shown;) {
    size_t run = 1;
    while (k + run < shown && a[k + run] == a[k]) ++run;
    if (k > 0) code += '/';
    code += std::to_string(static_cast<int>(a[k]));
    if (run > 1) code += "_" + std::to_string(run);
    k += run;
  }
  return code + "]" + tail;
}

struct Found {
  float key;
  std::string code;
  std::vector<float> angles;
};

// The larger factor first, then the code in byte order.
bool found_before(const Found& a, const Found& b) {
  return a.key != b.key ? a.key > b.key : a.code < b.code;
}

// Every laminate of a family, analysed one by one: the K best of each count
// the family holds, an empty list for a count with no laminate under the rules.
std::map<int, std::vector<Found>> brute_force(const Family& f, const std::vector<LoadCase>& cases,
                                              size_t top) {
  std::map<int, std::vector<Found>> best;
  auto offer = [&](const std::vector<float>& angles) {
    std::vector<LayupPly> plies;
    for (float a : angles) plies.push_back({1, a});
    best[static_cast<int>(angles.size())].push_back(
        {library_key(plies, cases), code_of(angles), angles});
  };
  if (f.kind == FamilyKind::blocks) {
    // Every sequence of blocks, mirrored when symmetric; a laminate that two
    // sequences make is one laminate.
    for (int n = f.min_plies; n <= f.max_plies; ++n) {
      if (f.symmetric && n % 2 != 0) continue;
      const size_t length = f.symmetric ? static_cast<size_t>(n / 2) : static_cast<size_t>(n);
      std::set<std::vector<float>> seen;
      std::vector<float> half;
      std::function<void()> fill = [&] {
        if (half.size() == length) {
          std::vector<float> angles = half;
          if (f.symmetric) angles.insert(angles.end(), half.rbegin(), half.rend());
          if (meets_rules(f, angles) && seen.insert(angles).second) offer(angles);
          return;
        }
        for (const auto& block : f.blocks) {
          if (half.size() + block.size() > length) continue;
          for (const LayupPly& p : block) half.push_back(p.angle_deg);
          fill();
          half.resize(half.size() - block.size());
        }
      };
      // A count the blocks cannot make is not in the family.
      bool made = false;
      std::function<void(size_t)> makes = [&](size_t left) {
        if (left == 0) made = true;
        for (const auto& block : f.blocks) {
          if (!made && block.size() <= left) makes(left - block.size());
        }
      };
      makes(length);
      if (!made) continue;
      best[n];
      fill();
    }
  } else if (f.kind == FamilyKind::dd) {
    for (int n = f.min_plies; n <= f.max_plies; ++n) {
      if (n % 4 != 0) continue;
      best[n];
      for (float phi = 0; phi <= 90; phi += f.step) {
        for (float psi = phi + f.step; psi <= 90; psi += f.step) {
          const float group[4] = {phi, phi == 0 || phi == 90 ? phi : -phi, psi,
                                  psi == 90 ? psi : -psi};
          std::vector<float> angles;
          for (int k = 0; k < n; ++k) angles.push_back(group[k % 4]);
          offer(angles);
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
      best[n];
      std::vector<float> angles(static_cast<size_t>(n));
      std::function<void(int)> fill = [&](int k) {
        if (k == n) {
          if (meets_rules(f, angles)) offer(angles);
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
    std::sort(list.begin(), list.end(), found_before);
    if (list.size() > top) list.resize(top);
  }
  return best;
}

Family quad(int min, int max, bool symmetric, bool balanced, int share, int run,
            std::vector<float> angles = {0, 45, 90}) {
  Family f;
  f.min_plies = min;
  f.max_plies = max;
  f.symmetric = symmetric;
  f.balanced = balanced;
  f.min_share = share;
  f.max_run = run;
  f.angles = std::move(angles);
  return f;
}

// The search's best three of each count against the brute force's: the same
// laminates in the same order with the library's own factors, every reported
// stack under the family's rules and named by its code, the same empty counts.
// `any_order`: mirrored stacks under membrane loads stand for every order of
// their plies, which may differ from the one shown in the last bit.
void expect_as_brute_force(const Family& f, const std::vector<LoadCase>& cases,
                           bool any_order = false) {
  Settings settings;
  settings.top = 3;
  settings.threads = 2;
  const SearchResult result = run_search(f, testing::carbon_epoxy_materials(), cases, settings);
  const auto expected = brute_force(f, cases, 3);
  std::map<int, std::vector<const Design*>> found;
  for (const Design& d : result.designs) {
    found[d.plies].push_back(&d);
    const std::vector<float> angles = angles_of(d.layup);
    EXPECT_EQ(d.code, code_of(angles));
    EXPECT_EQ(static_cast<int>(angles.size()), d.plies) << d.code;
    if (f.kind == FamilyKind::quad || f.kind == FamilyKind::blocks) {
      EXPECT_TRUE(meets_rules(f, angles)) << d.code;
    } else {
      // +Φ/-Φ/+Ψ/-Ψ repeated, Φ < Ψ: the reported angles are those of the layup.
      EXPECT_LT(d.phi, d.psi) << d.code;
      for (size_t k = 0; k < angles.size(); ++k) {
        const float plus = k % 4 < 2 ? d.phi : d.psi;
        const float angle = k % 2 == 0 || plus == 0 || plus == 90 ? plus : -plus;
        EXPECT_EQ(angles[k], angle) << d.code << " ply " << k + 1;
      }
    }
  }
  const size_t reported_counts = found.size();
  std::vector<int> empty;
  for (const auto& [n, list] : expected) {
    SCOPED_TRACE(n);
    if (list.empty()) {
      empty.push_back(n);
      EXPECT_EQ(found.count(n), 0u);
      continue;
    }
    ASSERT_EQ(found[n].size(), any_order ? found[n].size() : list.size());
    ASSERT_FALSE(found[n].empty());
    // The reported factor is the library's own for the reported laminate.
    // So is the factor the search ranked it by, along its shared sums.
    for (const Design* d : found[n]) {
      EXPECT_EQ(ranking_key(*d), library_key(d->layup, cases)) << d->code;
      EXPECT_EQ(d->searched_key, ranking_key(*d)) << d->code;
    }
    if (any_order) {
      // Equal when infinite: every order fails without load, or none fails.
      if (ranking_key(*found[n][0]) != list[0].key) {
        EXPECT_NEAR(ranking_key(*found[n][0]), list[0].key, 1e-5 * std::fabs(list[0].key));
      }
      continue;
    }
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(found[n][i]->code, list[i].code);
      EXPECT_EQ(ranking_key(*found[n][i]), list[i].key) << list[i].code;
      EXPECT_EQ(found[n][i]->rank, static_cast<int>(i + 1));
    }
  }
  EXPECT_EQ(result.empty_counts, empty);
  EXPECT_EQ(reported_counts, expected.size() - empty.size()) << "a count outside the family";
}

struct FamilyCase {
  const char* what;
  Family family;
  std::vector<LoadCase> cases;
  bool any_order = false;
};

// No ply fails under no load: every stack ties, ranked by its code alone.
const std::vector<LoadCase> kIdle = {load_case("idle", {0, 0, 0, 0, 0, 0})};
// Cooled from far above: the residual stresses alone fail most stacks.
std::vector<LoadCase> cold() {
  std::vector<LoadCase> cases = {load_case("pull", {1, 0, 0, 0, 0, 0}),
                                 load_case("cold", {1, 0, 0, 0, 0, 0})};
  cases[1].stress_free_temperature = 1000;
  cases[1].service_temperature = -1000;
  return cases;
}

TEST(DesignSearch, FindsWhatAnalysingEveryLaminateFinds) {
  Family dd;
  dd.kind = FamilyKind::dd;
  dd.min_plies = 4;
  dd.max_plies = 8;
  dd.step = 30;
  const FamilyCase families[] = {
      {"mirrored, balanced, rules on, moments", quad(4, 10, true, true, 10, 4), kWithMoments},
      {"mirrored, unbalanced, rules off, moments", quad(2, 8, true, false, 0, 0), kWithMoments},
      {"unsymmetric, unbalanced, rules off, moments", quad(1, 5, false, false, 0, 0), kWithMoments},
      {"unsymmetric, balanced, short runs, membrane", quad(4, 6, false, true, 20, 2), kMembrane},
      {"mirrored, balanced, rules on, membrane", quad(4, 10, true, true, 10, 2), kMembrane, true},
      {"mirrored, unbalanced, rules off, membrane", quad(2, 10, true, false, 0, 0), kMembrane,
       true},
      {"double-double, 30 degree grid, moments", dd, kWithMoments},
      {"no ply fails: every stack ties", quad(3, 5, false, true, 20, 2), kIdle},
      {"most stacks fail without load: they tie", quad(3, 5, false, true, 20, 0), cold()},
      {"some counts have no laminate under the rules", quad(2, 10, true, true, 40, 0, {0, 90}),
       kWithMoments},
  };
  for (const FamilyCase& fc : families) {
    SCOPED_TRACE(fc.what);
    expect_as_brute_force(fc.family, fc.cases, fc.any_order);
  }
}

// Small families in which one rule alone, at its boundary, decides the best
// stack: the best with the rule off must break it, else the family could not
// show a slip in the rule.
TEST(DesignSearch, EachRuleAtItsBoundaryDecidesTheBest) {
  const std::vector<LoadCase> pull = {load_case("pull", {1, 0, 0, 0, 0, 0})};
  const std::vector<LoadCase> bend = {load_case("bend", {0, 0, 0, 1, 0, 0})};
  const std::vector<LoadCase> shear = {load_case("shear", {1, 0, 2, 0, 0, 0})};
  const std::vector<LoadCase> twist = {load_case("twist", {0, 0, 0, 1, 0, 2})};
  // Runs of at most 2 plies within a stack.
  const Family run = quad(3, 4, false, false, 0, 2, {0, 90});
  // Runs of at most 3: a half of 2 or 3 plies never breaks the rule itself,
  // its last run does when it doubles at the mid-plane.
  const Family midplane = quad(4, 6, true, false, 0, 3, {0, 90});
  // 25% of 4, 5, 6 plies: 1, 1.25 and 1.5 plies of each angle, so 1, 2, 2.
  const Family share = quad(4, 6, false, false, 25, 0, {0, 90});
  // 30% of 4, 6, 8 mirrored plies: 1.2, 1.8, 2.4, so 1, 1, 2 mirrored pairs.
  const Family mirrored_share = quad(4, 8, true, false, 30, 0, {0, 90});
  const Family balance = quad(2, 4, false, true, 0, 0, {0, 45});
  const Family mirrored_balance = quad(8, 8, true, true, 0, 0, {0, 45});
  struct RuleCase {
    FamilyCase fc;
    Family loose;  // the family with its rules off
  };
  auto off = [](Family f) {
    f.min_share = 0;
    f.max_run = 0;
    f.balanced = false;
    return f;
  };
  const RuleCase rules[] = {
      {{"run", run, pull}, off(run)},
      {{"run across the mid-plane, moments", midplane, bend}, off(midplane)},
      {{"run across the mid-plane, membrane", midplane, pull, true}, off(midplane)},
      {{"share rounded up", share, pull}, off(share)},
      {{"mirrored share, moments", mirrored_share, bend}, off(mirrored_share)},
      {{"mirrored share, membrane", mirrored_share, pull, true}, off(mirrored_share)},
      {{"balance", balance, shear}, off(balance)},
      {{"mirrored balance, moments", mirrored_balance, twist}, off(mirrored_balance)},
      {{"mirrored balance, membrane", mirrored_balance, shear, true}, off(mirrored_balance)},
  };
  for (const RuleCase& r : rules) {
    SCOPED_TRACE(r.fc.what);
    expect_as_brute_force(r.fc.family, r.fc.cases, r.fc.any_order);
    for (const auto& [n, list] : brute_force(r.loose, r.fc.cases, 1)) {
      ASSERT_FALSE(list.empty()) << n;
      EXPECT_FALSE(meets_rules(r.fc.family, list[0].angles)) << list[0].code;
    }
  }
}

Family blocks(int min, int max, bool symmetric, bool balanced, int share, int run,
              std::vector<std::vector<float>> angles) {
  Family f = quad(min, max, symmetric, balanced, share, run);
  f.kind = FamilyKind::blocks;
  f.angles.clear();
  for (const auto& block : angles) {
    f.blocks.emplace_back();
    for (float a : block) f.blocks.back().push_back({1, a});
  }
  return f;
}

// Families of blocks: the rules on the plies that result, the run rule
// across the mid-plane and across the joints of blocks, the counts the
// blocks can make, and blocks that make the same laminate in two ways.
TEST(DesignSearch, BlockFamiliesFindWhatAnalysingEveryLaminateFinds) {
  const std::vector<std::vector<float>> published = {{0, 0}, {45, -45}, {90, 90}};
  const std::vector<LoadCase> pull = {load_case("pull", {1, 0, 0, 0, 0, 0})};
  const FamilyCase families[] = {
      {"0_2, ±45, 90_2, runs of 4, moments", blocks(4, 16, true, true, 0, 4, published),
       kWithMoments},
      {"0_2, ±45, 90_2, runs of 4, membrane", blocks(4, 16, true, true, 0, 4, published), kMembrane,
       true},
      {"0_2, ±45, 90_2, a share some counts cannot meet",
       blocks(4, 12, true, true, 30, 0, published), kWithMoments},
      {"unsymmetric, 0, ±30, 90_2, runs of 2, share",
       blocks(2, 8, false, true, 10, 2, {{0}, {30, -30}, {90, 90}}), kWithMoments},
      {"0 and 0_2 make the same stacks; 45 without -45, unbalanced",
       blocks(2, 10, true, false, 0, 3, {{0}, {0, 0}, {45}}), kWithMoments},
      {"45 without -45 under balance may not be used",
       blocks(2, 8, true, true, 0, 0, {{0}, {45}, {90}}), kWithMoments},
      {"0_2 and ±45 make only multiples of 4", blocks(4, 12, true, true, 0, 0, {{0, 0}, {45, -45}}),
       kWithMoments},
      // Under membrane loads one order per set of ply counts: two block
      // sequences of the same plies are one set, and the order shown must
      // keep the run rule, the mid-plane included, when one does.
      {"0, 0_2, ±45, runs of 3, membrane",
       blocks(2, 12, true, true, 0, 3, {{0}, {0, 0}, {45, -45}}), kMembrane, true},
      {"0_2, 90, runs of 3, membrane", blocks(4, 10, true, false, 0, 3, {{0, 0}, {90}}), kMembrane,
       true},
      {"0_2, ±45, 90_2, share, cooled, membrane", blocks(4, 16, true, true, 20, 0, published),
       cold(), true},
  };
  for (const FamilyCase& fc : families) {
    SCOPED_TRACE(fc.what);
    expect_as_brute_force(fc.family, fc.cases, fc.any_order);
  }
  // Runs of at most 3: a half ending in 0_2 doubles to 4 at the mid-plane;
  // at 4 plies every stack has a run of 4.
  const Family midplane = blocks(4, 8, true, false, 0, 3, {{0, 0}, {90}});
  expect_as_brute_force(midplane, pull);
  Family loose = midplane;
  loose.max_run = 0;
  for (const auto& [n, list] : brute_force(loose, pull, 1)) {
    ASSERT_FALSE(list.empty()) << n;
    if (n != 6) {
      EXPECT_FALSE(meets_rules(midplane, list[0].angles)) << list[0].code;
    }
  }
}

// The bound of a beginning of a mirrored stack holds for every completion:
// every mirrored stack of the family, analysed by the library, against the
// bound of each of its beginnings. Cases with and without moments, an
// unbalanced family so that every set of counts is one of the family.
TEST(DesignSearch, TheCountsBoundHoldsForEveryCompletion) {
  const Family f = quad(2, 8, true, false, 0, 0);
  const Materials m = testing::carbon_epoxy_materials();
  const std::vector<LoadCase> sets[] = {kWithMoments, kMembrane, cold()};
  for (const std::vector<LoadCase>& cases : sets) {
    Context c{f, m, cases, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    index_changes(c);
    std::vector<int> empty;
    family_units(c, false, empty);
    prepare_kinds(c);
    prepare_interfaces(c, f.max_plies);
    CompositionBound bounds;
    bounds.build(c);
    int finite = 0, below = 0;
    for (int n = 2; n <= 8; n += 2) {
      const size_t half = static_cast<size_t>(n / 2);
      Stack stack(half, 0);
      std::function<void(size_t)> fill = [&](size_t k) {
        if (k < half) {
          for (size_t kind = 0; kind < c.kinds.size(); ++kind) {
            stack[k] = static_cast<unsigned char>(kind);
            fill(k + 1);
          }
          return;
        }
        Stack whole = stack;
        whole.insert(whole.end(), stack.rbegin(), stack.rend());
        const float key = library_key(plies_of(c, whole), cases);
        Counts s;
        s.count.assign(c.kinds.size(), 0);
        EXPECT_GE(bounds.bound(n, s), key);
        for (unsigned char kind : stack) {
          ++s.count[kind];
          EXPECT_GE(bounds.bound(n, s), key) << write_layup_code(plies_of(c, whole));
        }
        const float bound = bounds.bound(n, s);
        finite += std::isfinite(bound);
        below += bound < std::nextafter(key, kInf) * 1.01f;
      };
      fill(0);
    }
    // Where some laminates do not fail without load, the bound says
    // something, and comes within 1 % of a factor it bounds.
    if (&cases != &sets[2]) {
      EXPECT_GT(finite, 0);
      EXPECT_GT(below, 0);
    }
  }
}

// The bound and the order of search leave most laminates out (the result is
// that of analysing all of them: see FindsWhatAnalysingEveryLaminateFinds).
TEST(DesignSearch, LeavesOutLaminatesThatCannotBeatTheBest) {
  const Family f = quad(4, 20, true, true, 0, 0);
  // The mirrored balanced stacks of 0, ±45 and 90: halves of each length
  // by the count of 45 minus that of -45.
  long long family = 0;
  std::map<int, long long> halves = {{0, 1}};
  for (int length = 1; length <= 10; ++length) {
    std::map<int, long long> next;
    for (const auto& [difference, count] : halves) {
      next[difference] += 2 * count;  // 0 or 90
      next[difference + 1] += count;
      next[difference - 1] += count;
    }
    halves = next;
    if (length >= 2) family += halves[0];
  }
  const SearchResult r = run_search(f, testing::carbon_epoxy_materials(), kWithMoments, Settings{});
  EXPECT_LT(r.analysed * 2, family) << r.analysed << " of " << family;
}

// Membrane loads on mirrored stacks are searched by ply counts alone; a
// single moment of any kind must turn that off.
TEST(DesignSearch, EachLoadAloneOnMirroredStacks) {
  const Family f = quad(4, 8, true, true, 10, 3);
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    SCOPED_TRACE(j);
    LoadCase c = load_case("alone", {});
    c.loads(j) = 1;
    expect_as_brute_force(f, {c}, j <= 3);
  }
}

TEST(DesignSearch, SlicesAndThreadsDoNotChangeTheResult) {
  const Family f = quad(4, 12, true, true, 10, 4);
  Settings one;
  one.top = 2;
  one.threads = 1;
  const SearchResult whole = run_search(f, testing::carbon_epoxy_materials(), kWithMoments, one);
  Settings many = one;
  many.threads = 3;
  const SearchResult threaded =
      run_search(f, testing::carbon_epoxy_materials(), kWithMoments, many);
  std::map<int, std::vector<std::pair<float, std::string>>> merged;
  for (int part = 1; part <= 3; ++part) {
    Settings slice = one;
    slice.part = part;
    slice.parts = 3;
    for (const Design& d :
         run_search(f, testing::carbon_epoxy_materials(), kWithMoments, slice).designs) {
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
  const SearchResult r = run_search(f, testing::carbon_epoxy_materials(), kMembrane, Settings{});
  EXPECT_EQ(r.empty_counts, (std::vector<int>{6}));
}

// `meets` holds from the required factor itself up; a laminate that no case
// fails meets any factor, one that fails without load meets none.
TEST(DesignSearch, MeetsFromTheRequiredFactorItself) {
  Family list;
  list.kind = FamilyKind::list;
  list.layups = {{{1, 0}, {1, 90}, {1, 90}, {1, 0}}};
  Settings settings;
  settings.top = 0;
  const float factor = run_search(list, testing::carbon_epoxy_materials(), kMembrane, settings)
                           .designs.at(0)
                           .load_factor;
  struct Required {
    std::vector<LoadCase> cases;
    float required;
    Outcome outcome;
    bool meets;
  };
  const Required table[] = {
      {kMembrane, factor, Outcome::failure, true},
      {kMembrane, std::nextafter(factor, kInf), Outcome::failure, false},
      {kIdle, std::numeric_limits<float>::max(), Outcome::no_failure, true},
      {{cold()[1]}, std::numeric_limits<float>::min(), Outcome::fails_without_load, false},
  };
  for (const Required& r : table) {
    SCOPED_TRACE(r.required);
    settings.required = r.required;
    const SearchResult result =
        run_search(list, testing::carbon_epoxy_materials(), r.cases, settings);
    ASSERT_EQ(result.designs.size(), 1u);
    EXPECT_EQ(result.designs[0].outcome, r.outcome);
    EXPECT_EQ(result.designs[0].meets, r.meets);
  }
}

}  // namespace
}  // namespace quarven::search
