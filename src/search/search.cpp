#include "search/search.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "analysis/analysis.h"
#include "analysis/problem_input.h"
#include "analysis/solve.h"
#include "mechanics/abd.h"
#include "mechanics/expansion_resultants.h"
#include "mechanics/laminate_sums.h"
#include "mechanics/ply_stiffness.h"

namespace quarven::search {
namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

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

// A slice of the work: the laminates of one ply count whose stack begins
// with `prefix` (quad), one whole laminate (composition, dd, list).
struct Unit {
  int plies = 0;
  Stack prefix;
  double weight = 1;  // the share of the work, for the time left
  float phi = 0, psi = 0;
  int list_index = -1;
};

struct Entry {
  float key = 0;
  std::string code;
  Stack stack;          // quad, dd
  int list_index = -1;  // list
  float phi = 0, psi = 0;
};

bool entry_before(const Entry& a, const Entry& b) {
  return ranks_before(a.key, a.code, b.key, b.code);
}

// The K best entries of one ply count.
struct Best {
  std::vector<Entry> entries;
  size_t capacity = 1;  // 0: unlimited

  // Laminates whose factor is below this cannot enter.
  float threshold() const {
    return capacity != 0 && entries.size() >= capacity ? entries.back().key : -kInfinity;
  }
  bool full() const { return capacity != 0 && entries.size() >= capacity; }
  void offer(Entry entry) {
    auto at = std::upper_bound(entries.begin(), entries.end(), entry, entry_before);
    if (full() && at == entries.end()) return;
    entries.insert(at, std::move(entry));
    if (capacity != 0 && entries.size() > capacity) entries.pop_back();
  }
};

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
  int min_share_plies(int n) const {
    return family.min_share == 0 ? 0 : (family.min_share * n + 99) / 100;
  }
};

void fill_materials(LaminateProblem& p, const Materials& m) {
  p.material_count = m.count;
  p.materials = m.materials;
  p.strengths = m.strengths;
  p.symmetric = 'N';
}

// The per-ply preparation of every kind, through the library's own
// preparation of stacks of up to MAX_PLIES plies.
void prepare_kinds(Context& c) {
  auto p = std::make_unique<LaminateProblem>();
  fill_materials(*p, c.materials);
  for (size_t first = 0; first < c.kinds.size(); first += MAX_PLIES) {
    const size_t count = std::min<size_t>(MAX_PLIES, c.kinds.size() - first);
    p->ply_count = static_cast<int>(count);
    for (size_t k = 0; k < count; ++k) {
      p->plies(static_cast<int>(k + 1)).material = c.kinds[first + k].ply.material;
      p->plies(static_cast<int>(k + 1)).angle_deg = c.kinds[first + k].ply.angle_deg;
    }
    derive_problem_input(*p);
    prepare_laminate(*p);
    for (size_t k = 0; k < count; ++k) {
      Kind& kind = c.kinds[first + k];
      const int ply = static_cast<int>(k + 1);
      kind.angle_rad = p->plies(ply).angle_rad;
      for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) kind.qbar[i - 1][j - 1] = p->qbar_matrix(i, j, ply);
        kind.alpha[i - 1] = p->alpha_xy(i, ply);
        kind.beta[i - 1] = p->beta_xy(i, ply);
      }
      kind.rotation = p->ply_rotations(ply);
      kind.expansion.clear();
      for (float change : c.temperature_changes) {
        kind.expansion.push_back(expansion_factors(change, p->qbar_matrix, p->alpha_xy, ply));
      }
      for (float change : c.moisture_changes) {
        kind.expansion.push_back(expansion_factors(change, p->qbar_matrix, p->beta_xy, ply));
      }
    }
  }
}

void prepare_interfaces(Context& c, int max_plies) {
  auto p = std::make_unique<LaminateProblem>();
  fill_materials(*p, c.materials);
  c.z.assign(static_cast<size_t>(max_plies + 1), {});
  c.thickness.assign(static_cast<size_t>(max_plies + 1), 0);
  for (int n = 1; n <= max_plies; ++n) {
    p->ply_count = n;
    for (int k = 1; k <= n; ++k) {
      p->plies(k).material = c.family.material;
      p->plies(k).angle_deg = 0;
    }
    derive_problem_input(*p);
    compute_q_matrices(*p);
    assemble_abd(*p);
    c.thickness[static_cast<size_t>(n)] = p->total_thickness;
    auto& z = c.z[static_cast<size_t>(n)];
    for (int k = 1; k <= n + 1; ++k) z.push_back(p->z(k));
  }
}

