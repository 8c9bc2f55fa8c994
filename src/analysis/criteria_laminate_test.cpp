// The criteria beyond the console's three on a laminate under load with the
// residual stresses of curing and moisture: the factor each reports is where
// the failure measure of the critical face reaches 1, and no face of any ply
// reaches it before. The measures are written out here from their
// published forms, apart from the criteria's own code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "analysis/analysis.h"
#include "analysis/outcome.h"
#include "support/analysis_fixture.h"

namespace quarven {
namespace {

// The largest failure measure found and the mode that gives it. With zero stress the value stays 0
// and the mode stays empty.
struct Measure {
  double value = 0;
  std::string mode;
};

// In-plane stresses in the ply's material axes: along the fibres, across them, and in-plane shear.
struct Stress {
  double s1, s2, s6;
};

// Strains come from the stresses through the in-plane compliance, and each allowable is its
// strength divided by its modulus. Each strain is divided by its tension or compression allowable
// according to its sign. On equal ratios the earlier mode is kept, because only a strictly larger
// value replaces the worst.
Measure max_strain(const Material& m, const MaterialStrength& x, Stress s) {
  const double e[3] = {s.s1 / m.e11 - m.nu12 * s.s2 / m.e11, -m.nu12 * s.s1 / m.e11 + s.s2 / m.e22,
                       s.s6 / m.g12};
  const double t[3] = {x.sig11_tension / double(m.e11), x.sig22_tension / double(m.e22),
                       x.sig12_shear / double(m.g12)};
  const double c[3] = {x.sig11_compression / double(m.e11), x.sig22_compression / double(m.e22),
                       x.sig12_shear / double(m.g12)};
  const char* names[3] = {"FIBER", "MATRIX", "SHEAR"};
  Measure worst;
  for (int k = 0; k < 3; ++k) {
    const double v = e[k] >= 0 ? e[k] / t[k] : -e[k] / c[k];
    if (v > worst.value) worst = {v, names[k]};
  }
  return worst;
}

Measure hashin(const MaterialStrength& x, Stress s) {
  // With this transverse shear strength of Yc/2, the factor (Yc/(2*st))^2 - 1 on the linear term
  // is 0. Matrix compression then reduces to (s2/Yc)^2 plus the shear term.
  const double st = x.sig22_compression / 2.0;
  const double shear = (s.s6 / x.sig12_shear) * (s.s6 / x.sig12_shear);
  Measure worst;
  auto take = [&](double v, const char* mode) {
    if (v > worst.value) worst = {v, mode};
  };
  if (s.s1 > 0) take(std::pow(s.s1 / x.sig11_tension, 2) + shear, "FIBER-TENSION");
  if (s.s1 < 0) take(std::pow(s.s1 / x.sig11_compression, 2), "FIBER-COMPRESSION");
  if (s.s2 >= 0) take(std::pow(s.s2 / x.sig22_tension, 2) + shear, "MATRIX-TENSION");
  if (s.s2 < 0) {
    const double yc = x.sig22_compression;
    take(std::pow(s.s2 / (2 * st), 2) + (std::pow(yc / (2 * st), 2) - 1) * s.s2 / yc + shear,
         "MATRIX-COMPRESSION");
  }
  return worst;
}

// The fibre measure is a linear stress ratio whose strength follows the sign of s1. The
// inter-fibre measure is chosen by the sign of s2 and then by the ratio of s2 to s6. The larger of
// the two is returned, and the fibre mode wins a tie.
Measure puck(const MaterialStrength& x, Stress s) {
  const double pp = 0.35f, pm = 0.30f;
  const double S = x.sig12_shear, yt = x.sig22_tension, yc = x.sig22_compression;
  // ra is the transverse compression resistance of the action plane. Together with pmm and t21c it
  // fixes the boundary between modes B and C.
  const double ra = S / (2 * pm) * (std::sqrt(1 + 2 * pm * yc / S) - 1);
  const double pmm = pm * ra / S;
  const double t21c = S * std::sqrt(1 + 2 * pmm);
  Measure worst = s.s1 >= 0 ? Measure{s.s1 / x.sig11_tension, "FIBER-TENSION"}
                            : Measure{-s.s1 / x.sig11_compression, "FIBER-COMPRESSION"};
  Measure iff;
  if (s.s2 >= 0) {
    iff = {
        std::sqrt(std::pow(s.s6 / S, 2) + std::pow(1 - pp * yt / S, 2) * std::pow(s.s2 / yt, 2)) +
            pp * s.s2 / S,
        "IFF-A"};
  } else if (std::fabs(s.s2 / s.s6) <= ra / t21c) {
    iff = {(std::sqrt(s.s6 * s.s6 + std::pow(pm * s.s2, 2)) + pm * s.s2) / S, "IFF-B"};
  } else {
    iff = {(std::pow(s.s6 / (2 * (1 + pmm) * S), 2) + std::pow(s.s2 / yc, 2)) * yc / -s.s2,
           "IFF-C"};
  }
  return iff.value > worst.value ? iff : worst;
}

TEST(CriteriaOnALaminate, FactorWhereTheCriticalFaceReachesOneUnderResidualStresses) {
  const Resultants loads[] = {
      Resultants{{100, 0, 0, 0, 0, 0}}, Resultants{{-100, 0, 50, 0, 0, 0}},
      Resultants{{0, 30, 20, 0, 0, 0}}, Resultants{{0, -80, 0, 0, 0, 0}},
      Resultants{{0, 0, 0, 5, -2, 1}},  Resultants{{-40, -40, 60, 0, 0, 0}},
  };
  // For each of the three criteria, every one of the six loads is analysed on a fresh fixture.
  for (const int criterion : {MAXIMUM_STRAIN, HASHIN, PUCK}) {
    for (const Resultants& load : loads) {
      SCOPED_TRACE(::testing::Message() << "criterion " << criterion << ", Nxx " << load(1)
                                        << " Nyy " << load(2) << " Mxx " << load(4));
      auto p = fixtures::carbon_epoxy(fixtures::kUnbalanced, criterion, fixtures::kCuredAndDamp);
      set_up_load_only(*p);
      p->mechanical_loads = load;
      run_stress_analysis(*p);
      apply_criterion(*p);
      ASSERT_GE(p->critical_ply, 1);
      ASSERT_LE(p->critical_ply, p->ply_count);
      const double t = p->load_factor;
      // The residual stress plus `factor` times the unit-load stress on one face, judged by the
      // criterion under test.
      auto measure = [&](int ply, int face, double factor) {
        const Material& m = p->materials(p->plies(ply).material);
        const MaterialStrength& x = p->strengths(p->plies(ply).material);
        Stress s{};
        // The pointers let the 1-based loop over stress components fill s1, s2 and s6 in order.
        double* c[3] = {&s.s1, &s.s2, &s.s6};
        for (int k = 1; k <= 3; ++k) {
          *c[k - 1] = double(p->residual_stress_12(k, ply, face)) +
                      factor * double(p->ply_stress_12(k, ply, face));
        }
        return criterion == MAXIMUM_STRAIN ? max_strain(m, x, s)
               : criterion == HASHIN       ? hashin(x, s)
                                           : puck(x, s);
      };
      bool residual = false;
      for (int ply = 1; ply <= p->ply_count; ++ply) {
        for (int face = 1; face <= FACES; ++face) {
          // Just below the reported factor, no face of any ply may yet reach 1.
          EXPECT_LT(measure(ply, face, t * (1 - 1e-6)).value, 1) << ply << " " << face;
          // This makes sure the fixture really carries transverse residual stress, so the residual
          // term is exercised.
          residual = residual || p->residual_stress_12(2, ply, face) != 0;
        }
      }
      EXPECT_TRUE(residual);
      // Just above the factor, the critical face must reach 1 in the mode the criterion reported.
      const Measure at = measure(p->critical_ply, p->critical_face, t * (1 + 1e-6));
      EXPECT_GE(at.value, 1);
      EXPECT_EQ(std::string(failure_mode_name(p->failure_mode)), at.mode);
    }
  }
}

}  // namespace
}  // namespace quarven
