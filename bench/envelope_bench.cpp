// Time of one whole failure envelope (residual run, four axis runs, the
// 2001-point sweep) of a sixty-ply laminate, without the file and the pause.
#include <benchmark/benchmark.h>

#include <memory>

#include "analysis/analysis.h"
#include "analysis/envelope.h"
#include "numeric/single_precision.h"
#include "problem/problem.h"

namespace quarven {
namespace {

// Sixty carbon/epoxy plies [0/45/-45/90] repeated, cured at 120 and in
// service at 21 with 0.5 % moisture, envelope in the Nxx-Nyy plane.
std::unique_ptr<LaminateProblem> sixty_ply_problem(int criterion) {
  auto p = std::make_unique<LaminateProblem>();
  p->analysis_mode = FAILURE_ENVELOPE;
  p->criterion = criterion;
  p->material_count = 1;
  p->materials(1) =
      Material{181000.0f, 10300.0f, 0.28f, 7170.0f, 0.02E-6f, 22.5E-6f, 0.0f, 0.006f, 0.125f};
  p->strengths(1) = MaterialStrength{1500.0f, 1500.0f, 40.0f, 246.0f, 68.0f};
  p->symmetric = 'N';
  p->ply_count = 60;
  const float angles[4] = {0.0f, 45.0f, -45.0f, 90.0f};
  for (int k = 1; k <= p->ply_count; ++k) {
    Ply& ply = p->plies(k);
    ply.material = 1;
    ply.angle_deg = angles[(k - 1) % 4];
    ply.angle_rad = static_cast<float>(double(PI) * ply.angle_deg / 180);
    p->total_thickness = static_cast<float>(double(p->total_thickness) + 0.125f);
  }
  p->stress_free_temperature = 120.0f;
  p->service_temperature = 21.0f;
  p->delta_temperature = -99.0f;
  p->delta_moisture = 0.5f;
  p->envelope_first = 1;
  p->envelope_second = 2;
  prepare_laminate(*p);
  return p;
}

void BM_FailureEnvelope(benchmark::State& state) {
  const auto prepared = sixty_ply_problem(static_cast<int>(state.range(0)));
  auto work = std::make_unique<LaminateProblem>();
  for (auto _ : state) {
    // The trace leaves the record in its load-only state: start each
    // envelope from the prepared record (a copy of some 70 kB).
    *work = *prepared;
    const EnvelopeTrace trace = trace_failure_envelope(*work);
    benchmark::DoNotOptimize(trace);
    benchmark::DoNotOptimize(work->envelope_points(ENVELOPE_POINT_COUNT));
  }
  state.SetLabel(state.range(0) == MAXIMUM_STRESS ? "maximum stress"
                 : state.range(0) == TSAI_HILL    ? "Tsai-Hill"
                                                  : "Tsai-Wu");
}
BENCHMARK(BM_FailureEnvelope)
    ->Arg(MAXIMUM_STRESS)
    ->Arg(TSAI_HILL)
    ->Arg(TSAI_WU)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarven

BENCHMARK_MAIN();
