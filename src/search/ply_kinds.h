// The kinds of ply a family's stacks are made of, each prepared once by the
// library's own preparation, and the data of a search that every thread
// shares.
#pragma once

#include <optional>
#include <vector>

#include "mechanics/laminate_sums.h"
#include "search/search.h"

namespace quarven::search {

// A ply of the family: material and angle, with what the preparation gives
// it on its own (it depends on nothing else in the stack).
struct Kind {
  LayupPly ply;
  float angle_rad = 0;
  float qbar[3][3]{};
  float alpha[3]{};
  float beta[3]{};
  PlyRotation rotation;
  int pair = -1;  // the kind of the opposite angle, for balance
  // The leading factors of its expansion terms under every temperature, then
  // every moisture change.
  std::vector<ExpansionFactors> expansion;
};

// A laminate as kind numbers, ply 1 first.
using Stack = std::vector<unsigned char>;

// What every thread of a search reads and none changes: the family, the
// materials and the cases, the kinds of ply with their preparation, the
// distinct changes of the cases, and the interfaces of each ply count.
struct Context {
  const Family& family;
  const Materials& materials;
  const std::vector<LoadCase>& cases;
  std::vector<Kind> kinds;
  // The changes of the cases, each case's index into them.
  std::vector<float> temperature_changes, moisture_changes;
  std::vector<int> temperature_of, moisture_of;
  // z(1..n+1) and the total thickness of a stack of n plies of the family's material.
  std::vector<std::vector<float>> z;
  std::vector<float> thickness;
  // The plate of the buckling check, when given, and its method.
  std::optional<Plate> plate;
  BucklingMethod buckling_method = BucklingMethod::automatic;
  // blocks: each block as kind numbers, and whether the blocks make a
  // sequence of exactly i plies (index i).
  std::vector<Stack> blocks;
  std::vector<char> makes_length;
  // Ranked by the last-ply factor, with this ply discount (Settings).
  bool last_ply = false;
  float degradation = 1.0E-6f;
  float buckling_tolerance = DEFAULT_BUCKLING_TOLERANCE;  // of the Ritz solution
};

// The record's materials, for laminates of any ply count (never mirrored).
void fill_materials(LaminateProblem& p, const Materials& m);

// The distinct temperature and moisture changes of the cases, each case's
// index into them.
void index_changes(Context& c);

// The per-ply preparation of every kind (after index_changes), through the
// library's own preparation of stacks of up to MAX_PLIES plies.
void prepare_kinds(Context& c);

// The interfaces and thickness of stacks of 1..max_plies plies of the
// family's material.
void prepare_interfaces(Context& c, int max_plies);

// The plies of a stack.
std::vector<LayupPly> plies_of(const Context& c, const Stack& stack);

}  // namespace quarven::search
