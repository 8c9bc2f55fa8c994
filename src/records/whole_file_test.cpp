#include "records/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/working_folder.h"

namespace quarven {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The names in the folder: a temporary file left behind shows here.
std::vector<std::string> names_in(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WholeFile, ReplacesTheTargetAndLeavesNothingElseBehind) {
  testing_support::WorkingFolder folder;
  folder.write_file("results.csv", "old contents that are longer than the new\n");
  std::string error;
  ASSERT_TRUE(write_whole_file("results.csv", "new\n", error)) << error;
  EXPECT_EQ(contents("results.csv"), "new\n");
  ASSERT_TRUE(write_whole_file("fresh.csv", "", error)) << error;
  EXPECT_EQ(contents("fresh.csv"), "");
  EXPECT_EQ(names_in(folder.path()), (std::vector<std::string>{"fresh.csv", "results.csv"}));
}

TEST(WholeFile, UncommittedOutputLeavesTheTargetAsItWas) {
  testing_support::WorkingFolder folder;
  folder.write_file("results.csv", "kept\n");
  {
    WholeFileWriter file;
    ASSERT_TRUE(file.open("results.csv"));
    file.stream() << "half a table";
    file.stream().flush();
    EXPECT_EQ(names_in(folder.path()).size(), 2u);  // the target and its temporary file
  }
  EXPECT_EQ(contents("results.csv"), "kept\n");
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"results.csv"});

  WholeFileWriter file;
  ASSERT_TRUE(file.open("never.csv"));
  file.stream() << "dropped";
  file.discard();
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"results.csv"});
}

TEST(WholeFile, WritesIntoADeviceWithoutReplacingIt) {
  WholeFileWriter file;
  ASSERT_TRUE(file.open("/dev/null"));
  EXPECT_TRUE(file.special());
  file.stream() << "rows";
  EXPECT_TRUE(file.commit());
  struct stat info {};
  ASSERT_EQ(::stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_TRUE(is_special_file("/dev/null"));
}

TEST(WholeFile, NamesTheFileAndTheReasonOfAFailure) {
  testing_support::WorkingFolder folder;
  fs::create_directories("table.csv/inside");
  struct Case {
    std::string path;
    std::string error;
  };
  const Case cases[] = {
      // The temporary file cannot be made: no such folder.
      {"missing/results.csv", "cannot create missing/results.csv: No such file or directory"},
      // Made, but it cannot be renamed over a folder.
      {"table.csv", "cannot write table.csv: Is a directory"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(write_whole_file(c.path, "x", error)) << c.path;
    EXPECT_EQ(error, c.error);
  }
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"table.csv"});
  EXPECT_FALSE(is_special_file("table.csv"));

  WholeFileWriter file;
  ASSERT_TRUE(file.open("table.csv"));
  EXPECT_FALSE(file.commit());
  EXPECT_TRUE(file.renaming());
  EXPECT_EQ(file.error_number(), EISDIR);
}

}  // namespace
}  // namespace quarven
