/*
 * Turns the critical ply an analysis stored into an Outcome, and each Outcome into its status text
 * and ranking key. A failure mode number turns into its name by looking it up in a table.
 */
#include "analysis/outcome.h"

#include <limits>

#include "problem/problem.h"

namespace quarven {

Outcome outcome_of_critical_ply(int critical_ply, int ply_count) {
  // The sentinel is tested before the ply range; a stored 0, a negative number or anything past
  // ply_count ends as no_failure.
  if (critical_ply == FAILS_WITHOUT_LOAD) return Outcome::fails_without_load;
  if (critical_ply >= 1 && critical_ply <= ply_count) return Outcome::failure;
  return Outcome::no_failure;
}

std::string_view outcome_status(Outcome outcome) {
  switch (outcome) {
    case Outcome::failure:
      return "ok";
    case Outcome::fails_without_load:
      return "fails without load";
    case Outcome::no_failure:
      // The return after the switch also serves any value outside the three enumerators.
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

std::string_view failure_mode_name(int mode) {
  // Numbers outside FIBER..FAILURE_MODE_COUNT give an empty view and never index the table.
  if (mode < FIBER || mode > FAILURE_MODE_COUNT) return {};
  return FAILURE_MODE_NAMES[mode];
}

}  // namespace quarven
