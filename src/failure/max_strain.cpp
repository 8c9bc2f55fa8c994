// Maximum-strain criterion: the mechanical strains of a ply in its material
// axes, each held against its own allowable independently of the others.
// The strains follow from the stresses through the ply's compliance,
//   e1 = s1/E11 - nu12 s2/E11,  e2 = -nu12 s1/E11 + s2/E22,  g12 = t12/G12,
// so each is linear in the load factor, as the stresses are.
#include "failure/criteria.h"
#include "failure/failure_record.h"

namespace quarven {
namespace {

struct PlyStrain {
  double e[3];  // e1, e2, g12
};

PlyStrain strain_of(const Material& m, double s1, double s2, double s6) {
  const double e11 = m.e11;
  const double e22 = m.e22;
  const double nu12 = m.nu12;
  return {{s1 / e11 - nu12 * s2 / e11, -nu12 * s1 / e11 + s2 / e22, s6 / m.g12}};
}

// The allowables of one material: a parameter given (above zero) or the
// strength over the modulus.
struct StrainAllowables {
  double tension[3];
  double compression[3];
};

StrainAllowables allowables_of(const Material& m, const MaterialStrength& s,
                               const CriterionParameters& p) {
  auto pick = [](float given, double strength, double modulus) {
    return given > 0.0f ? double(given) : strength / modulus;
  };
  return {{pick(p.eps1_tension, s.sig11_tension, m.e11),
           pick(p.eps2_tension, s.sig22_tension, m.e22), pick(p.gamma12, s.sig12_shear, m.g12)},
          {pick(p.eps1_compression, s.sig11_compression, m.e11),
           pick(p.eps2_compression, s.sig22_compression, m.e22),
           pick(p.gamma12, s.sig12_shear, m.g12)}};
}

}  // namespace

void apply_max_strain_criterion(LaminateProblem& problem) {
  problem.load_factor = INITIAL_LOAD_FACTOR;
  for (int ply = 1; ply <= problem.ply_count; ++ply) {
    const int material = problem.plies(ply).material;
    const Material& m = problem.materials(material);
    const StrainAllowables allowed =
        allowables_of(m, problem.strengths(material), parameters_of_material(problem, material));
    for (int face = 1; face <= FACES; ++face) {
      const PlyStrain r = strain_of(m, problem.residual_stress_12(1, ply, face),
                                    problem.residual_stress_12(2, ply, face),
                                    problem.residual_stress_12(3, ply, face));
      const PlyStrain s =
          strain_of(m, problem.ply_stress_12(1, ply, face), problem.ply_stress_12(2, ply, face),
                    problem.ply_stress_12(3, ply, face));

      // A residual strain at or beyond an allowable fails the ply before any load.
      for (int c = 0; c < 3; ++c) {
        if (r.e[c] >= allowed.tension[c] || r.e[c] <= -allowed.compression[c]) {
          record_failure_without_load(problem, ply, face);
          return;
        }
      }

      // Fibre, matrix, shear in this order, so that on equal factors the
      // fibre wins over the matrix and the matrix over the shear. Each strain
      // reaches the allowable on the side its load drives it to; a strain the
      // load leaves unchanged never does.
      constexpr int modes[3] = {FIBER, MATRIX, SHEAR};
      for (int c = 0; c < 3; ++c) {
        double factor = 0;
        if (s.e[c] > 0) {
          factor = (allowed.tension[c] - r.e[c]) / s.e[c];
        } else if (s.e[c] < 0) {
          factor = (allowed.compression[c] + r.e[c]) / -s.e[c];
        } else {
          continue;
        }
        record_candidate(problem, ply, face, static_cast<float>(factor), modes[c]);
      }
    }
  }
}

}  // namespace quarven
