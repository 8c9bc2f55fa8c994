/*
 * Checks that a search ranked by last-ply strength keys each design exactly as the library's
 * last-ply failure does for the same layup, and that this ranking differs from the first-ply one.
 * library_last_ply rebuilds each case from the materials and layup alone, so agreement shows the
 * search writes the same inputs.
 */
#include "search/last_ply_strength.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "analysis/last_ply_failure.h"
#include "search/search.h"
#include "support/laminate_fixture.h"

namespace quarven::search {
namespace {

LoadCase load_case(const char* name, std::initializer_list<float> loads, int criterion) {
  LoadCase c;
  c.name = name;
  c.criterion = criterion;
  int j = 0;
  // Loads are 1-based: the first value goes to loads(1).
  for (float v : loads) c.loads(++j) = v;
  c.stress_free_temperature = 120;
  c.service_temperature = 21;
  c.moisture = 0.5f;
  return c;
}

// In-plane cases only: a symmetric quad family would otherwise be searched
// by its ply counts alone, which the discounts make unsymmetric.
const std::vector<LoadCase> kCases = {load_case("biaxial", {1, -0.5f, 0, 0, 0, 0}, MAXIMUM_STRESS),
                                      load_case("shear", {0, 0, 1, 0, 0, 0}, TSAI_WU)};

// The smallest last-ply factor over the cases, by the library alone.
float library_last_ply(const std::vector<LayupPly>& plies, float degradation) {
  float smallest = std::numeric_limits<float>::infinity();
  for (const LoadCase& c : kCases) {
    // A fresh problem for each case, with only material and angle set on each ply.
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
    const auto r = solve_last_ply_failure(p, degradation);
    smallest = std::min(smallest, ranking_key(r->outcome, r->last_factor()));
  }
  return smallest;
}

TEST(LastPlyStrength, DesignsAreRankedByTheLibrarysLastPlyFactors) {
  Family quad;
  quad.min_plies = 4;
  quad.max_plies = 8;
  Settings settings;
  settings.top = 3;
  settings.last_ply = true;
  settings.degradation = 1e-4f;
  // Only the ply counts are set, so the quad family's other fields keep their defaults.
  const SearchResult result = run_search(quad, testing::carbon_epoxy_materials(), kCases, settings);
  ASSERT_FALSE(result.designs.empty());
  for (const Design& d : result.designs) {
    SCOPED_TRACE(d.code);
    const float key = library_last_ply(d.layup, settings.degradation);
    // Exact equality: the key found during the search must be the library's float itself, not
    // merely close to it.
    EXPECT_EQ(d.searched_key, key);
    EXPECT_EQ(ranking_key(d), key);
  }
  // Within a ply count the best first; the first-ply ranking differs.
  for (size_t i = 1; i < result.designs.size(); ++i) {
    if (result.designs[i].plies == result.designs[i - 1].plies) {
      // Best first means a larger key, so keys do not rise within one ply count.
      EXPECT_LE(result.designs[i].searched_key, result.designs[i - 1].searched_key);
    }
  }
  settings.last_ply = false;
  const SearchResult first = run_search(quad, testing::carbon_epoxy_materials(), kCases, settings);
  bool differ = false;
  // Designs are compared position by position up to the shorter list, and one differing load
  // factor is enough.
  for (size_t i = 0; i < std::min(first.designs.size(), result.designs.size()); ++i) {
    differ = differ || first.designs[i].load_factor != result.designs[i].load_factor;
  }
  EXPECT_TRUE(differ);
}

}  // namespace
}  // namespace quarven::search
