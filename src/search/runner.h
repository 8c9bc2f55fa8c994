// The run of a search's units on worker threads, each thread keeping the
// best laminates of every ply count it analysed, merged at the end.
#pragma once

#include <string>
#include <vector>

#include "search/bending_bound.h"
#include "search/composition_bound.h"
#include "search/ply_kinds.h"
#include "search/work_units.h"

namespace quarven::search {

// A laminate kept: its key (see ranking_key) and what names it.
struct Entry {
  float key = 0;
  std::string code;
  Stack stack;          // quad, dd
  int list_index = -1;  // list
  float phi = 0, psi = 0;
};

// The K best entries of one ply count.
struct Best {
  std::vector<Entry> entries;
  size_t capacity = 1;  // 0: unlimited

  // Laminates whose factor is below this cannot enter.
  float threshold() const;
  bool full() const { return capacity != 0 && entries.size() >= capacity; }
  // Takes the entry in its place when it ranks among the K best.
  void offer(Entry entry);
};

// Runs the units: per ply count, the merged best of every thread; a
// beginning of a stack that `bounds` shows cannot reach the threshold is
// left with every completion, and so is one whose every completion `bending`
// shows buckles below it. `analysed` gets the laminates analysed,
// `stopped` whether settings.stop ended the run early.
std::vector<Best> run_units(const Context& c, const Settings& settings, std::vector<Unit> units,
                            bool compositions, const CompositionBound& bounds,
                            const BendingBound& bending, long long& analysed, bool& stopped);

}  // namespace quarven::search
