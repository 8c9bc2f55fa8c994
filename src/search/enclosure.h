// An enclosure of the analysis of every mirrored stack a description
// allows: the stored running sums of [A], [B], [D] and of the expansion
// resultants, the inverse of [ABD], the mid-plane strains and curvatures,
// the ply stresses and the criterion's factor, each under every rounding
// the library's single-precision steps can make.
//
// The sums: a sum of n single-precision steps of double terms t_k lies
// within gamma_n * sum |t_k| of the exact sum of its terms (u = 2^-24 +
// 2^-52 for the double addition and the store, gamma_n = n u / (1 - n u)),
// whatever the order of the terms; the exact sum lies in the sum of the
// hulls of what each position of the stack may hold. Every later step is
// the library's own, in its order, on intervals (search/interval.h).
#pragma once

#include <array>
#include <vector>

#include "search/interval.h"
#include "search/ply_kinds.h"

namespace quarven::search {

// The number of entries each position adds to: [A], 2[B], 3[D] (row by
// row), then the six expansion resultants of every change.
inline constexpr int kStiffnessEntries = 27;

// The library's terms of each position of the lower half of a mirrored
// stack of n plies with its mirror, for each kind of ply: per entry, an
// interval holding the sum of the two plies' terms, and the sum of their
// magnitudes.
class PairTerms {
 public:
  PairTerms(const Context& c, int n);
  int plies() const { return n_; }
  int length() const { return length_; }
  int entries() const { return entries_; }
  const Interval* value(int position, int kind) const { return &value_[index(position, kind)]; }
  const double* magnitude(int position, int kind) const {
    return &magnitude_[index(position, kind)];
  }

 private:
  size_t index(int position, int kind) const {
    return (static_cast<size_t>(position - 1) * kinds_ + static_cast<size_t>(kind)) *
           static_cast<size_t>(entries_);
  }
  int n_ = 0;
  int length_ = 0;
  size_t kinds_ = 0;
  int entries_ = 0;
  std::vector<Interval> value_;
  std::vector<double> magnitude_;
};

// Entry e of a position's terms: [A] (0-8), 2[B] (9-17), 3[D] (18-26),
// each row by row, then per change the forces (27 + 6 change + 0..2) and
// moments (27 + 6 change + 3..5) of the expansion resultants. The
// membrane entries ([A] and the forces) depend on the counts of each kind
// alone, up to the last bits of the interfaces.
inline bool membrane_entry(int e) {
  return e < 9 || (e >= kStiffnessEntries && (e - kStiffnessEntries) % 6 < 3);
}
inline bool bending_entry(int e) {
  return e >= 18 && e < kStiffnessEntries;
}

// Sums of the exact terms (an interval) and of their magnitudes, per entry,
// before the rounding bound is added.
struct TermSums {
  std::vector<Interval> value;
  std::vector<double> magnitude;
  void clear(int entries) {
    value.assign(static_cast<size_t>(entries), point(0));
    magnitude.assign(static_cast<size_t>(entries), 0.0);
  }
  // Adds, to each entry that `which` selects, the hull of what a position
  // adds under any of the kinds listed.
  template <class Which>
  void add_hull(const PairTerms& t, int position, const std::vector<int>& kinds, Which which) {
    for (int e = 0; e < t.entries(); ++e) {
      if (!which(e)) continue;
      Interval h{kInf, -kInf};
      double m = 0;
      for (int k : kinds) {
        h = hull(h, t.value(position, k)[e]);
        m = std::max(m, t.magnitude(position, k)[e]);
      }
      add(e, h, m);
    }
  }
  void add(int e, const Interval& v, double m) {
    value[static_cast<size_t>(e)] = value[static_cast<size_t>(e)] + v;
    magnitude[static_cast<size_t>(e)] = (point(magnitude[static_cast<size_t>(e)]) + point(m)).hi;
  }
};

// The library's stored values, enclosed: [ABD] and the expansion resultants
// of every change (temperatures, then moistures).
struct AnalysisBox {
  Interval abd[6][6];
  std::vector<std::array<Interval, 6>> expansion;
  Interval inverse[6][6];
  bool invertible = false;
};

// From the sums of the terms of every position of a stack of n plies: the
// stored sums (rounding bound added), [ABD] and its inverse by the
// library's Gauss-Jordan steps (not invertible when a pivot may vanish).
AnalysisBox analysis_box(const Context& c, int n, const TermSums& sums);

// The bending part: the exact sum of 3[D]'s terms is the sum over the kinds
// of W_k times the kind's [Qbar], W_k the sum of the weights z^3 - z0^3 of
// the positions holding kind k (each term's rounding to double moves its
// weight by at most 2^-53 of it). The ranges of the W_k of the stacks in
// question, and of their sum.
struct BendingWeights {
  std::vector<Interval> of_kind;  // an empty range (lo > hi): the kind is absent
  Interval total;
};

// The weight of each position of the lower half of a stack of n plies with
// its mirror (index 0 for position 1), from the library's spans.
std::vector<Interval> pair_weights(const Context& c, int n);

// A face where a ply of `kind` lies, at an interface coordinate in `z`.
struct FaceBox {
  int kind = 0;
  Interval z;
};

// An upper bound of the ranking key of a case (first-ply factor; -inf for a
// laminate that surely fails without load, +inf when nothing is known) over
// the faces given: every stack the box holds has at most this key when
// those faces are among its plies. `record` holds the materials.
double case_key_upper(const Context& c, LaminateProblem& record, const AnalysisBox& box,
                      int case_index, const std::vector<FaceBox>& faces);

// An upper bound of the smallest key over `cases` of every stack of n plies
// whose sums lie in `base` (its bending entries left out) with a bending
// part of these weights. The weights' ranges are split into parts: the
// part of the largest bound is halved along its widest range while the
// largest bound still falls, at most `budget` parts. A part whose [ABD]
// may be singular bounds nothing (+inf). The largest bound over the parts
// holds for every stack, each lying in one of them.
double split_key_upper(const Context& c, LaminateProblem& record, int n, const TermSums& base,
                       const BendingWeights& weights, const std::vector<int>& cases,
                       const std::vector<FaceBox>& faces, int budget);

}  // namespace quarven::search
