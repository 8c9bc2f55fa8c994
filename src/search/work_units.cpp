#include "search/work_units.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "search/block_family.h"
#include "search/family_rules.h"

namespace quarven::search {

namespace {

void quad_kinds(Context& c) {
  for (float angle : c.family.angles) {
    Kind plus;
    plus.ply = {c.family.material, angle};
    if (is_single_angle(angle)) {
      c.kinds.push_back(plus);
      continue;
    }
    Kind minus;
    minus.ply = {c.family.material, -angle};
    const int at = static_cast<int>(c.kinds.size());
    plus.pair = at + 1;
    minus.pair = at;
    c.kinds.push_back(plus);
    c.kinds.push_back(minus);
  }
}

// About how many stacks complete a beginning with these counts by `left`
// more plies under the balance rule (the share and run rules left aside):
// r! times the coefficient of x^r in the product of the exponential
// generating functions of the kinds, e^x for an angle of its own and
// sum x^(2a+d) / (a! (a+d)!) for a ±θ pair whose counts differ by d.
double completions(const Context& c, const Counts& s, int left) {
  std::vector<double> series(static_cast<size_t>(left + 1), 0.0);
  series[0] = 1;
  std::vector<double> factor(series.size());
  std::vector<double> inverse_factorial(series.size(), 1.0);
  for (size_t k = 1; k < series.size(); ++k) {
    inverse_factorial[k] = inverse_factorial[k - 1] / static_cast<double>(k);
  }
  for (size_t k = 0; k < c.kinds.size(); ++k) {
    const int pair = c.kinds[k].pair;
    std::fill(factor.begin(), factor.end(), 0.0);
    if (c.family.balanced && pair >= 0) {
      if (static_cast<size_t>(pair) < k) continue;
      const int d = std::abs(s.count[k] - s.count[static_cast<size_t>(pair)]);
      for (int a = 0; 2 * a + d <= left; ++a) {
        factor[static_cast<size_t>(2 * a + d)] = inverse_factorial[static_cast<size_t>(a)] *
                                                 inverse_factorial[static_cast<size_t>(a + d)];
      }
    } else {
      factor = inverse_factorial;
    }
    std::vector<double> product(series.size(), 0.0);
    for (size_t i = 0; i < series.size(); ++i) {
      for (size_t j = 0; i + j < series.size(); ++j) product[i + j] += series[i] * factor[j];
    }
    series = product;
  }
  return series[static_cast<size_t>(left)] / inverse_factorial[static_cast<size_t>(left)];
}

// Depth of the prefixes that split a ply count into units.
constexpr int kUnitDepth = 4;

void quad_units(const Context& c, int n, std::vector<Unit>& units) {
  const int length = chosen_length(c.family, n);
  const int depth = std::min(length, kUnitDepth);
  Counts s;
  s.count.assign(c.kinds.size(), 0);
  Stack prefix;
  extend_stacks(
      c, s, prefix, n, depth, [] { return true; }, [](int, int) {},
      [&] {
        Unit u;
        u.plies = n;
        u.prefix = prefix;
        u.weight = completions(c, s, length - depth);
        units.push_back(std::move(u));
      },
      [] { return false; });
}

// An order of the half-stack with these counts that meets the run rule
// (the mid-plane included), the kinds taken in their order where they may;
// false when none does.
bool arrange(const Context& c, std::vector<int> left, int length, Stack& out) {
  const int runs = c.family.max_run;
  std::set<std::vector<int>> failed;
  Counts s;
  s.count.assign(c.kinds.size(), 0);
  auto place = [&](auto& self, int d) -> bool {
    if (d == length) return runs == 0 || !c.family.symmetric || 2 * s.run <= runs;
    std::vector<int> state = left;
    state.push_back(s.last);
    state.push_back(s.run);
    if (failed.count(state)) return false;
    for (int k = 0; k < static_cast<int>(c.kinds.size()); ++k) {
      if (left[static_cast<size_t>(k)] == 0 || !may_follow(c, s, k)) continue;
      const Counts saved = s;
      push(s, k);
      --left[static_cast<size_t>(k)];
      out.push_back(static_cast<unsigned char>(k));
      if (self(self, d + 1)) return true;
      out.pop_back();
      ++left[static_cast<size_t>(k)];
      s = saved;
    }
    failed.insert(state);
    return false;
  };
  out.clear();
  return place(place, 0);
}

// Mirrored stacks under membrane loads: every order of the same plies gives
// the same ply stresses, so each set of ply counts is one laminate, in the
// first order that meets the rules.
void composition_units(const Context& c, int n, std::vector<Unit>& units) {
  const int length = n / 2;
  const size_t kinds = c.kinds.size();
  std::vector<int> count(kinds, 0);
  auto share = [&](auto& self, size_t k, int left) -> void {
    if (k + 1 == kinds) {
      count[k] = left;
      Counts s;
      s.count = count;
      if (plies_needed(c, s, n, 2) != 0) return;
      Unit u;
      u.plies = n;
      if (!arrange(c, count, length, u.prefix)) return;
      units.push_back(std::move(u));
      return;
    }
    for (int here = 0; here <= left; ++here) {
      count[k] = here;
      self(self, k + 1, left - here);
    }
  };
  if (kinds > 0) share(share, 0, length);
}

void dd_units(Context& c, std::vector<Unit>& units) {
  std::vector<float> grid;
  for (int i = 0;; ++i) {
    const float v = static_cast<float>(double(i) * c.family.step);
    if (v > 90) break;
    grid.push_back(v);
  }
  auto kind_of = [&c](float angle) {
    for (size_t k = 0; k < c.kinds.size(); ++k) {
      if (c.kinds[k].ply.angle_deg == angle) return static_cast<unsigned char>(k);
    }
    Kind kind;
    kind.ply = {c.family.material, angle};
    c.kinds.push_back(kind);
    return static_cast<unsigned char>(c.kinds.size() - 1);
  };
  auto negated = [](float v) { return is_single_angle(v) ? v : -v; };
  for (int n = c.family.min_plies; n <= c.family.max_plies; ++n) {
    if (n % 4 != 0) continue;
    for (size_t i = 0; i < grid.size(); ++i) {
      for (size_t j = i + 1; j < grid.size(); ++j) {
        Unit u;
        u.plies = n;
        u.phi = grid[i];
        u.psi = grid[j];
        const unsigned char group[4] = {kind_of(grid[i]), kind_of(negated(grid[i])),
                                        kind_of(grid[j]), kind_of(negated(grid[j]))};
        for (int k = 0; k < n; ++k) u.prefix.push_back(group[k % 4]);
        units.push_back(std::move(u));
      }
    }
  }
}

}  // namespace

std::vector<Unit> family_units(Context& c, bool compositions, std::vector<int>& empty_counts) {
  std::vector<Unit> all;
  if (c.family.kind == FamilyKind::quad) {
    quad_kinds(c);
    for (int n = c.family.min_plies; n <= c.family.max_plies; ++n) {
      if (!counts_in_family(c.family, n)) continue;
      const size_t before = all.size();
      if (compositions) {
        composition_units(c, n, all);
      } else {
        quad_units(c, n, all);
      }
      if (all.size() == before) empty_counts.push_back(n);
    }
  } else if (c.family.kind == FamilyKind::blocks) {
    block_kinds(c);
    for (int n = c.family.min_plies; n <= c.family.max_plies; ++n) {
      // The family holds the counts the blocks make.
      if (!counts_in_family(c.family, n) || !blocks_make(c, chosen_length(c.family, n))) continue;
      const size_t before = all.size();
      if (compositions) {
        block_composition_units(c, n, all);
      } else {
        block_units(c, n, all);
      }
      if (all.size() == before) empty_counts.push_back(n);
    }
  } else if (c.family.kind == FamilyKind::dd) {
    dd_units(c, all);
  } else {
    for (size_t i = 0; i < c.family.layups.size(); ++i) {
      Unit u;
      u.plies = static_cast<int>(c.family.layups[i].size());
      u.list_index = static_cast<int>(i);
      all.push_back(std::move(u));
    }
  }
  return all;
}

std::vector<Unit> slice_of(std::vector<Unit> all, int part, int parts) {
  std::vector<Unit> units;
  const int count = std::max(1, parts);
  for (size_t u = 0; u < all.size(); ++u) {
    if (static_cast<int>(u % static_cast<size_t>(count)) == part - 1) {
      units.push_back(std::move(all[u]));
    }
  }
  return units;
}

}  // namespace quarven::search