void index_changes(Context& c) {
  for (const LoadCase& lc : c.cases) {
    const float dt = temperature_change(lc.stress_free_temperature, lc.service_temperature);
    auto find = [](std::vector<float>& values, float v) {
      for (size_t i = 0; i < values.size(); ++i) {
        if (std::memcmp(&values[i], &v, sizeof v) == 0) return static_cast<int>(i);
      }
      values.push_back(v);
      return static_cast<int>(values.size() - 1);
    };
    c.temperature_of.push_back(find(c.temperature_changes, dt));
    c.moisture_of.push_back(find(c.moisture_changes, lc.moisture));
  }
}

// Analyses laminates with a record of its own: one per thread.
class Evaluator {
 public:
  explicit Evaluator(const Context& c) : c_(c), p_(std::make_unique<LaminateProblem>()) {
    fill_materials(*p_, c.materials);
    thermal_.resize(c.temperature_changes.size());
    moisture_.resize(c.moisture_changes.size());
    expansion_.resize(static_cast<size_t>(MAX_PLIES + 1) *
                      (c.temperature_changes.size() + c.moisture_changes.size()));
    order_.resize(c.cases.size());
    for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
  }

  // Starts stacks of n plies of the family's material.
  void begin(int n) {
    n_ = n;
    summed_ = true;
    p_->ply_count = n;
    p_->total_thickness = c_.thickness[static_cast<size_t>(n)];
    const auto& z = c_.z[static_cast<size_t>(n)];
    for (int k = 1; k <= n + 1; ++k) p_->z(k) = z[static_cast<size_t>(k - 1)];
  }

  // Ply k (1-based) of the stack is of this kind; plies 1..k-1 stay. The
  // sums of [ABD] and of the expansion resultants go on from those of plies
  // 1..k-1, so a shared beginning is summed once.
  void set_ply(int k, int kind_index) {
    const Kind& kind = c_.kinds[static_cast<size_t>(kind_index)];
    Ply& ply = p_->plies(k);
    ply.material = kind.ply.material;
    ply.angle_deg = kind.ply.angle_deg;
    ply.angle_rad = kind.angle_rad;
    for (int i = 1; i <= 3; ++i) {
      for (int j = 1; j <= 3; ++j) p_->qbar_matrix(i, j, k) = kind.qbar[i - 1][j - 1];
      p_->alpha_xy(i, k) = kind.alpha[i - 1];
      p_->beta_xy(i, k) = kind.beta[i - 1];
    }
    p_->ply_rotations(k) = kind.rotation;
    const PlySpan span = ply_span(p_->z(k), p_->z(k + 1));
    add_ply_stiffness(sums_[k - 1], p_->qbar_matrix, k, span, sums_[k]);
    const size_t changes = c_.temperature_changes.size() + c_.moisture_changes.size();
    const Resultants* from = &expansion_[static_cast<size_t>(k - 1) * changes];
    Resultants* to = &expansion_[static_cast<size_t>(k) * changes];
    for (size_t e = 0; e < changes; ++e) add_ply_expansion(from[e], kind.expansion[e], span, to[e]);
  }

  // A whole stack of plies of any materials, prepared by the library.
  void set_laminate(const std::vector<LayupPly>& plies) {
    LaminateProblem& p = *p_;
    n_ = static_cast<int>(plies.size());
    summed_ = false;
    p.ply_count = n_;
    for (int k = 1; k <= n_; ++k) {
      p.plies(k).material = plies[static_cast<size_t>(k - 1)].material;
      p.plies(k).angle_deg = plies[static_cast<size_t>(k - 1)].angle_deg;
    }
    derive_problem_input(p);
    prepare_laminate(p);
  }

  // [ABD] from the sums of plies 1..n, and its inverse.
  void finish_stiffness() {
    LaminateProblem& p = *p_;
    finish_abd(sums_[n_], p.abd);
    invert_matrix(6, p.abd, p.abd_inverse);
  }

