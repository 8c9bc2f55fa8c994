#include "search/composition_bound.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <thread>

#include "search/criterion_bound.h"
#include "search/enclosure.h"
#include "search/evaluator.h"

namespace quarven::search {

namespace {

// Tables of more entries than this, one or all together, are not built: the
// bound is then off for those counts, the smallest counts keeping theirs
// (the search stays exact, only slower; such counts hold far more stacks
// than any search could go through anyway).
constexpr size_t kMaxEntries = size_t{1} << 22;
constexpr size_t kMaxEntriesInAll = size_t{1} << 23;

constexpr float kMinusInfinity = -std::numeric_limits<float>::infinity();

bool has_moments(const LoadCase& lc) {
  return lc.loads(4) != 0 || lc.loads(5) != 0 || lc.loads(6) != 0;
}

// Under a criterion whose steps are not enclosed (Puck's), a
// set of counts is bounded by its factor on two orders of its plies, raised
// by kObservedMargin, and only where the two agree within kAgreement: an
// observed bound, not a proven one (docs/design.md).
constexpr double kObservedMargin = 1e-3;
constexpr double kAgreement = 1e-5;

// The smallest factor over the cases of the evaluator's context of the
// mirrored stack of n plies whose half is `half`.
float key_of(Evaluator& ev, int n, const Stack& half) {
  const int length = static_cast<int>(half.size());
  ev.begin(n);
  for (int k = 1; k <= length; ++k) ev.set_ply(k, half[static_cast<size_t>(k - 1)]);
  for (int k = 1; k <= length; ++k) ev.set_ply(length + k, half[static_cast<size_t>(length - k)]);
  ev.finish_stiffness();
  int critical = 0;
  return ev.evaluate(kMinusInfinity, critical);
}

float observed_bound(Evaluator& ev, int n, const std::vector<int>& count) {
  Stack up;
  for (size_t i = 0; i < count.size(); ++i) {
    up.insert(up.end(), static_cast<size_t>(count[i]), static_cast<unsigned char>(i));
  }
  const Stack down(up.rbegin(), up.rend());
  const float a = key_of(ev, n, up);
  const float b = key_of(ev, n, down);
  if (!(std::isfinite(a) && std::isfinite(b) && a > 0 && b > 0)) {
    return std::numeric_limits<float>::infinity();
  }
  const double larger = std::max(a, b);
  if (std::fabs(double(a) - b) > kAgreement * std::fabs(larger)) {
    return std::numeric_limits<float>::infinity();
  }
  return static_cast<float>(larger * (1 + kObservedMargin));
}

// The upper bounds of the keys of the stacks of one ply count by their
// counts: the membrane entries of a set of counts from each kind's terms
// (the hull over the positions, times its count), the others position by
// position from the hull over the kinds present (the same for every set of
// counts with those kinds: kept by the set of kinds present).
class CountsEnclosure {
 public:
  // The parts the bending weights of a set of counts are split into at most.
  static constexpr int kBudget = 256;

  CountsEnclosure(const Context& m, int n)
      : m_(m), n_(n), terms_(m, n), record_(std::make_unique<LaminateProblem>()) {
    fill_materials(*record_, m.materials);
    const size_t kinds = m.kinds.size();
    const int entries = terms_.entries();
    kind_hull_.assign(kinds * static_cast<size_t>(entries), Interval{kInf, -kInf});
    kind_magnitude_.assign(kind_hull_.size(), 0.0);
    for (size_t k = 0; k < kinds; ++k) {
      for (int p = 1; p <= terms_.length(); ++p) {
        for (int e = 0; e < entries; ++e) {
          const size_t i = k * static_cast<size_t>(entries) + static_cast<size_t>(e);
          kind_hull_[i] = hull(kind_hull_[i], terms_.value(p, static_cast<int>(k))[e]);
          kind_magnitude_[i] =
              std::max(kind_magnitude_[i], terms_.magnitude(p, static_cast<int>(k))[e]);
        }
      }
    }
    const std::vector<float>& z = m.z[static_cast<size_t>(n)];
    z_ = Interval{*std::min_element(z.begin(), z.end()), *std::max_element(z.begin(), z.end())};
    weights_ = pair_weights(m, n);
    for (const Interval& p : weights_) {
      lows_.push_back(p.lo);
      highs_.push_back(p.hi);
    }
    std::sort(lows_.begin(), lows_.end());
    std::sort(highs_.begin(), highs_.end(), std::greater<>());
    for (size_t i = 0; i < m.cases.size(); ++i) cases_.push_back(static_cast<int>(i));
  }

