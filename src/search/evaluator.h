// The analysis of the stacks of a search: a stack built ply by ply on the
// running sums of its beginning, or a whole laminate, under every case.
#pragma once

#include <memory>
#include <vector>

#include "search/ply_kinds.h"

namespace quarven::search {

// Analyses laminates with a record of its own: one per thread.
class Evaluator {
 public:
  explicit Evaluator(const Context& c);

  // Starts stacks of n plies of the family's material.
  void begin(int n);

  // Ply k (1-based) of the stack is of this kind; plies 1..k-1 stay. The
  // sums of [ABD] and of the expansion resultants go on from those of plies
  // 1..k-1, so a shared beginning is summed once.
  void set_ply(int k, int kind_index);

  // A whole stack of plies of any materials, prepared by the library.
  void set_laminate(const std::vector<LayupPly>& plies);

  // [ABD] from the sums of plies 1..n, and its inverse.
  void finish_stiffness();

  // The smallest factor over the cases of the stack in the record, or
  // something below `threshold` as soon as one case is below it (the
  // laminate cannot then enter the best). `critical` gets the first case of
  // the smallest factor when the whole set was analysed.
  float evaluate(float threshold, int& critical);

 private:
  const Context& c_;
  std::unique_ptr<LaminateProblem> p_;
  int n_ = 0;
  bool summed_ = false;                // the stack was built ply by ply with its sums
  StiffnessSums sums_[MAX_PLIES + 1];  // of plies 1..k, k = 0..n
  // Per depth, the partial expansion resultants of every temperature, then
  // every moisture change.
  std::vector<Resultants> expansion_;
  std::vector<Resultants> thermal_, moisture_;
  std::vector<int> order_;
  std::vector<int> deferred_;  // the cases whose Ritz solution waits
};

}  // namespace quarven::search