  // The smallest factor over the cases of the stack in the record, or
  // something below `threshold` as soon as one case is below it (the
  // laminate cannot then enter the best). `critical` gets the first case of
  // the smallest factor when the whole set was analysed.
  float evaluate(float threshold, int& critical) {
    LaminateProblem& p = *p_;
    if (summed_) {
      const size_t changes = thermal_.size() + moisture_.size();
      const Resultants* sums = &expansion_[static_cast<size_t>(n_) * changes];
      for (size_t t = 0; t < thermal_.size(); ++t) thermal_[t] = sums[t];
      for (size_t m = 0; m < moisture_.size(); ++m) moisture_[m] = sums[thermal_.size() + m];
    } else {
      for (size_t t = 0; t < thermal_.size(); ++t) {
        compute_expansion_resultants(n_, c_.temperature_changes[t], p.qbar_matrix, p.alpha_xy, p.z,
                                     thermal_[t]);
      }
      for (size_t m = 0; m < moisture_.size(); ++m) {
        compute_expansion_resultants(n_, c_.moisture_changes[m], p.qbar_matrix, p.beta_xy, p.z,
                                     moisture_[m]);
      }
    }
    float smallest = kInfinity;
    critical = -1;
    int residual_t = -1, residual_m = -1;
    for (size_t o = 0; o < order_.size(); ++o) {
      const int i = order_[o];
      const LoadCase& lc = c_.cases[static_cast<size_t>(i)];
      const int t = c_.temperature_of[static_cast<size_t>(i)];
      const int m = c_.moisture_of[static_cast<size_t>(i)];
      p.criterion = lc.criterion;
      // The residual stresses depend on the changes alone: cases that share
      // them share one analysis.
      if (t != residual_t || m != residual_m) {
        p.delta_temperature = c_.temperature_changes[static_cast<size_t>(t)];
        p.delta_moisture = c_.moisture_changes[static_cast<size_t>(m)];
        p.thermal_resultants = thermal_[static_cast<size_t>(t)];
        p.moisture_resultants = moisture_[static_cast<size_t>(m)];
        set_up_load_only(p);
        residual_t = t;
        residual_m = m;
      }
      for (int j = 1; j <= RESULTANT_COUNT; ++j) p.mechanical_loads(j) = lc.loads(j);
      run_stress_analysis(p);
      p.load_factor = 0;
      p.critical_ply = 0;
      p.failure_mode = 0;
      apply_criterion(p);
      float key;
      if (p.critical_ply == FAILS_WITHOUT_LOAD) {
        key = -kInfinity;
      } else if (p.critical_ply >= 1 && p.critical_ply <= n_) {
        key = p.load_factor;
      } else {
        key = kInfinity;
      }
      if (key < smallest || (key == smallest && i < critical)) {
        smallest = key;
        critical = i;
      }
      if (smallest < threshold) {
        // The case that cut this laminate short goes first for the next one.
        std::rotate(order_.begin(), order_.begin() + static_cast<long>(o),
                    order_.begin() + static_cast<long>(o) + 1);
        return smallest;
      }
    }
    return smallest;
  }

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
};

// ---- The families as kinds and units ----

bool is_single_angle(float angle) {
  return angle == 0 || angle == 90;
}

void quad_kinds(Context& c) {
  for (float angle : c.family.angles) {
    Kind plus;
    plus.ply = {c.family.material, angle};
    if (is_single_angle(angle)) {
      c.kinds.push_back(plus);
      continue;
    }
    Kind minus;
    minus.ply = {c.family.material, -angle};
    const int at = static_cast<int>(c.kinds.size());
    plus.pair = at + 1;
    minus.pair = at;
    c.kinds.push_back(plus);
    c.kinds.push_back(minus);
  }
}

// The rules on a stack being built: counts of each kind, the last kind and
// its run.
struct Counts {
  std::vector<int> count;
  int last = -1;
  int run = 0;
};

// Plies still to add so that a stack with these counts can meet the share
// and balance rules; `scale` 2 when each ply stands for a mirrored pair.
int plies_needed(const Context& c, const Counts& s, int n, int scale) {
  const int share = c.min_share_plies(n);
  const int need = (share + scale - 1) / scale;
  int needed = 0;
  for (size_t k = 0; k < c.kinds.size(); ++k) {
    const int here = s.count[k];
    const int pair = c.kinds[k].pair;
    if (c.family.balanced && pair >= 0) {
      if (static_cast<size_t>(pair) < k) continue;  // counted with its partner
      const int there = s.count[static_cast<size_t>(pair)];
      needed += 2 * std::max({here, there, need}) - here - there;
    } else {
      needed += std::max(0, need - here);
    }
  }
  return needed;
}

