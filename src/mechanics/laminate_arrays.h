// Short names for the per-ply and per-interface arrays of the problem record
// that the mechanics pass between their steps.
#pragma once

#include <limits>

#include "problem/problem.h"

namespace quarven {

using PlyMatrices = Array3<float, 3, 3, MAX_PLIES>;           // (row, column, ply)
using PlyVectors = Matrix1<float, 3, MAX_PLIES>;              // (component, ply)
using InterfaceCoordinates = Vector1<float, MAX_INTERFACES>;  // z(1..ply_count+1)
using InterfaceStrains = Matrix1<float, 3, MAX_INTERFACES>;   // (component, interface)
using PlyTable = Vector1<Ply, MAX_PLIES>;
using PlyRotations = Vector1<PlyRotation, MAX_PLIES>;
using MaterialValues = Vector1<float, MAX_MATERIALS>;  // one value per material
using Matrix6 = Matrix1<float, 6, 6>;
using Deformation = Vector1<float, 6>;  // EPSxx, EPSyy, GAMxy, kxx, kyy, kxy

// The number of plies a loop may visit: never more than the tables hold.
inline int plies_in_tables(int ply_count) {
  return ply_count < 0 ? 0 : (ply_count > MAX_PLIES ? MAX_PLIES : ply_count);
}

// True when a ply's material number names an entry of the material tables.
inline bool material_in_tables(int material, int material_count) {
  return material >= 1 && material <= material_count && material <= MAX_MATERIALS;
}

// What a ply with an unusable material number contributes: a value that
// makes every result depending on it non-finite instead of reading outside
// the tables.
inline constexpr float NOT_A_NUMBER = std::numeric_limits<float>::quiet_NaN();

}  // namespace quarven
