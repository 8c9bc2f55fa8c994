// Force and moment resultants that a uniform temperature or moisture change
// produces: the loads that would hold every ply at its free expansion.
#pragma once

#include "mechanics/laminate_arrays.h"

namespace quarven {

// Overwrites all six of result (Nxx, Nyy, Nxy, Mxx, Myy, Mxy) from the change,
// [Qbar], the ply coefficients in laminate axes and the interfaces z.
void compute_expansion_resultants(int ply_count, float change, const PlyMatrices& qbar,
                                  const PlyVectors& coefficients, const InterfaceCoordinates& z,
                                  Resultants& result);

}  // namespace quarven
