// Rows per second through the whole row path of quarven-batch (the table
// read, each row parsed and analysed, the result row formatted and written)
// on one worker thread: 8-ply and 60-ply given-loads rows, Tsai-Wu, cured
// at 120 and in service at 21 with 0.5 % moisture, and 60-ply envelope rows;
// then 8-ply given-loads rows under each criterion by name, so that Puck's
// root search under residual stresses can be set against a Tsai-Wu row.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "batch/result_table.h"

namespace quarven::batch {
using tables::MaterialSet;

namespace {

MaterialSet carbon_epoxy() {
  MaterialSet set;
  set.count = 1;
  set.materials(1) =
      Material{181000.0f, 10300.0f, 0.28f, 7170.0f, 0.02E-6f, 22.5E-6f, 0.0f, 0.006f, 0.125f};
  set.strengths(1) = MaterialStrength{1500.0f, 1500.0f, 40.0f, 246.0f, 68.0f};
  return set;
}

std::string table(const std::string& layup, const std::string& envelope, int rows,
                  const std::string& criterion = "tsai-wu") {
  std::string text =
      "theta,layup,criterion,Nxx,Nyy,stress_free_temperature,service_temperature,moisture,"
      "envelope,name\n";
  for (int i = 0; i < rows; ++i) {
    const std::string theta = std::to_string(i % 90);
    std::string code = layup;
    code.replace(code.find('T'), 1, theta);
    text += theta + "," + code + "," + criterion + ",1,0.5,120,21,0.5," + envelope + "," +
            (envelope.empty() ? "" : "bench-envelope") + "\n";
  }
  return text;
}

void run_rows(benchmark::State& state, const std::string& layup, const std::string& envelope,
              int rows, const std::string& criterion = "tsai-wu") {
  const MaterialSet materials = carbon_epoxy();
  const std::string text = table(layup, envelope, rows, criterion);
  const auto folder = std::filesystem::temp_directory_path() / "quarven-batch-bench";
  std::filesystem::create_directories(folder);
  RunSettings settings;
  settings.threads = 1;
  settings.envelope_folder = folder.string() + "/";
  for (auto _ : state) {
    std::istringstream in(text);
    std::ostringstream out, errors;
    const RunSummary summary = run_table(in, out, errors, materials, settings);
    benchmark::DoNotOptimize(summary.rows);
  }
  state.SetItemsProcessed(state.iterations() * rows);
  std::filesystem::remove_all(folder);
}

void BM_GivenLoads8Plies(benchmark::State& state) {
  run_rows(state, "[0/±T/90]s", "", 20000);
}
void BM_GivenLoads60Plies(benchmark::State& state) {
  run_rows(state, "[(0/±T/90)_7/0_2]s", "", 2000);
}
void BM_Envelope60Plies(benchmark::State& state) {
  run_rows(state, "[(0/±T/90)_7/0_2]s", "Nxx-Nyy", 20);
}

// The criterion by its number: 1 maximum stress .. 6 Puck.
void BM_GivenLoads8PliesByCriterion(benchmark::State& state) {
  static const char* const kNames[] = {"",           "max-stress", "tsai-hill", "tsai-wu",
                                       "max-strain", "hashin",     "puck"};
  state.SetLabel(kNames[state.range(0)]);
  run_rows(state, "[0/±T/90]s", "", 20000, kNames[state.range(0)]);
}

BENCHMARK(BM_GivenLoads8Plies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GivenLoads8PliesByCriterion)
    ->DenseRange(1, 6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GivenLoads60Plies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Envelope60Plies)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quarven::batch

BENCHMARK_MAIN();
