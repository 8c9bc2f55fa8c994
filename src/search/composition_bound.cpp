#include "search/composition_bound.h"

#include <algorithm>
#include <cmath>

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

}  // namespace

void CompositionBound::build(const Context& c) {
  tables_.assign(static_cast<size_t>(MAX_PLIES + 1), {});
  const Family& f = c.family;
  if (!f.symmetric || (f.kind != FamilyKind::quad && f.kind != FamilyKind::blocks)) return;
  // A first-ply factor bounds nothing of a last-ply ranking: the last ply
  // fails at a factor at or above the first.
  if (c.last_ply) return;
  std::vector<LoadCase> membrane;
  // Strength cases alone: a plate's buckling depends on the bending
  // stiffness, which the order of the plies changes.
  for (const LoadCase& lc : c.cases) {
    if (!has_moments(lc) && (lc.check_strength || !c.plate)) membrane.push_back(lc);
  }
  if (membrane.empty()) return;

  // The cases without moments alone, on the same kinds of ply.
  Context m{f, c.materials, membrane, c.kinds, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}};
  index_changes(m);
  prepare_kinds(m);
  prepare_interfaces(m, f.max_plies);
  Evaluator ev(m);

  const size_t kinds = c.kinds.size();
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
    Table& t = tables_[static_cast<size_t>(n)];
    t.radix = radix;
    t.upper.assign(entries, kMinusInfinity);

    // The bound of each whole set of counts of the half.
    Counts s;
    s.count.assign(kinds, 0);
    Stack up, down;
    auto share = [&](auto& self, size_t k, int left) -> void {
      if (k + 1 == kinds) {
        s.count[k] = left;
        size_t at = 0;
        for (size_t i = kinds; i-- > 0;) at = at * radix + static_cast<size_t>(s.count[i]);
        // Counts that break the share or balance rule make no laminate of
        // the family.
        if (plies_needed(c, s, n, 2) != 0) return;
        up.clear();
        for (size_t i = 0; i < kinds; ++i)
          up.insert(up.end(), s.count[i], static_cast<unsigned char>(i));
        down.assign(up.rbegin(), up.rend());
        const float a = key_of(ev, n, up);
        const float b = key_of(ev, n, down);
        float value = kNone;
        if (std::isfinite(a) && std::isfinite(b) && a > 0 && b > 0) {
          const double larger = std::max(a, b);
          if (std::fabs(double(a) - b) <= kAgreement * std::fabs(larger)) {
            value = static_cast<float>(larger * (1 + kMargin));
          }
        }
        t.upper[at] = value;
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
}

}  // namespace quarven::search
