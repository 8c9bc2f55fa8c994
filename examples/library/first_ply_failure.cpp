// First-ply failure of a carbon/epoxy [0/45/-45/90]s laminate under the unit
// load Nxx = 1, cured at 120 and in service at 21 degrees with 0.5 %
// moisture, Tsai-Wu: the load factor and the failing ply on the console, the
// whole report in "Answer.txt".
#include <cstdio>
#include <fstream>
#include <memory>

#include <quarven/quarven.h>

int main() {
  // The record is large (every table has room for 400 plies): keep it on the heap.
  auto problem = std::make_unique<quarven::LaminateProblem>();
  quarven::LaminateProblem& p = *problem;
  p.criterion = quarven::TSAI_WU;
  p.material_count = 1;
  // E11, E22, nu12, G12 (MPa), alpha11, alpha22 (per degree), beta11, beta22
  // (per % moisture), ply thickness (mm).
  p.materials(1) = {181000.0f, 10300.0f, 0.28f, 7170.0f, 0.2E-7f, 22.5E-6f, 0.0f, 0.006f, 0.125f};
  // SIG11+, SIG11-, SIG22+, SIG22-, SIG12 (MPa).
  p.strengths(1) = {1500.0f, 1500.0f, 40.0f, 246.0f, 68.0f};
  p.symmetric = 'S';
  for (float angle : {0.0f, 45.0f, -45.0f, 90.0f, 90.0f, -45.0f, 45.0f, 0.0f}) {
    p.plies(++p.ply_count) = {1, angle};
  }
  p.stress_free_temperature = 120.0f;
  p.service_temperature = 21.0f;
  p.delta_moisture = 0.5f;
  p.unit_loads(1) = 1.0f;  // Nxx

  try {
    const quarven::GivenLoadsSolution result = quarven::solve_given_loads(p);
    if (result.outcome != quarven::GivenLoadsSolution::Outcome::failure) {
      std::puts("no load factor: the laminate fails without load, or never");
      return 1;
    }
    std::printf("load factor %.7g, ply %d\n", result.load_factor, result.critical_ply);
    std::ofstream answer("Answer.txt", std::ios::binary);
    quarven::write_results_report(answer, *result.state);
    return answer.good() ? 0 : 1;
  } catch (const quarven::InvalidProblem& error) {
    std::fprintf(stderr, "cannot analyse: %s\n", error.what());
    return 2;
  }
}
