// The stresses the quadratic criteria read at both faces of one ply, side by
// side (lane 0 face 1, lane 1 face 2): the load-only stresses s and the
// residual stresses r of the temperature and moisture change.
#pragma once

#include "numeric/face_pair.h"
#include "problem/problem.h"

namespace quarven {

struct PlyFaceStresses {
  FacePair s1, s2, s6;  // SIG11, SIG22, TAU12 of the load alone
  FacePair r1, r2, r6;  // SIG11, SIG22, TAU12 of the residual state
};

inline PlyFaceStresses ply_face_stresses(const LaminateProblem& problem, int ply) {
  const PlyStresses& load = problem.ply_stress_12;
  const PlyStresses& residual = problem.residual_stress_12;
  return {face_pair_at(&load(1, ply, 1)),     face_pair_at(&load(2, ply, 1)),
          face_pair_at(&load(3, ply, 1)),     face_pair_at(&residual(1, ply, 1)),
          face_pair_at(&residual(2, ply, 1)), face_pair_at(&residual(3, ply, 1))};
}

}  // namespace quarven
