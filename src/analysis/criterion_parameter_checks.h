// The checks of the criteria's parameters, shared by every front end that
// takes them: what a given value must be, and whether a record can be used.
#pragma once

#include <string>

#include "problem/criterion_parameters.h"

namespace quarven {

// Why a value the user gave for the parameter of that order (0..8, as
// CRITERION_PARAMETER_NAMES) cannot be used, or an empty text: a strain
// allowable or ST that is not a positive number, p_plus < 0, p_minus <= 0,
// F12* outside (-1, 1). The text starts with the parameter's name:
// "p_minus: not above 0".
std::string given_parameter_fault(int index, float value);

// The fault of a record's parameters, or an empty text: as above, where an
// allowable or ST of 0 stands for the derived value.
std::string criterion_parameters_fault(const CriterionParameters& parameters);

}  // namespace quarven
