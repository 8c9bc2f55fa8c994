// The two faces of a ply side by side.
//
// The stress analysis and the failure criteria put face 1 and face 2 of a ply
// through the same formulas. A FacePair holds the two values of one quantity
// (lane 0 face 1, lane 1 face 2) so that one processor instruction works on
// both; a single division instruction then gives both quotients, and the
// divisions are what the criteria spend their time on.
//
// Each operator acts on every lane on its own, with exactly the arithmetic of
// a lone double: a lane is bit for bit the value the formula gives for its
// face. A scalar operand is widened to double and used in both lanes, as it
// would be in the formula of either face. Rounding to float stays explicit.
//
// The compiler's own vectoriser is switched off for this program because it
// loses such roundings; written out here, they stay where they are.
#pragma once

#include <cstring>

namespace quarven {

using FacePair = double __attribute__((vector_size(2 * sizeof(double))));
using FloatPair = float __attribute__((vector_size(2 * sizeof(float))));

// Both lanes taken exactly from two floats.
inline FacePair face_pair(float face_1, float face_2) {
  return FacePair{face_1, face_2};
}

// Both lanes taken exactly from two floats that lie side by side in a table
// (face 1 and face 2 of a ply, or one strain at two neighbouring
// interfaces): one load and one widening instead of two of each.
inline FacePair face_pair_at(const float* first) {
  FloatPair pair;
  std::memcpy(&pair, first, sizeof pair);
  return __builtin_convertvector(pair, FacePair);
}

// Stores both lanes side by side, lane 0 at `first`.
inline void store_pair_at(FloatPair value, float* first) {
  std::memcpy(first, &value, sizeof value);
}

// Each lane rounded once to float, as a stored value is.
inline FloatPair rounded_to_float(FacePair value) {
  return __builtin_convertvector(value, FloatPair);
}

// Each lane rounded to float and widened back exactly: the value a running
// sum has after it is stored and read again.
inline FacePair stored_as_float(FacePair value) {
  return __builtin_convertvector(rounded_to_float(value), FacePair);
}

}  // namespace quarven
