// Thermal or moisture expansion coefficients of each ply, rotated from the
// material axes 1-2 into the laminate axes x-y.
#pragma once

#include "mechanics/laminate_arrays.h"

namespace quarven {

// For plies 1..ply_count: result(xx, yy, xy) from the coefficients of the
// ply's material along and across the fibres and the ply's rotation (the
// stored cosine and sine of its angle). The xy value multiplies a
// change into an engineering shear strain. A ply whose material number names
// no table entry gets non-finite coefficients.
void transform_expansion_coefficients(const MaterialValues& along, const MaterialValues& across,
                                      const PlyTable& plies, const PlyRotations& rotations,
                                      PlyVectors& result, int ply_count);

}  // namespace quarven
