#include "search/search.h"

#include <utility>

#include "search/last_ply_strength.h"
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
                 const std::vector<LoadCase>& cases) {
  Context c{family, materials, cases, {}, {}, {}, {}, {}, {}, {}};
  report(c,
         family.kind == FamilyKind::list ? family.layups.front()
                                         : std::vector<LayupPly>{{family.material, 0}},
         1);
}

SearchResult run_search(const Family& family, const Materials& materials,
                        const std::vector<LoadCase>& cases, const Settings& settings) {
  check_cases(family, materials, cases);
  Context c{family, materials, cases, {}, {}, {}, {}, {}, {}, {}};
  c.last_ply = settings.last_ply;
  c.degradation = settings.degradation;
  index_changes(c);
  SearchResult result;
  // After a discount a laminate is no longer symmetric: its last-ply factor
  // depends on the order of its plies, not on their counts alone.
  const bool compositions = family.kind == FamilyKind::quad && family.symmetric &&
                            !cases_have_moments(cases) && !settings.last_ply;
  std::vector<Unit> all = family_units(c, compositions, result.empty_counts);
  if (family.kind != FamilyKind::list) {
    prepare_kinds(c);
    prepare_interfaces(c, family.max_plies);
  }
  std::vector<Best> best =
      run_units(c, settings, slice_of(std::move(all), settings.part, settings.parts), compositions,
                result.analysed, result.stopped);
  if (result.stopped) return result;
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
