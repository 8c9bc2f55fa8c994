/*
 * Keys a laminate by its last-ply failure. Each case is written into a per-thread record and
 * solved by the library, and the last event of a failure gives the factor, ply and mode.
 */
#include "search/last_ply_strength.h"

#include <limits>
#include <memory>

#include "analysis/last_ply_failure.h"
#include "analysis/problem_input.h"

namespace quarven::search {

LastPlyCase analyse_last_ply_case(const Context& c, size_t i, LaminateProblem& r) {
  const LoadCase& lc = c.cases[i];
  r.symmetric = 'N';
  r.criterion = lc.criterion;
  r.unit_loads = lc.loads;
  r.stress_free_temperature = lc.stress_free_temperature;
  r.service_temperature = lc.service_temperature;
  r.delta_moisture = lc.moisture;
  // One result per thread: the events of a laminate fill some kilobytes.
  thread_local std::unique_ptr<LastPlyFailure> result = std::make_unique<LastPlyFailure>();
  solve_last_ply_failure_in_place(r, c.degradation, *result);
  LastPlyCase out;
  out.outcome = result->outcome;
  // Only a failure reads the events; other outcomes keep factor, ply and mode at zero.
  if (result->outcome == Outcome::failure) {
    const PlyFailureEvent& last = result->events[result->event_count - 1];
    out.factor = last.factor;
    out.ply = last.ply;
    out.mode = last.mode;
  }
  return out;
}

float last_ply_key(const Context& c, const LaminateProblem& stack, int n, float threshold,
                   int& critical) {
  thread_local std::unique_ptr<LaminateProblem> record = std::make_unique<LaminateProblem>();
  LaminateProblem& r = *record;
  // The per-thread record is refilled from c on each call, and only plies 1..n are copied from the
  // stack.
  fill_materials(r, c.materials);
  r.ply_count = n;
  for (int k = 1; k <= n; ++k) r.plies(k) = stack.plies(k);
  float smallest = std::numeric_limits<float>::infinity();
  critical = -1;
  for (size_t i = 0; i < c.cases.size(); ++i) {
    const LastPlyCase one = analyse_last_ply_case(c, i, r);
    const float key = ranking_key(one.outcome, one.factor);
    // Cases go in index order, and the first case is always taken, so critical is at least 0 even
    // when every key is infinite; equal keys keep the earlier case.
    if (key < smallest || critical < 0) {
      smallest = key;
      critical = static_cast<int>(i);
    }
    if (smallest < threshold) return smallest;
  }
  return smallest;
}

}  // namespace quarven::search
