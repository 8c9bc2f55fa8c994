// The work of a search in units: each unit a share of the family's stacks,
// so that threads take units in turn and a family splits into disjoint
// slices for several machines.
#pragma once

#include <vector>

#include "search/ply_kinds.h"

namespace quarven::search {

// A unit of the work: the laminates of one ply count whose stack begins
// with `prefix` (quad, blocks: a whole number of blocks), one whole laminate
// (composition, dd, list).
struct Unit {
  int plies = 0;
  Stack prefix;
  double weight = 1;  // the share of the work, for the time left
  float phi = 0, psi = 0;
  int list_index = -1;
};

// The family's units, in a fixed order, and its kinds of ply in c.kinds.
// `compositions`: mirrored quad or block stacks under membrane loads, one
// laminate for each set of ply counts. The ply counts of the range without a laminate
// under the rules go to `empty_counts`.
std::vector<Unit> family_units(Context& c, bool compositions, std::vector<int>& empty_counts);

// The part-th of `parts` slices (1-based): every unit belongs to exactly one.
std::vector<Unit> slice_of(std::vector<Unit> all, int part, int parts);

}  // namespace quarven::search
