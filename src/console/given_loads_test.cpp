#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "console/console_analyses.h"
#include "records/fatal_error.h"
#include "reports/answer_report.h"
#include "support/analysis_fixture.h"

namespace quarven {
namespace {

using fixtures::carbon_epoxy;
using fixtures::envelope_problem;
using fixtures::kCriteria;
using fixtures::kCuredAndDamp;
using fixtures::kNoChange;
using fixtures::kQuasiIsotropic;
using fixtures::ScriptedConsole;
using fixtures::WorkingFolder;

void set_unit_loads(LaminateProblem& p, const std::vector<float>& loads) {
  for (int j = 1; j <= 6; ++j) p.unit_loads(j) = loads[size_t(j - 1)];
}

// A single 0-degree ply in tension along the fibres: the stress is Nxx / t
// along the fibres, so with no temperature change the factor is the plain
// strength ratio 1000 / (1 / 0.125) = 125.
TEST(GivenLoads, ConsoleSummaryOfAFibreFailure) {
  WorkingFolder folder;
  auto p = carbon_epoxy({0}, MAXIMUM_STRESS);
  p->strengths(1).sig11_tension = 1000.0f;
  set_unit_loads(*p, {1, 0, 0, 0, 0, 0});
  ScriptedConsole c;
  analyse_given_loads(*p, c.console);

  EXPECT_NEAR(p->load_factor, 125.0f, 1e-3f);
  EXPECT_EQ(c.output.str(),
            fixtures::joined({
                "",
                "",
                " LA LAMINA NO  1 FALLARIA SI LAS CARGAS UNIDAD",
                "  SE INCREMENTAN POR UN FACTOR DE   0.125E+03",
                "",
                "  0, DICHO DE OTRO MODO, LA LAMINA  1 FALLARA SI LAS CARGAS SE INCREMENTAN",
                "  HASTA LOS SIGUIENTES VALORES:",
                "",
                "    Nxx        Nyy        Nxy        Mxx        Myy        Mxy",
                " 0.125E+03  0.000E+00  0.000E+00  0.000E+00  0.000E+00  0.000E+00",
                "",
                "",
                "  UNA DETALLADA DESCRIPCION DE LOS RESULTADOS HAN SIDO'  GUARDADOS EN EL "
                "ARCHIVO: \"Answer.txt\"",
                "",
            }) + fixtures::pause_prompt());
  EXPECT_TRUE(std::filesystem::exists("Answer.txt"));
}

// The report shows the problem as entered and the state at failure: unit
// loads as typed, failure loads as products, the prepared (non-zero)
// thermal and moisture resultants, the changes as entered.
TEST(GivenLoads, RecordAtFailureHoldsThePreparedEnvironmentAndTheReportShowsIt) {
  for (int criterion : kCriteria) {
    SCOPED_TRACE(criterion);
    WorkingFolder folder;
    auto p = carbon_epoxy(kQuasiIsotropic, criterion, kCuredAndDamp);
    const auto prepared = std::make_unique<LaminateProblem>(*p);
    set_unit_loads(*p, {1, -0.5f, 0, 2, 0, 0.25f});
    ScriptedConsole c;
    analyse_given_loads(*p, c.console);

    ASSERT_GE(p->critical_ply, 1);
    ASSERT_LE(p->critical_ply, 8);
    EXPECT_EQ(p->delta_temperature, -99.0f);
    EXPECT_EQ(p->delta_moisture, 0.5f);
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(p->thermal_resultants(j), prepared->thermal_resultants(j)) << j;
      EXPECT_EQ(p->moisture_resultants(j), prepared->moisture_resultants(j)) << j;
      EXPECT_EQ(p->failure_loads(j), static_cast<float>(double(p->load_factor) * p->unit_loads(j)))
          << j;
      EXPECT_EQ(p->mechanical_loads(j), p->failure_loads(j)) << j;
    }
    EXPECT_NE(p->thermal_resultants(1), 0.0f);
    EXPECT_NE(p->moisture_resultants(1), 0.0f);
    EXPECT_EQ(p->unit_loads(2), -0.5f);
    EXPECT_EQ(p->failure_loads(3), 0.0f);  // a zero unit load fails at zero

    // The stresses reported are those of the failure loads with the residual
    // part: a fresh stress analysis of the prepared record agrees.
    for (int j = 1; j <= 6; ++j) prepared->mechanical_loads(j) = p->failure_loads(j);
    run_stress_analysis(*prepared);
    for (int k = 1; k <= p->ply_count; ++k) {
      for (int face = 1; face <= 2; ++face) {
        for (int comp = 1; comp <= 3; ++comp) {
          EXPECT_EQ(p->ply_stress_12(comp, k, face), prepared->ply_stress_12(comp, k, face));
        }
      }
    }

    std::ostringstream report;
    write_results_report(report, *p);
    EXPECT_EQ(fixtures::read_file("Answer.txt"), report.str());
  }
}

// At the failure loads the critical ply reaches the maximum-stress surface
// and no ply lies beyond it.
TEST(GivenLoads, CriticalPlyReachesItsStrengthUnderMaximumStress) {
  WorkingFolder folder;
  auto p = carbon_epoxy(kQuasiIsotropic, MAXIMUM_STRESS, kCuredAndDamp);
  set_unit_loads(*p, {1, 0.3f, 0, 0, 0, 0});
  ScriptedConsole c;
  analyse_given_loads(*p, c.console);

  const MaterialStrength& s = p->strengths(1);
  auto utilisation = [&](int k, int face) {
    const float s1 = p->ply_stress_12(1, k, face);
    const float s2 = p->ply_stress_12(2, k, face);
    const float s6 = p->ply_stress_12(3, k, face);
    return std::max({s1 > 0 ? s1 / s.sig11_tension : -s1 / s.sig11_compression,
                     s2 > 0 ? s2 / s.sig22_tension : -s2 / s.sig22_compression,
                     std::fabs(s6) / s.sig12_shear});
  };
  float highest = 0;
  for (int k = 1; k <= p->ply_count; ++k) {
    for (int face = 1; face <= 2; ++face) {
      EXPECT_LE(utilisation(k, face), 1.0f + 1e-4f) << "ply " << k;
      highest = std::max(highest, utilisation(k, face));
    }
  }
  EXPECT_NEAR(highest, 1.0f, 1e-4f);
  EXPECT_NEAR(std::max(utilisation(p->critical_ply, 1), utilisation(p->critical_ply, 2)), 1.0f,
              1e-4f);
}

// Superposition: doubling every unit load halves the factor and leaves the
// failure loads and the critical ply as they were.
TEST(GivenLoads, DoublingTheUnitLoadsHalvesTheFactor) {
  const std::vector<float> loads{1, -0.4f, 0.2f, 0, 0.05f, 0};
  for (int criterion : kCriteria) {
    for (const auto& environment : {kNoChange, kCuredAndDamp}) {
      SCOPED_TRACE(::testing::Message()
                   << "criterion " << criterion << ", change " << environment.moisture);
      WorkingFolder folder;
      auto single = carbon_epoxy(kQuasiIsotropic, criterion, environment);
      auto doubled = std::make_unique<LaminateProblem>(*single);
      set_unit_loads(*single, loads);
      std::vector<float> twice;
      for (float l : loads) twice.push_back(2 * l);
      set_unit_loads(*doubled, twice);
      ScriptedConsole c1, c2;
      analyse_given_loads(*single, c1.console);
      analyse_given_loads(*doubled, c2.console);

      EXPECT_NEAR(doubled->load_factor, single->load_factor / 2, 1e-5f * single->load_factor);
      EXPECT_EQ(doubled->critical_ply, single->critical_ply);
      for (int j = 1; j <= 6; ++j) {
        EXPECT_NEAR(doubled->failure_loads(j), single->failure_loads(j),
                    1e-5f * std::fabs(single->failure_loads(1)))
            << j;
      }
      EXPECT_EQ(doubled->failure_loads(4), 0.0f);
    }
  }
}

}  // namespace
}  // namespace quarven
