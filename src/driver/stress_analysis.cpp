// Placeholder until the mechanics exist.
#include "driver/analysis.h"

namespace quarven {
void prepare_laminate(LaminateProblem&) {}
void run_stress_analysis(LaminateProblem&) {}
}  // namespace quarven
