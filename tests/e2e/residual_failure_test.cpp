// Whole runs of a laminate that fails under the residual stresses alone:
// cooled by 500 degrees, the 90-degree plies of the example laminate crack
// before any load. Either analysis shows the notice of the chosen criterion
// and the pause, writes no result file and leaves an earlier one as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_runs.h"
#include "run_quarven.h"

namespace quarven::e2e {
namespace {

TEST(ResidualFailureRun, NoticeOfTheCriterionAndNoResultFileInEitherAnalysis) {
  const struct {
    int criterion;
    const char* heading;
  } criteria[] = {
      {1, "  DE ACUERDO CON EL CRITERIO  DE FALLO POR ESFUERZO MAXIMO,"},
      {2, "   DE ACUERDO CON EL CRITERIO DE FALLO POR TSAI-HILL,"},
      {3, "   DE ACUERDO CON EL CRITERIO DE FALLO POR TSAI-WU,"},
  };
  for (bool envelope : {false, true}) {
    const char* result = envelope ? "Envelop.txt" : "Answer.txt";
    for (const auto& c : criteria) {
      for (bool earlier : {false, true}) {
        SCOPED_TRACE(::testing::Message() << result << ", criterion " << c.criterion
                                          << (earlier ? ", an earlier file" : ""));
        TempFolder folder;
        copy_example_files(folder);
        if (earlier) folder.write_file(result, "DE UNA EJECUCION ANTERIOR\r\n");
        const std::string input =
            envelope ? envelope_run(1, 2, c.criterion, "520", "20", "0")
                     : given_loads_run("1 0 0 0 0 0", c.criterion, "520", "20", "0");
        RunResult run = run_quarven(folder.path(), input);
        ASSERT_FALSE(run.timed_out);
        EXPECT_EQ(run.exit_status, 0) << run.errors;
        const std::vector<std::string> out = split_records(run.output);
        const size_t notice = find_record(out, "                     ***LO SIENTO!!***");
        ASSERT_LT(notice + 11, out.size());
        EXPECT_EQ(out[notice + 2], c.heading);
        EXPECT_EQ(out[notice + 9], "  LAMINA PARA ESTE PROBLEMA");
        EXPECT_EQ(out.size(), notice + 13) << "only the pause prompt follows";
        if (earlier) {
          EXPECT_EQ(folder.read_file(result), "DE UNA EJECUCION ANTERIOR\r\n");
        } else {
          EXPECT_FALSE(folder.has_file(result));
        }
      }
    }
  }
}

}  // namespace
}  // namespace quarven::e2e
