// The results report of a first-ply-failure run under given unit loads: the
// problem as entered, every stiffness matrix, the thermal and moisture
// resultants, the load factor and failure loads, the critical ply and the
// state of strain and stress of every ply at first-ply failure.
#pragma once

#include <ostream>

#include "problem/problem.h"

namespace quarven {

// Writes the whole report, record by record, to `out`. Expects the record as
// the given-loads analysis leaves it: mid-plane strains and ply stresses of
// the state at failure (residual part included), thermal and moisture
// resultants as prepared.
void write_results_report(std::ostream& out, const LaminateProblem& problem);

}  // namespace quarven
