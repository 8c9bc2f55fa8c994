#include "analysis/last_ply_failure.h"

#include <cmath>

#include "analysis/analysis.h"
#include "analysis/failure_event_mode.h"
#include "analysis/solve.h"
#include "mechanics/abd.h"
#include "mechanics/laminate_sums.h"
#include "mechanics/ply_stiffness.h"
#include "mechanics/ply_stresses.h"

namespace quarven {
namespace {

enum PlyState : unsigned char { INTACT, MATRIX_DISCOUNTED, FIBRES_DISCOUNTED };

// A ply's material with its discounted constants: the matrix's E22, G12 and
// nu12 times d, and E11 as well once the fibres are discounted. Each
// constant is multiplied once from its intact value, however many events
// the ply has had.
Material discounted(const Material& intact, PlyState state, double d) {
  Material m = intact;
  m.e22 = static_cast<float>(intact.e22 * d);
  m.g12 = static_cast<float>(intact.g12 * d);
  m.nu12 = static_cast<float>(intact.nu12 * d);
  if (state == FIBRES_DISCOUNTED) m.e11 = static_cast<float>(intact.e11 * d);
  return m;
}

bool all_finite(const Matrix1<float, 6, 6>& m) {
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) {
      if (!std::isfinite(m(i, j))) return false;
    }
  }
  return true;
}

// [N M] [abd] [N M]^T of the unit loads.
double compliance(const Resultants& loads, const Matrix1<float, 6, 6>& abd_inverse) {
  double u = 0;
  for (int i = 1; i <= 6; ++i) {
    for (int j = 1; j <= 6; ++j) u += double(loads(i)) * abd_inverse(i, j) * loads(j);
  }
  return u;
}

// The mid-plane deformation under factor times the unit loads with the
// residual resultants, as first-ply failure works out its failure state.
void deformation_at(const LaminateProblem& p, const ResidualPart& residual, float factor,
                    MidplaneDeformation& deformation) {
  Resultants loads;
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    loads(j) = static_cast<float>(double(factor) * p.unit_loads(j));
  }
  compute_midplane_deformation(loads, residual.thermal, residual.moisture, p.abd_inverse,
                               deformation);
}

// The load-only stresses of the unit loads and the residual stresses of the
// laminate as it stands; a ply discounted for its fibres takes no stress, so
// that the criterion finds no failure in it.
void analyse_state(LaminateProblem& p, const PlyState* states, ResidualPart& residual) {
  residual = set_up_load_only(p);
  for (int j = 1; j <= RESULTANT_COUNT; ++j) p.mechanical_loads(j) = p.unit_loads(j);
  run_stress_analysis(p);
  for (int k = 1; k <= p.ply_count; ++k) {
    if (states[k - 1] != FIBRES_DISCOUNTED) continue;
    for (int face = 1; face <= FACES; ++face) {
      for (int c = 1; c <= 3; ++c) {
        p.ply_stress_12(c, k, face) = 0.0f;
        p.residual_stress_12(c, k, face) = 0.0f;
      }
    }
  }
}

// The laminate's sums through the thickness after each ply from the bottom
// face up, as assemble_abd and compute_expansion_resultants build them: a
// discount changes one ply's [Qbar], and only the sums from that ply up are
// built again, by the same steps, so that [ABD] and the expansion
// resultants are bit for bit those of a laminate assembled afresh.
struct LaminateSums {
  StiffnessSums stiffness[MAX_PLIES + 1];  // [k]: after plies 1..k
  Resultants thermal[MAX_PLIES + 1];
  Resultants moisture[MAX_PLIES + 1];

  // Builds the sums from ply `from` up, then [ABD], [abd] and the expansion
  // resultants of the record. A change of zero gives zero resultants,
  // without a sum.
  void rebuild(LaminateProblem& p, int from, const ResidualPart& residual) {
    for (int k = from; k <= p.ply_count; ++k) {
      const PlySpan span = ply_span(p.z(k), p.z(k + 1));
      add_ply_stiffness(stiffness[k - 1], p.qbar_matrix, k, span, stiffness[k]);
      if (residual.delta_temperature != 0.0f) {
        add_ply_expansion(
            thermal[k - 1],
            expansion_factors(residual.delta_temperature, p.qbar_matrix, p.alpha_xy, k), span,
            thermal[k]);
      }
      if (residual.delta_moisture != 0.0f) {
        add_ply_expansion(moisture[k - 1],
                          expansion_factors(residual.delta_moisture, p.qbar_matrix, p.beta_xy, k),
                          span, moisture[k]);
      }
    }
    finish_abd(stiffness[p.ply_count], p.abd);
    invert_matrix(6, p.abd, p.abd_inverse);
    restore_residual_part(p, residual);
    p.thermal_resultants = thermal[p.ply_count];
    p.moisture_resultants = moisture[p.ply_count];
  }
};

