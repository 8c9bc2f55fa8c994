#include "search/plate_check.h"

#include <limits>

namespace quarven::search {

float buckling_key(const Context& c, const LoadCase& lc, const Matrix6& abd, Buckling& out) {
  out = plate_buckling(bending_stiffness(abd), *c.plate, {lc.loads(1), lc.loads(2), lc.loads(3)},
                       {c.buckling_method});
  if (out.status == BucklingStatus::ok) return out.factor;
  if (out.status == BucklingStatus::no_buckling) return std::numeric_limits<float>::infinity();
  return -std::numeric_limits<float>::infinity();
}

}  // namespace quarven::search
