// Families built from ply blocks: the stacks are sequences of short
// laminates (0_2, ±45, 90_2, ...), mirrored about the mid-plane unless the
// family is not symmetric, and the family's rules hold for the plies that
// result.
#pragma once

#include <vector>

#include "search/family_rules.h"
#include "search/work_units.h"

namespace quarven::search {

// The kinds of ply the blocks hold, in c.kinds (a ±θ pair linked for the
// balance rule when both angles occur), and each block as kind numbers in
// c.blocks.
void block_kinds(Context& c);

// Whether the blocks can make a chosen length of exactly `plies` plies.
bool blocks_make(const Context& c, int plies);

// The ply rules on a whole stack of blocks: the share and balance rules
// (a ±θ angle whose opposite no block holds may not be used when the family
// is balanced), and the run rule across the mid-plane.
bool complete_block_stack_ok(const Context& c, const Counts& s, int n);

// Every way on from a stack of n plies built so far (its kinds in `stack`,
// their counts in `s`, a whole number of blocks) to the chosen length, one
// block at a time, the blocks in their order: a block goes on top when each
// of its plies may follow under the run rule, the blocks can make the rest of
// the chosen length, and the plies still to choose can meet the share and
// balance rules, and `promising()`, asked with the block on top (in `s` and
// `stack`, each of its plies `placed` already), does not leave out what goes
// on from there. `placed(depth, kind)` hears of each ply put at `depth`
// (1-based), `reached()` of each stack of the chosen length, or, when
// `blocks_deep` is above 0, of each stack of that many more blocks that does
// not yet reach it; `stopped()` ends the walk early. `s` and `stack` are as
// they were when it returns.
template <class Promising, class Placed, class Reached, class Stopped>
void extend_block_stacks(const Context& c, Counts& s, Stack& stack, int n, int blocks_deep,
                         Promising&& promising, Placed&& placed, Reached&& reached,
                         Stopped&& stopped) {
  const int length = chosen_length(c.family, n);
  const int scale = c.family.symmetric ? 2 : 1;
  auto walk = [&](auto& self, int blocks_left) -> void {
    if (stopped()) return;
    const int d = static_cast<int>(stack.size());
    if (d == length || blocks_left == 0) {
      reached();
      return;
    }
    for (const Stack& block : c.blocks) {
      const int size = static_cast<int>(block.size());
      if (d + size > length || !blocks_make(c, length - d - size)) continue;
      const int last = s.last, run = s.run;
      size_t pushed = 0;
      while (pushed < block.size() && may_follow(c, s, block[pushed])) push(s, block[pushed++]);
      if (pushed == block.size() && plies_needed(c, s, n, scale) <= length - d - size) {
        for (unsigned char k : block) {
          stack.push_back(k);
          placed(static_cast<int>(stack.size()), k);
        }
        if (promising()) self(self, blocks_left - 1);
        stack.resize(static_cast<size_t>(d));
      }
      for (size_t i = 0; i < pushed; ++i) --s.count[block[i]];
      s.last = last;
      s.run = run;
    }
  };
  walk(walk, blocks_deep > 0 ? blocks_deep : -1);
}

// The units of one ply count: the stacks of its first few blocks.
void block_units(const Context& c, int n, std::vector<Unit>& units);

// The units of one ply count of a mirrored family under loads without
// moments: one laminate for each set of ply counts the blocks make under the
// rules, its half the first sequence of blocks, in the blocks' order, that
// makes those counts and meets the run rule (the mid-plane included).
void block_composition_units(const Context& c, int n, std::vector<Unit>& units);

}  // namespace quarven::search
