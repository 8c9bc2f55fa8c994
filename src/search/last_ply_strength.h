// A design's strength by its last-ply factor instead of its first-ply
// factor: each case analysed by the library's last-ply failure, the laminate
// keyed by the smallest last-ply factor over the cases.
#pragma once

#include "analysis/outcome.h"
#include "problem/problem.h"
#include "search/ply_kinds.h"

namespace quarven::search {

// How one case ends for a laminate by its last-ply failure: the outcome of
// its first event, and of a failure the last event's factor, ply and mode.
struct LastPlyCase {
  Outcome outcome = Outcome::no_failure;
  float factor = 0;
  int ply = 0;
  int mode = 0;
};

// The last-ply failure of case `i` of the context for the laminate whose
// materials, ply_count and plies the record holds; the rest of the record
// is overwritten.
LastPlyCase analyse_last_ply_case(const Context& c, size_t i, LaminateProblem& record);

// The smallest key (ranking_key of the last-ply factor) over the cases of
// the stack of n plies in `stack` (its plies), or something below
// `threshold` as soon as one case is below it; `critical` the first case
// of the smallest key.
float last_ply_key(const Context& c, const LaminateProblem& stack, int n, float threshold,
                   int& critical);

}  // namespace quarven::search
