// The order of laminates within a ply count: the ranking key, one number per
// laminate, then the laminate code.
#pragma once

#include <limits>

#include "search/search.h"

namespace quarven::search {

// The ranking key of one outcome: the load factor of a failure; -infinity
// when a ply fails without load, below every factor; +infinity when no ply
// fails, above every factor. The smallest key over the cases is the
// laminate's.
inline float ranking_key(Outcome outcome, float load_factor) {
  constexpr float infinity = std::numeric_limits<float>::infinity();
  switch (outcome) {
    case Outcome::failure:
      return load_factor;
    case Outcome::fails_without_load:
      return -infinity;
    case Outcome::no_failure:
      break;
  }
  return infinity;
}

}  // namespace quarven::search
