// Time of one plate buckling factor per laminate, by the closed form and by
// the Ritz series (12 x 12 terms): a 500 x 125 mm simply supported plate
// under Nxx = -1, Nyy = -0.125 N/mm, carbon/epoxy plies of 0.125 mm.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "analysis/buckling.h"
#include "numeric/single_precision.h"
#include "problem/problem.h"

namespace quarven {
namespace {

// One laminate as the half stack that stack_stiffness mirrors into the full symmetric stack.
struct Stack {
  const char* name;
  std::vector<float> half;  // mirrored about the mid-plane
};

// Indexed by the first benchmark argument, 0 to 2; the halves of 4, 6 and 24 angles give 8, 12 and
// 48 plies.
const Stack kStacks[] = {
    {"[0/45/-45/90]s, 8 plies", {0, 45, -45, 90}},
    {"[45/-45]3s, 12 plies", {45, -45, 45, -45, 45, -45}},
    {"48 plies of 0_2, +-45, 90_2 blocks",
     {90, 90, 45, -45, 45, -45, 90, 90, 0, 0, 45, -45, 0, 0, 45, -45, 90, 90, 45, -45, 0, 0, 0, 0}},
};

// Builds a one-material record of the mirrored stack, lets prepare_laminate fill its ABD matrix,
// and returns only the bending part, so the timed loop never touches the record.
BendingStiffness stack_stiffness(const Stack& stack) {
  auto p = std::make_unique<LaminateProblem>();
  p->material_count = 1;
  p->materials(1) =
      Material{181000.0f, 10300.0f, 0.28f, 7170.0f, 0.02E-6f, 22.5E-6f, 0.0f, 0.006f, 0.125f};
  std::vector<float> angles = stack.half;
  // Appends the half reversed: {0, 45, -45, 90} becomes 0, 45, -45, 90, 90, -45, 45, 0.
  angles.insert(angles.end(), stack.half.rbegin(), stack.half.rend());
  p->ply_count = static_cast<int>(angles.size());
  for (int k = 1; k <= p->ply_count; ++k) {
    Ply& ply = p->plies(k);
    ply.material = 1;
    ply.angle_deg = angles[static_cast<size_t>(k - 1)];
    ply.angle_rad = static_cast<float>(double(PI) * ply.angle_deg / 180);
    // Each ply adds 0.125 mm, summed in double: 8 plies give 1.0 mm.
    p->total_thickness = static_cast<float>(double(p->total_thickness) + 0.125f);
  }
  prepare_laminate(*p);
  return bending_stiffness(p->abd);
}

// Argument 0 picks the laminate, argument 1 picks the closed form (0) or Ritz (1); the stiffness
// is computed before the loop, so only plate_buckling is timed.
void BM_PlateBuckling(benchmark::State& state) {
  const Stack& stack = kStacks[state.range(0)];
  const BendingStiffness d = stack_stiffness(stack);
  const BucklingMethod method =
      state.range(1) == 0 ? BucklingMethod::orthotropic : BucklingMethod::ritz;
  const Plate plate{500, 125};
  const InPlaneLoads loads{-1, -0.125f, 0};
  Buckling b;
  for (auto _ : state) {
    b = plate_buckling(d, plate, loads, {method});
    benchmark::DoNotOptimize(b);
  }
  // The label shows the factor and the m and n of the last call.
  state.SetLabel(std::string(stack.name) + ", " + std::string(buckling_method_name(method)) +
                 ": factor " + std::to_string(b.factor) + ", m " + std::to_string(b.m) + ", n " +
                 std::to_string(b.n));
}
// Registers 3 laminates x 2 methods = 6 runs.
BENCHMARK(BM_PlateBuckling)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"laminate", "ritz"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarven

BENCHMARK_MAIN();
