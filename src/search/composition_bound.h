// A bound on every completion of a mirrored stack's beginning from the ply
// counts alone. A mirrored stack has no bending-stretching coupling, so under
// a case without moments it does not curve, and the stress of each ply
// depends on its kind and on the laminate's ply counts, not on where the ply
// lies, but for the rounding of the running sums, which the order changes in
// the last bits. An enclosure of the analysis over every order of a set of
// counts and every rounding (search/enclosure.h) then bounds the factor of
// every stack of those counts. A laminate's factor is at most that of any
// one case, so the smallest bound over the cases without moments bounds
// every laminate made of them, whatever its other cases.
#pragma once

#include <limits>
#include <vector>

#include "search/family_rules.h"

namespace quarven::search {

class CompositionBound {
 public:
  // Works out the bounds of every ply count of the family, on `threads`
  // threads: nothing when its stacks are not mirrored, when every case has
  // a moment, or for a count whose table would be too large.
  void build(const Context& c, int threads = 1);

  // An upper bound of the ranking key of every stack of n plies of the
  // family whose chosen half holds at least the counts s.count and whose
  // other plies complete it: +inf when nothing is known.
  float bound(int n, const Counts& s) const {
    if (n < 0 || static_cast<size_t>(n) >= tables_.size()) return kNone;
    const Table& t = tables_[static_cast<size_t>(n)];
    if (t.upper.empty()) return kNone;
    size_t at = 0;
    for (size_t k = s.count.size(); k-- > 0;) {
      at = at * t.radix + static_cast<size_t>(s.count[k]);
    }
    return t.upper[at];
  }

 private:
  static constexpr float kNone = std::numeric_limits<float>::infinity();
  // The half's counts of each kind as a number in base length + 1, kind 0
  // the lowest digit; upper(counts) the largest bound over the counts that
  // complete them to the half's length.
  struct Table {
    size_t radix = 0;
    std::vector<float> upper;
  };
  std::vector<Table> tables_;
};

}  // namespace quarven::search
