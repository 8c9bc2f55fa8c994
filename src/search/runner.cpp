#include "search/runner.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <thread>

#include "search/block_family.h"
#include "search/composition_bound.h"
#include "search/evaluator.h"
#include "search/family_rules.h"

namespace quarven::search {

namespace {

bool entry_before(const Entry& a, const Entry& b) {
  return ranks_before(a.key, a.code, b.key, b.code);
}

// Hands the units to the threads one at a time, in order; each thread has an
// evaluator and a best list per ply count of its own. The threads share, per
// ply count, the highest threshold any of them has reached: a laminate below
// the K-th best of one thread cannot be among the K best of all.
class Runner {
 public:
  Runner(const Context& c, const Settings& settings, std::vector<Unit> units, bool compositions,
         const CompositionBound& bounds, const BendingBound& bending)
      : c_(c),
        settings_(settings),
        units_(std::move(units)),
        compositions_(compositions),
        bounds_(bounds),
        bending_(bending),
        shared_(static_cast<size_t>(MAX_PLIES + 1)) {
    for (auto& t : shared_) t.store(-std::numeric_limits<float>::infinity());
  }

  // Per ply count, the merged best of every thread.
  std::vector<Best> run(long long& analysed, bool& stopped) {
    const int threads = std::max(1, settings_.threads);
    best_.assign(static_cast<size_t>(threads), {});
    for (double w : weights()) total_weight_ += w;
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) workers.emplace_back([this, t] { work(t); });
    if (settings_.progress) {
      while (finished_.load() < threads) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const double done = total_weight_ > 0 ? weight_done() / total_weight_ : 1;
        settings_.progress(analysed_.load(), std::min(1.0, done));
      }
    }
    for (std::thread& worker : workers) worker.join();
    analysed = analysed_.load();
    stopped = settings_.stop != nullptr && settings_.stop->load();
    std::vector<Best> merged(static_cast<size_t>(MAX_PLIES + 1));
    for (Best& b : merged) b.capacity = capacity();
    for (auto& per_thread : best_) {
      for (size_t n = 0; n < per_thread.size(); ++n) {
        for (Entry& e : per_thread[n].entries) merged[n].offer(std::move(e));
      }
    }
    return merged;
  }

 private:
  size_t capacity() const { return static_cast<size_t>(std::max(0, settings_.top)); }

  // Stacks built as their lower half, mirrored about the mid-plane.
  bool mirrored() const {
    return c_.family.symmetric &&
           (c_.family.kind == FamilyKind::quad || c_.family.kind == FamilyKind::blocks);
  }

  std::vector<double> weights() const {
    std::vector<double> w;
    for (const Unit& u : units_) w.push_back(u.weight);
    return w;
  }
  double weight_done() {
    std::lock_guard lock(weight_mutex_);
    return weight_done_;
  }

  void work(int t) {
    auto& best = best_[static_cast<size_t>(t)];
    best.assign(static_cast<size_t>(MAX_PLIES + 1), {});
    for (Best& b : best) b.capacity = capacity();
    Evaluator evaluator(c_);
    for (;;) {
      if (settings_.stop != nullptr && settings_.stop->load()) break;
      const size_t u = next_.fetch_add(1);
      if (u >= units_.size()) break;
      const long long count = run_unit(units_[u], evaluator, best);
      analysed_ += count;
      std::lock_guard lock(weight_mutex_);
      weight_done_ += units_[u].weight;
    }
    ++finished_;
  }

  // The threshold of a ply count: this thread's K-th best, or another's.
  float threshold(const Best& best, int n) const {
    if (!settings_.prune) return -std::numeric_limits<float>::infinity();
    return std::max(best.threshold(),
                    shared_[static_cast<size_t>(n)].load(std::memory_order_relaxed));
  }

  void raise_shared(const Best& best, int n) {
    if (!best.full()) return;
    const float mine = best.threshold();
    std::atomic<float>& shared = shared_[static_cast<size_t>(n)];
    float seen = shared.load(std::memory_order_relaxed);
    while (seen < mine && !shared.compare_exchange_weak(seen, mine, std::memory_order_relaxed)) {
    }
  }

  void keep(Best& best, float threshold, float key, const Unit& u, const Stack& stack) {
    if (key < threshold) return;
    Entry e;
    e.key = key;
    e.list_index = u.list_index;
    e.phi = u.phi;
    e.psi = u.psi;
    if (u.list_index >= 0) {
      e.code = write_layup_code(c_.family.layups[static_cast<size_t>(u.list_index)]);
    } else {
      e.stack = stack;
      if (mirrored()) {
        for (size_t k = stack.size(); k-- > 0;) e.stack.push_back(stack[k]);
      }
      e.code = write_layup_code(plies_of(c_, e.stack));
    }
    best.offer(std::move(e));
    raise_shared(best, u.plies);
  }

