// The enclosure of a mirrored stack's analysis: the counts bound it gives
// holds for random orders of random counts under each criterion, with the
// residual stresses of a temperature and moisture change, and it comes
// within 1 % of the factors it bounds for nearly every set of counts.
#include "search/enclosure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "search/composition_bound.h"
#include "search/evaluator.h"
#include "search/work_units.h"
#include "support/laminate_fixture.h"

namespace quarven::search {
namespace {

LoadCase membrane_case(const char* name, float nxx, float nyy, float nxy, int criterion) {
  LoadCase c;
  c.name = name;
  c.criterion = criterion;
  c.loads(1) = nxx;
  c.loads(2) = nyy;
  c.loads(3) = nxy;
  c.stress_free_temperature = 120;
  c.service_temperature = 21;
  c.moisture = 0.5f;
  return c;
}

Family mirrored(int min_plies, int max_plies) {
  Family f;
  f.min_plies = min_plies;
  f.max_plies = max_plies;
  f.angles = {0, 30, 90};
  f.balanced = false;
  f.min_share = 0;
  f.max_run = 0;
  return f;
}

struct Bounded {
  int criterion;
  bool enclosed;  // the criterion's steps are enclosed: the bound is close
};

TEST(Enclosure, CountsBoundHoldsForRandomOrdersUnderEachCriterion) {
  const Bounded criteria[] = {{MAXIMUM_STRESS, true}, {TSAI_HILL, true}, {TSAI_WU, true},
                              {MAXIMUM_STRAIN, true}, {HASHIN, true},    {PUCK, false}};
  const Family f = mirrored(4, 16);
  const Materials m = testing::carbon_epoxy_materials();
  std::mt19937 random(20261214);
  for (const Bounded& b : criteria) {
    SCOPED_TRACE(b.criterion);
    const std::vector<LoadCase> cases = {
        membrane_case("tension and shear", 1, -0.5f, 0.3f, b.criterion),
        membrane_case("compression", -1, 0.2f, 0, b.criterion)};
    Context c{f, m, cases, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
    index_changes(c);
    std::vector<int> empty;
    family_units(c, false, empty);
    prepare_kinds(c);
    prepare_interfaces(c, f.max_plies);
    CompositionBound bounds;
    bounds.build(c);
    Evaluator ev(c);
    const int kinds = static_cast<int>(c.kinds.size());
    int sets = 0, close = 0;
    for (int n = f.min_plies; n <= f.max_plies; n += 2) {
      const int half = n / 2;
      for (int trial = 0; trial < 12; ++trial) {
        // Random counts: each ply of the half of a random kind, some kinds
        // left out.
        const int used = 1 + static_cast<int>(random() % static_cast<unsigned>(kinds));
        Stack stack;
        for (int k = 0; k < half; ++k) {
          stack.push_back(static_cast<unsigned char>(random() % static_cast<unsigned>(used)));
        }
        Counts s;
        s.count.assign(c.kinds.size(), 0);
        for (unsigned char k : stack) ++s.count[k];
        const float bound = bounds.bound(n, s);
        float smallest = INFINITY, largest = -INFINITY;
        for (int order = 0; order < 12; ++order) {
          std::shuffle(stack.begin(), stack.end(), random);
          ev.begin(n);
          for (int k = 1; k <= half; ++k) ev.set_ply(k, stack[static_cast<size_t>(k - 1)]);
          for (int k = 1; k <= half; ++k)
            ev.set_ply(half + k, stack[static_cast<size_t>(half - k)]);
          ev.finish_stiffness();
          int critical = 0;
          const float key = ev.evaluate(-INFINITY, critical);
          EXPECT_LE(key, bound) << n << " plies, order " << order;
          smallest = std::min(smallest, key);
          largest = std::max(largest, key);
        }
        ++sets;
        close += std::isfinite(smallest) && bound <= smallest * (1 + 1e-2);
      }
    }
    // Where the criterion's steps are enclosed, the bound is within 1 % of
    // the factors for nearly every set of counts.
    if (b.enclosed) {
      EXPECT_GE(close * 10, sets * 9) << close << " of " << sets;
    }
  }
}

}  // namespace
}  // namespace quarven::search
