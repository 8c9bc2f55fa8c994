// Every command prints the project's version for --version and does
// nothing else: no dialogue, no file in the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_quarven.h"

namespace quarven::e2e {
namespace {

TEST(Version, EveryCommandPrintsTheProjectsVersionAndNothingElse) {
  const struct {
    const char* executable;
    const char* name;
  } commands[] = {
      {QUARVEN_EXE, "quarven"},
      {QUARVEN_PLOT_EXE, "quarven-plot"},
      {QUARVEN_BATCH_EXE, "quarven-batch"},
      {QUARVEN_DESIGN_EXE, "quarven-design"},
  };
  for (const auto& command : commands) {
    TempFolder folder;
    // Console answers that would start an analysis if the option were ignored.
    const RunResult run = run_executable(command.executable, {"--version"}, folder.path(), "1\n");
    EXPECT_EQ(run.output, std::string(command.name) + " " + QUARVEN_VERSION + "\n") << command.name;
    EXPECT_EQ(run.errors, "") << command.name;
    EXPECT_EQ(run.exit_status, 0) << command.name;
    EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << command.name;
  }
}

}  // namespace
}  // namespace quarven::e2e