  // The smallest key bound over the cases of the stacks with these counts of
  // each kind in their half.
  float bound(const std::vector<int>& count) {
    const size_t kinds = count.size();
    const int entries = terms_.entries();
    std::vector<int> present;
    size_t mask = 0;
    for (size_t k = 0; k < kinds; ++k) {
      if (count[k] > 0) {
        present.push_back(static_cast<int>(k));
        mask |= size_t{1} << k;
      }
    }
    auto cached = by_kinds_.find(mask);
    if (cached == by_kinds_.end()) {
      TermSums sums;
      sums.clear(entries);
      for (int p = 1; p <= terms_.length(); ++p) {
        sums.add_hull(terms_, p, present,
                      [](int e) { return !membrane_entry(e) && !bending_entry(e); });
      }
      cached = by_kinds_.emplace(mask, std::move(sums)).first;
    }
    TermSums sums = cached->second;
    for (int k : present) {
      const Interval times = point(count[static_cast<size_t>(k)]);
      for (int e = 0; e < entries; ++e) {
        if (!membrane_entry(e)) continue;
        const size_t i =
            static_cast<size_t>(k) * static_cast<size_t>(entries) + static_cast<size_t>(e);
        sums.add(e, times * kind_hull_[i], (times * point(kind_magnitude_[i])).hi);
      }
    }
    // The bending weights: each kind's between the sums of its count of the
    // smallest and of the largest position weights.
    BendingWeights w;
    w.of_kind.assign(kinds, Interval{kInf, -kInf});
    w.total = point(0);
    for (const Interval& p : weights_) w.total = w.total + p;
    for (int k : present) {
      Interval& range = w.of_kind[static_cast<size_t>(k)];
      range = point(0);
      Interval high = point(0);
      const int times = count[static_cast<size_t>(k)];
      for (int i = 0; i < times; ++i) {
        range = range + point(lows_[static_cast<size_t>(i)]);
        high = high + point(highs_[static_cast<size_t>(i)]);
      }
      range.hi = high.hi;
    }
    std::vector<FaceBox> faces;
    for (int k : present) faces.push_back({k, z_});
    const double upper = split_key_upper(m_, *record_, n_, sums, w, cases_, faces, kBudget);
    return static_cast<float>(float_above(upper));
  }

