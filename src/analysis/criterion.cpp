// Dispatch to the failure criterion chosen in the last menu.
#include "analysis/analysis.h"
#include "failure/criteria.h"

namespace quarven {

void apply_criterion(LaminateProblem& problem) {
  switch (problem.criterion) {
    case MAXIMUM_STRESS:
      apply_max_stress_criterion(problem);
      break;
    case TSAI_HILL:
      apply_tsai_hill_criterion(problem);
      break;
    case MAXIMUM_STRAIN:
      apply_max_strain_criterion(problem);
      break;
    case HASHIN:
      apply_hashin_criterion(problem);
      break;
    case PUCK:
      apply_puck_criterion(problem);
      break;
    default:  // Tsai-Wu, also for any value the menu never stores
      apply_tsai_wu_criterion(problem);
      break;
  }
}

}  // namespace quarven