  long long run_unit(const Unit& u, Evaluator& ev, std::vector<Best>& best) {
    int critical = 0;
    if (u.list_index >= 0) {
      const auto& plies = c_.family.layups[static_cast<size_t>(u.list_index)];
      Best& b = best[plies.size()];
      ev.set_laminate(plies);
      const float limit = threshold(b, static_cast<int>(plies.size()));
      const float key = ev.evaluate(limit, critical);
      keep(b, limit, key, u, {});
      return 1;
    }
    Best& b = best[static_cast<size_t>(u.plies)];
    ev.begin(u.plies);
    const bool mirrored = this->mirrored();
    if (c_.family.kind == FamilyKind::dd || compositions_) {
      const int length = static_cast<int>(u.prefix.size());
      for (int k = 1; k <= length; ++k) ev.set_ply(k, u.prefix[static_cast<size_t>(k - 1)]);
      if (mirrored) {
        for (int k = 1; k <= length; ++k) {
          ev.set_ply(length + k, u.prefix[static_cast<size_t>(length - k)]);
        }
      }
      ev.finish_stiffness();
      const float limit = threshold(b, u.plies);
      const float key = ev.evaluate(limit, critical);
      keep(b, limit, key, u, u.prefix);
      return 1;
    }
    // quad and blocks: every stack with this beginning, depth first, the
    // stiffness sums of a shared beginning summed once.
    const int n = u.plies;
    const bool blocks = c_.family.kind == FamilyKind::blocks;
    const int length = chosen_length(c_.family, n);
    Counts s;
    s.count.assign(c_.kinds.size(), 0);
    Stack stack;
    const bool bending = bending_.active();
    BendingBound::Track track;
    if (bending) bending_.start(track, n);
    for (size_t k = 0; k < u.prefix.size(); ++k) {
      push(s, u.prefix[k]);
      stack.push_back(u.prefix[k]);
      ev.set_ply(static_cast<int>(k + 1), u.prefix[k]);
      if (bending) bending_.place(track, n, static_cast<int>(k + 1), u.prefix[k]);
    }
    long long count = 0;
    // A beginning whose every completion is bound below the threshold is
    // left with all of them.
    // A beginning whose every completion buckles below the threshold too:
    // a block is on the stack when asked, a single ply (quad) not yet.
    auto promising = [&] {
      const float limit = threshold(b, n);
      if (bounds_.bound(n, s) < limit) return false;
      if (!bending) return true;
      int depth = static_cast<int>(stack.size());
      if (!blocks) bending_.place(track, n, ++depth, s.last);
      return !(bending_.bound(track, n, depth) < limit);
    };
    auto placed = [&](int depth, int kind) {
      ev.set_ply(depth, kind);
      if (bending) bending_.place(track, n, depth, kind);
    };
    auto reached = [&] {
      if (!(blocks ? complete_block_stack_ok(c_, s, n) : complete_stack_ok(c_, s, n))) return;
      if (mirrored) {
        for (int k = 1; k <= length; ++k) {
          ev.set_ply(length + k, stack[static_cast<size_t>(length - k)]);
        }
      }
      ev.finish_stiffness();
      const float limit = threshold(b, n);
      const float key = ev.evaluate(limit, critical);
      ++count;
      keep(b, limit, key, u, stack);
    };
    auto stopped = [this] {
      return settings_.stop != nullptr && settings_.stop->load(std::memory_order_relaxed);
    };
    if (blocks) {
      extend_block_stacks(c_, s, stack, n, 0, promising, placed, reached, stopped);
    } else {
      extend_stacks(c_, s, stack, n, length, promising, placed, reached, stopped);
    }
    return count;
  }

  const Context& c_;
  const Settings& settings_;
  std::vector<Unit> units_;
  bool compositions_;
  const CompositionBound& bounds_;
  const BendingBound& bending_;
  std::vector<std::atomic<float>> shared_;  // per ply count
  std::vector<std::vector<Best>> best_;
  std::atomic<size_t> next_{0};
  std::atomic<long long> analysed_{0};
  std::atomic<int> finished_{0};
  std::mutex weight_mutex_;
  double weight_done_ = 0;
  double total_weight_ = 0;
};

}  // namespace

float Best::threshold() const {
  return full() ? entries.back().key : -std::numeric_limits<float>::infinity();
}

void Best::offer(Entry entry) {
  auto at = std::upper_bound(entries.begin(), entries.end(), entry, entry_before);
  if (full() && at == entries.end()) return;
  // The same laminate reached again (blocks that make the same plies in two
  // ways): the same plies give the same key, and it is kept once.
  if (at != entries.begin() && (at - 1)->key == entry.key && (at - 1)->code == entry.code) return;
  entries.insert(at, std::move(entry));
  if (capacity != 0 && entries.size() > capacity) entries.pop_back();
}

std::vector<Best> run_units(const Context& c, const Settings& settings, std::vector<Unit> units,
                            bool compositions, const CompositionBound& bounds,
                            const BendingBound& bending, long long& analysed, bool& stopped) {
  Runner runner(c, settings, std::move(units), compositions, bounds, bending);
  return runner.run(analysed, stopped);
}

}  // namespace quarven::search
