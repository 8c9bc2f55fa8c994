// The rules a family puts on its stacks, checked while a stack is built ply
// by ply.
#pragma once

#include <vector>

#include "search/ply_kinds.h"

namespace quarven::search {

// An angle that is its own opposite: 0 and 90 degrees give one kind of ply,
// every other angle a +θ and a -θ kind.
inline bool is_single_angle(float angle) {
  return angle == 0 || angle == 90;
}

// The rules on a stack being built: counts of each kind, the last kind and
// its run.
struct Counts {
  std::vector<int> count;
  int last = -1;
  int run = 0;
};

// Plies of each angle that a stack of n plies holds at least (the share rule).
inline int min_share_plies(const Family& f, int n) {
  return f.min_share == 0 ? 0 : (f.min_share * n + 99) / 100;
}

// Plies still to add so that a stack with these counts can meet the share
// and balance rules; `scale` 2 when each ply stands for a mirrored pair.
int plies_needed(const Context& c, const Counts& s, int n, int scale);

// The run rule: whether a ply of this kind may go on top of the stack.
inline bool may_follow(const Context& c, const Counts& s, int kind) {
  return c.family.max_run == 0 || kind != s.last || s.run < c.family.max_run;
}

// A ply of this kind added on top of the stack.
inline void push(Counts& s, int kind) {
  ++s.count[static_cast<size_t>(kind)];
  s.run = kind == s.last ? s.run + 1 : 1;
  s.last = kind;
}

// The stack length built by choice: half of a mirrored stack.
inline int chosen_length(const Family& f, int n) {
  return f.symmetric ? n / 2 : n;
}

// Whether the family holds stacks of n plies at all.
inline bool counts_in_family(const Family& f, int n) {
  return n >= 1 && n <= MAX_PLIES && (!f.symmetric || n % 2 == 0);
}

// The whole stack meets the rules: the half's last run doubles at the mid-plane.
bool complete_stack_ok(const Context& c, const Counts& s, int n);

// Every way on from a stack of n plies built so far (its kinds in `stack`,
// their counts in `s`) to one of `to` chosen plies, depth first, the kinds in
// their order: a ply goes on top when the run rule lets it follow and the
// plies still to choose can meet the share and balance rules.
// `promising()`, asked with the ply on top, may leave out every stack that
// goes on from there. `placed(depth, kind)` hears of each ply put at `depth`
// (1-based), `reached()` of each stack of `to` plies; `stopped()` ends the
// walk early. `s` and `stack` are as they were when it returns.
template <class Promising, class Placed, class Reached, class Stopped>
void extend_stacks(const Context& c, Counts& s, Stack& stack, int n, int to, Promising&& promising,
                   Placed&& placed, Reached&& reached, Stopped&& stopped) {
  const int length = chosen_length(c.family, n);
  const int scale = c.family.symmetric ? 2 : 1;
  const int kinds = static_cast<int>(c.kinds.size());
  auto walk = [&](auto& self, int d) -> void {
    if (stopped()) return;
    if (d == to) {
      reached();
      return;
    }
    for (int k = 0; k < kinds; ++k) {
      if (!may_follow(c, s, k)) continue;
      const int last = s.last, run = s.run;
      push(s, k);
      if (plies_needed(c, s, n, scale) <= length - d - 1 && promising()) {
        stack.push_back(static_cast<unsigned char>(k));
        placed(d + 1, k);
        self(self, d + 1);
        stack.pop_back();
      }
      --s.count[static_cast<size_t>(k)];
      s.last = last;
      s.run = run;
    }
  };
  walk(walk, static_cast<int>(stack.size()));
}

}  // namespace quarven::search
