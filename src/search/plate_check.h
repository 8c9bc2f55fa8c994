// The buckling check of a laminate in the design search: its factor under
// a case, from the [ABD] the search or the library assembled, as a ranking
// key beside the strength's.
#pragma once

#include <limits>

#include "search/ply_kinds.h"

namespace quarven::search {

// Whether the search checks case `lc` for buckling: a plate is given and
// the case asks for it.
inline bool checks_buckling(const Context& c, const LoadCase& lc) {
  return c.plate.has_value() && lc.check_buckling;
}

// The buckling of the plate of [ABD] `abd` under the case's in-plane loads,
// and its ranking key: the factor, +infinity when the plate does not
// buckle, -infinity when it cannot be a plate ([D] not positive definite).
//
// Below a threshold the Ritz solution is not worked out: the closed form is
// an upper bound of every factor it gives (docs/design.md), so a closed
// form below `threshold` is returned as it stands (with status
// approximate), and the laminate cannot enter the best. Every key at or
// above the threshold is the method's own.
float buckling_key(const Context& c, const LoadCase& lc, const Matrix6& abd, Buckling& out,
                   float threshold = -std::numeric_limits<float>::infinity());

// Where the key needs a Ritz solution, the closed form's factor as an upper
// bound of it (+infinity where the closed form sees no buckling), found in
// microseconds; nothing where the key is as quick as that.
std::optional<float> buckling_bound(const Context& c, const LoadCase& lc, const Matrix6& abd);

}  // namespace quarven::search
