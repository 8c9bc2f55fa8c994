// An upper bound of the closed-form buckling factor of every completion of a
// mirrored stack's beginning, built from the outer plies in. The bending
// stiffnesses D11, D22, D12 and D66 are sums over the plies of
// (z_k^3 - z_{k-1}^3)/3 times the ply's [Qbar] term: the plies already placed
// give their share exactly, and each position still open gives at most its
// weight times the largest term any kind of the family has. The closed form
// grows with D11, D12 + 2 D66 and D22 (every half-wave term's numerator does,
// over the same positive denominator), and it is the smallest over the
// half-wave pairs (m, n): for each of a few pairs the numerator is bounded
// position by position, by the largest term of any kind at an open one, and
// the smallest of those bounds every completion. The rounding of the
// single-precision sums is covered by a forward error bound (see
// docs/design.md).
#pragma once

#include <array>
#include <limits>
#include <vector>

#include "search/ply_kinds.h"

namespace quarven::search {

class BendingBound {
 public:
  // The sums a thread keeps along the stack it builds: per depth, the exact
  // shares of the plies placed (D11, D22, D12, D66) and of their magnitudes.
  struct Track {
    std::vector<std::array<double, 8>> sums;
  };

  // Works out the weights of every ply count: nothing (never a bound) unless
  // the stacks are mirrored and some case checks buckling by the closed form.
  void build(const Context& c);
  bool active() const { return active_; }

  // Starts a stack of n plies; ply `depth` (1-based, in the chosen half) is
  // of this kind, the plies below it stay.
  void start(Track& track, int n) const;
  void place(Track& track, int n, int depth, int kind) const;

  // An upper bound of the buckling key, over the cases that check buckling,
  // of every mirrored stack of n plies whose half begins with the `depth`
  // plies placed: +inf when nothing is known.
  float bound(const Track& track, int n, int depth) const;

 private:
  bool active_ = false;
  const Context* c_ = nullptr;
  std::vector<int> cases_;  // the cases that check buckling
  // Per kind: Qbar11, Qbar22, Qbar12, Qbar66; their largest over the kinds,
  // and the largest magnitudes.
  std::vector<std::array<double, 4>> q_;
  std::array<double, 4> q_max_{}, q_abs_max_{};
  // Per ply count: the weight z^3 - z0^3 of each position of the half with its
  // mirror (index 1..length), and the sum of those above each depth.
  std::vector<std::vector<double>> pair_;
  std::vector<std::vector<double>> open_;
  // The half-wave pairs (m, n) the bound looks at, of every case that checks
  // buckling, each with a positive denominator p t + q s: the coefficients
  // of D11, D22, D12 and D66 in the numerator (t^2, s^2, 2ts, 4ts), pi^2 /
  // (3 (p t + q s)), and the largest numerator term of any kind.
  struct Mode {
    std::array<double, 4> coefficient;
    double scale;
    double most;
  };
  std::vector<Mode> modes_;
};

}  // namespace quarven::search
