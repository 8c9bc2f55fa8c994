// Buckling of a laminate as a rectangular plate simply supported on all four
// edges: length a along x, width b along y, under the in-plane loads
// lambda * (Nxx, Nyy, Nxy) of a case (compression negative, as in every
// table). The buckling factor lambda_b is the smallest lambda at which the
// flat plate stops being stable; (m, n) are the half-waves of its mode
// along x and along y.
//
// The plate bends with the [D] of the laminate's [ABD] as it stands: the
// coupling [B] of an unsymmetric laminate is left out.
//
// Two methods:
//   orthotropic  the closed form of a specially orthotropic plate (D16, D26
//                and Nxy taken as zero): microseconds; the design search
//                ranks by it.
//   ritz         a Rayleigh-Ritz solution over the double sine series
//                w = sum c_mn sin(m pi x / a) sin(n pi y / b), with D16, D26
//                and Nxy: a symmetric generalized eigenproblem, about a
//                millisecond at 12 x 12 terms.
#pragma once

#include <optional>
#include <string_view>

#include "problem/problem.h"

namespace quarven {

enum class BucklingMethod : int { orthotropic, ritz };

// The method's name as the tables and the Python module spell it:
// "orthotropic" or "ritz".
std::string_view buckling_method_name(BucklingMethod method);

// The method a name spells exactly (lower case, no blanks); nothing for any
// other text.
std::optional<BucklingMethod> buckling_method_named(std::string_view name);

// The bending stiffnesses [D] of a laminate (force times length), as its
// [ABD] holds them in rows and columns 4..6.
struct BendingStiffness {
  float d11 = 0, d12 = 0, d16 = 0, d22 = 0, d26 = 0, d66 = 0;
};
BendingStiffness bending_stiffness(const Matrix1<float, 6, 6>& abd);

// The plate: its sides, in the unit of the ply thicknesses.
struct Plate {
  float a = 0;  // along x
  float b = 0;  // along y
};

// The in-plane loads of a case (force per width), compression negative.
struct InPlaneLoads {
  float nxx = 0, nyy = 0, nxy = 0;
};

// The fewest terms of the Ritz series along each side.
inline constexpr int DEFAULT_RITZ_TERMS = 12;
// The most terms the Ritz series may hold in all (rows of its eigenproblem).
inline constexpr int MAX_RITZ_TERMS = 2500;
// The most half-waves along one side the closed form may look at.
inline constexpr int MAX_HALF_WAVES = 100000;

struct BucklingOptions {
  BucklingMethod method = BucklingMethod::orthotropic;
  // The Ritz series takes at least this many terms along each side, and at
  // least twice the closed form's half-wave numbers, so that the closed
  // form's mode and its neighbours lie well inside the series.
  int ritz_terms = DEFAULT_RITZ_TERMS;
};

enum class BucklingStatus : int {
  ok,             // the plate buckles at factor times the loads
  no_buckling,    // no positive multiple of the loads buckles it
  invalid_plate,  // a side that is not a positive number
  invalid_loads,  // a load that is not a number
  not_stiff,      // [D] not positive definite: no stable flat plate
  beyond_reach,   // more half-waves or Ritz terms than the limits above
};

struct Buckling {
  BucklingStatus status = BucklingStatus::no_buckling;
  float factor = 0;  // lambda_b, of status ok
  int m = 0;         // half-waves along x, of status ok
  int n = 0;         // half-waves along y, of status ok
};

// The plate's buckling factor and mode by the chosen method. Pure: no
// I/O; the Ritz method allocates its matrices.
Buckling plate_buckling(const BendingStiffness& d, const Plate& plate, const InPlaneLoads& loads,
                        const BucklingOptions& options = {});

// The closed form alone (D16, D26 and Nxy ignored); no allocation.
Buckling orthotropic_buckling(const BendingStiffness& d, const Plate& plate,
                              const InPlaneLoads& loads);

// The status text of a result table: "ok" or "no buckling"; of the other
// statuses, what is wrong ("the plate's sides must be positive numbers", ...).
std::string_view buckling_status_text(BucklingStatus status);

}  // namespace quarven