bool may_follow(const Context& c, const Counts& s, int kind) {
  return c.family.max_run == 0 || kind != s.last || s.run < c.family.max_run;
}

void push(Counts& s, int kind) {
  ++s.count[static_cast<size_t>(kind)];
  s.run = kind == s.last ? s.run + 1 : 1;
  s.last = kind;
}

// The stack length built by choice: half of a mirrored stack.
int chosen_length(const Family& f, int n) {
  return f.symmetric ? n / 2 : n;
}

bool counts_in_family(const Family& f, int n) {
  return n >= 1 && n <= MAX_PLIES && (!f.symmetric || n % 2 == 0);
}

// The whole stack meets the rules: the half's last run doubles at the mid-plane.
bool complete_stack_ok(const Context& c, const Counts& s, int n) {
  const int scale = c.family.symmetric ? 2 : 1;
  if (plies_needed(c, s, n, scale) != 0) return false;
  if (c.family.symmetric && c.family.max_run != 0 && 2 * s.run > c.family.max_run) return false;
  return true;
}

// About how many stacks complete a beginning with these counts by `left`
// more plies under the balance rule (the share and run rules left aside):
// r! times the coefficient of x^r in the product of the exponential
// generating functions of the kinds, e^x for an angle of its own and
// sum x^(2a+d) / (a! (a+d)!) for a ±θ pair whose counts differ by d.
double completions(const Context& c, const Counts& s, int left) {
  std::vector<double> series(static_cast<size_t>(left + 1), 0.0);
  series[0] = 1;
  std::vector<double> factor(series.size());
  std::vector<double> inverse_factorial(series.size(), 1.0);
  for (size_t k = 1; k < series.size(); ++k) {
    inverse_factorial[k] = inverse_factorial[k - 1] / static_cast<double>(k);
  }
  for (size_t k = 0; k < c.kinds.size(); ++k) {
    const int pair = c.kinds[k].pair;
    std::fill(factor.begin(), factor.end(), 0.0);
    if (c.family.balanced && pair >= 0) {
      if (static_cast<size_t>(pair) < k) continue;
      const int d = std::abs(s.count[k] - s.count[static_cast<size_t>(pair)]);
      for (int a = 0; 2 * a + d <= left; ++a) {
        factor[static_cast<size_t>(2 * a + d)] = inverse_factorial[static_cast<size_t>(a)] *
                                                 inverse_factorial[static_cast<size_t>(a + d)];
      }
    } else {
      factor = inverse_factorial;
    }
    std::vector<double> product(series.size(), 0.0);
    for (size_t i = 0; i < series.size(); ++i) {
      for (size_t j = 0; i + j < series.size(); ++j) product[i + j] += series[i] * factor[j];
    }
    series = product;
  }
  return series[static_cast<size_t>(left)] / inverse_factorial[static_cast<size_t>(left)];
}

// Depth of the prefixes that split a ply count into units.
constexpr int kUnitDepth = 4;

void quad_units(const Context& c, int n, std::vector<Unit>& units) {
  const int length = chosen_length(c.family, n);
  const int depth = std::min(length, kUnitDepth);
  const int scale = c.family.symmetric ? 2 : 1;
  Counts s;
  s.count.assign(c.kinds.size(), 0);
  Stack prefix;
  std::function<void(int)> walk = [&](int d) {
    if (d == depth) {
      Unit u;
      u.plies = n;
      u.prefix = prefix;
      u.weight = completions(c, s, length - depth);
      units.push_back(std::move(u));
      return;
    }
    for (int k = 0; k < static_cast<int>(c.kinds.size()); ++k) {
      if (!may_follow(c, s, k)) continue;
      const Counts saved = s;
      push(s, k);
      if (plies_needed(c, s, n, scale) <= length - d - 1) {
        prefix.push_back(static_cast<unsigned char>(k));
        walk(d + 1);
        prefix.pop_back();
      }
      s = saved;
    }
  };
  walk(0);
}

