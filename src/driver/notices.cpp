// Placeholder until the residual-failure notices exist.
#include "driver/analysis.h"

namespace quarven {
void print_residual_failure_notice(std::ostream&, int) {}
}  // namespace quarven
