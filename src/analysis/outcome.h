// How a first-ply-failure analysis under given unit loads ends, the status
// text each end has in every result table, the key that ranks laminates by
// it, and the name of the failure mode.
#pragma once

#include <string_view>

namespace quarven {

enum class Outcome {
  failure,             // a ply fails at a load factor times the unit loads
  fails_without_load,  // the residual stresses alone fail a ply: no load factor
  no_failure,          // no ply fails under any multiple of the loads
};

// How the analysis ended, from the critical ply it stored: FAILS_WITHOUT_LOAD,
// a ply of the laminate (1..ply_count), or none.
Outcome outcome_of_critical_ply(int critical_ply, int ply_count);

// The status of a row or an analysis that ends so: "ok", "fails without
// load" or "no failure".
std::string_view outcome_status(Outcome outcome);

// The key a laminate ranks by, the larger first: the load factor of a
// failure, -infinity when a ply fails without load, +infinity when none fails.
float ranking_key(Outcome outcome, float load_factor);

// The name of a failure mode (FailureMode) as the result tables, the page
// and the Python module give it: "FIBER", "MATRIX", "SHEAR",
// "FIBER-TENSION", "FIBER-COMPRESSION", "MATRIX-TENSION",
// "MATRIX-COMPRESSION", "IFF-A", "IFF-B" or "IFF-C"; empty for any other
// number.
std::string_view failure_mode_name(int mode);

}  // namespace quarven
