// Placeholder until the given-loads analysis exists: straight to the pause.
#include "driver/analysis.h"
#include "driver/program.h"

namespace quarven {
void analyse_given_loads(LaminateProblem&, Console& console) { pause_and_stop(console); }
}  // namespace quarven
