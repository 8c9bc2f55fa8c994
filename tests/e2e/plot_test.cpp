// Whole runs of quarven-plot: the real executable on result files in a
// temporary folder, those of a quarven run among them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_runs.h"
#include "run_quarven.h"
#include "session.h"
#include "support/plot_fixture.h"

namespace quarven::e2e {
namespace {

TEST(PlotExecutable, DrawsBothResultFilesBesideThem) {
  TempFolder folder;
  folder.write_file("Envelop.txt", pictures::testing::envelope_text());
  folder.write_file("Answer.txt", pictures::testing::report_text());
  for (const char* name : {"Envelop", "Answer"}) {
    RunResult run = run_quarven_plot(folder.path(), {std::string(name) + ".txt"});
    EXPECT_EQ(run.exit_status, 0) << name;
    EXPECT_EQ(run.errors, "") << name;
    std::string svg = folder.read_file(std::string(name) + ".svg");
    EXPECT_EQ(pictures::testing::xml_problem(svg), "") << name;
  }
  RunResult run = run_quarven_plot(folder.path(), {"Envelop.txt", "-o", "envelope.svg"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(folder.read_file("envelope.svg"), folder.read_file("Envelop.svg"));
}

// quarven's own result files, as a user draws them after a run: the report
// of the example laminate under Nxx = 1, then its envelope in Nxx-Mxy.
TEST(PlotExecutable, DrawsTheResultFilesOfAQuarvenRun) {
  TempFolder folder;
  copy_example_files(folder);
  RunResult given = run_quarven(folder.path(), given_loads_run("1 0 0 0 0 0", 3));
  ASSERT_EQ(given.exit_status, 0) << given.errors;
  RunResult envelope = run_quarven(folder.path(), envelope_run(1, 6, 1));
  ASSERT_EQ(envelope.exit_status, 0) << envelope.errors;

  for (const char* name : {"Answer", "Envelop"}) {
    RunResult plot = run_quarven_plot(folder.path(), {std::string(name) + ".txt"});
    EXPECT_EQ(plot.exit_status, 0) << name;
    EXPECT_EQ(plot.errors, "") << name;
    EXPECT_EQ(pictures::testing::xml_problem(folder.read_file(std::string(name) + ".svg")), "")
        << name;
  }
  // The stress picture names the ply and the factor the console gave.
  auto trimmed = [](const std::string& text) { return text.substr(text.find_first_not_of(' ')); };
  const std::string ply = trimmed(between(given.output, " LA LAMINA NO ", " FALLARIA").substr(14));
  const std::string factor =
      trimmed(between(given.output, "  SE INCREMENTAN POR UN FACTOR DE ", "\r\n").substr(34));
  EXPECT_TRUE(
      contains(folder.read_file("Answer.svg"),
               "Load factor at first-ply failure: " + factor + "; failing ply " + ply + " of 8"))
      << factor << " " << ply;
  // The envelope picture: the plane chosen and one closed curve through
  // every point.
  const std::string picture = folder.read_file("Envelop.svg");
  EXPECT_TRUE(contains(picture, "id=\"x-label\""));
  EXPECT_TRUE(contains(picture, ">Nxx</text>"));
  EXPECT_TRUE(contains(picture, ">Mxy</text>"));
  EXPECT_TRUE(contains(picture, "CRITERIO DE TENSION MAXIMA</text>"));
  const size_t curve = picture.find("<path id=\"envelope\" d=\"");
  ASSERT_NE(curve, std::string::npos);
  const std::string d = picture.substr(curve, picture.find("\"", curve + 23) - curve);
  EXPECT_EQ(occurrences(d, "M") + occurrences(d, " L"), 2001);
}

TEST(PlotExecutable, ExitStatusOfFailures) {
  TempFolder folder;
  folder.write_file("Envelop.txt",
                    pictures::testing::first_lines(pictures::testing::envelope_text(), 20));
  RunResult run = run_quarven_plot(folder.path(), {"Envelop.txt"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors,
            "quarven-plot: Envelop.txt:21: the file ends after 7 of the 2001 envelope points "
            "(truncated)\n");
  EXPECT_FALSE(folder.has_file("Envelop.svg"));

  run = run_quarven_plot(folder.path(), {});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.errors.find("usage: quarven-plot"), std::string::npos);
}

}  // namespace
}  // namespace quarven::e2e