// An order of the half-stack with these counts that meets the run rule
// (the mid-plane included), the kinds taken in their order where they may;
// false when none does.
bool arrange(const Context& c, std::vector<int> left, int length, Stack& out) {
  const int runs = c.family.max_run;
  std::set<std::vector<int>> failed;
  Counts s;
  s.count.assign(c.kinds.size(), 0);
  std::function<bool(int)> place = [&](int d) {
    if (d == length) return runs == 0 || !c.family.symmetric || 2 * s.run <= runs;
    std::vector<int> state = left;
    state.push_back(s.last);
    state.push_back(s.run);
    if (failed.count(state)) return false;
    for (int k = 0; k < static_cast<int>(c.kinds.size()); ++k) {
      if (left[static_cast<size_t>(k)] == 0 || !may_follow(c, s, k)) continue;
      const Counts saved = s;
      push(s, k);
      --left[static_cast<size_t>(k)];
      out.push_back(static_cast<unsigned char>(k));
      if (place(d + 1)) return true;
      out.pop_back();
      ++left[static_cast<size_t>(k)];
      s = saved;
    }
    failed.insert(state);
    return false;
  };
  out.clear();
  return place(0);
}

// Mirrored stacks under membrane loads: every order of the same plies gives
// the same ply stresses, so each set of ply counts is one laminate, in the
// first order that meets the rules.
void composition_units(const Context& c, int n, std::vector<Unit>& units) {
  const int length = n / 2;
  const size_t kinds = c.kinds.size();
  std::vector<int> count(kinds, 0);
  std::function<void(size_t, int)> share = [&](size_t k, int left) {
    if (k + 1 == kinds) {
      count[k] = left;
      Counts s;
      s.count = count;
      if (plies_needed(c, s, n, 2) != 0) return;
      Unit u;
      u.plies = n;
      if (!arrange(c, count, length, u.prefix)) return;
      units.push_back(std::move(u));
      return;
    }
    for (int here = 0; here <= left; ++here) {
      count[k] = here;
      share(k + 1, left - here);
    }
  };
  if (kinds > 0) share(0, length);
}

void dd_units(Context& c, std::vector<Unit>& units) {
  std::vector<float> grid;
  for (int i = 0;; ++i) {
    const float v = static_cast<float>(double(i) * c.family.step);
    if (v > 90) break;
    grid.push_back(v);
  }
  auto kind_of = [&c](float angle) {
    for (size_t k = 0; k < c.kinds.size(); ++k) {
      if (c.kinds[k].ply.angle_deg == angle) return static_cast<unsigned char>(k);
    }
    Kind kind;
    kind.ply = {c.family.material, angle};
    c.kinds.push_back(kind);
    return static_cast<unsigned char>(c.kinds.size() - 1);
  };
  auto negated = [](float v) { return is_single_angle(v) ? v : -v; };
  for (int n = c.family.min_plies; n <= c.family.max_plies; ++n) {
    if (n % 4 != 0) continue;
    for (size_t i = 0; i < grid.size(); ++i) {
      for (size_t j = i + 1; j < grid.size(); ++j) {
        Unit u;
        u.plies = n;
        u.phi = grid[i];
        u.psi = grid[j];
        const unsigned char group[4] = {kind_of(grid[i]), kind_of(negated(grid[i])),
                                        kind_of(grid[j]), kind_of(negated(grid[j]))};
        for (int k = 0; k < n; ++k) u.prefix.push_back(group[k % 4]);
        units.push_back(std::move(u));
      }
    }
  }
}

std::vector<LayupPly> plies_of(const Context& c, const Stack& stack) {
  std::vector<LayupPly> plies;
  for (unsigned char k : stack) plies.push_back(c.kinds[k].ply);
  return plies;
}

// ---- The run ----

class Runner {
 public:
  Runner(const Context& c, const Settings& settings, std::vector<Unit> units, bool compositions)
      : c_(c), settings_(settings), units_(std::move(units)), compositions_(compositions) {}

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

  void keep(Best& best, float key, int /*critical*/, const Unit& u, const Stack& stack) {
    if (key < best.threshold()) return;
    Entry e;
    e.key = key;
    e.list_index = u.list_index;
    e.phi = u.phi;
    e.psi = u.psi;
    if (u.list_index >= 0) {
      e.code = write_layup_code(c_.family.layups[static_cast<size_t>(u.list_index)]);
    } else {
      e.stack = stack;
      if (c_.family.symmetric && c_.family.kind == FamilyKind::quad) {
        for (size_t k = stack.size(); k-- > 0;) e.stack.push_back(stack[k]);
      }
      e.code = write_layup_code(plies_of(c_, e.stack));
    }
    best.offer(std::move(e));
  }

