/*
 * Sums each ply's expansion force and moment terms from the bottom face up. result is cleared
 * first, so whatever it held before never enters the sum.
 */
#include "mechanics/expansion_resultants.h"

#include "mechanics/laminate_sums.h"

namespace quarven {

void compute_expansion_resultants(int ply_count, float change, const PlyMatrices& qbar,
                                  const PlyVectors& coefficients, const InterfaceCoordinates& z,
                                  Resultants& result) {
  const int count = plies_in_tables(ply_count);
  result = Resultants{};
  for (int k = 1; k <= count; ++k) {
    add_ply_expansion(result, expansion_factors(change, qbar, coefficients, k),
                      ply_span(z(k), z(k + 1)), result);
  }
}

}  // namespace quarven
