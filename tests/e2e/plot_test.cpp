// Whole runs of quarven-plot: the real executable on result files in a
// temporary folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_quarven.h"
#include "support/plot_fixture.h"

namespace quarven::e2e {
namespace {

RunResult run_plot_command(const TempFolder& folder, const std::vector<std::string>& args) {
  return run_quarven_plot(folder.path(), args);
}

TEST(PlotExecutable, DrawsBothResultFilesBesideThem) {
  TempFolder folder;
  folder.write_file("Envelop.txt", plot::testing::envelope_text());
  folder.write_file("Answer.txt", plot::testing::report_text());
  for (const char* name : {"Envelop", "Answer"}) {
    RunResult run = run_plot_command(folder, {std::string(name) + ".txt"});
    EXPECT_EQ(run.exit_status, 0) << name;
    EXPECT_EQ(run.errors, "") << name;
    std::string svg = folder.read_file(std::string(name) + ".svg");
    EXPECT_EQ(plot::testing::xml_problem(svg), "") << name;
  }
  RunResult run = run_plot_command(folder, {"Envelop.txt", "-o", "envelope.svg"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(folder.read_file("envelope.svg"), folder.read_file("Envelop.svg"));
}

TEST(PlotExecutable, ExitStatusOfFailures) {
  TempFolder folder;
  folder.write_file("Envelop.txt", plot::testing::first_lines(plot::testing::envelope_text(), 20));
  RunResult run = run_plot_command(folder, {"Envelop.txt"});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors,
            "quarven-plot: Envelop.txt:21: the file ends after 7 of the 2001 envelope points "
            "(truncated)\n");
  EXPECT_FALSE(folder.has_file("Envelop.svg"));

  run = run_plot_command(folder, {});
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_NE(run.errors.find("usage: quarven-plot"), std::string::npos);
}

}  // namespace
}  // namespace quarven::e2e
