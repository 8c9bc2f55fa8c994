// An upper bound of the load factor a failure criterion stores for a ply
// face whose stresses are known only to lie in intervals: the criterion's
// own steps, in the same order, on intervals (search/interval.h), each
// stored float widened to the floats around it.
#pragma once

#include "problem/problem.h"
#include "search/interval.h"

namespace quarven::search {

// The stresses of one ply face in its axes (SIG11, SIG22, TAU12): of the
// load alone (s) and of the temperature and moisture change alone (r).
struct FaceStressBox {
  Interval s[3];
  Interval r[3];
};

// An upper bound of the factor the criterion `criterion` (with the record's
// materials and criterion parameters) keeps for a face of a ply of
// `material` whose stresses lie in the box, when the face is reached:
// -infinity when the residual stresses surely fail the face (the laminate's
// key is then -infinity), +infinity when the face may give no factor or
// nothing useful is known. Puck gives +infinity: no bound.
// Whether face_factor_upper says anything under the criterion.
inline bool criterion_enclosed(int criterion) {
  return criterion != PUCK;
}

double face_factor_upper(const LaminateProblem& record, int criterion, int material,
                         const FaceStressBox& box);

}  // namespace quarven::search
