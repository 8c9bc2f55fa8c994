/*
 * Keys a load case by plate buckling for the search. buckling_bound offers a cheap closed-form
 * orthotropic factor where that form is only an approximation. buckling_key gives the factor that
 * ranks the case: the closed form when it already lies below the threshold, and the full solution
 * otherwise.
 */
#include "search/plate_check.h"

#include <limits>

namespace quarven::search {

std::optional<float> buckling_bound(const Context& c, const LoadCase& lc, const Matrix6& abd) {
  const BendingStiffness d = bending_stiffness(abd);
  const InPlaneLoads loads{lc.loads(1), lc.loads(2), lc.loads(3)};
  // No bound when the orthotropic method is the chosen one, or when the closed form is exact for
  // these stiffnesses and loads; the caller then solves in full.
  if (c.buckling_method == BucklingMethod::orthotropic || closed_form_exact(d, loads)) return {};
  const Buckling closed = orthotropic_buckling(d, *c.plate, loads);
  if (closed.status == BucklingStatus::ok) return closed.factor;
  if (closed.status == BucklingStatus::no_buckling) return std::numeric_limits<float>::infinity();
  return {};
}

float buckling_key(const Context& c, const LoadCase& lc, const Matrix6& abd, Buckling& out,
                   float threshold) {
  const BendingStiffness d = bending_stiffness(abd);
  const InPlaneLoads loads{lc.loads(1), lc.loads(2), lc.loads(3)};
  BucklingOptions options;
  options.method = c.buckling_method;
  options.tolerance = c.buckling_tolerance;
  options.below = threshold;
  out = {};
  if (c.buckling_method != BucklingMethod::orthotropic && !closed_form_exact(d, loads)) {
    const Buckling closed = orthotropic_buckling(d, *c.plate, loads);
    if (closed.status == BucklingStatus::ok && closed.factor < threshold) {
      out = closed;
      out.status = BucklingStatus::approximate;
    }
  }
  if (out.status != BucklingStatus::approximate) out = plate_buckling(d, *c.plate, loads, options);
  if (has_factor(out.status)) return out.factor;
  if (out.status == BucklingStatus::no_buckling || out.status == BucklingStatus::no_closed_form) {
    return std::numeric_limits<float>::infinity();
  }
  // Any other status gives minus infinity, which lies below every finite threshold and cuts the
  // laminate short.
  return -std::numeric_limits<float>::infinity();
}

}  // namespace quarven::search
