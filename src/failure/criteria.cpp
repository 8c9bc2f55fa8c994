// Placeholder until the criteria exist.
#include "failure/criteria.h"

namespace quarven {
void apply_max_stress_criterion(LaminateProblem&) {}
void apply_tsai_hill_criterion(LaminateProblem&) {}
void apply_tsai_wu_criterion(LaminateProblem&) {}
}  // namespace quarven
