/*
 * Accumulates the laminate sums ply by ply: a ply's [Qbar] times the three measures of its span
 * goes into running A, B and D sums, and finish_abd applies the 1/2 and 1/3 factors and places the
 * blocks into the 6 x 6 [ABD]. On the expansion side, change * Qbar_ij * alpha_j per ply is scaled
 * by the span into force and moment terms.
 */
#include "mechanics/laminate_sums.h"

namespace quarven {

void add_ply_stiffness(const StiffnessSums& before, const PlyMatrices& qbar, int k,
                       const PlySpan& span, StiffnessSums& after) {
  // assemble_abd passes the same object as before and after; each entry is read just before it is
  // written, so the in-place update is unaffected.
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      const float q = qbar(i, j, k);
      after.a(i, j) = static_cast<float>(double(before.a(i, j)) + span.first * q);
      after.b(i, j) = static_cast<float>(double(before.b(i, j)) + span.second * q);
      after.d(i, j) = static_cast<float>(double(before.d(i, j)) + span.third * q);
    }
  }
}

void finish_abd(const StiffnessSums& sums, Matrix6& abd) {
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      const float b = static_cast<float>(double(sums.b(i, j)) / 2);
      const float d = static_cast<float>(double(sums.d(i, j)) / 3);
      abd(i, j) = sums.a(i, j);
      // The same rounded B goes into both off-diagonal blocks, so [ABD] is symmetric there bit for
      // bit.
      abd(i, j + 3) = b;
      abd(i + 3, j) = b;
      abd(i + 3, j + 3) = d;
    }
  }
}

ExpansionFactors expansion_factors(float change, const PlyMatrices& qbar,
                                   const PlyVectors& coefficients, int k) {
  ExpansionFactors factors;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j)
      factors(i, j) = double(change) * qbar(i, j, k) * coefficients(j, k);
  }
  return factors;
}

PlyExpansionTerms ply_expansion_terms(const ExpansionFactors& factors, const PlySpan& span) {
  PlyExpansionTerms terms;
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) {
      terms.force(i, j) = factors(i, j) * span.first;
      terms.moment(i, j) = factors(i, j) * span.second / 2;
    }
  }
  return terms;
}

void add_ply_expansion(const Resultants& before, const ExpansionFactors& factors,
                       const PlySpan& span, Resultants& after) {
  add_ply_expansion(before, ply_expansion_terms(factors, span), after);
}

}  // namespace quarven
