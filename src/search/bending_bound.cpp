#include "search/bending_bound.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "search/family_rules.h"
#include "search/plate_check.h"

namespace quarven::search {

namespace {

constexpr float kNone = std::numeric_limits<float>::infinity();

// The relative rounding of one step of a running sum: the double addition,
// then the single-precision store.
constexpr double kStep = 0x1p-24 + 0x1p-52;
// The half-wave numbers looked at along x and along y (any set of pairs
// gives a bound; these hold the modes of plates up to some ten times as long
// as wide).
constexpr int kMostM = 12;
constexpr int kMostN = 6;
constexpr double kPiSquared = std::numbers::pi * std::numbers::pi;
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
  // Every method's factor is at most the closed form's (a Ritz solution
  // reports the smaller of its own and the closed form), so the bound of the
  // closed form bounds them all.
  if (!c.plate || c.last_ply) return;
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
  modes_.clear();
  const double a = c.plate->a, b = c.plate->b;
  for (int i : cases_) {
    const LoadCase& lc = c.cases[static_cast<size_t>(i)];
    const double p = -double(lc.loads(1));
    const double q = -double(lc.loads(2));
    for (int m = 1; m <= kMostM; ++m) {
      for (int n = 1; n <= kMostN; ++n) {
        const double t = (m / a) * (m / a);
        const double s = (n / b) * (n / b);
        const double denominator = p * t + q * s;
        if (!(denominator > 0)) continue;
        Mode mode{{t * t, s * s, 2 * t * s, 4 * t * s}, kPiSquared / (3 * denominator), 0};
        mode.most = -std::numeric_limits<double>::infinity();
        for (const auto& kind : q_) {
          double term = 0;
          for (size_t j = 0; j < 4; ++j) term += mode.coefficient[j] * kind[j];
          mode.most = std::max(mode.most, term);
        }
        modes_.push_back(mode);
      }
    }
  }
  active_ = !modes_.empty();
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
  // Each [D] term is a running sum of n single-precision steps, within
  // gamma_n = n u / (1 - n u) of the magnitudes of its terms from their exact
  // sum, then divided by 3 and stored: one more rounding, within 2u of the
  // magnitudes.
  const double nu = n * kStep;
  const double error = nu / (1 - nu) + 2 * kStep + kSlack;
  std::array<double, 4> magnitude;
  for (size_t j = 0; j < 4; ++j) magnitude[j] = placed[j + 4] + open * q_abs_max_[j];
  double smallest = std::numeric_limits<double>::infinity();
  for (const Mode& mode : modes_) {
    double numerator = open * mode.most;
    double rounding = 0;
    for (size_t j = 0; j < 4; ++j) {
      numerator += mode.coefficient[j] * placed[j];
      rounding += mode.coefficient[j] * magnitude[j];
    }
    smallest = std::min(smallest, mode.scale * (numerator + error * rounding));
  }
  // The closed form's own double arithmetic (its smallest over the pairs may
  // stop a few units of 2^-53 early) and the store of the factor.
  return std::nextafter(static_cast<float>(smallest * (1 + kSlack)), kNone);
}

}  // namespace quarven::search
