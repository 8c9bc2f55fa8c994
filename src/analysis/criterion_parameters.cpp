/*
 * Checks one value of the nine criterion parameters against the range it must lie in, and checks a
 * whole record of them. Each fault is a text that starts with the parameter's name, and an empty
 * text means the value can be used.
 */
#include "analysis/criterion_parameters.h"

#include <cmath>

namespace quarven {
namespace {

constexpr int kPPlus = 6;
constexpr int kPMinus = 7;
constexpr int kTsaiWuF12 = 8;

}  // namespace

std::string given_parameter_fault(int index, float value) {
  const std::string name = CRITERION_PARAMETER_NAMES[index];
  // NaN and infinities are caught before the range checks for any index.
  if (!std::isfinite(value)) return name + ": not a number";
  switch (index) {
    case kPPlus:
      if (value < 0) return name + ": below 0";
      break;
    case kPMinus:
      if (!(value > 0)) return name + ": not above 0";
      break;
    case kTsaiWuF12:
      // Only -1 < F12* < 1 keeps the Tsai-Wu index a closed surface.
      if (!(value > -1 && value < 1)) return name + ": not between -1 and 1 (both excluded)";
      break;
    default:  // a strain allowable or the transverse shear strength
      if (!(value > 0)) return name + ": not a positive number";
      break;
  }
  return {};
}

std::string criterion_parameters_fault(const CriterionParameters& parameters) {
  for (int k = 0; k < CRITERION_PARAMETER_COUNT; ++k) {
    const float value = criterion_parameter(parameters, k);
    // For the first six parameters, a value of 0 stands for the derived value and is not checked.
    const bool derived = k < kPPlus && value == 0;
    if (derived) continue;
    // The first faulty parameter in index order is the one reported.
    if (std::string fault = given_parameter_fault(k, value); !fault.empty()) return fault;
  }
  return {};
}

}  // namespace quarven
