// Buckling of a laminate as a rectangular plate simply supported on all four
// edges: length a along x, width b along y, under the in-plane loads
// lambda * (Nxx, Nyy, Nxy) of a case (compression negative, as in every
// table). The buckling factor lambda_b is the smallest lambda at which the
// flat plate stops being stable; (m, n) are the half-waves of its mode
// along x and along y.
//
// The plate bends with the reduced bending stiffness D* = D - B A^-1 B of
// its [ABD]: [D] itself when [B] = 0, and a lower, conservative stiffness
// when membrane and bending are coupled.
//
// Three methods:
//   orthotropic  the closed form of a specially orthotropic plate (D16, D26
//                and Nxy taken as zero): microseconds. Exact where those
//                are zero; elsewhere it may lie well above the buckling load
//                and its status says so (approximate).
//   ritz         a Rayleigh-Ritz solution with D16, D26 and Nxy, grown until
//                its factor changes by less than a tolerance (converged) or
//                a cap on its terms is reached (not converged).
//   auto         the closed form where it is exact, the Ritz solution
//                otherwise: the default everywhere.
// Where the closed form is exact, every method gives its digits.
#pragma once

#include <limits>
#include <optional>
#include <string_view>

#include "problem/problem.h"

namespace quarven {

enum class BucklingMethod : int { orthotropic, ritz, automatic };

// The method's name as the tables and the Python module spell it:
// "orthotropic", "ritz" or "auto".
std::string_view buckling_method_name(BucklingMethod method);

// The method a name spells exactly (lower case, no blanks); nothing for any
// other text.
std::optional<BucklingMethod> buckling_method_named(std::string_view name);

// The bending stiffnesses of a laminate (force times length): [D] as its
// [ABD] holds them in rows and columns 4..6 when [B] = 0, else the reduced
// D* = D - B A^-1 B (worked in double, rounded once), and whether it is
// reduced. A coupled laminate whose [A] is not positive definite gets
// D11 = 0: not stiff.
struct BendingStiffness {
  float d11 = 0, d12 = 0, d16 = 0, d22 = 0, d26 = 0, d66 = 0;
  bool reduced = false;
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
inline constexpr int DEFAULT_RITZ_TERMS = 8;
// The largest relative change of the Ritz factor between its last two
// series that counts as converged.
inline constexpr float DEFAULT_BUCKLING_TOLERANCE = 0.005f;
// The most terms the Ritz series may hold in all (rows of its eigenproblem).
inline constexpr int MAX_RITZ_TERMS = 2500;
// The most half-waves along one side the closed form may look at.
inline constexpr int MAX_HALF_WAVES = 100000;

// The functions the Ritz solution expands the deflection in, each vanishing
// on the edges: products of polynomials (the default; they leave the edge
// rotations free and converge in far fewer terms) or of sines (each term
// forces zero edge moments: slow, from above, where D16, D26 are not zero).
enum class RitzBasis : int { polynomial, sine };

struct BucklingOptions {
  BucklingMethod method = BucklingMethod::automatic;
  // The first Ritz series takes at least this many terms along each side,
  // and at least twice the closed form's half-wave numbers and four more.
  int ritz_terms = DEFAULT_RITZ_TERMS;
  // Converged: the factor of the last series differs from that of the one
  // before by at most this fraction of the last.
  float tolerance = DEFAULT_BUCKLING_TOLERANCE;
  RitzBasis basis = RitzBasis::polynomial;
  // The most terms a series may hold (at most MAX_RITZ_TERMS).
  int max_terms = MAX_RITZ_TERMS;
  // The Ritz solution stops, not converged, at a series whose factor lies
  // below this by more than a millionth: every later series can only give a
  // lower factor (a search that needs no more than "below" sets it).
  double below = -std::numeric_limits<double>::infinity();
};

enum class BucklingStatus : int {
  ok,              // the plate buckles at factor times the loads
  approximate,     // the closed form where D16, D26 or Nxy are not zero: a factor
                   // that may lie above the buckling load
  not_converged,   // the Ritz factor of the largest series within the cap
  no_closed_form,  // orthotropic under shear without compression: not computed
  no_buckling,     // no positive multiple of the loads buckles it
  invalid_plate,   // a side that is not a positive number
  invalid_loads,   // a load that is not a number
  not_stiff,       // [D] not positive definite: no stable flat plate
  beyond_reach,    // more half-waves or Ritz terms than the limits above
};

struct Buckling {
  BucklingStatus status = BucklingStatus::no_buckling;
  float factor = 0;  // lambda_b, of a status that has_factor
  int m = 0;         // half-waves along x, of a status that has_factor
  int n = 0;         // half-waves along y, of a status that has_factor
  int terms = 0;     // of a Ritz solution: the terms of its last series
  float change = 0;  // of a Ritz solution: its factor's last relative change
};

// Whether a result of this status carries a factor: ok, approximate and
// not converged.
bool has_factor(BucklingStatus status);

// Whether the closed form is the plate's exact buckling factor: D16 = D26 =
// 0 and Nxy = 0 exactly.
bool closed_form_exact(const BendingStiffness& d, const InPlaneLoads& loads);

// The plate's buckling factor and mode by the chosen method. Pure: no
// I/O; the Ritz method allocates its matrices.
Buckling plate_buckling(const BendingStiffness& d, const Plate& plate, const InPlaneLoads& loads,
                        const BucklingOptions& options = {});

// The closed form alone (D16, D26 and Nxy ignored); no allocation.
Buckling orthotropic_buckling(const BendingStiffness& d, const Plate& plate,
                              const InPlaneLoads& loads);

// The status text of a result table: "ok", "approximate: D16, D26, Nxy
// left out", "not converged", "not computed: the closed form leaves Nxy
// out" or "no buckling"; of the other statuses, what is wrong ("the plate's
// sides must be positive numbers", ...).
std::string_view buckling_status_text(BucklingStatus status);

}  // namespace quarven
