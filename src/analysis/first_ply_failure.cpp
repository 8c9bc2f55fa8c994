#include "analysis/first_ply_failure.h"

#include "analysis/analysis.h"

namespace quarven {

void analyse_first_ply_failure(LaminateProblem& p) {
  const ResidualPart residual = set_up_load_only(p);
  for (int j = 1; j <= RESULTANT_COUNT; ++j) p.mechanical_loads(j) = p.unit_loads(j);
  run_stress_analysis(p);
  apply_criterion(p);
  if (p.critical_ply == FAILS_WITHOUT_LOAD) {
    // The record keeps its temperature and moisture changes: an analysis
    // that follows in the same record (last-ply failure) starts from them.
    restore_residual_part(p, residual);
    return;
  }

  // The state at first-ply failure: the failure loads with the residual part.
  restore_residual_part(p, residual);
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    p.failure_loads(j) = static_cast<float>(double(p.load_factor) * p.unit_loads(j));
    p.mechanical_loads(j) = p.failure_loads(j);
  }
  run_stress_analysis(p);
}

}  // namespace quarven
