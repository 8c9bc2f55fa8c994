/*
 * Tests of prepare_laminate and run_stress_analysis on laminates built with LaminateBuilder. Each
 * test prepares once and then runs with chosen loads, or with the temperature and moisture state
 * cleared. The checks cover through-thickness equilibrium, stress-free expansion of a
 * unidirectional laminate, superposition of residual and scaled load, no bending of a mirrored
 * laminate, exact zeros after a zero run, non-finite output for a singular [ABD], and [A], [D] and
 * thermal resultants against a double-precision reference.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "analysis/analysis.h"
#include "support/laminate_fixture.h"

namespace quarven {
namespace {

using testing::LaminateBuilder;

// Unsymmetric two-material laminate in which every stiffness block, every
// resultant and every stress component is present.
std::unique_ptr<LaminateProblem> hybrid_laminate() {
  LaminateBuilder builder;
  int carbon = builder.material(testing::carbon_epoxy());
  int glass = builder.material(testing::glass_epoxy());
  // Five plies: carbon at 0 and 30, glass at -60 and 90, carbon at 15; the stacking is not
  // mirrored about the mid-plane.
  builder.plies(carbon, {0, 30}).plies(glass, {-60, 90}).plies(carbon, {15});
  builder.temperatures(177.0f, 21.0f).moisture(0.5f);
  return builder.build();
}

void set_loads(LaminateProblem& p, const float (&loads)[6], float factor = 1.0f) {
  // The product is formed in double and rounded to float once. For example factor 3.7 and load 120
  // give the float nearest 444.
  for (int j = 1; j <= 6; ++j)
    p.mechanical_loads(j) = static_cast<float>(double(factor) * loads[j - 1]);
}

// The load-only set-up: no temperature or moisture change and no resultants.
void remove_residual_state(LaminateProblem& p) {
  // Clears the same inputs that set_up_load_only clears, but leaves residual_stress_12 as it is
  // and runs nothing.
  p.delta_temperature = 0.0f;
  p.delta_moisture = 0.0f;
  p.thermal_resultants = Resultants{};
  p.moisture_resultants = Resultants{};
}

// Force and moment per unit width carried by the x-y ply stresses, each
// varying linearly through its ply; also the gross magnitudes of the two
// integrals, the scale of their rounding.
struct ThroughThickness {
  double force[3], moment[3], force_scale[3], moment_scale[3];
};

// Face 1 of ply k lies at z(k) and face 2 at z(k+1), and the stress is linear between them. The
// force is then the exact trapezoid, and the moment the exact integral of z times a linear
// function. For example, f1 = f2 = 1 over z0 = 0, z1 = 1 gives force 1 and moment (1/6)(1·1 + 1·2)
// = 0.5.
ThroughThickness integrate(const LaminateProblem& p) {
  ThroughThickness r{};
  for (int k = 1; k <= p.ply_count; ++k) {
    const double z0 = p.z(k), z1 = p.z(k + 1);
    for (int c = 0; c < 3; ++c) {
      const double f1 = p.ply_stress_xy(c + 1, k, 1), f2 = p.ply_stress_xy(c + 1, k, 2);
      r.force[c] += (z1 - z0) * (f1 + f2) / 2;
      r.moment[c] += (z1 - z0) / 6 * (f1 * (2 * z0 + z1) + f2 * (z0 + 2 * z1));
      // The sums of absolute terms measure how much the signed integrals cancel, so the tolerances
      // scale with rounding rather than with a near-zero result.
      r.force_scale[c] += (z1 - z0) * (std::fabs(f1) + std::fabs(f2)) / 2;
      r.moment_scale[c] +=
          (z1 - z0) / 6 * (std::fabs(f1 * (2 * z0 + z1)) + std::fabs(f2 * (z0 + 2 * z1)));
    }
  }
  return r;
}

// The thermal and moisture resultants only balance the free expansion, so the integrated stresses
// must equal the mechanical loads alone in every case, including zero in the last.
TEST(StressAnalysis, PlyStressesBalanceTheAppliedLoadsThroughTheThickness) {
  struct Case {
    const char* what;
    float loads[6];
    bool residual_state;
  };
  const Case cases[] = {
      {"loads alone", {100, -50, 30, 5, -3, 2}, false},
      {"loads with temperature and moisture change", {100, -50, 30, 5, -3, 2}, true},
      {"temperature and moisture change alone", {0, 0, 0, 0, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto p = hybrid_laminate();
    prepare_laminate(*p);
    // Clearing after prepare_laminate keeps [ABD] and its inverse while leaving a state with no
    // temperature or moisture change.
    if (!c.residual_state) remove_residual_state(*p);
    set_loads(*p, c.loads);
    run_stress_analysis(*p);

    ThroughThickness t = integrate(*p);
    for (int i = 0; i < 3; ++i) {
      // A zero scale would make the tolerance zero; the check guarantees every component actually
      // carries stress.
      ASSERT_GT(t.force_scale[i], 0.0);
      EXPECT_NEAR(t.force[i], c.loads[i], 1e-5 * t.force_scale[i]) << "N" << i + 1;
      EXPECT_NEAR(t.moment[i], c.loads[i + 3], 1e-5 * t.moment_scale[i]) << "M" << i + 1;
    }
  }
}

// Identical plies expand freely, so the mid-plane strain is the free strain and every ply stress
// vanishes. The temperature change is 21 - 177 = -156, which matches the factor below.
TEST(StressAnalysis, UnidirectionalLaminateExpandsFreelyWithoutStress) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, {0, 0, 0, 0}).temperatures(177.0f, 21.0f).moisture(0.5f);
  auto p = builder.build();
  prepare_laminate(*p);
  run_stress_analysis(*p);

  // The mid-plane takes the free strain of the plies: cooling shrinks, water swells.
  const Material& mat = p->materials(1);
  EXPECT_NEAR(p->midplane_strains(1), -156.0 * mat.alpha11 + 0.5 * mat.beta11, 1e-8);
  EXPECT_NEAR(p->midplane_strains(2), -156.0 * mat.alpha22 + 0.5 * mat.beta22, 1e-8);
  // Indices 3 to 6 are the in-plane shear strain and the three curvatures, none of which a 0°
  // stack develops.
  for (int i = 3; i <= 6; ++i) EXPECT_NEAR(p->midplane_strains(i), 0.0f, 1e-8f) << i;
  for (int k = 1; k <= 4; ++k) {
    for (int face = 1; face <= 2; ++face) {
      for (int c = 1; c <= 3; ++c) EXPECT_NEAR(p->ply_stress_12(c, k, face), 0.0f, 1e-3f);
    }
  }
}

// Linearity check. The first run, before any loads are set, gives the residual state. A run with
// temperature and moisture cleared and unit loads gives the load-only state. The full run with
// loads times 3.7 must equal residual + 3.7 × load-only in every component.
TEST(StressAnalysis, ResidualPlusScaledLoadEqualsTheFullState) {
  const float loads[6] = {120, -40, 25, 4, -2, 1.5f};
  const float factor = 3.7f;
  auto p = hybrid_laminate();
  prepare_laminate(*p);
  // This copy restores the changes and resultants that remove_residual_state clears, so the full
  // run starts from the prepared state.
  const LaminateProblem prepared = *p;

  run_stress_analysis(*p);
  const PlyStresses residual = p->ply_stress_12;

  remove_residual_state(*p);
  set_loads(*p, loads);
  run_stress_analysis(*p);
  const PlyStresses load_only = p->ply_stress_12;

  *p = prepared;
  set_loads(*p, loads, factor);
  run_stress_analysis(*p);

  for (int k = 1; k <= p->ply_count; ++k) {
    for (int face = 1; face <= 2; ++face) {
      for (int c = 1; c <= 3; ++c) {
        const double r = residual(c, k, face), l = factor * double(load_only(c, k, face));
        // Each component must carry residual stress, so the check really adds two parts.
        ASSERT_NE(r, 0.0);
        EXPECT_NEAR(p->ply_stress_12(c, k, face), r + l, 1e-5 * (std::fabs(r) + std::fabs(l)))
            << "ply " << k << " face " << face << " component " << c;
      }
    }
  }
}

// Mirroring makes the coupling block zero, so in-plane forces give no curvature. Each ply's stress
// is then uniform through its thickness, equal on its two faces.
TEST(StressAnalysis, MirroredLaminateUnderInPlaneForcesDoesNotBend) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, {0, 45, -45, 90}).mirrored();
  auto p = builder.build();
  prepare_laminate(*p);
  const float loads[6] = {100, 40, 20, 0, 0, 0};
  set_loads(*p, loads);
  run_stress_analysis(*p);

  for (int i = 4; i <= 6; ++i) EXPECT_NEAR(p->midplane_strains(i), 0.0f, 1e-9f) << i;
  for (int k = 1; k <= p->ply_count; ++k) {
    for (int c = 1; c <= 3; ++c) {
      EXPECT_NEAR(p->ply_stress_12(c, k, 1), p->ply_stress_12(c, k, 2), 1e-4f) << k << c;
    }
  }
}

// The changes are cleared before preparation, so both resultants are zero. A run with loads first
// leaves non-zero results, which the zero-load run must overwrite with exact zeros rather than
// leave or add to.
TEST(StressAnalysis, NoLoadAndNoChangeOverwritesEveryResultWithExactZeros) {
  auto p = hybrid_laminate();
  p->delta_temperature = 0.0f;
  p->delta_moisture = 0.0f;
  prepare_laminate(*p);
  const float loads[6] = {100, -50, 30, 5, -3, 2};
  set_loads(*p, loads);
  run_stress_analysis(*p);
  ASSERT_NE(p->ply_stress_12(1, 1, 1), 0.0f);

  p->mechanical_loads = Resultants{};
  run_stress_analysis(*p);
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(p->midplane_strains(i), 0.0f);
  for (int k = 1; k <= p->ply_count; ++k) {
    for (int face = 1; face <= 2; ++face) {
      for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(p->ply_stress_xy(c, k, face), 0.0f);
        EXPECT_EQ(p->ply_stress_12(c, k, face), 0.0f);
      }
    }
  }
}

TEST(StressAnalysis, SingularLaminateGivesNonFiniteResultsWithoutStopping) {
  // A material of zero thickness: [ABD] is zero and cannot be inverted.
  LaminateBuilder builder;
  Material foil = testing::carbon_epoxy();
  foil.thickness = 0.0f;
  int m = builder.material(foil);
  builder.plies(m, {0, 90}).temperatures(177.0f, 21.0f);
  auto p = builder.build();
  prepare_laminate(*p);
  const float loads[6] = {100, 0, 0, 0, 0, 0};
  set_loads(*p, loads);
  run_stress_analysis(*p);
  EXPECT_FALSE(std::isfinite(p->midplane_strains(1)));
  // Ply 2, face 2 is the top face of the laminate.
  EXPECT_FALSE(std::isfinite(p->ply_stress_12(1, 2, 2)));
}

// Classical lamination in double with exact angles and exact interface
// coordinates: [A], [D] and the thermal force resultants of a laminate of one
// material.
struct ReferenceLaminate {
  double a[3][3]{}, d[3][3]{}, thermal_n[3]{};
};

// Uses nu21 = nu12·E22/E11 for the reduced stiffnesses, the standard fourth-power rotation of Q,
// and the rotated expansion with engineering shear 2cs(alpha11 - alpha22). Plies are stacked
// upward from -h/2.
ReferenceLaminate reference(const Material& m, std::initializer_list<double> angles_deg,
                            double delta_t) {
  const double nu21 = double(m.nu12) * m.e22 / m.e11;
  const double den = 1 - nu21 * m.nu12;
  const double q11 = m.e11 / den, q12 = m.nu12 * double(m.e22) / den, q22 = m.e22 / den;
  const double q66 = m.g12, t = m.thickness;
  const double h = t * double(angles_deg.size());
  ReferenceLaminate r;
  int k = 0;
  for (double deg : angles_deg) {
    const double th = deg * std::numbers::pi / 180, c = std::cos(th), s = std::sin(th);
    double qb[3][3];
    qb[0][0] = q11 * c * c * c * c + 2 * (q12 + 2 * q66) * s * s * c * c + q22 * s * s * s * s;
    qb[1][1] = q11 * s * s * s * s + 2 * (q12 + 2 * q66) * s * s * c * c + q22 * c * c * c * c;
    qb[0][1] = qb[1][0] =
        (q11 + q22 - 4 * q66) * s * s * c * c + q12 * (c * c * c * c + s * s * s * s);
    qb[2][2] =
        (q11 + q22 - 2 * q12 - 2 * q66) * s * s * c * c + q66 * (c * c * c * c + s * s * s * s);
    qb[0][2] = qb[2][0] =
        (q11 - q12 - 2 * q66) * c * c * c * s + (q12 - q22 + 2 * q66) * c * s * s * s;
    qb[1][2] = qb[2][1] =
        (q11 - q12 - 2 * q66) * c * s * s * s + (q12 - q22 + 2 * q66) * c * c * c * s;
    const double alpha[3] = {c * c * m.alpha11 + s * s * m.alpha22,
                             s * s * m.alpha11 + c * c * m.alpha22,
                             2 * c * s * (double(m.alpha11) - m.alpha22)};
    // With 8 plies of thickness t, h = 8t. Ply 0 spans -4t to -3t and ply 7 spans 3t to 4t.
    const double z0 = -h / 2 + k * t, z1 = z0 + t;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        r.a[i][j] += qb[i][j] * (z1 - z0);
        r.d[i][j] += qb[i][j] * (z1 * z1 * z1 - z0 * z0 * z0) / 3;
        // The thermal force resultant adds delta_t · Qbar · alpha · thickness for every ply.
        r.thermal_n[i] += delta_t * qb[i][j] * alpha[j] * (z1 - z0);
      }
    }
    ++k;
  }
  return r;
}

// The reference angles spell out mirrored() as the stack followed by its reverse. [D] depends on
// stacking order, so a different mirroring would fail D11 to D66. The 2e-6 relative tolerance
// allows for float against double.
TEST(StressAnalysis, QuasiIsotropicCarbonEpoxyMatchesDoublePrecisionLamination) {
  LaminateBuilder builder;
  int m = builder.material(testing::carbon_epoxy());
  builder.plies(m, {0, 45, -45, 90}).mirrored().temperatures(177.0f, 21.0f);
  auto p = builder.build();
  prepare_laminate(*p);
  ReferenceLaminate ref =
      reference(testing::carbon_epoxy(), {0, 45, -45, 90, 90, -45, 45, 0}, -156.0);

  struct Value {
    const char* name;
    float actual;
    double expected;
  };
  const Value values[] = {
      {"A11", p->abd(1, 1), ref.a[0][0]},
      {"A12", p->abd(1, 2), ref.a[0][1]},
      {"A22", p->abd(2, 2), ref.a[1][1]},
      {"A66", p->abd(3, 3), ref.a[2][2]},
      {"D11", p->abd(4, 4), ref.d[0][0]},
      {"D12", p->abd(4, 5), ref.d[0][1]},
      {"D16", p->abd(4, 6), ref.d[0][2]},
      {"D66", p->abd(6, 6), ref.d[2][2]},
      {"Nxx", p->thermal_resultants(1), ref.thermal_n[0]},
      {"Nyy", p->thermal_resultants(2), ref.thermal_n[1]},
  };
  for (const Value& v : values)
    EXPECT_NEAR(v.actual, v.expected, 2e-6 * std::fabs(v.expected)) << v.name;
  // In-plane isotropy: equal biaxial thermal pull, no thermal shear.
  EXPECT_NEAR(p->thermal_resultants(1), p->thermal_resultants(2),
              1e-6f * std::fabs(p->thermal_resultants(1)));
  EXPECT_NEAR(p->thermal_resultants(3), 0.0f, 1e-6f * std::fabs(p->thermal_resultants(1)));
}

}  // namespace
}  // namespace quarven
