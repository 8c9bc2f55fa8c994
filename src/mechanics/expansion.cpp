/*
 * Rotates each ply's expansion coefficients from material axes into laminate axes, using the
 * cosine and sine stored for that ply. Each ply writes its own column of result, and columns past
 * the ply count are left untouched.
 */
#include "mechanics/expansion.h"

namespace quarven {

void transform_expansion_coefficients(const MaterialValues& along, const MaterialValues& across,
                                      const PlyTable& plies, const PlyRotations& rotations,
                                      PlyVectors& result, int ply_count) {
  int count = plies_in_tables(ply_count);
  for (int k = 1; k <= count; ++k) {
    const Ply& ply = plies(k);
    // Only the table size bounds the material number here; a ply outside it gets NaN in all three
    // components.
    if (!material_in_tables(ply.material, MAX_MATERIALS)) {
      for (int i = 1; i <= 3; ++i) result(i, k) = NOT_A_NUMBER;
      continue;
    }
    const float a1 = along(ply.material);
    const float a2 = across(ply.material);
    // No exact angles here: a 90-degree ply keeps the tiny cosine of the
    // single-precision pi/2.
    const float c = rotations(k).c;
    const float s = rotations(k).s;
    result(1, k) = static_cast<float>(double(c) * c * a1 + double(s) * s * a2);
    result(2, k) = static_cast<float>(double(s) * s * a1 + double(c) * c * a2);
    result(3, k) = static_cast<float>(2.0 * c * s * (double(a1) - a2));
  }
}

}  // namespace quarven