  long long run_unit(const Unit& u, Evaluator& ev, std::vector<Best>& best) {
    int critical = 0;
    if (u.list_index >= 0) {
      const auto& plies = c_.family.layups[static_cast<size_t>(u.list_index)];
      Best& b = best[plies.size()];
      ev.set_laminate(plies);
      const float key = ev.evaluate(b.threshold(), critical);
      keep(b, key, critical, u, {});
      return 1;
    }
    Best& b = best[static_cast<size_t>(u.plies)];
    ev.begin(u.plies);
    const bool mirrored = c_.family.kind == FamilyKind::quad && c_.family.symmetric;
    if (c_.family.kind == FamilyKind::dd || compositions_) {
      const int length = static_cast<int>(u.prefix.size());
      for (int k = 1; k <= length; ++k) ev.set_ply(k, u.prefix[static_cast<size_t>(k - 1)]);
      if (mirrored) {
        for (int k = 1; k <= length; ++k) {
          ev.set_ply(length + k, u.prefix[static_cast<size_t>(length - k)]);
        }
      }
      ev.finish_stiffness();
      const float key = ev.evaluate(b.threshold(), critical);
      keep(b, key, critical, u, u.prefix);
      return 1;
    }
    // quad: every stack with this beginning, depth first, the stiffness
    // sums of a shared beginning summed once.
    const int n = u.plies;
    const int length = chosen_length(c_.family, n);
    const int scale = mirrored ? 2 : 1;
    Counts s;
    s.count.assign(c_.kinds.size(), 0);
    Stack stack;
    for (size_t k = 0; k < u.prefix.size(); ++k) {
      push(s, u.prefix[k]);
      stack.push_back(u.prefix[k]);
      ev.set_ply(static_cast<int>(k + 1), u.prefix[k]);
    }
    long long count = 0;
    const int kinds = static_cast<int>(c_.kinds.size());
    auto walk = [&](auto& self, int d) -> void {
      if (settings_.stop != nullptr && settings_.stop->load(std::memory_order_relaxed)) return;
      if (d == length) {
        if (!complete_stack_ok(c_, s, n)) return;
        if (mirrored) {
          for (int k = 1; k <= length; ++k) {
            ev.set_ply(length + k, stack[static_cast<size_t>(length - k)]);
          }
        }
        ev.finish_stiffness();
        const float key = ev.evaluate(b.threshold(), critical);
        ++count;
        keep(b, key, critical, u, stack);
        return;
      }
      for (int k = 0; k < kinds; ++k) {
        if (!may_follow(c_, s, k)) continue;
        const int last = s.last, run = s.run;
        push(s, k);
        if (plies_needed(c_, s, n, scale) <= length - d - 1) {
          stack.push_back(static_cast<unsigned char>(k));
          ev.set_ply(d + 1, k);
          self(self, d + 1);
          stack.pop_back();
        }
        --s.count[static_cast<size_t>(k)];
        s.last = last;
        s.run = run;
      }
    };
    walk(walk, static_cast<int>(u.prefix.size()));
    return count;
  }

  const Context& c_;
  const Settings& settings_;
  std::vector<Unit> units_;
  bool compositions_;
  std::vector<std::vector<Best>> best_;
  std::atomic<size_t> next_{0};
  std::atomic<long long> analysed_{0};
  std::atomic<int> finished_{0};
  std::mutex weight_mutex_;
  double weight_done_ = 0;
  double total_weight_ = 0;
};

