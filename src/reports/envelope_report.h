// "Envelop.txt": the failure envelope as the console program writes it.
#pragma once

#include <ostream>

#include "problem/problem.h"

namespace quarven {

// Writes the title, the temperatures and moisture, the column headings and
// one record per point of envelope_points, from a record traced by
// trace_failure_envelope.
void write_envelope_file(std::ostream& out, const LaminateProblem& problem);

}  // namespace quarven
