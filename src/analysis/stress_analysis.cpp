// The preparation sequence and the stress analysis: the fixed order in which
// the mechanics run on the problem record.
#include "analysis/analysis.h"
#include "mechanics/abd.h"
#include "mechanics/expansion.h"
#include "mechanics/expansion_resultants.h"
#include "mechanics/ply_stiffness.h"
#include "mechanics/ply_stresses.h"

namespace quarven {
namespace {

// One coefficient of every material, as a table indexed by material number.
MaterialValues material_column(const LaminateProblem& problem, float Material::*field) {
  // Reads the member named by `field` from materials 1 to MAX_MATERIALS, so the column is indexed
  // by material number from 1, the same as problem.materials, whether or not a material is used by
  // any ply.
  MaterialValues column;
  for (int m = 1; m <= MAX_MATERIALS; ++m) column(m) = problem.materials(m).*field;
  return column;
}

}  // namespace

// Runs once before any stress analysis: everything it fills depends only on the plies, the
// materials and the two changes, not on the mechanical loads. Each step reads what the step before
// it wrote. Q feeds Qbar. Qbar feeds [ABD] and its inverse. The x-y expansion coefficients, Qbar
// and the interface coordinates z feed the resultants.
void prepare_laminate(LaminateProblem& problem) {
  compute_q_matrices(problem);
  compute_qbar_matrices(problem);
  // The thermal coefficients alpha11 and alpha22 and the moisture coefficients beta11 and beta22
  // go through the same rotation, each into its own per-ply x-y table.
  transform_expansion_coefficients(material_column(problem, &Material::alpha11),
                                   material_column(problem, &Material::alpha22), problem.plies,
                                   problem.ply_rotations, problem.alpha_xy, problem.ply_count);
  transform_expansion_coefficients(material_column(problem, &Material::beta11),
                                   material_column(problem, &Material::beta22), problem.plies,
                                   problem.ply_rotations, problem.beta_xy, problem.ply_count);
  assemble_abd(problem);
  // A singular [ABD] does not stop the sequence: the tests expect non-finite strains and stresses
  // afterwards rather than an abort.
  invert_matrix(6, problem.abd, problem.abd_inverse);
  // The same routine gives the temperature resultants from delta_temperature and alpha_xy and the
  // moisture resultants from delta_moisture and beta_xy.
  compute_expansion_resultants(problem.ply_count, problem.delta_temperature, problem.qbar_matrix,
                               problem.alpha_xy, problem.z, problem.thermal_resultants);
  compute_expansion_resultants(problem.ply_count, problem.delta_moisture, problem.qbar_matrix,
                               problem.beta_xy, problem.z, problem.moisture_resultants);
}

// Needs prepare_laminate first, for abd_inverse, the resultants, qbar_matrix and z. The loads may
// then change between runs without preparing again. The mid-plane deformation comes from loads
// plus thermal and moisture resultants. Strains are found at each interface, then ply stresses in
// x-y from those strains less the free expansion of each ply, and finally the stresses are rotated
// into each ply's 1-2 axes.
void run_stress_analysis(LaminateProblem& problem) {
  compute_midplane_deformation(problem.mechanical_loads, problem.thermal_resultants,
                               problem.moisture_resultants, problem.abd_inverse,
                               problem.midplane_strains);
  compute_interface_strains(problem.ply_count, problem.midplane_strains, problem.z,
                            problem.interface_strains);
  compute_ply_stresses_xy(problem.ply_count, problem.delta_temperature, problem.delta_moisture,
                          problem.alpha_xy, problem.beta_xy, problem.qbar_matrix,
                          problem.interface_strains, problem.ply_stress_xy);
  rotate_ply_stresses(problem.ply_count, problem.ply_rotations, problem.ply_stress_xy,
                      problem.ply_stress_12);
}

}  // namespace quarven

namespace quarven {

// Copies the three 1-2 stress components of every ply at each of its FACES faces into
// residual_stress_12. It is meaningful only right after a run with no mechanical load.
void keep_residual_stresses(LaminateProblem& p) {
  for (int k = 1; k <= p.ply_count; ++k) {
    for (int face = 1; face <= FACES; ++face) {
      for (int c = 1; c <= 3; ++c) p.residual_stress_12(c, k, face) = p.ply_stress_12(c, k, face);
    }
  }
}

// With the loads zeroed, the run gives only the temperature and moisture stresses, which are kept
// as the residual state. The changes and resultants are then saved before being cleared, so later
// runs give the response to loads alone. The returned part lets restore_residual_part put the
// state back. Both changes must be zeroed as well as the resultants, because the ply stresses
// subtract the free expansion from them directly.
ResidualPart set_up_load_only(LaminateProblem& p) {
  for (int j = 1; j <= RESULTANT_COUNT; ++j) p.mechanical_loads(j) = 0;
  run_stress_analysis(p);
  keep_residual_stresses(p);

  ResidualPart part{p.delta_temperature, p.delta_moisture, p.thermal_resultants,
                    p.moisture_resultants};
  p.delta_temperature = 0;
  p.delta_moisture = 0;
  p.thermal_resultants = Resultants{};
  p.moisture_resultants = Resultants{};
  return part;
}

// Puts back only the inputs; ply stresses stay as they are until the next run_stress_analysis.
void restore_residual_part(LaminateProblem& p, const ResidualPart& part) {
  p.delta_temperature = part.delta_temperature;
  p.delta_moisture = part.delta_moisture;
  p.thermal_resultants = part.thermal;
  p.moisture_resultants = part.moisture;
}

}  // namespace quarven