// The library's own analysis of a reported laminate under every case.
Design report(const Context& c, const std::vector<LayupPly>& plies, float required) {
  Design design;
  design.plies = static_cast<int>(plies.size());
  design.layup = plies;
  design.code = write_layup_code(plies);
  auto p = std::make_unique<LaminateProblem>();
  float smallest = kInfinity;
  for (size_t i = 0; i < c.cases.size(); ++i) {
    const LoadCase& lc = c.cases[i];
    LaminateProblem& r = *p;
    fill_materials(r, c.materials);
    r.ply_count = design.plies;
    for (int k = 1; k <= design.plies; ++k) {
      r.plies(k).material = plies[static_cast<size_t>(k - 1)].material;
      r.plies(k).angle_deg = plies[static_cast<size_t>(k - 1)].angle_deg;
    }
    r.criterion = lc.criterion;
    r.unit_loads = lc.loads;
    r.stress_free_temperature = lc.stress_free_temperature;
    r.service_temperature = lc.service_temperature;
    r.delta_moisture = lc.moisture;
    const GivenLoadsSolution s = solve_given_loads_in_place(r);
    design.thickness = r.total_thickness;
    float key = kInfinity;
    if (s.outcome == GivenLoadsSolution::Outcome::fails_without_load) {
      key = -kInfinity;
    } else if (s.outcome == GivenLoadsSolution::Outcome::failure) {
      key = s.load_factor;
    } else {
      design.no_failure_cases.push_back(static_cast<int>(i));
    }
    if (key < smallest || (i == 0 && key == smallest)) {
      smallest = key;
      design.critical_case = static_cast<int>(i);
      design.outcome = s.outcome == GivenLoadsSolution::Outcome::fails_without_load
                           ? Outcome::fails_without_load
                       : s.outcome == GivenLoadsSolution::Outcome::failure ? Outcome::failure
                                                                           : Outcome::no_failure;
      design.load_factor = s.load_factor;
      design.critical_ply = s.critical_ply;
      design.failure_mode = s.failure_mode;
    }
  }
  design.meets = design.outcome == Outcome::no_failure ||
                 (design.outcome == Outcome::failure && design.load_factor >= required);
  return design;
}

}  // namespace

bool ranks_before(float key_a, const std::string& code_a, float key_b, const std::string& code_b) {
  if (key_a != key_b) return key_a > key_b;
  return code_a < code_b;
}

float ranking_key(const Design& d) {
  switch (d.outcome) {
    case Outcome::failure:
      return d.load_factor;
    case Outcome::fails_without_load:
      return -kInfinity;
    case Outcome::no_failure:
      break;
  }
  return kInfinity;
}

std::string design_status(const Design& d, const std::vector<LoadCase>& cases) {
  if (d.outcome == Outcome::fails_without_load) {
    return "fails without load in " + cases[static_cast<size_t>(d.critical_case)].name;
  }
  if (d.no_failure_cases.empty()) return "ok";
  std::string text = "no failure in ";
  for (size_t i = 0; i < d.no_failure_cases.size(); ++i) {
    if (i > 0) text += "; ";
    text += cases[static_cast<size_t>(d.no_failure_cases[i])].name;
  }
  return text;
}

bool cases_have_moments(const std::vector<LoadCase>& cases) {
  for (const LoadCase& lc : cases) {
    for (int j = 4; j <= 6; ++j) {
      if (lc.loads(j) != 0) return true;
    }
  }
  return false;
}

std::string family_fault(const Family& f, int material_count) {
  if (f.kind != FamilyKind::list) {
    if (f.min_plies < 1 || f.max_plies < f.min_plies) {
      return "the ply counts must be a number from 1 or a range MIN-MAX with MIN <= MAX";
    }
    if (f.max_plies > MAX_PLIES) {
      return "at most " + std::to_string(MAX_PLIES) + " plies, not " + std::to_string(f.max_plies);
    }
    if (f.material < 1 || f.material > material_count) {
      return "material " + std::to_string(f.material) + " is not one of the " +
             std::to_string(material_count) + " materials";
    }
  }
  auto holds = [&f](int multiple) {
    for (int n = f.min_plies; n <= f.max_plies; ++n) {
      if (n % multiple == 0) return true;
    }
    return false;
  };
  const std::string range = std::to_string(f.min_plies) + "-" + std::to_string(f.max_plies);
  if (f.kind == FamilyKind::dd && !holds(4)) {
    return "double-double laminates have a multiple of 4 plies: " + range + " holds none";
  }
  if (f.kind == FamilyKind::quad && f.symmetric && !holds(2)) {
    return "mirrored stacks have an even ply count: " + range + " holds none";
  }
  if (f.kind == FamilyKind::quad) {
    if (f.angles.empty()) return "no ply angle";
    for (size_t i = 0; i < f.angles.size(); ++i) {
      if (!(f.angles[i] >= 0 && f.angles[i] <= 90))
        return "ply angles must lie from 0 to 90 degrees";
      for (size_t j = 0; j < i; ++j) {
        if (f.angles[i] == f.angles[j]) return "a ply angle is named twice";
      }
    }
    if (f.min_share < 0 || f.min_share > 100) return "the share must be a percentage from 0 to 100";
    if (f.max_run < 0) return "the run must be 0 (off) or a number of plies";
  }
  if (f.kind == FamilyKind::dd && !(f.step > 0 && f.step <= 90)) {
    return "the step must be more than 0 and at most 90 degrees";
  }
  if (f.kind == FamilyKind::list) {
    if (f.layups.empty()) return "no laminate in the list";
    for (const auto& l : f.layups) {
      if (l.empty() || static_cast<int>(l.size()) > MAX_PLIES)
        return "a laminate of the list has no ply";
    }
  }
  return "";
}

