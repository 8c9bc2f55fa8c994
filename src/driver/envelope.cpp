// Placeholder until the envelope analysis exists: straight to the pause.
#include "driver/analysis.h"
#include "driver/program.h"

namespace quarven {
void generate_failure_envelope(LaminateProblem&, Console& console) { pause_and_stop(console); }
}  // namespace quarven
