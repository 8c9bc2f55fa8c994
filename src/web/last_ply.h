// The page's last-ply check: its fields read, the progressive analysis run
// by the library and its events and load-strain picture as the page shows
// them.
#pragma once

#include <optional>

#include "problem/problem.h"
#include "web/form_fields.h"
#include "web/page.h"

namespace quarven::web {

// The degradation when the form asks for the last-ply failure (last_ply
// "yes"), a fault of the degradation field when it cannot be used; nothing
// when the check is off.
std::optional<float> read_last_ply_fields(FieldReader& fields);

// Runs the last-ply failure of the problem's input and adds its events and
// picture to `out`.
void add_last_ply(const LaminateProblem& problem, float degradation, Analysis& out);

}  // namespace quarven::web
