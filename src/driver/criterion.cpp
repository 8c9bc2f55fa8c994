// Placeholder until the criteria exist.
#include "driver/analysis.h"

namespace quarven {
void apply_criterion(LaminateProblem&) {}
void print_residual_failure_notice(std::ostream&, int) {}
}  // namespace quarven