double family_size_bound(const Family& f) {
  if (f.kind == FamilyKind::list) return static_cast<double>(f.layups.size());
  if (f.kind == FamilyKind::dd) {
    const double points = std::floor(90.0 / f.step) + 1;
    double counts = 0;
    for (int n = f.min_plies; n <= f.max_plies; ++n) counts += n % 4 == 0;
    return counts * points * (points - 1) / 2;
  }
  double kinds = 0;
  for (float a : f.angles) kinds += is_single_angle(a) ? 1 : 2;
  double total = 0;
  for (int n = f.min_plies; n <= f.max_plies; ++n) {
    if (!counts_in_family(f, n)) continue;
    total += std::pow(kinds, chosen_length(f, n));
  }
  return total;
}

void check_cases(const Family& family, const Materials& materials,
                 const std::vector<LoadCase>& cases) {
  Context c{family, materials, cases, {}, {}, {}, {}, {}, {}, {}};
  report(c,
         family.kind == FamilyKind::list ? family.layups.front()
                                         : std::vector<LayupPly>{{family.material, 0}},
         1);
}

SearchResult run_search(const Family& family, const Materials& materials,
                        const std::vector<LoadCase>& cases, const Settings& settings) {
  check_cases(family, materials, cases);
  Context c{family, materials, cases, {}, {}, {}, {}, {}, {}, {}};
  index_changes(c);
  SearchResult result;
  std::vector<Unit> all;
  bool compositions = false;
  if (family.kind == FamilyKind::quad) {
    quad_kinds(c);
    compositions = family.symmetric && !cases_have_moments(cases);
    for (int n = family.min_plies; n <= family.max_plies; ++n) {
      if (!counts_in_family(family, n)) continue;
      const size_t before = all.size();
      if (compositions) {
        composition_units(c, n, all);
      } else {
        quad_units(c, n, all);
      }
      if (all.size() == before) result.empty_counts.push_back(n);
    }
  } else if (family.kind == FamilyKind::dd) {
    dd_units(c, all);
  } else {
    for (size_t i = 0; i < family.layups.size(); ++i) {
      Unit u;
      u.plies = static_cast<int>(family.layups[i].size());
      u.list_index = static_cast<int>(i);
      all.push_back(std::move(u));
    }
  }
  if (family.kind != FamilyKind::list) {
    prepare_kinds(c);
    prepare_interfaces(c, family.max_plies);
  }
  // Every unit belongs to exactly one slice.
  std::vector<Unit> units;
  const int parts = std::max(1, settings.parts);
  for (size_t u = 0; u < all.size(); ++u) {
    if (static_cast<int>(u % static_cast<size_t>(parts)) == settings.part - 1) {
      units.push_back(std::move(all[u]));
    }
  }
  Runner runner(c, settings, std::move(units), compositions);
  std::vector<Best> best = runner.run(result.analysed, result.stopped);
  if (result.stopped) return result;
  for (size_t n = 0; n < best.size(); ++n) {
    int rank = 0;
    for (const Entry& e : best[n].entries) {
      const std::vector<LayupPly> plies = e.list_index >= 0
                                              ? family.layups[static_cast<size_t>(e.list_index)]
                                              : plies_of(c, e.stack);
      Design d = report(c, plies, settings.required);
      d.rank = ++rank;
      d.phi = e.phi;
      d.psi = e.psi;
      d.searched_key = e.key;
      result.designs.push_back(std::move(d));
    }
  }
  return result;
}

}  // namespace quarven::search
