// Test laminates, filled the way the input dialogue fills the problem record:
// angle_rad = float(pi * angle_deg / 180) with pi in single precision, and
// total_thickness as a running single-precision sum in ply order.
#pragma once

#include <initializer_list>
#include <memory>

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
  int material(const Material& m) {
    problem_->materials(++problem_->material_count) = m;
    return problem_->material_count;
  }

  LaminateBuilder& plies(int material, std::initializer_list<float> angles_deg) {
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
