// The page's plate buckling check: the plate's sides and method read from
// the form as a table row gives them, and the buckling of the laminate
// under the given in-plane loads by the same library call as quarven-batch.
#pragma once

#include <optional>

#include "problem/problem.h"
#include "tables/row_buckling.h"
#include "web/form_fields.h"
#include "web/page.h"

namespace quarven::web {

// The plate when the form gives its sides (plate_a, plate_b; buckling the
// method, the library's default when empty); nothing when both sides are
// empty, or with a fault of the field that cannot be used.
std::optional<tables::PlateRequest> read_plate_fields(FieldReader& fields);

// The buckling of the problem's laminate as a plate under its unit loads'
// Nxx, Nyy and Nxy, added to `out`.
void add_buckling(const LaminateProblem& problem, const tables::PlateRequest& plate, Analysis& out);

}  // namespace quarven::web
