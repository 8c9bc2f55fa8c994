// Placeholder until the dialogue exists: the sequence goes straight on.
#include "input/dialogue.h"

namespace quarven {
void read_problem(LaminateProblem&, Console&) {}
}  // namespace quarven
