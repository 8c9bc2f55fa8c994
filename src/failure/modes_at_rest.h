// The mode in which Hashin's and Puck's criteria see a face fail under the
// residual stresses alone, named as they name a failure under load.
#pragma once

#include "problem/problem.h"

namespace quarven {

// The first of Hashin's four modes (fibre tension, fibre compression,
// matrix tension, matrix compression) whose sign condition holds and whose
// measure is at or above 1 under the face's residual stresses; 0 when none.
int hashin_mode_at_rest(const LaminateProblem& problem, int ply, int face);

// Puck's fibre tension or compression when the residual fibre stress reaches
// its strength, otherwise the inter-fibre mode (IFF-A, B or C) when its
// measure is at or above 1; 0 when the face holds.
int puck_mode_at_rest(const LaminateProblem& problem, int ply, int face);

}  // namespace quarven
