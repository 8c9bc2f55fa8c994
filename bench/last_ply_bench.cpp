// Time of one last-ply failure analysis of a 24-ply laminate, from the
// problem's input to the last event (validation and preparation included).
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/last_ply_failure.h"
#include "problem/problem.h"

namespace quarven {
namespace {

// 24 carbon/epoxy plies [0/45/-45/90]3s, cured at 120 and in service at 21
// with 0.5 % moisture, under Nxx and a little Nyy.
std::unique_ptr<LaminateProblem> quasi_isotropic_24(int criterion) {
  auto p = std::make_unique<LaminateProblem>();
  p->criterion = criterion;
  p->material_count = 1;
  p->materials(1) =
      Material{181000.0f, 10300.0f, 0.28f, 7170.0f, 0.02E-6f, 22.5E-6f, 0.0f, 0.006f, 0.125f};
  p->strengths(1) = MaterialStrength{1500.0f, 1500.0f, 40.0f, 246.0f, 68.0f};
  p->symmetric = 'N';
  p->ply_count = 24;
  const float angles[4] = {0.0f, 45.0f, -45.0f, 90.0f};
  for (int k = 1; k <= 12; ++k) {
    p->plies(k) = Ply{1, angles[(k - 1) % 4], 0.0f};
    p->plies(25 - k) = p->plies(k);
  }
  p->stress_free_temperature = 120.0f;
  p->service_temperature = 21.0f;
  p->delta_moisture = 0.5f;
  p->unit_loads(1) = 1.0f;
  p->unit_loads(2) = 0.2f;
  return p;
}

void BM_LastPlyFailure(benchmark::State& state) {
  const auto problem = quasi_isotropic_24(static_cast<int>(state.range(0)));
  // The analysis reads the record's input part and overwrites the rest, as
  // quarven-batch reuses one record for every row.
  auto record = std::make_unique<LaminateProblem>(*problem);
  auto result = std::make_unique<LastPlyFailure>();
  for (auto _ : state) {
    solve_last_ply_failure_in_place(*record, DEFAULT_DEGRADATION, *result);
    benchmark::DoNotOptimize(result->events[0]);
  }
  state.counters["events"] = result->event_count;
  const char* const names[CRITERION_COUNT + 1] = {
      "", "maximum stress", "Tsai-Hill", "Tsai-Wu", "maximum strain", "Hashin", "Puck"};
  state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_LastPlyFailure)->DenseRange(MAXIMUM_STRESS, PUCK)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarven

BENCHMARK_MAIN();
