#include "analysis/outcome.h"

#include <limits>

namespace quarven {

std::string_view outcome_status(Outcome outcome) {
  switch (outcome) {
    case Outcome::failure:
      return "ok";
    case Outcome::fails_without_load:
      return "fails without load";
    case Outcome::no_failure:
      break;
  }
  return "no failure";
}

float ranking_key(Outcome outcome, float load_factor) {
  constexpr float kInfinity = std::numeric_limits<float>::infinity();
  switch (outcome) {
    case Outcome::failure:
      return load_factor;
    case Outcome::fails_without_load:
      return -kInfinity;
    case Outcome::no_failure:
      break;
  }
  return kInfinity;
}

}  // namespace quarven
