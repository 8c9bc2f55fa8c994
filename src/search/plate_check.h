// The buckling check of a laminate in the design search: its factor under
// a case, from the [ABD] the search or the library assembled, as a ranking
// key beside the strength's.
#pragma once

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
float buckling_key(const Context& c, const LoadCase& lc, const Matrix6& abd, Buckling& out);

}  // namespace quarven::search
