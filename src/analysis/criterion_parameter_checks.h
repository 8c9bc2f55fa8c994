// The checks of the criteria's parameters, shared by every front end that
// takes them: what a given value must be, and whether a record can be used.
#pragma once

#include <string>

#include "problem/criterion_parameters.h"
#include "problem/problem.h"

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

// Why the parameters cannot be used with material `material`'s strengths
// under `criterion` (CriterionKind), or an empty text. Under Puck p_plus
// must not exceed S/Yt: beyond it mode A fails below Yt under transverse
// tension alone. The text starts with the parameter's name:
// "p_plus: above S/Yt of material 2 (mode A would fail below Yt)".
std::string strength_parameter_fault(const CriterionParameters& parameters, int criterion,
                                     const MaterialStrength& strength, int material);

}  // namespace quarven
