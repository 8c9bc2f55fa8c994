#include "search/ranking.h"

namespace quarven::search {

bool ranks_before(float key_a, const std::string& code_a, float key_b, const std::string& code_b) {
  if (key_a != key_b) return key_a > key_b;
  return code_a < code_b;
}

float ranking_key(const Design& d) {
  return ranking_key(d.outcome, d.load_factor);
}

}  // namespace quarven::search
