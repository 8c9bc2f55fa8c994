/*
 * Checks the -j parser's range and blank handling, the fallback to at least one worker, and how
 * open_table tells a regular file, a folder and a missing path apart.
 */
#include "tables/table_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "support/working_folder.h"

namespace quarven::tables {
namespace {

TEST(TableOptions, ThreadCountsFromOneTo256) {
  const struct {
    const char* text;
    std::optional<int> threads;
  } cases[] = {
      {"1", 1},
      {"256", 256},
      {"8", 8},
      {"+4", 4},
      {" 4", 4},
      {"0", std::nullopt},
      {"257", std::nullopt},
      {"-1", std::nullopt},
      {"", std::nullopt},
      {"4x", std::nullopt},
      {"4 ", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(read_thread_count(c.text), c.threads) << c.text;
  EXPECT_EQ(worker_threads(3), 3);
  // Zero asks for the core count, and the result is at least one even when the hardware reports
  // none.
  EXPECT_GE(worker_threads(0), 1);
}

TEST(TableOptions, OpensATableButNotAFolderOrWhatIsMissing) {
  testing_support::WorkingFolder folder;
  folder.write_file("table.csv", "layup\n0\n");
  std::ifstream file;
  long long bytes = 0;
  std::string problem;
  EXPECT_EQ(open_table("table.csv", file, bytes, problem), TableOpening::opened);
  // The eight bytes of "layup\n0\n", taken from stat because the table is a regular file.
  EXPECT_EQ(bytes, 8);
  // Each call gets its own stream, so the stream opened for the first table plays no part in the
  // later cases.
  std::ifstream folder_file;
  EXPECT_EQ(open_table(".", folder_file, bytes, problem), TableOpening::folder);
  EXPECT_EQ(problem, ".: a folder, not a table");
  std::ifstream missing_file;
  EXPECT_EQ(open_table("missing.csv", missing_file, bytes, problem), TableOpening::missing);
  // The message ends with strerror's text for the missing file.
  EXPECT_EQ(problem, "missing.csv: No such file or directory");
}

}  // namespace
}  // namespace quarven::tables
