/*
 * Keeps one LaminateProblem record and fills it either ply by ply through begin and set_ply, on
 * per-depth running sums of stiffness and expansion resultants, or whole through set_laminate and
 * the library. A summed stack needs finish_stiffness for [ABD] and its inverse before evaluate.
 * evaluate keys each load case by buckling and strength, keeps the smallest key, and stops once
 * that key falls below the threshold. order_ persists between calls, so the case that cut the last
 * laminate short is tried first on the next one.
 */
#include "search/evaluator.h"

#include <algorithm>
#include <limits>

#include "analysis/analysis.h"
#include "analysis/outcome.h"
#include "analysis/problem_input.h"
#include "mechanics/abd.h"
#include "mechanics/expansion_resultants.h"
#include "search/last_ply_strength.h"
#include "search/plate_check.h"

namespace quarven::search {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace

// expansion_ holds one row per depth 0..MAX_PLIES, and each row holds one Resultants per change,
// temperature changes first. Row k is the sum over plies 1..k. order_ starts as 0, 1, 2, ... over
// the cases.
Evaluator::Evaluator(const Context& c) : c_(c), p_(std::make_unique<LaminateProblem>()) {
  fill_materials(*p_, c.materials);
  thermal_.resize(c.temperature_changes.size());
  moisture_.resize(c.moisture_changes.size());
  expansion_.resize(static_cast<size_t>(MAX_PLIES + 1) *
                    (c.temperature_changes.size() + c.moisture_changes.size()));
  order_.resize(c.cases.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<int>(i);
}

void Evaluator::begin(int n) {
  n_ = n;
  summed_ = true;
  p_->ply_count = n;
  // thickness and z are indexed by ply count; z[n] holds the n+1 interface coordinates, which are
  // copied into the 1-based z(1)..z(n+1).
  p_->total_thickness = c_.thickness[static_cast<size_t>(n)];
  const auto& z = c_.z[static_cast<size_t>(n)];
  for (int k = 1; k <= n + 1; ++k) p_->z(k) = z[static_cast<size_t>(k - 1)];
}

void Evaluator::set_ply(int k, int kind_index) {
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
  // Row k of the sums is row k-1 plus this ply alone. Rewriting ply k therefore leaves rows 0..k-1
  // valid, and a depth-first walk recomputes only from the depth it changed. Plies 1..k-1 must
  // already be set.
  const PlySpan span = ply_span(p_->z(k), p_->z(k + 1));
  add_ply_stiffness(sums_[k - 1], p_->qbar_matrix, k, span, sums_[k]);
  const size_t changes = c_.temperature_changes.size() + c_.moisture_changes.size();
  const Resultants* from = &expansion_[static_cast<size_t>(k - 1) * changes];
  Resultants* to = &expansion_[static_cast<size_t>(k) * changes];
  for (size_t e = 0; e < changes; ++e) add_ply_expansion(from[e], kind.expansion[e], span, to[e]);
}

void Evaluator::set_laminate(const std::vector<LayupPly>& plies) {
  LaminateProblem& p = *p_;
  n_ = static_cast<int>(plies.size());
  // With summed_ false, evaluate computes the expansion resultants from the whole layup instead of
  // reading the running sums.
  summed_ = false;
  put_layup(plies, p);
  derive_problem_input(p);
  prepare_laminate(p);
}

void Evaluator::finish_stiffness() {
  LaminateProblem& p = *p_;
  // Reads sums_ at depth n_, which only set_ply keeps up to date, so this belongs after all n
  // plies are placed.
  finish_abd(sums_[n_], p.abd);
  invert_matrix(6, p.abd, p.abd_inverse);
}

float Evaluator::evaluate(float threshold, int& critical) {
  if (c_.last_ply) return last_ply_key(c_, *p_, n_, threshold, critical);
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
  deferred_.clear();
  int residual_t = -1, residual_m = -1;
  for (size_t o = 0; o < order_.size(); ++o) {
    const int i = order_[o];
    const LoadCase& lc = c_.cases[static_cast<size_t>(i)];
    const int t = c_.temperature_of[static_cast<size_t>(i)];
    const int m = c_.moisture_of[static_cast<size_t>(i)];
    if (checks_buckling(c_, lc)) {
      // A Ritz solution waits for the cheaper cases, which may cut the
      // laminate short; its closed-form bound may cut it now.
      const std::optional<float> bound = buckling_bound(c_, lc, p.abd);
      // A bound at or above the threshold cannot cut the laminate now, so the full solution waits
      // in deferred_. A bound below the threshold becomes the key and returns at once.
      if (bound && !(*bound < threshold)) {
        deferred_.push_back(i);
      }
      Buckling buckling;
      const float key = bound ? (*bound < threshold ? *bound : kInfinity)
                              : buckling_key(c_, lc, p.abd, buckling, threshold);
      // Among equal keys the lowest case index wins. With critical at -1, an infinite key never
      // replaces it, so critical stays -1 when every key is infinite.
      if (key < smallest || (key == smallest && i < critical)) {
        smallest = key;
        critical = i;
      }
      if (smallest < threshold) {
        // Moves case o to the front and shifts the cases before it back one place: order 0,1,2,3
        // with o = 2 becomes 2,0,1,3.
        std::rotate(order_.begin(), order_.begin() + static_cast<long>(o),
                    order_.begin() + static_cast<long>(o) + 1);
        return smallest;
      }
    }
    // With a plate given, a case that does not check strength is keyed by buckling alone; with no
    // plate, every case is checked for strength.
    if (!lc.check_strength && c_.plate) continue;
    p.criterion = lc.criterion;
    p.criterion_parameters = lc.criterion_parameters;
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
    // Each case starts from zero rather than from what the previous case left.
    p.load_factor = 0;
    p.critical_ply = 0;
    p.failure_mode = 0;
    apply_criterion(p);
    const Outcome outcome = outcome_of_critical_ply(p.critical_ply, n_);
    const float key = quarven::ranking_key(outcome, p.load_factor);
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
  // The Ritz solutions run only when no cheaper case cut the laminate short; an early return here
  // leaves the order as it is.
  for (const int i : deferred_) {
    Buckling buckling;
    const float key =
        buckling_key(c_, c_.cases[static_cast<size_t>(i)], p.abd, buckling, threshold);
    if (key < smallest || (key == smallest && i < critical)) {
      smallest = key;
      critical = i;
    }
    if (smallest < threshold) return smallest;
  }
  return smallest;
}

}  // namespace quarven::search
