// The computation of the failure envelope, apart from its file and the pause,
// so that it can be run and timed on its own.
#pragma once

#include "driver/problem.h"

namespace quarven {

struct EnvelopeTrace {
  // A ply fails under the residual stresses alone (found at the first axis
  // run): there is no envelope, and the record is left as it then stands.
  bool fails_without_load = false;
  // Load factors along the axes: first resultant at +1 and -1, second
  // resultant at +1 and -1.
  float f1p = 0, f1m = 0, f2p = 0, f2m = 0;
  // The temperature and moisture changes as entered, set aside (zero in the
  // record) while the load-only stress analyses run.
  float delta_temperature = 0;
  float delta_moisture = 0;
};

// Residual stresses, the load-only set-up, the four axis runs and the
// 2001-point sweep into envelope_points. On a normal return the record is in
// the load-only state: thermal and moisture resultants and both changes zero;
// the caller puts the changes back from the trace.
EnvelopeTrace trace_failure_envelope(LaminateProblem& problem);

}  // namespace quarven
