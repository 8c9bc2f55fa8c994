// Placeholder until the criteria exist.
#include "driver/analysis.h"

namespace quarven {
void apply_criterion(LaminateProblem&) {}
}  // namespace quarven
