/*
 * Works out the inputs that follow from others: radians, total thickness and temperature change.
 * Each is computed in double and rounded to float at every step. problem_fault then checks a
 * problem in a fixed order and returns the first fault as text, or empty text when there is none.
 */
#include "analysis/problem_input.h"

#include <cmath>
#include <initializer_list>

#include "analysis/criterion_parameter_checks.h"
#include "numeric/single_precision.h"

namespace quarven {
namespace {

// True for an empty list; false at the first NaN or infinity.
bool all_finite(std::initializer_list<float> values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace

float ply_angle_radians(float angle_deg) {
  // PI is taken as double, and the product and division are done in double and rounded once.
  return static_cast<float>(double(PI) * angle_deg / 180);
}

float laminate_thickness(const LaminateProblem& p) {
  float total = 0;
  // Bounded by MAX_PLIES as well as ply_count, so an unchecked count cannot index past the table.
  // A ply whose material lies outside 1..MAX_MATERIALS adds nothing.
  for (int k = 1; k <= p.ply_count && k <= MAX_PLIES; ++k) {
    const int m = p.plies(k).material;
    if (m < 1 || m > MAX_MATERIALS) continue;
    // Each sum is rounded back to float, so the result follows ply order. For example, eight plies
    // of 0.125 sum exactly to 1.
    total = static_cast<float>(double(total) + p.materials(m).thickness);
  }
  return total;
}

float temperature_change(float stress_free_temperature, float service_temperature) {
  // Negative when service is colder than stress-free; for example 21 - 120 gives -99.
  return static_cast<float>(double(service_temperature) - stress_free_temperature);
}

void put_materials(const Materials& materials, LaminateProblem& problem) {
  problem.material_count = materials.count;
  problem.materials = materials.materials;
  problem.strengths = materials.strengths;
}

void derive_problem_input(LaminateProblem& p) {
  // Uses the same MAX_PLIES bound as laminate_thickness, because prepare_record derives before
  // problem_fault has checked ply_count.
  for (int k = 1; k <= p.ply_count && k <= MAX_PLIES; ++k) {
    p.plies(k).angle_rad = ply_angle_radians(p.plies(k).angle_deg);
  }
  p.total_thickness = laminate_thickness(p);
  p.delta_temperature = temperature_change(p.stress_free_temperature, p.service_temperature);
}

std::string problem_fault(const LaminateProblem& p, int mode) {
  // The mode is checked first, so a bad mode is reported before any fault in the problem itself.
  if (mode != GIVEN_UNIT_LOADS && mode != FAILURE_ENVELOPE) {
    return "analysis " + std::to_string(mode) + " is neither 1 (given unit loads) nor 2 (envelope)";
  }
  if (p.criterion < MAXIMUM_STRESS || p.criterion > CRITERION_COUNT) {
    return "criterion " + std::to_string(p.criterion) + " is not 1 to " +
           std::to_string(CRITERION_COUNT);
  }
  if (std::string fault = criterion_parameters_fault(p.criterion_parameters); !fault.empty()) {
    return fault;
  }
  if (p.material_count < 1 || p.material_count > MAX_MATERIALS) {
    return std::to_string(p.material_count) + " materials: 1 to " + std::to_string(MAX_MATERIALS) +
           " are possible";
  }
  // Materials are checked before ply_count, so a problem with both faults reports the material
  // one.
  for (int m = 1; m <= p.material_count; ++m) {
    const Material& a = p.materials(m);
    if (!all_finite(
            {a.e11, a.e22, a.nu12, a.g12, a.alpha11, a.alpha22, a.beta11, a.beta22, a.thickness})) {
      return "material " + std::to_string(m) + ": a property is not a finite number";
    }
    const MaterialStrength& s = p.strengths(m);
    if (!all_finite({s.sig11_tension, s.sig11_compression, s.sig22_tension, s.sig22_compression,
                     s.sig12_shear})) {
      return "material " + std::to_string(m) + ": a strength is not a finite number";
    }
    // The criteria beyond the console's three divide by every strength.
    if (p.criterion > TSAI_WU &&
        !(s.sig11_tension > 0 && s.sig11_compression > 0 && s.sig22_tension > 0 &&
          s.sig22_compression > 0 && s.sig12_shear > 0)) {
      return "material " + std::to_string(m) + ": a strength is not a positive number";
    }
    // This runs under every criterion, only after the finiteness checks have passed, so it sees
    // finite strengths.
    if (std::string fault = strength_parameter_fault(p.criterion_parameters, p.criterion, s, m);
        !fault.empty()) {
      return fault;
    }
  }
  if (p.ply_count < 1 || p.ply_count > MAX_PLIES) {
    return std::to_string(p.ply_count) + " plies: 1 to " + std::to_string(MAX_PLIES) +
           " are possible";
  }
  // ply_count is known here to be 1..MAX_PLIES. A ply's material must be one of the materials
  // counted, not merely a slot in the table.
  for (int k = 1; k <= p.ply_count; ++k) {
    const Ply& ply = p.plies(k);
    if (ply.material < 1 || ply.material > p.material_count) {
      return "ply " + std::to_string(k) + ": material " + std::to_string(ply.material) +
             " is not one of the " + std::to_string(p.material_count) + " materials";
    }
    if (!std::isfinite(ply.angle_deg)) {
      return "ply " + std::to_string(k) + ": the angle is not a finite number";
    }
  }
  if (!all_finite({p.stress_free_temperature, p.service_temperature})) {
    return "a temperature is not a finite number";
  }
  if (!std::isfinite(p.delta_moisture)) return "the moisture change is not a finite number";
  // Only what the chosen mode reads is checked. A NaN unit load still passes in envelope mode, and
  // a bad envelope pair passes in given-loads mode.
  if (mode == GIVEN_UNIT_LOADS) {
    const Resultants& u = p.unit_loads;
    if (!all_finite({u(1), u(2), u(3), u(4), u(5), u(6)})) {
      return "a unit load is not a finite number";
    }
  } else {
    const int a = p.envelope_first, b = p.envelope_second;
    // For example, the pairs 1-1, 0-2 and 3-7 are refused.
    if (a < 1 || a > RESULTANT_COUNT || b < 1 || b > RESULTANT_COUNT || a == b) {
      return "the envelope pair " + std::to_string(a) + "-" + std::to_string(b) +
             " is not two different resultants 1 to 6";
    }
  }
  // Empty text means the problem can be analysed in this mode.
  return {};
}

}  // namespace quarven
