#include "analysis/last_ply_failure.h"

#include <cmath>

#include "analysis/analysis.h"
#include "analysis/failure_event_mode.h"
#include "analysis/load_scale.h"
#include "analysis/solve.h"
#include "mechanics/abd.h"
#include "mechanics/laminate_sums.h"
#include "mechanics/ply_stiffness.h"
#include "mechanics/ply_stress_steps.h"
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
void deformation_at(const LaminateProblem& p, float factor, MidplaneDeformation& deformation) {
  Resultants loads;
  for (int j = 1; j <= RESULTANT_COUNT; ++j) {
    loads(j) = static_cast<float>(double(factor) * p.unit_loads(j));
  }
  compute_midplane_deformation(loads, p.thermal_resultants, p.moisture_resultants, p.abd_inverse,
                               deformation);
}

// True when every ply's expansion coefficients in laminate axes are finite:
// then a change of zero frees no strain, and subtracting that zero changes no
// stress (the running sums of the stresses start at +0, to which a zero
// product adds nothing, whatever its sign).
bool finite_coefficients(const LaminateProblem& p) {
  for (int k = 1; k <= p.ply_count; ++k) {
    for (int j = 1; j <= 3; ++j) {
      if (!std::isfinite(p.alpha_xy(j, k)) || !std::isfinite(p.beta_xy(j, k))) return false;
    }
  }
  return true;
}

// Fixed slots that the analysis writes before it reads, left uninitialised:
// the tables of a 400-ply laminate would otherwise be zeroed on every call,
// whatever its ply count.
template <class T, int N>
struct Slots {
  union {
    T item[N];
  };

  // Slot 0 (the base of a running sum, before the first ply, or unused) is
  // the one written here: its assignment creates the array, the later ones
  // fill it in.
  explicit Slots(const T& first) { item[0] = first; }
  T& operator[](int i) { return item[i]; }
  const T& operator[](int i) const { return item[i]; }
};

// What the stresses of a ply are worked out from, besides the strains:
// its [Qbar] and rotation, and its free strain, kept for every ply and
// worked out again only for a discounted ply's [Qbar].
struct PlyStressInputs {
  QbarPairs q;
  RotationPairs rotation;
  FreeStrainPairs free;  // under the temperature and moisture changes
};

// The residual stresses of the laminate as it stands and the load-only
// stresses of its unit loads, in ply axes at both faces, where the criteria
// read them: by superposition the stress under factor times the loads is the
// residual stress plus factor times the load-only stress. These are the
// steps of two stress analyses (no load with the changes; the unit loads
// without them), ply by ply for both states at once, without the x-y
// stresses kept in the record. A ply discounted for its fibres takes no
// stress, so that the criterion finds no failure in it.
void analyse_state(LaminateProblem& p, const PlyState* states, const PlyStressInputs* inputs,
                   bool free_strain_of_loads_zero, InterfaceStrains& load_strains) {
  const Resultants none{};
  Deformation midplane;
  compute_midplane_deformation(none, p.thermal_resultants, p.moisture_resultants, p.abd_inverse,
                               midplane);
  compute_interface_strains(p.ply_count, midplane, p.z, p.interface_strains);
  compute_midplane_deformation(p.unit_loads, none, none, p.abd_inverse, midplane);
  compute_interface_strains(p.ply_count, midplane, p.z, load_strains);
  for (int k = 1; k <= p.ply_count; ++k) {
    if (states[k - 1] == FIBRES_DISCOUNTED) {
      store_ply_stresses(PlyFaceStresses3{}, k, p.residual_stress_12);
      store_ply_stresses(PlyFaceStresses3{}, k, p.ply_stress_12);
      continue;
    }
    const PlyStressInputs& in = inputs[k];
    FacePair mechanical[3];
    mechanical_strains(k, in.free, p.interface_strains, mechanical);
    store_ply_stresses(rotated_stresses(in.rotation, stresses_from_strains(mechanical, in.q)), k,
                       p.residual_stress_12);
    if (free_strain_of_loads_zero) {
      for (int j = 1; j <= 3; ++j) mechanical[j - 1] = face_pair_at(&load_strains(j, k));
    } else {
      mechanical_strains(k, free_strain_pairs(k, 0.0f, 0.0f, p.alpha_xy, p.beta_xy), load_strains,
                         mechanical);
    }
    store_ply_stresses(rotated_stresses(in.rotation, stresses_from_strains(mechanical, in.q)), k,
                       p.ply_stress_12);
  }
}

// The laminate's sums through the thickness after each ply from the bottom
// face up, as assemble_abd and compute_expansion_resultants build them, and
// each ply's terms of them. A discount changes one ply's [Qbar]: its terms
// are formed again and only the sums from that ply up are added again, by
// the same steps, so that [ABD] and the expansion resultants are bit for bit
// those of a laminate assembled afresh.
struct LaminateSums {
  Slots<StiffnessSums, MAX_PLIES + 1> stiffness{StiffnessSums{}};  // [k]: after plies 1..k
  Slots<Resultants, MAX_PLIES + 1> thermal{Resultants{}};
  Slots<Resultants, MAX_PLIES + 1> moisture{Resultants{}};
  Slots<PlyExpansionTerms, MAX_PLIES + 1> thermal_terms{PlyExpansionTerms{}};  // [k]: ply k
  Slots<PlyExpansionTerms, MAX_PLIES + 1> moisture_terms{PlyExpansionTerms{}};

  // Ply k's terms from its [Qbar] in the record. A change of zero adds no
  // term to its resultants.
  void form_terms(const LaminateProblem& p, int k) {
    const PlySpan span = ply_span(p.z(k), p.z(k + 1));
    if (p.delta_temperature != 0.0f) {
      thermal_terms[k] = ply_expansion_terms(
          expansion_factors(p.delta_temperature, p.qbar_matrix, p.alpha_xy, k), span);
    }
    if (p.delta_moisture != 0.0f) {
      moisture_terms[k] = ply_expansion_terms(
          expansion_factors(p.delta_moisture, p.qbar_matrix, p.beta_xy, k), span);
    }
  }

