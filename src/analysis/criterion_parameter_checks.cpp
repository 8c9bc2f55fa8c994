#include "analysis/criterion_parameter_checks.h"

#include <cmath>

namespace quarven {
namespace {

constexpr int kPPlus = 6;
constexpr int kPMinus = 7;
constexpr int kTsaiWuF12 = 8;

// What is wrong with a parameter's value, or nothing. Every row of a table
// checks its parameters: no text is made for a value that is right.
const char* parameter_fault_text(int index, float value) {
  if (!std::isfinite(value)) return "not a number";
  switch (index) {
    case kPPlus:
      if (value < 0) return "below 0";
      break;
    case kPMinus:
      if (!(value > 0)) return "not above 0";
      break;
    case kTsaiWuF12:
      // Only -1 < F12* < 1 keeps the Tsai-Wu index a closed surface.
      if (!(value > -1 && value < 1)) return "not between -1 and 1 (both excluded)";
      break;
    default:  // a strain allowable or the transverse shear strength
      if (!(value > 0)) return "not a positive number";
      break;
  }
  return nullptr;
}

}  // namespace

std::string given_parameter_fault(int index, float value) {
  const char* fault = parameter_fault_text(index, value);
  if (fault == nullptr) return {};
  return std::string(CRITERION_PARAMETER_NAMES[index]) + ": " + fault;
}

std::string criterion_parameters_fault(const CriterionParameters& parameters) {
  for (int k = 0; k < CRITERION_PARAMETER_COUNT; ++k) {
    const float value = criterion_parameter(parameters, k);
    const bool derived = k < kPPlus && value == 0;
    if (derived) continue;
    if (parameter_fault_text(k, value) != nullptr) return given_parameter_fault(k, value);
  }
  return {};
}

std::string strength_parameter_fault(const CriterionParameters& parameters, int criterion,
                                     const MaterialStrength& strength, int material) {
  // The bound as the float nearest S/Yt, so that the value S/Yt typed as
  // text is inside it.
  if (criterion == PUCK && parameters.p_plus > static_cast<float>(double(strength.sig12_shear) /
                                                                  strength.sig22_tension)) {
    return std::string(CRITERION_PARAMETER_NAMES[kPPlus]) + ": above S/Yt of material " +
           std::to_string(material) + " (mode A would fail below Yt)";
  }
  return {};
}

}  // namespace quarven
