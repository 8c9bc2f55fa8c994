// The bound of the closed-form buckling factor over every completion of a
// mirrored stack's beginning: it holds for every stack the library analyses,
// at every depth, and the search pruned by it finds, bit for bit and ties
// included, what analysing every stack finds.
#include "search/bending_bound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/solve.h"
#include "layup/layup_code.h"
#include "search/work_units.h"
#include "support/laminate_fixture.h"

namespace quarven::search {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

LoadCase buckling_case(float nxx, float nyy, float nxy) {
  LoadCase c;
  c.name = "plate";
  c.loads(1) = nxx;
  c.loads(2) = nyy;
  c.loads(3) = nxy;
  c.check_strength = false;
  c.check_buckling = true;
  return c;
}

// The library's closed-form buckling key of a laminate, one at a time.
float library_key(const std::vector<LayupPly>& plies, const LoadCase& lc, const Plate& plate,
                  BucklingMethod method = BucklingMethod::automatic) {
  auto p = std::make_unique<LaminateProblem>();
  const Materials m = testing::carbon_epoxy_materials();
  p->material_count = 1;
  p->materials = m.materials;
  p->strengths = m.strengths;
  put_layup(plies, *p);
  p->criterion = TSAI_WU;
  p->unit_loads = lc.loads;
  const GivenLoadsSolution s = solve_given_loads(*p);
  const Buckling b = plate_buckling(bending_stiffness(s.state->abd), plate,
                                    {lc.loads(1), lc.loads(2), lc.loads(3)}, {method});
  if (b.status == BucklingStatus::no_buckling) return kInf;
  return has_factor(b.status) ? b.factor : -kInf;
}

Family family(FamilyKind kind, int min, int max) {
  Family f;
  f.kind = kind;
  f.min_plies = min;
  f.max_plies = max;
  f.balanced = false;
  f.min_share = 0;
  f.max_run = 0;
  if (kind == FamilyKind::blocks) {
    f.blocks = {{{1, 0}, {1, 0}}, {{1, 45}, {1, -45}}, {{1, 90}}};
  }
  return f;
}

struct PlateCase {
  const char* what;
  Plate plate;
  LoadCase lc;
};

const PlateCase kPlates[] = {
    {"long plate, biaxial compression", {500, 125}, buckling_case(-100, -12.5f, 0)},
    {"square plate, compression along x, tension along y", {100, 100}, buckling_case(-50, 20, 0)},
    {"wide plate, compression along y, shear left to Ritz", {80, 240}, buckling_case(0, -30, 15)},
};

// Every mirrored stack of the family (every half of its kinds, the blocks'
// lengths aside: each is a stack of plies the bound must hold for), analysed
// by the library, against the bound at each depth of its half.
TEST(BendingBound, HoldsForEveryCompletionAtEveryDepth) {
  const Materials m = testing::carbon_epoxy_materials();
  for (FamilyKind kind : {FamilyKind::quad, FamilyKind::blocks}) {
    const Family f = family(kind, 2, 10);
    for (const PlateCase& pc : kPlates) {
      SCOPED_TRACE(pc.what);
      const std::vector<LoadCase> cases = {pc.lc};
      Context c{f,  m, cases, {}, {}, {}, {}, {}, {}, {}, pc.plate, BucklingMethod::orthotropic,
                {}, {}};
      index_changes(c);
      std::vector<int> empty;
      family_units(c, false, empty);
      prepare_kinds(c);
      prepare_interfaces(c, f.max_plies);
      BendingBound bound;
      bound.build(c);
      ASSERT_TRUE(bound.active());
      int tight = 0;
      for (int n = 2; n <= f.max_plies; n += 2) {
        const int half = n / 2;
        Stack stack(static_cast<size_t>(half), 0);
        BendingBound::Track track;
        bound.start(track, n);
        std::function<void(int)> fill = [&](int k) {
          if (k < half) {
            for (size_t kind_index = 0; kind_index < c.kinds.size(); ++kind_index) {
              stack[static_cast<size_t>(k)] = static_cast<unsigned char>(kind_index);
              bound.place(track, n, k + 1, static_cast<int>(kind_index));
              fill(k + 1);
            }
            return;
          }
          Stack whole = stack;
          whole.insert(whole.end(), stack.rbegin(), stack.rend());
          const std::vector<LayupPly> plies = plies_of(c, whole);
          // The closed form, so that the bound can be seen tight too.
          const float key = library_key(plies, pc.lc, pc.plate, BucklingMethod::orthotropic);
          for (int depth = 0; depth <= half; ++depth) {
            EXPECT_GE(bound.bound(track, n, depth), key)
                << write_layup_code(plies) << " depth " << depth;
          }
          // With every ply placed only the rounding is left: a few units of
          // the last place.
          const float full = bound.bound(track, n, half);
          if (std::isfinite(key) && full <= key * (1 + 1e-5f)) ++tight;
        };
        fill(0);
      }
      EXPECT_GT(tight, 0);
    }
  }
}

// The search pruned by the bound against every stack analysed whole: the
// best three of each count, bit for bit, and the ties (+45 and -45 plies
// have the same four bending terms, so swapping them ties exactly) in code
// order.
TEST(BendingBound, PrunedSearchFindsWhatAnalysingEveryStackFinds) {
  // The bound holds for every method: the factor of a Ritz solution is at
  // most the closed form's (the smaller of the two is reported).
  const struct {
    BucklingMethod method;
    int most_plies;
  } kMethods[] = {{BucklingMethod::orthotropic, 12}, {BucklingMethod::automatic, 10}};
  for (const auto& [method, most_plies] : kMethods) {
    for (FamilyKind kind : {FamilyKind::quad, FamilyKind::blocks}) {
      const Family f = family(kind, 4, most_plies);
      for (const PlateCase& pc : kPlates) {
        SCOPED_TRACE(std::string(pc.what) + ", " + std::string(buckling_method_name(method)));
        const std::vector<LoadCase> cases = {pc.lc};
        Settings settings;
        settings.top = 3;
        settings.threads = 2;
        settings.plate = pc.plate;
        settings.buckling_method = method;
        const SearchResult pruned =
            run_search(f, testing::carbon_epoxy_materials(), cases, settings);
        settings.prune = false;
        const SearchResult every =
            run_search(f, testing::carbon_epoxy_materials(), cases, settings);
        EXPECT_LT(pruned.analysed, every.analysed);
        ASSERT_EQ(pruned.designs.size(), every.designs.size());
        for (size_t i = 0; i < every.designs.size(); ++i) {
          EXPECT_EQ(pruned.designs[i].code, every.designs[i].code);
          EXPECT_EQ(pruned.designs[i].load_factor, every.designs[i].load_factor);
          EXPECT_EQ(pruned.designs[i].rank, every.designs[i].rank);
          // The reported factor is the library's own.
          EXPECT_EQ(ranking_key(every.designs[i]),
                    library_key(every.designs[i].layup, pc.lc, pc.plate, method))
              << every.designs[i].code;
        }
      }
    }
  }
}

}  // namespace
}  // namespace quarven::search