  // Adds the plies from `from` up to the stiffness sums, then builds [ABD] and
  // [abd] of the record.
  void stiffness_from(LaminateProblem& p, int from) {
    for (int k = from; k <= p.ply_count; ++k) {
      add_ply_stiffness(stiffness[k - 1], p.qbar_matrix, k, ply_span(p.z(k), p.z(k + 1)),
                        stiffness[k]);
    }
    finish_abd(stiffness[p.ply_count], p.abd);
    invert_matrix(6, p.abd, p.abd_inverse);
  }

  // Adds the expansion terms from ply `from` up and puts the resultants in
  // the record.
  void expansion_from(LaminateProblem& p, int from) {
    for (int k = from; k <= p.ply_count; ++k) {
      if (p.delta_temperature != 0.0f) {
        add_ply_expansion(thermal[k - 1], thermal_terms[k], thermal[k]);
      } else {
        thermal[k] = Resultants{};
      }
      if (p.delta_moisture != 0.0f) {
        add_ply_expansion(moisture[k - 1], moisture_terms[k], moisture[k]);
      } else {
        moisture[k] = Resultants{};
      }
    }
    p.thermal_resultants = thermal[p.ply_count];
    p.moisture_resultants = moisture[p.ply_count];
  }
};

// The ply's discounted [Qbar] and terms, then [ABD], [abd] and the
// expansion resultants of the laminate as it now stands; the expansion
// coefficients do not change.
void discount_ply(LaminateProblem& p, int ply, PlyState state, double d, LaminateSums& sums,
                  PlyStressInputs& inputs) {
  Matrix1<float, 3, 3> q;
  material_q_matrix(discounted(p.materials(p.plies(ply).material), state, d), q);
  ply_qbar_matrix(q, p.plies(ply).angle_rad, p.ply_rotations(ply), p.qbar_matrix, ply);
  inputs.q = qbar_pairs(p.qbar_matrix, ply);
  sums.form_terms(p, ply);
  sums.stiffness_from(p, ply);
  sums.expansion_from(p, ply);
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
  // Loads too large for the squares of their stresses are analysed divided
  // by a power of two: the same digits where nothing overflows, each factor
  // multiplied back, the strains of the same loads.
  struct ScaledLoads {
    LaminateProblem& p;
    LastPlyFailure& result;
    const Resultants given;
    const int exponent;
    ~ScaledLoads() {
      if (exponent == 0) return;
      p.unit_loads = given;
      for (int i = 0; i < result.event_count; ++i) {
        result.events[i].factor = std::ldexp(result.events[i].factor, -exponent);
      }
    }
  } scaled{p, result, p.unit_loads, overflow_scale_exponent(p)};
  if (scaled.exponent != 0) scale_unit_loads(p.unit_loads, -scaled.exponent);
  const double d = degradation;
  const double intact_compliance = compliance(p.unit_loads, p.abd_inverse);
  deformation_at(p, 0.0f, result.unloaded);

  // The sums of the intact laminate; [ABD], [abd] and the resultants come
  // out of them as the preparation worked them out.
  LaminateSums sums;
  for (int k = 1; k <= p.ply_count; ++k) sums.form_terms(p, k);
  Slots<PlyStressInputs, MAX_PLIES + 1> inputs{PlyStressInputs{}};  // [k]: ply k
  for (int k = 1; k <= p.ply_count; ++k) {
    inputs[k] = PlyStressInputs{
        qbar_pairs(p.qbar_matrix, k), rotation_pairs(p.ply_rotations(k)),
        free_strain_pairs(k, p.delta_temperature, p.delta_moisture, p.alpha_xy, p.beta_xy)};
  }
  sums.stiffness_from(p, 1);
  sums.expansion_from(p, 1);
  PlyState states[MAX_PLIES] = {};
  const bool free_strain_of_loads_zero = finite_coefficients(p);
  InterfaceStrains load_strains;
  int fibres_discounted = 0;
  float reached = 0.0f;  // the factor of the previous event
  while (result.event_count < MAX_FAILURE_EVENTS && fibres_discounted < p.ply_count) {
    analyse_state(p, states, &inputs[0], free_strain_of_loads_zero, load_strains);
    p.critical_ply = 0;
    apply_criterion(p);
    if (p.critical_ply == 0) break;  // no ply can fail any more

    PlyFailureEvent& event = result.events[result.event_count];
    if (p.critical_ply == FAILS_WITHOUT_LOAD) {
      if (result.event_count == 0) {
        result.outcome = Outcome::fails_without_load;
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
      deformation_at(p, event.factor, event.before);
    }

    PlyState& state = states[event.ply - 1];
    state = (failure_event_discount(event.mode) == FIBER || state == MATRIX_DISCOUNTED)
                ? FIBRES_DISCOUNTED
                : MATRIX_DISCOUNTED;
    event.discount = state == FIBRES_DISCOUNTED ? FIBER : MATRIX;
    if (state == FIBRES_DISCOUNTED) ++fibres_discounted;
    discount_ply(p, event.ply, state, d, sums, inputs[event.ply]);

    event.after_known = all_finite(p.abd_inverse);
    const double u = compliance(p.unit_loads, p.abd_inverse);
    event.collapse = !event.after_known || !(u > 0.0 && std::isfinite(u)) ||
                     u > COLLAPSE_COMPLIANCE_RATIO * intact_compliance;
    if (event.after_known) {
      deformation_at(p, event.factor, event.after);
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
