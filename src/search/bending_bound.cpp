#include "search/bending_bound.h"

#include <algorithm>
#include <cmath>

#include "search/family_rules.h"
#include "search/plate_check.h"

namespace quarven::search {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();

// The relative rounding of one step of a running sum: the double addition,
// then the single-precision store.
constexpr double kStep = 0x1p-24 + 0x1p-52;
// A generous allowance for the double arithmetic of the weights, the terms
// and this bound's own sums (each a few units of 2^-53 relative, magnified at
// most a few hundred times by the difference of cubes).
constexpr double kSlack = 1e-11;

}  // namespace

void BendingBound::build(const Context& c) {
  active_ = false;
  c_ = &c;
  cases_.clear();
  const Family& f = c.family;
  if (!c.plate || c.buckling_method != BucklingMethod::orthotropic || c.last_ply) return;
  if (!f.symmetric || (f.kind != FamilyKind::quad && f.kind != FamilyKind::blocks)) return;
  for (size_t i = 0; i < c.cases.size(); ++i) {
    if (checks_buckling(c, c.cases[i])) cases_.push_back(static_cast<int>(i));
  }
  if (cases_.empty() || c.kinds.empty()) return;
  q_.clear();
  q_max_.fill(-std::numeric_limits<double>::infinity());
  q_abs_max_.fill(0);
  for (const Kind& k : c.kinds) {
    const std::array<double, 4> q = {k.qbar[0][0], k.qbar[1][1], k.qbar[0][1], k.qbar[2][2]};
    for (size_t i = 0; i < 4; ++i) {
      q_max_[i] = std::max(q_max_[i], q[i]);
      q_abs_max_[i] = std::max(q_abs_max_[i], std::fabs(q[i]));
    }
    q_.push_back(q);
  }
  pair_.assign(static_cast<size_t>(f.max_plies + 1), {});
  open_.assign(static_cast<size_t>(f.max_plies + 1), {});
  for (int n = std::max(2, f.min_plies); n <= f.max_plies; ++n) {
    if (!counts_in_family(f, n) || static_cast<size_t>(n) >= c.z.size()) continue;
    const std::vector<float>& z = c.z[static_cast<size_t>(n)];
    const int length = n / 2;
    // The library's own span of each ply: z(k) below, z(k + 1) above.
    auto third = [&z](int k) {
      return ply_span(z[static_cast<size_t>(k - 1)], z[static_cast<size_t>(k)]).third;
    };
    std::vector<double>& pair = pair_[static_cast<size_t>(n)];
    pair.assign(static_cast<size_t>(length + 1), 0.0);
    for (int k = 1; k <= length; ++k) pair[static_cast<size_t>(k)] = third(k) + third(n + 1 - k);
    std::vector<double>& open = open_[static_cast<size_t>(n)];
    open.assign(static_cast<size_t>(length + 1), 0.0);
    for (int d = length - 1; d >= 0; --d) {
      open[static_cast<size_t>(d)] =
          open[static_cast<size_t>(d + 1)] + pair[static_cast<size_t>(d + 1)];
    }
  }
  active_ = true;
}

void BendingBound::start(Track& track, int n) const {
  track.sums.assign(static_cast<size_t>(n / 2 + 1), {});
}

void BendingBound::place(Track& track, int n, int depth, int kind) const {
  const double w = pair_[static_cast<size_t>(n)][static_cast<size_t>(depth)];
  const auto& before = track.sums[static_cast<size_t>(depth - 1)];
  auto& after = track.sums[static_cast<size_t>(depth)];
  const auto& q = q_[static_cast<size_t>(kind)];
  for (size_t i = 0; i < 4; ++i) {
    after[i] = before[i] + w * q[i];
    after[i + 4] = before[i + 4] + w * std::fabs(q[i]);
  }
}

float BendingBound::bound(const Track& track, int n, int depth) const {
  const double open = open_[static_cast<size_t>(n)][static_cast<size_t>(depth)];
  const auto& placed = track.sums[static_cast<size_t>(depth)];
  // A running sum of n terms rounded at each step lies within
  // gamma_n = n u / (1 - n u) of the sum of their magnitudes from the exact
  // sum of the terms.
  const double nu = n * kStep;
  const double gamma = nu / (1 - nu);
  float d[4];
  for (size_t i = 0; i < 4; ++i) {
    const double magnitude = placed[i + 4] + open * q_abs_max_[i];
    const double upper = placed[i] + open * q_max_[i] + (gamma + kSlack) * magnitude;
    // [D] is the sum divided by 3, stored in single precision: rounded up.
    d[i] = std::nextafter(static_cast<float>(upper / 3), kNone);
  }
  const BendingStiffness upper{d[0], d[2], 0, d[1], 0, d[3]};
  float smallest = kNone;
  for (int i : cases_) {
    const LoadCase& lc = c_->cases[static_cast<size_t>(i)];
    const Buckling b =
        orthotropic_buckling(upper, *c_->plate, {lc.loads(1), lc.loads(2), lc.loads(3)});
    // Not stiff or out of reach: these upper sums say nothing.
    if (b.status != BucklingStatus::ok) continue;
    smallest = std::min(smallest, std::nextafter(b.factor, kNone));
  }
  return smallest;
}

}  // namespace quarven::search
