// Whole runs of quarven-plot: the real executable on result files in a
// temporary folder.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_quarven.h"
#include "support/plot_fixture.h"

namespace quarven::e2e {
namespace {

struct PlotRun {
  int exit_status = -1;
  std::string errors;
};

// Runs quarven-plot in `folder` with the arguments; standard error is kept.
PlotRun run_plot_command(const TempFolder& folder, const std::vector<std::string>& args) {
  std::string errors_file = (folder.path() / ".stderr").string();
  pid_t child = fork();
  if (child == 0) {
    if (chdir(folder.path().c_str()) != 0) _exit(126);
    int err = open(errors_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int null = open("/dev/null", O_RDWR);
    if (err < 0 || null < 0) _exit(126);
    dup2(null, 0);
    dup2(null, 1);
    dup2(err, 2);
    std::vector<char*> argv = {const_cast<char*>(QUARVEN_PLOT_EXE)};
    for (const auto& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(QUARVEN_PLOT_EXE, argv.data());
    _exit(127);
  }
  PlotRun run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    run.exit_status = WEXITSTATUS(status);
  }
  run.errors = folder.read_file(".stderr");
  return run;
}

TEST(PlotExecutable, DrawsBothResultFilesBesideThem) {
  TempFolder folder;
  folder.write_file("Envelop.txt", plot::testing::envelope_text());
  folder.write_file("Answer.txt", plot::testing::report_text());
  for (const char* name : {"Envelop", "Answer"}) {
    PlotRun run = run_plot_command(folder, {std::string(name) + ".txt"});
    EXPECT_EQ(run.exit_status, 0) << name;
    EXPECT_EQ(run.errors, "") << name;
    std::string svg = folder.read_file(std::string(name) + ".svg");
    EXPECT_EQ(plot::testing::xml_problem(svg), "") << name;
  }
  PlotRun run = run_plot_command(folder, {"Envelop.txt", "-o", "envelope.svg"});
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(folder.read_file("envelope.svg"), folder.read_file("Envelop.svg"));
}

TEST(PlotExecutable, ExitStatusOfFailures) {
  TempFolder folder;
  folder.write_file("Envelop.txt", plot::testing::first_lines(plot::testing::envelope_text(), 20));
  PlotRun run = run_plot_command(folder, {"Envelop.txt"});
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
