// The first-ply failure envelope in the plane of two chosen resultants: a
// pure computation on the problem record.
#pragma once

#include "problem/problem.h"

namespace quarven {

struct EnvelopeTrace {
  // A ply fails under the residual stresses alone (found at the first axis
  // run): there is no envelope, and the record is left as it then stands.
  bool fails_without_load = false;
  // Load factors along the axes: first resultant at +1 and -1, second
  // resultant at +1 and -1.
  float f1p = 0, f1m = 0, f2p = 0, f2m = 0;
};

// Residual stresses, the load-only set-up, the four axis runs and the
// 2001-point sweep into envelope_points, on a prepared record (see
// prepare_laminate). On a normal return the temperature and moisture changes
// and their resultants are as prepared again, ready for the envelope file.
EnvelopeTrace trace_failure_envelope(LaminateProblem& problem);

}  // namespace quarven
