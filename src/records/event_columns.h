// The columns of a last-ply events file, as quarven-batch writes it and
// quarven-plot reads it: first the intact laminate at zero load (event 0,
// state "unloaded", the strains of the residual resultants alone), then two
// rows per event, the laminate's state just before and just after the
// failed ply's discount.
#pragma once

#include <array>
#include <string_view>

namespace quarven {

// `mode` is the criterion's name of the failure, `discount` what it
// discounts in the ply: fiber or matrix.
inline constexpr std::array<std::string_view, 14> kEventColumns = {
    "event",    "state", "factor", "ply", "face", "mode", "discount",
    "collapse", "ex",    "ey",     "gxy", "kx",   "ky",   "kxy"};

// The places of the columns in kEventColumns.
enum EventColumn : size_t {
  kEventNumber,
  kEventState,
  kEventFactor,
  kEventPly,
  kEventFace,
  kEventMode,
  kEventDiscount,
  kEventCollapse,
  kEventStrains,  // six columns, ex .. kxy
};

}  // namespace quarven
