// A laminate problem filled directly with what a failure criterion reads:
// the plies' materials, the strengths and the stresses in ply axes at each
// face, the load-only ones and the residual ones. No mechanics involved.
#pragma once

#include <memory>

#include "problem/problem.h"

namespace quarven::testing_support {

// SIG11, SIG22, TAU12 at one ply face.
struct Stress12 {
  float sig11 = 0;
  float sig22 = 0;
  float tau12 = 0;
};

// Strengths used throughout: a carbon-epoxy-like ply with every strength
// different, so that a wrong choice of strength shows in the result.
inline constexpr MaterialStrength kCarbonEpoxy{.sig11_tension = 1500,
                                               .sig11_compression = 1200,
                                               .sig22_tension = 50,
                                               .sig22_compression = 250,
                                               .sig12_shear = 70};

// Moduli for the criteria that read them (maximum strain): E11, E22, nu12,
// G12 of the same kind of ply.
inline constexpr Material kCarbonEpoxyModuli{
    .e11 = 140000, .e22 = 10000, .nu12 = 0.3f, .g12 = 5000};

class CriterionProblem {
 public:
  // ply_count plies, all of material 1 with the given strengths.
  explicit CriterionProblem(int ply_count, MaterialStrength strength = kCarbonEpoxy)
      : problem_(std::make_unique<LaminateProblem>()) {
    problem_->material_count = 1;
    problem_->strengths(1) = strength;
    problem_->materials(1) = kCarbonEpoxyModuli;
    problem_->ply_count = ply_count;
    for (int k = 1; k <= ply_count; ++k) problem_->plies(k).material = 1;
  }

  CriterionProblem& material(int number, MaterialStrength strength) {
    if (number > problem_->material_count) problem_->material_count = number;
    problem_->strengths(number) = strength;
    problem_->materials(number) = kCarbonEpoxyModuli;
    return *this;
  }
  CriterionProblem& ply_material(int ply, int number) {
    problem_->plies(ply).material = number;
    return *this;
  }
  // The stresses of the load alone and of the temperature and moisture
  // change alone at one face.
  CriterionProblem& face(int ply, int face, Stress12 load, Stress12 residual = {}) {
    set(problem_->ply_stress_12, ply, face, load);
    set(problem_->residual_stress_12, ply, face, residual);
    return *this;
  }
  // The same stresses at both faces of a ply.
  CriterionProblem& ply(int ply, Stress12 load, Stress12 residual = {}) {
    return face(ply, 1, load, residual).face(ply, 2, load, residual);
  }

  LaminateProblem& operator*() { return *problem_; }
  LaminateProblem* operator->() { return problem_.get(); }

 private:
  static void set(PlyStresses& stresses, int ply, int face, Stress12 value) {
    stresses(1, ply, face) = value.sig11;
    stresses(2, ply, face) = value.sig22;
    stresses(3, ply, face) = value.tau12;
  }

  std::unique_ptr<LaminateProblem> problem_;
};

}  // namespace quarven::testing_support
