// Laminates per second through the design search on two threads: the
// default quad family (0, ±45, 90, mirrored and balanced, the share and run
// rules off) at every even count 4 to 24 under three cases that include
// moments; the same family under membrane loads alone up to 60 plies (the
// console program's limit); double-double laminates on a 1-degree grid up to 48
// plies. Carbon/epoxy, cured at 120, in service at 21 with 0.5 % moisture.
#include <benchmark/benchmark.h>

#include <initializer_list>
#include <vector>

#include "search/search.h"

namespace quarven::search {
namespace {

Materials carbon_epoxy() {
  Materials m;
  m.count = 1;
  m.materials(1) =
      Material{181000.0f, 10300.0f, 0.28f, 7170.0f, 0.02E-6f, 22.5E-6f, 0.0f, 0.006f, 0.125f};
  m.strengths(1) = MaterialStrength{1500.0f, 1500.0f, 40.0f, 246.0f, 68.0f};
  return m;
}

LoadCase load_case(const char* name, std::initializer_list<float> loads) {
  LoadCase c;
  c.name = name;
  int j = 0;
  for (float v : loads) c.loads(++j) = v;
  c.stress_free_temperature = 120;
  c.service_temperature = 21;
  c.moisture = 0.5f;
  return c;
}

void search(benchmark::State& state, const Family& family, const std::vector<LoadCase>& cases) {
  Settings settings;
  settings.threads = 2;
  long long laminates = 0;
  for (auto _ : state) {
    const SearchResult result = run_search(family, carbon_epoxy(), cases, settings);
    laminates += result.analysed;
    benchmark::DoNotOptimize(result.designs.data());
  }
  state.counters["laminates"] =
      benchmark::Counter(static_cast<double>(laminates) / static_cast<double>(state.iterations()));
  state.counters["laminates_per_second"] =
      benchmark::Counter(static_cast<double>(laminates), benchmark::Counter::kIsRate);
}

Family quad_rules_off(int max_plies) {
  Family f;
  f.min_plies = 4;
  f.max_plies = max_plies;
  f.min_share = 0;
  f.max_run = 0;
  return f;
}

void BM_QuadWithMoments(benchmark::State& state) {
  search(state, quad_rules_off(24),
         {load_case("compression and shear", {-1, 0, 0.5f, 0, 0, 0}),
          load_case("shear", {0, 0, 1, 0, 0, 0}), load_case("bending", {0, 0, 0, 1, 0, 0})});
}

void BM_QuadMembrane(benchmark::State& state) {
  search(state, quad_rules_off(60),
         {load_case("compression and shear", {-1, 0, 0.5f, 0, 0, 0}),
          load_case("shear", {0, 0, 1, 0, 0, 0}), load_case("biaxial", {1, 1, 0, 0, 0, 0})});
}

void BM_DoubleDouble(benchmark::State& state) {
  Family f;
  f.kind = FamilyKind::dd;
  f.min_plies = 4;
  f.max_plies = 48;
  f.step = 1;
  search(state, f,
         {load_case("compression and shear", {-1, 0, 0.5f, 0, 0, 0}),
          load_case("shear", {0, 0, 1, 0, 0, 0}), load_case("bending", {0, 0, 0, 1, 0, 0})});
}

BENCHMARK(BM_QuadWithMoments)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_QuadMembrane)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_DoubleDouble)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace
}  // namespace quarven::search

BENCHMARK_MAIN();
