// The sums through the thickness that [ABD] and the expansion resultants are
// made of, built one ply at a time from the bottom face up. The assembly of
// a whole laminate adds its plies in order; a search that tries many stacks
// with a shared beginning keeps the sums of the beginning and adds only the
// plies that differ. Either way every sum takes the same steps, each rounded
// to single precision as it is stored, so the two agree to the last bit.
#pragma once

#include "mechanics/laminate_arrays.h"

namespace quarven {

// The thickness integrals of one ply between its interfaces z0 (below) and
// z1 (above), in double from the stored coordinates: z1 - z0, z1^2 - z0^2
// and z1^3 - z0^3 (mm, mm^2, mm^3).
struct PlySpan {
  double first = 0;
  double second = 0;
  double third = 0;
};

inline PlySpan ply_span(float z0, float z1) {
  const double low = z0;
  const double high = z1;
  return {high - low, high * high - low * low, high * high * high - low * low * low};
}

// The running sums over the plies added so far, each a single-precision sum
// of (row, column): a = sum (z1 - z0) Qbar, which is [A]; b = sum (z1^2 -
// z0^2) Qbar, twice [B]; d = sum (z1^3 - z0^3) Qbar, three times [D].
struct StiffnessSums {
  Matrix1<float, 3, 3> a;
  Matrix1<float, 3, 3> b;
  Matrix1<float, 3, 3> d;
};

// The sums after ply k (its [Qbar] in the tables, its span) from those
// before it. `after` may be `before`.
void add_ply_stiffness(const StiffnessSums& before, const PlyMatrices& qbar, int k,
                       const PlySpan& span, StiffnessSums& after);

// The 6 x 6 [ABD] from the sums over every ply: the factors 1/2 and 1/3 of
// the moment integrals applied once to each sum.
void finish_abd(const StiffnessSums& sums, Matrix6& abd);

// The leading factors change * Qbar(i, j) * coefficient(j) of one ply's
// expansion terms, (row, column). They are the first steps of each term's
// formula, left to right in double, not a stored result: the term is rounded
// once, when it is added to its sum. A ply's factors depend on its kind and
// the change alone, not on where it lies in the stack.
using ExpansionFactors = Matrix1<double, 3, 3>;

// The factors of ply k of the tables under a temperature change (with the
// thermal coefficients in laminate axes) or a moisture change (with the
// swelling coefficients).
ExpansionFactors expansion_factors(float change, const PlyMatrices& qbar,
                                   const PlyVectors& coefficients, int k);

// One ply's expansion terms, (row, column): each force term is factor *
// (z1 - z0), each moment term factor * (z1^2 - z0^2) / 2, in double, rounded
// once when it is added to its sum.
struct PlyExpansionTerms {
  Matrix1<double, 3, 3> force;
  Matrix1<double, 3, 3> moment;
};

PlyExpansionTerms ply_expansion_terms(const ExpansionFactors& factors, const PlySpan& span);

// The expansion resultants (Nxx, Nyy, Nxy, Mxx, Myy, Mxy) after a ply of
// these terms from those before it, added row by row. `after` may be
// `before`.
inline void add_ply_expansion(const Resultants& before, const PlyExpansionTerms& terms,
                              Resultants& after) {
  for (int i = 1; i <= 3; ++i) {
    float force = before(i);
    float moment = before(i + 3);
    for (int j = 1; j <= 3; ++j) {
      force = static_cast<float>(double(force) + terms.force(i, j));
      moment = static_cast<float>(double(moment) + terms.moment(i, j));
    }
    after(i) = force;
    after(i + 3) = moment;
  }
}

// The same from the ply's factors and span.
void add_ply_expansion(const Resultants& before, const ExpansionFactors& factors,
                       const PlySpan& span, Resultants& after);

}  // namespace quarven