 private:
  const Context& m_;
  int n_;
  PairTerms terms_;
  std::unique_ptr<LaminateProblem> record_;
  std::vector<Interval> kind_hull_;
  std::vector<double> kind_magnitude_;
  Interval z_;
  // The position weights, and their lower and upper ends in ascending and
  // descending order.
  std::vector<Interval> weights_;
  std::vector<double> lows_, highs_;
  std::vector<int> cases_;
  std::map<size_t, TermSums> by_kinds_;
};

}  // namespace

void CompositionBound::build(const Context& c, int threads) {
  tables_.assign(static_cast<size_t>(MAX_PLIES + 1), {});
  const Family& f = c.family;
  if (!f.symmetric || (f.kind != FamilyKind::quad && f.kind != FamilyKind::blocks)) return;
  // A first-ply factor bounds nothing of a last-ply ranking: the last ply
  // fails at a factor at or above the first.
  if (c.last_ply) return;
  std::vector<LoadCase> membrane, observed;
  // Strength cases alone: a plate's buckling depends on the bending
  // stiffness, which the order of the plies changes. The criteria whose
  // steps are enclosed give a proven bound, the others an observed one.
  for (const LoadCase& lc : c.cases) {
    if (!has_moments(lc) && (lc.check_strength || !c.plate)) {
      (criterion_enclosed(lc.criterion) ? membrane : observed).push_back(lc);
    }
  }
  if (membrane.empty() && observed.empty()) return;

  // The cases without moments alone, on the same kinds of ply.
  auto context_of = [&](const std::vector<LoadCase>& cases) {
    auto m = std::make_unique<Context>(
        Context{f, c.materials, cases, c.kinds, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
    index_changes(*m);
    prepare_kinds(*m);
    prepare_interfaces(*m, f.max_plies);
    return m;
  };
  const std::unique_ptr<Context> proven = membrane.empty() ? nullptr : context_of(membrane);
  const std::unique_ptr<Context> seen = observed.empty() ? nullptr : context_of(observed);

  const size_t kinds = c.kinds.size();
  // The ply counts whose tables are built, the smallest first while the
  // room lasts.
  std::vector<int> counts;
  size_t built = 0;
  for (int n = f.min_plies; n <= f.max_plies; ++n) {
    if (!counts_in_family(f, n)) continue;
    const int length = chosen_length(f, n);
    // A count the blocks cannot make holds no stack: no table (it would
    // take the room of the counts that do).
    if (f.kind == FamilyKind::blocks && !c.makes_length.empty() &&
        (static_cast<size_t>(length) >= c.makes_length.size() ||
         c.makes_length[static_cast<size_t>(length)] == 0)) {
      continue;
    }
    const size_t radix = static_cast<size_t>(length + 1);
    size_t entries = 1;
    for (size_t k = 0; k < kinds && entries <= kMaxEntries; ++k) entries *= radix;
    if (entries > kMaxEntries || built + entries > kMaxEntriesInAll) break;
    built += entries;
    counts.push_back(n);
  }

  // Each table on its own, on the threads of the search: the largest first.
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t job; (job = next.fetch_add(1)) < counts.size();) {
      const int n = counts[counts.size() - 1 - job];
      const int length = chosen_length(f, n);
      const size_t radix = static_cast<size_t>(length + 1);
      size_t entries = 1;
      for (size_t k = 0; k < kinds; ++k) entries *= radix;
      Table& t = tables_[static_cast<size_t>(n)];
      std::optional<CountsEnclosure> enclosure;
      if (proven) enclosure.emplace(*proven, n);
      std::optional<Evaluator> ev;
      if (seen) ev.emplace(*seen);
      t.radix = radix;
      t.upper.assign(entries, kMinusInfinity);

      // The bound of each whole set of counts of the half.
      Counts s;
      s.count.assign(kinds, 0);
      auto share = [&](auto& self, size_t k, int left) -> void {
        if (k + 1 == kinds) {
          s.count[k] = left;
          size_t at = 0;
          for (size_t i = kinds; i-- > 0;) at = at * radix + static_cast<size_t>(s.count[i]);
          // Counts that break the share or balance rule make no laminate of
          // the family.
          if (plies_needed(c, s, n, 2) != 0) return;
          float bound = std::numeric_limits<float>::infinity();
          if (enclosure) bound = enclosure->bound(s.count);
          if (ev) bound = std::min(bound, observed_bound(*ev, n, s.count));
          t.upper[at] = bound;
          return;
        }
        for (int here = 0; here <= left; ++here) {
          s.count[k] = here;
          self(self, k + 1, left - here);
        }
      };
      if (kinds > 0) share(share, 0, length);

      // Beginnings: the largest bound over the counts that complete them. A
      // beginning's completions have larger numbers, so a walk down the
      // numbers meets them first.
      std::vector<size_t> step(kinds, 1);
      for (size_t k = 1; k < kinds; ++k) step[k] = step[k - 1] * radix;
      for (size_t at = entries; at-- > 0;) {
        size_t rest = at;
        int sum = 0;
        for (size_t k = 0; k < kinds; ++k) {
          sum += static_cast<int>(rest % radix);
          rest /= radix;
        }
        if (sum >= length) continue;
        float best = kMinusInfinity;
        for (size_t k = 0; k < kinds; ++k) best = std::max(best, t.upper[at + step[k]]);
        t.upper[at] = best;
      }
    }
  };
  std::vector<std::thread> workers;
  for (int t = 1; t < std::min(threads, static_cast<int>(counts.size())); ++t) {
    workers.emplace_back(work);
  }
  work();
  for (std::thread& w : workers) w.join();
}

}  // namespace quarven::search
