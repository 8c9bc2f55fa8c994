#include "analysis/envelope.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/analysis.h"
#include "console/console_analyses.h"
#include "records/fatal_error.h"
#include "support/analysis_fixture.h"

namespace quarven {
namespace {

using fixtures::carbon_epoxy;
using fixtures::envelope_problem;
using fixtures::kCuredAndDamp;
using fixtures::kNoChange;
using fixtures::records_of;
using fixtures::ScriptedConsole;
using fixtures::WorkingFolder;

using fixtures::kCriteria;
using fixtures::kUnbalanced;

const std::vector<std::string> kTitles[] = {
    {},
    {"          **PROGRAMA QUARVEN***", " PREDICCION DEL FALLO DEL LAMINADO BASANDOSE EN EL",
     "      CRITERIO DE TENSION MAXIMA", "", ""},
    {"          **PROGRAMA QUARVEN***", " PREDICCION DEL FALLO DEL LAMINADO BASANDOSE EN EL",
     "      CRITERIO DE FALLO DE TSAI-HILL", "", ""},
    {"          **PROGRAMA QUARVEN***", " PREDICCION DEL FALLO DEL LAMINADO BASANDOSE EN EL",
     "      CRITERIO DE FALLO DE TSAI-WU", "", ""},
};

TEST(EnvelopeFile, TitleTemperaturesHeadingsAndOneRecordPerPoint) {
  const struct {
    int criterion, first, second;
    const char* heading1;
    const char* heading2;
    size_t data_length;
  } cases[] = {
      {MAXIMUM_STRESS, 1, 6, "                                   FAILED  FAILURE",
       "        Nxx             Mxy        LAMINA    TIPO", 49},
      {TSAI_HILL, 1, 6, "                                   FAILED",
       "        Nxx             Mxy        LAMINA", 38},
      {TSAI_WU, 6, 1, "                                   FAILED",
       "        Mxy             Nxx        LAMINA", 38},
      {TSAI_WU, 2, 3, "                                   FAILED",
       "        Nyy             Nxy        LAMINA", 38},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "criterion " << c.criterion << ", plane " << c.first << "-" << c.second);
    WorkingFolder folder;
    auto p = envelope_problem(c.criterion, kCuredAndDamp, c.first, c.second);
    ScriptedConsole console;
    generate_failure_envelope(*p, console.console);

    const std::vector<std::string> records = records_of(fixtures::read_file("Envelop.txt"));
    ASSERT_EQ(records.size(), 2014u);
    std::vector<std::string> head(records.begin(), records.begin() + 13);
    std::vector<std::string> expected = kTitles[c.criterion];
    expected.insert(
        expected.end(),
        {"  TEMPERATURA A LA CUAL EL LAMINADO ESTA LIBRE DE TENSIONES =  120.0 GRADOS",
         "  TEMPERATURA DE SERVICIO =   21.0 GRADOS", "  VARIACION DE TEMPERATURA =  -99.0 GRADOS",
         "  VARIACION DEL CONTENIDO DE HUMEDAD = 0.50%", "", "", c.heading1, c.heading2});
    EXPECT_EQ(head, expected);

    // Each data record is the point kept in the record: first and second
    // value in E13.7, the ply in columns 37-38, the failure type after it.
    for (int i = 1; i <= ENVELOPE_POINT_COUNT; ++i) {
      const std::string& r = records[size_t(12 + i)];
      const EnvelopePoint& point = p->envelope_points(i);
      ASSERT_EQ(r.size(), c.data_length) << "point " << i << ": " << r;
      EXPECT_EQ(r.substr(0, 3), "   ");
      // Seven significant digits printed.
      EXPECT_NEAR(std::stof(r.substr(3, 13)), point.first_value,
                  6e-7f * std::fabs(point.first_value))
          << r;
      EXPECT_NEAR(std::stof(r.substr(19, 13)), point.second_value,
                  6e-7f * std::fabs(point.second_value))
          << r;
      EXPECT_EQ(std::stoi(r.substr(36, 2)), point.critical_ply) << r;
      if (c.criterion == MAXIMUM_STRESS) {
        EXPECT_EQ(r.substr(38, 5), "     ");
        EXPECT_EQ(r.substr(43), FAILURE_MODE_TEXTS[point.failure_mode]) << r;
      }
    }
    // The changes are back as entered after the load-only sweep.
    EXPECT_EQ(p->delta_temperature, -99.0f);
    EXPECT_EQ(p->delta_moisture, 0.5f);
  }
}

TEST(EnvelopeFile, ConsoleShowsOnlyTheClosingMessageAndThePause) {
  WorkingFolder folder;
  auto p = envelope_problem(MAXIMUM_STRESS, kNoChange);
  ScriptedConsole console;
  generate_failure_envelope(*p, console.console);
  EXPECT_EQ(console.output.str(),
            fixtures::joined({"", " TRABAJO TERMINADO CON NORMALIDAD",
                              " RESULTADOS GUARDADOS EN EL ARCHIVO: \"Envelop.txt\"",
                              " (DIBUJE LOS RESULTADOS DE ESTE ARCHIVO PARA CREAR UNA SUPERFICIE "
                              "DE FALLO)"}) +
                fixtures::pause_prompt());
}

// Tsai-Hill takes the strengths on the side the load drives each ply
// towards. Heated by 200 degrees, a cross-ply whose transverse compression
// strength is the weaker holds its residual stresses while Nxx pulls (the
// tension strength applies) and fails under them alone once Nxx pushes: the
// residual failure shows only at the second axis run, and still ends the
// analysis with the notice and no file.
TEST(EnvelopeTrace, ResidualFailureAtALaterAxisRunEndsTheAnalysis) {
  WorkingFolder folder;
  auto p = carbon_epoxy({0, 90, 90, 0}, TSAI_HILL, {20.0f, 220.0f, 0.0f});
  p->strengths(1).sig22_tension = 246.0f;
  p->strengths(1).sig22_compression = 40.0f;
  p->envelope_first = 1;
  p->envelope_second = 2;
  auto traced = std::make_unique<LaminateProblem>(*p);
  const EnvelopeTrace t = trace_failure_envelope(*traced);
  EXPECT_TRUE(t.fails_without_load);
  EXPECT_GT(t.f1p, 0.0f);  // the first axis run found a load factor

  ScriptedConsole console;
  generate_failure_envelope(*p, console.console);
  const std::string heading =
      fixtures::joined({"                     ***LO SIENTO!!***", "",
                        "   DE ACUERDO CON EL CRITERIO DE FALLO POR TSAI-HILL,"});
  EXPECT_EQ(console.output.str().substr(0, heading.size()), heading);
  EXPECT_FALSE(std::filesystem::exists("Envelop.txt"));
}

}  // namespace
}  // namespace quarven
