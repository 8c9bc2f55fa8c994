#include "search/search.h"

#include <algorithm>
#include <utility>

#include "search/composition_bound.h"
#include "search/family_rules.h"
#include "search/last_ply_strength.h"
#include "search/plate_check.h"
#include "search/ply_kinds.h"
#include "search/report.h"
#include "search/runner.h"
#include "search/work_units.h"

namespace quarven::search {

bool cases_have_moments(const std::vector<LoadCase>& cases) {
  for (const LoadCase& lc : cases) {
    for (int j = 4; j <= 6; ++j) {
      if (lc.loads(j) != 0) return true;
    }
  }
  return false;
}

void check_cases(const Family& family, const Materials& materials,
                 const std::vector<LoadCase>& cases, const Settings& settings) {
  Context c{family,
            materials,
            cases,
            {},
            {},
            {},
            {},
            {},
            {},
            {},
            settings.plate,
            settings.buckling_method,
            {},
            {}};
  c.buckling_tolerance = settings.buckling_tolerance;
  report(c,
         family.kind == FamilyKind::list ? family.layups.front()
                                         : std::vector<LayupPly>{{family.material, 0}},
         1);
}

SearchResult run_search(const Family& family, const Materials& materials,
                        const std::vector<LoadCase>& cases, const Settings& settings) {
  check_cases(family, materials, cases, settings);
  Context c{family,
            materials,
            cases,
            {},
            {},
            {},
            {},
            {},
            {},
            {},
            settings.plate,
            settings.buckling_method,
            {},
            {}};
  c.last_ply = settings.last_ply;
  c.degradation = settings.degradation;
  c.buckling_tolerance = settings.buckling_tolerance;
  index_changes(c);
  SearchResult result;
  // Stacks of one composition share their membrane stiffness, not their
  // bending stiffness: a buckling check needs every order of the plies.
  // After a discount a laminate is no longer symmetric either: its last-ply
  // factor depends on the order of its plies, not on their counts alone.
  bool buckling = false;
  for (const LoadCase& lc : cases) buckling = buckling || checks_buckling(c, lc);
  const bool compositions =
      (family.kind == FamilyKind::quad || family.kind == FamilyKind::blocks) && family.symmetric &&
      !cases_have_moments(cases) && !buckling && settings.prune && !settings.last_ply;
  std::vector<Unit> all = family_units(c, compositions, result.empty_counts);
  if (family.kind != FamilyKind::list) {
    prepare_kinds(c);
    prepare_interfaces(c, family.max_plies);
  }
  CompositionBound bounds;
  BendingBound bending;
  if (!compositions) {
    bounds.build(c, std::max(1, settings.threads));
    if (settings.prune) bending.build(c);
    // The beginnings whose completions may do best go first within a ply
    // count: the threshold rises early, and the bound leaves out more.
    std::vector<float> promise;
    for (const Unit& u : all) {
      Counts s;
      s.count.assign(c.kinds.size(), 0);
      for (unsigned char k : u.prefix) ++s.count[k];
      promise.push_back(family.kind == FamilyKind::dd ? 0 : bounds.bound(u.plies, s));
    }
    std::vector<size_t> order(all.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      if (all[a].plies != all[b].plies) return all[a].plies < all[b].plies;
      return promise[a] > promise[b];
    });
    std::vector<Unit> sorted;
    for (size_t i : order) sorted.push_back(std::move(all[i]));
    all = std::move(sorted);
  }
  std::vector<int> searched;
  for (const Unit& u : all) {
    if (searched.empty() || searched.back() != u.plies) searched.push_back(u.plies);
  }
  std::vector<Best> best =
      run_units(c, settings, slice_of(std::move(all), settings.part, settings.parts), compositions,
                bounds, bending, result.analysed, result.stopped);
  if (result.stopped) return result;
  // A count whose beginnings all fail the rules once complete (the run rule
  // across the mid-plane) holds no laminate either; a slice cannot tell.
  if (settings.parts <= 1 && family.kind != FamilyKind::list) {
    for (int n : searched) {
      if (best[static_cast<size_t>(n)].entries.empty()) result.empty_counts.push_back(n);
    }
    std::sort(result.empty_counts.begin(), result.empty_counts.end());
  }
  for (size_t n = 0; n < best.size(); ++n) {
    int rank = 0;
    for (const Entry& e : best[n].entries) {
      const std::vector<LayupPly> plies = e.list_index >= 0
                                              ? family.layups[static_cast<size_t>(e.list_index)]
                                              : plies_of(c, e.stack);
      Design d = report(c, plies, settings.required);
      d.rank = ++rank;
      d.phi = e.phi;
      d.psi = e.psi;
      d.searched_key = e.key;
      result.designs.push_back(std::move(d));
    }
  }
  return result;
}

}  // namespace quarven::search
