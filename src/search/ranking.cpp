// The order of laminates within a ply count: the ranking key, one number per
// laminate (the smallest over the cases), then the laminate code.
#include "analysis/outcome.h"
#include "search/search.h"

namespace quarven::search {

bool ranks_before(float key_a, const std::string& code_a, float key_b, const std::string& code_b) {
  if (key_a != key_b) return key_a > key_b;
  return code_a < code_b;
}

float ranking_key(const Design& d) {
  return quarven::ranking_key(d.outcome, d.load_factor);
}

}  // namespace quarven::search
