#include "search/block_family.h"

#include <algorithm>
#include <cmath>

namespace quarven::search {

namespace {

// Depth, in blocks, of the beginnings that split a ply count into units.
constexpr int kUnitBlocks = 3;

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

}  // namespace quarven::search
