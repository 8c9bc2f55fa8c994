#include "search/block_family.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace quarven::search {

namespace {

// Depth, in blocks, of the beginnings that split a ply count into units.
constexpr int kUnitBlocks = 3;

// The first sequence of blocks, in the blocks' order, that makes a half of
// exactly `left` plies of each kind and meets the run rule, across the
// joints of blocks and the mid-plane; false when none does. A state that
// failed once (plies left, last kind and its run) fails again: it is kept.
bool arrange_blocks(const Context& c, std::vector<int> left, int length, Stack& out) {
  const int runs = c.family.max_run;
  std::set<std::vector<int>> failed;
  Counts s;
  s.count.assign(c.kinds.size(), 0);
  auto place = [&](auto& self, int d) -> bool {
    if (d == length) return runs == 0 || 2 * s.run <= runs;
    std::vector<int> state = left;
    state.push_back(s.last);
    state.push_back(s.run);
    if (failed.count(state)) return false;
    for (const Stack& block : c.blocks) {
      const int size = static_cast<int>(block.size());
      if (d + size > length) continue;
      const Counts saved = s;
      bool fits = true;
      for (unsigned char k : block) {
        if (left[k] == 0 || !may_follow(c, s, k)) {
          fits = false;
          break;
        }
        push(s, k);
        --left[k];
      }
      if (fits) {
        out.insert(out.end(), block.begin(), block.end());
        if (self(self, d + size)) return true;
        out.resize(static_cast<size_t>(d));
      }
      for (size_t k = 0; k < left.size(); ++k) left[k] += s.count[k] - saved.count[k];
      s = saved;
    }
    failed.insert(state);
    return false;
  };
  out.clear();
  return place(place, 0);
}

}  // namespace

void block_kinds(Context& c) {
  auto kind_of = [&c](float angle) {
    for (size_t k = 0; k < c.kinds.size(); ++k) {
      if (c.kinds[k].ply.angle_deg == angle) return static_cast<unsigned char>(k);
    }
    Kind kind;
    kind.ply = {c.family.material, angle};
    c.kinds.push_back(kind);
    return static_cast<unsigned char>(c.kinds.size() - 1);
  };
  c.blocks.clear();
  for (const auto& block : c.family.blocks) {
    Stack kinds;
    for (const LayupPly& ply : block) kinds.push_back(kind_of(ply.angle_deg));
    c.blocks.push_back(std::move(kinds));
  }
  for (size_t k = 0; k < c.kinds.size(); ++k) {
    const float angle = c.kinds[k].ply.angle_deg;
    if (is_single_angle(angle)) continue;
    for (size_t j = 0; j < c.kinds.size(); ++j) {
      if (c.kinds[j].ply.angle_deg == -angle) c.kinds[k].pair = static_cast<int>(j);
    }
  }
  // Which lengths the blocks make, up to the longest chosen length.
  const int longest = c.family.max_plies;
  c.makes_length.assign(static_cast<size_t>(longest + 1), 0);
  c.makes_length[0] = 1;
  for (int i = 1; i <= longest; ++i) {
    for (const Stack& block : c.blocks) {
      const int size = static_cast<int>(block.size());
      if (size <= i && c.makes_length[static_cast<size_t>(i - size)]) {
        c.makes_length[static_cast<size_t>(i)] = 1;
      }
    }
  }
}

bool blocks_make(const Context& c, int plies) {
  return plies >= 0 && static_cast<size_t>(plies) < c.makes_length.size() &&
         c.makes_length[static_cast<size_t>(plies)] != 0;
}

bool complete_block_stack_ok(const Context& c, const Counts& s, int n) {
  if (!complete_stack_ok(c, s, n)) return false;
  if (!c.family.balanced) return true;
  for (size_t k = 0; k < c.kinds.size(); ++k) {
    if (c.kinds[k].pair < 0 && !is_single_angle(c.kinds[k].ply.angle_deg) && s.count[k] != 0) {
      return false;
    }
  }
  return true;
}

void block_units(const Context& c, int n, std::vector<Unit>& units) {
  if (!blocks_make(c, chosen_length(c.family, n))) return;
  Counts s;
  s.count.assign(c.kinds.size(), 0);
  Stack prefix;
  double mean_size = 0;
  for (const Stack& block : c.blocks) mean_size += static_cast<double>(block.size());
  mean_size /= static_cast<double>(c.blocks.size());
  extend_block_stacks(
      c, s, prefix, n, kUnitBlocks, [] { return true; }, [](int, int) {},
      [&] {
        Unit u;
        u.plies = n;
        u.prefix = prefix;
        // About the count of stacks that complete it.
        const double left =
            static_cast<double>(chosen_length(c.family, n)) - static_cast<double>(prefix.size());
        u.weight = std::pow(static_cast<double>(c.blocks.size()), left / mean_size);
        units.push_back(std::move(u));
      },
      [] { return false; });
}

void block_composition_units(const Context& c, int n, std::vector<Unit>& units) {
  const int length = chosen_length(c.family, n);
  if (!blocks_make(c, length)) return;
  // The ply counts of every multiset of blocks that fills the half, each
  // set once, in ascending order.
  std::set<std::vector<int>> sets;
  std::vector<int> count(c.kinds.size(), 0);
  auto choose = [&](auto& self, size_t b, int left) -> void {
    if (left == 0) {
      sets.insert(count);
      return;
    }
    if (b == c.blocks.size()) return;
    const Stack& block = c.blocks[b];
    int taken = 0;
    for (;;) {
      self(self, b + 1, left);
      if (static_cast<int>(block.size()) > left) break;
      for (unsigned char k : block) ++count[k];
      left -= static_cast<int>(block.size());
      ++taken;
    }
    for (unsigned char k : block) count[k] -= taken;
  };
  choose(choose, 0, length);
  for (const std::vector<int>& plies : sets) {
    Counts s;
    s.count = plies;
    // The share and balance rules; under balance a ±θ angle whose opposite
    // no block holds may not be used.
    if (plies_needed(c, s, n, 2) != 0) continue;
    bool unpaired = false;
    for (size_t k = 0; k < c.kinds.size(); ++k) {
      unpaired = unpaired || (c.family.balanced && c.kinds[k].pair < 0 &&
                              !is_single_angle(c.kinds[k].ply.angle_deg) && plies[k] != 0);
    }
    if (unpaired) continue;
    Unit u;
    u.plies = n;
    if (!arrange_blocks(c, plies, length, u.prefix)) continue;
    units.push_back(std::move(u));
  }
}

}  // namespace quarven::search