// The ply's discounted [Qbar], then [ABD], [abd] and the expansion
// resultants of the laminate as it now stands; the expansion coefficients
// do not change.
void discount_ply(LaminateProblem& p, int ply, PlyState state, double d,
                  const ResidualPart& residual, LaminateSums& sums) {
  Matrix1<float, 3, 3> q;
  material_q_matrix(discounted(p.materials(p.plies(ply).material), state, d), q);
  ply_qbar_matrix(q, p.plies(ply).angle_rad, p.qbar_matrix, ply);
  sums.rebuild(p, ply, residual);
}

}  // namespace

std::string degradation_fault(float degradation) {
  if (degradation > 0.0f && degradation <= 1.0f) return {};
  return "the degradation must be more than 0 and at most 1";
}

void solve_last_ply_failure_in_place(LaminateProblem& p, float degradation,
                                     LastPlyFailure& result) {
  result.outcome = Outcome::no_failure;
  result.event_count = 0;
  result.collapsed = false;
  if (std::string fault = degradation_fault(degradation); !fault.empty()) {
    throw InvalidProblem(fault);
  }
  prepare_record(p, GIVEN_UNIT_LOADS);
  const double d = degradation;
  const double intact_compliance = compliance(p.unit_loads, p.abd_inverse);

  // The sums of the intact laminate, those its preparation worked out.
  LaminateSums sums;
  sums.rebuild(p, 1,
               ResidualPart{p.delta_temperature, p.delta_moisture, Resultants{}, Resultants{}});
  PlyState states[MAX_PLIES] = {};
  int fibres_discounted = 0;
  float reached = 0.0f;  // the factor of the previous event
  while (result.event_count < MAX_FAILURE_EVENTS && fibres_discounted < p.ply_count) {
    ResidualPart residual;
    analyse_state(p, states, residual);
    p.critical_ply = 0;
    apply_criterion(p);
    if (p.critical_ply == 0) break;  // no ply can fail any more

    PlyFailureEvent& event = result.events[result.event_count];
    if (p.critical_ply == FAILS_WITHOUT_LOAD) {
      if (result.event_count == 0) {
        result.outcome = Outcome::fails_without_load;
        restore_residual_part(p, residual);
        return;
      }
      event.factor = reached;
      event.ply = p.residual_failure_ply;
      event.face = p.critical_face;
      event.mode = failure_event_mode(p, event.ply, event.face, 0.0f, true);
    } else {
      event.factor = p.load_factor > reached ? p.load_factor : reached;
      event.ply = p.critical_ply;
      event.face = p.critical_face;
      event.mode = failure_event_mode(p, event.ply, event.face, p.load_factor, false);
    }
    // At the factor of the previous event the state before this discount is
    // the one after that one, worked out from the same [abd] and resultants.
    const PlyFailureEvent* previous =
        result.event_count ? &result.events[result.event_count - 1] : nullptr;
    if (previous && previous->after_known && previous->factor == event.factor) {
      event.before = previous->after;
    } else {
      deformation_at(p, residual, event.factor, event.before);
    }

    PlyState& state = states[event.ply - 1];
    state =
        (event.mode == FIBER || state == MATRIX_DISCOUNTED) ? FIBRES_DISCOUNTED : MATRIX_DISCOUNTED;
    if (state == FIBRES_DISCOUNTED) ++fibres_discounted;
    discount_ply(p, event.ply, state, d, residual, sums);
    residual = ResidualPart{p.delta_temperature, p.delta_moisture, p.thermal_resultants,
                            p.moisture_resultants};

    event.after_known = all_finite(p.abd_inverse);
    const double u = compliance(p.unit_loads, p.abd_inverse);
    event.collapse = !event.after_known || !(u > 0.0 && std::isfinite(u)) ||
                     u > COLLAPSE_COMPLIANCE_RATIO * intact_compliance;
    if (event.after_known) {
      deformation_at(p, residual, event.factor, event.after);
    } else {
      event.after = MidplaneDeformation{};
    }
    ++result.event_count;
    result.outcome = Outcome::failure;
    reached = event.factor;
    if (event.collapse) {
      result.collapsed = true;
      break;
    }
  }
}

std::unique_ptr<LastPlyFailure> solve_last_ply_failure(const LaminateProblem& problem,
                                                       float degradation) {
  auto record = std::make_unique<LaminateProblem>(problem);
  auto result = std::make_unique<LastPlyFailure>();
  solve_last_ply_failure_in_place(*record, degradation, *result);
  return result;
}

}  // namespace quarven
