// Last-ply failure by ply discount: what the laminate carries after its first
// ply fails, event by event, up to the last ply or the loss of its load path.
//
// The unit loads are scaled by a factor that never decreases. Each step
// analyses the laminate as it stands ([ABD] from the plies' current
// stiffness, residual stresses of the temperature and moisture change
// recomputed from it) and lets the criterion find the next failing ply over
// the plies that can still fail. The event happens at the larger of the
// criterion's factor and the previous event's (a ply that would have failed
// below the load reached fails at that load); a ply that the residual
// stresses alone now fail fails at once, at the load reached. The failed ply
// is discounted by the degradation d: a fibre failure multiplies its E11,
// E22, G12 and nu12 by d, any other failure E22, G12 and nu12; a ply
// discounted for its matrix that fails again is discounted for its fibres
// too, and a ply discounted for its fibres fails no more.
//
// The laminate collapses when after a discount its [ABD] cannot be inverted
// or its compliance under the unit loads, [N M] [abd] [N M]^T, is not a
// positive finite number or exceeds 1000 times the intact laminate's. The
// analysis ends at a collapse, when every ply is discounted for its fibres,
// or when no ply can fail any more.
#pragma once

#include <memory>
#include <string>

#include "analysis/outcome.h"
#include "problem/problem.h"

namespace quarven {

inline constexpr float DEFAULT_DEGRADATION = 1.0E-6f;
// Each ply fails at most twice: once in the matrix, once in the fibres.
inline constexpr int MAX_FAILURE_EVENTS = 2 * MAX_PLIES;
// The compliance ratio to the intact laminate beyond which it has collapsed.
inline constexpr double COLLAPSE_COMPLIANCE_RATIO = 1000.0;

// Mid-plane strains and curvatures: EPSxx, EPSyy, GAMxy, kxx, kyy, kxy.
using MidplaneDeformation = Vector1<float, 6>;

struct PlyFailureEvent {
  float factor = 0;  // the load factor on the unit loads at this event
  int ply = 0;       // 1..ply_count
  int face = 0;      // 1 or 2
  int mode = 0;      // the criterion's mode (failure_event_mode)
  // FIBER when this event discounts the ply's fibres (a fibre mode, or a
  // second failure of a ply already discounted for its matrix), else MATRIX.
  int discount = 0;
  bool collapse = false;  // the discount of this ply made the laminate collapse
  // The mid-plane deformation under factor times the unit loads with the
  // residual resultants, just before and just after the discount. `after`
  // is left out (after_known false) when the discount left [ABD] singular.
  MidplaneDeformation before;
  MidplaneDeformation after;
  bool after_known = false;
};

struct LastPlyFailure {
  // failure when at least one ply fails; fails_without_load when the
  // residual stresses alone fail a ply of the intact laminate (no event);
  // no_failure when no ply fails under any multiple of the loads.
  Outcome outcome = Outcome::no_failure;
  int event_count = 0;
  PlyFailureEvent events[MAX_FAILURE_EVENTS];
  bool collapsed = false;  // the last event caused a collapse
  // The intact laminate's mid-plane deformation under the residual
  // resultants alone: where the load-strain curve starts, at zero load.
  MidplaneDeformation unloaded;

  // The factors of the first event (first-ply failure) and of the last.
  float first_factor() const { return event_count ? events[0].factor : 0.0f; }
  float last_factor() const { return event_count ? events[event_count - 1].factor : 0.0f; }
};

// Why a degradation cannot be used, or an empty text: it must be more than 0
// and at most 1.
std::string degradation_fault(float degradation);

// Validates (InvalidProblem), prepares and runs the progressive analysis
// under the unit loads. The problem is not changed; any number of threads
// may run it at once.
std::unique_ptr<LastPlyFailure> solve_last_ply_failure(const LaminateProblem& problem,
                                                       float degradation = DEFAULT_DEGRADATION);

// The same on a record and a result the caller keeps and reuses (no
// allocation): the record's input part is read, the rest overwritten.
void solve_last_ply_failure_in_place(LaminateProblem& record, float degradation,
                                     LastPlyFailure& result);

}  // namespace quarven
