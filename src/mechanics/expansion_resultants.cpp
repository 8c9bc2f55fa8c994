#include "mechanics/expansion_resultants.h"

namespace quarven {

void compute_expansion_resultants(int ply_count, float change, const PlyMatrices& qbar,
                                  const PlyVectors& coefficients, const InterfaceCoordinates& z,
                                  Resultants& result) {
  const int count = plies_in_tables(ply_count);
  result = Resultants{};
  for (int k = 1; k <= count; ++k) {
    const double z0 = z(k);
    const double z1 = z(k + 1);
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) {
        const float q = qbar(i, j, k);
        const float e = coefficients(j, k);
        // The change multiplies every term and each moment term is halved
        // before it is added: that fixes the single-precision sums.
        result(i) = static_cast<float>(double(result(i)) + double(change) * q * e * (z1 - z0));
        result(i + 3) = static_cast<float>(double(result(i + 3)) +
                                           double(change) * q * e * (z1 * z1 - z0 * z0) / 2);
      }
    }
  }
}

}  // namespace quarven
