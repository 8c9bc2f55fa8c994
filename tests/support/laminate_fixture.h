// Test laminates, filled the way the input dialogue fills the problem record:
// angle_rad = float(pi * angle_deg / 180) with pi in single precision, and
// total_thickness as a running single-precision sum in ply order.
#pragma once

#include <memory>
#include <vector>

#include "numeric/single_precision.h"
#include "problem/problem.h"

namespace quarven::testing {

// Carbon/epoxy, MPa and mm; moisture expansion per percent moisture.
inline Material carbon_epoxy() {
  Material m;
  m.e11 = 181000.0f;
  m.e22 = 10300.0f;
  m.nu12 = 0.28f;
  m.g12 = 7170.0f;
  m.alpha11 = 0.02E-6f;
  m.alpha22 = 22.5E-6f;
  m.beta11 = 0.0f;
  m.beta22 = 0.006f;
  m.thickness = 0.125f;
  return m;
}

// Strengths of the carbon/epoxy: SIG11+, SIG11-, SIG22+, SIG22-, SIG12 (MPa).
inline MaterialStrength carbon_epoxy_strengths() {
  return MaterialStrength{1500.0f, 1500.0f, 40.0f, 246.0f, 68.0f};
}

// The carbon/epoxy with its strengths as material 1, alone.
inline Materials carbon_epoxy_materials() {
  Materials m;
  m.count = 1;
  m.materials(1) = carbon_epoxy();
  m.strengths(1) = carbon_epoxy_strengths();
  return m;
}

// Glass/epoxy, MPa and mm.
inline Material glass_epoxy() {
  Material m;
  m.e11 = 38600.0f;
  m.e22 = 8270.0f;
  m.nu12 = 0.26f;
  m.g12 = 4140.0f;
  m.alpha11 = 8.6E-6f;
  m.alpha22 = 22.1E-6f;
  m.beta11 = 0.0f;
  m.beta22 = 0.006f;
  m.thickness = 0.2f;
  return m;
}

// An isotropic material: g12 = e11 / (2 (1 + nu12)).
inline Material isotropic(float e, float nu, float thickness) {
  Material m;
  m.e11 = e;
  m.e22 = e;
  m.nu12 = nu;
  m.g12 = static_cast<float>(double(e) / (2 * (1 + double(nu))));
  m.alpha11 = 12E-6f;
  m.alpha22 = 12E-6f;
  m.thickness = thickness;
  return m;
}

inline float angle_in_radians(float angle_deg) {
  return static_cast<float>(double(PI) * angle_deg / 180);
}

class LaminateBuilder {
 public:
  LaminateBuilder() : problem_(std::make_unique<LaminateProblem>()) {}

  // Returns the new material's number.
  int material(const Material& m, const MaterialStrength& strength = {}) {
    problem_->materials(++problem_->material_count) = m;
    problem_->strengths(problem_->material_count) = strength;
    return problem_->material_count;
  }

  LaminateBuilder& plies(int material, const std::vector<float>& angles_deg) {
    for (float angle : angles_deg) add_ply(material, angle);
    return *this;
  }

  // Appends the plies typed so far in reverse order: a mid-plane mirror.
  LaminateBuilder& mirrored() {
    for (int k = problem_->ply_count; k >= 1; --k) {
      Ply ply = problem_->plies(k);
      add_ply(ply.material, ply.angle_deg);
    }
    return *this;
  }

  LaminateBuilder& temperatures(float stress_free, float service) {
    problem_->stress_free_temperature = stress_free;
    problem_->service_temperature = service;
    problem_->delta_temperature = static_cast<float>(double(service) - stress_free);
    return *this;
  }

  LaminateBuilder& moisture(float percent) {
    problem_->delta_moisture = percent;
    return *this;
  }

  std::unique_ptr<LaminateProblem> build() { return std::move(problem_); }

  // The record as a program using the library fills it: the input alone,
  // nothing the analyses derive from it (the angles in radians, the
  // laminate's thickness, the temperature change).
  std::unique_ptr<LaminateProblem> build_input() {
    for (int k = 1; k <= problem_->ply_count; ++k) problem_->plies(k).angle_rad = 0;
    problem_->total_thickness = 0;
    problem_->delta_temperature = 0;
    return build();
  }

 private:
  void add_ply(int material, float angle_deg) {
    Ply& ply = problem_->plies(++problem_->ply_count);
    ply.material = material;
    ply.angle_deg = angle_deg;
    ply.angle_rad = angle_in_radians(angle_deg);
    problem_->total_thickness = static_cast<float>(double(problem_->total_thickness) +
                                                   problem_->materials(material).thickness);
  }

  std::unique_ptr<LaminateProblem> problem_;
};

}  // namespace quarven::testing
