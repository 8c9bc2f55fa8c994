// A laminate that fails under the residual stresses alone: the notice worded
// for the criterion, in either analysis, and no result file.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "console/console_analyses.h"
#include "support/analysis_fixture.h"

namespace quarven {
namespace {

using fixtures::ScriptedConsole;
using fixtures::WorkingFolder;

// Cooled by 500 degrees, the transverse plies crack before any load.
std::unique_ptr<LaminateProblem> cracked_by_cooling(int criterion) {
  return fixtures::carbon_epoxy({0, 90, 90, 0}, criterion, {520.0f, 20.0f, 0.0f});
}

const struct {
  int criterion;
  const char* heading;
} kNotices[] = {
    {MAXIMUM_STRESS, "  DE ACUERDO CON EL CRITERIO  DE FALLO POR ESFUERZO MAXIMO,"},
    {TSAI_HILL, "   DE ACUERDO CON EL CRITERIO DE FALLO POR TSAI-HILL,"},
    {TSAI_WU, "   DE ACUERDO CON EL CRITERIO DE FALLO POR TSAI-WU,"},
};

std::string notice(const char* heading) {
  return fixtures::joined({
      "                     ***LO SIENTO!!***",
      "",
      heading,
      "  Y BASANDOSE EN LAS PROPIEDADES DE LOS MATERIALES, SECUENCIA",
      "  DE APILADO, CAMBIO DE TEMPERATURA, Y CAMBIOS DE HUMEDAD QUE",
      "  SE HAN DEFINIDO POR EL USUARIO, EL FALLO DE LA PRIMERA CAPA",
      "  HA SIDO PREDICHO ANTES DE LA APLICACION DE NINGUNA CARGA EXTERNA",
      "",
      "  ESTE PROGRAMA NO PUEDE DETERMINAR LAS CARGAS DE FALLO DE LA PRIMERA",
      "  LAMINA PARA ESTE PROBLEMA",
      "",
      "",
  });
}

TEST(ResidualFailure, NoticeNamesTheCriterion) {
  for (const auto& n : kNotices) {
    std::ostringstream out;
    print_residual_failure_notice(out, n.criterion);
    EXPECT_EQ(out.str(), notice(n.heading)) << n.criterion;
  }
}

// In both analyses: the notice for the criterion, then only the pause; no
// result file is created, and one left by an earlier run is not touched.
TEST(ResidualFailure, EndsEitherAnalysisWithTheNoticeAndNoResultFile) {
  const struct {
    const char* file;
    void (*analyse)(LaminateProblem&, Console&);
  } analyses[] = {{"Answer.txt", analyse_given_loads}, {"Envelop.txt", generate_failure_envelope}};
  for (const auto& analysis : analyses) {
    for (const auto& n : kNotices) {
      for (bool earlier_file : {false, true}) {
        SCOPED_TRACE(::testing::Message() << analysis.file << ", criterion " << n.criterion
                                          << (earlier_file ? ", earlier file" : ""));
        WorkingFolder folder;
        if (earlier_file) fixtures::write_file(analysis.file, "DE UNA EJECUCION ANTERIOR\r\n");
        auto p = cracked_by_cooling(n.criterion);
        p->unit_loads(1) = 1.0f;
        p->envelope_first = 1;
        p->envelope_second = 2;
        ScriptedConsole c;
        analysis.analyse(*p, c.console);

        EXPECT_EQ(p->critical_ply, FAILS_WITHOUT_LOAD);
        EXPECT_EQ(c.output.str(), notice(n.heading) + fixtures::pause_prompt());
        if (earlier_file) {
          EXPECT_EQ(fixtures::read_file(analysis.file), "DE UNA EJECUCION ANTERIOR\r\n");
        } else {
          EXPECT_FALSE(std::filesystem::exists(analysis.file));
        }
      }
    }
  }
}

}  // namespace
}  // namespace quarven
