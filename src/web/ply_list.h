// The plies of the form's laminate code, as the page lists and stores them.
#pragma once

#include <vector>

#include "layup/layup_code.h"
#include "problem/problem.h"

namespace quarven::web {

// An even count of plies whose second half mirrors the first, material,
// angle and the angle's sign alike.
bool mirrored(const std::vector<LayupPly>& plies);

// Puts the plies into the record, marked symmetric when they mirror.
void fill_plies(const Layup& layup, LaminateProblem& p);

}  // namespace quarven::web
