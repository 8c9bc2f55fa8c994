#include "input/data_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "records/fatal_error.h"
#include "support/unprivileged.h"
#include "support/working_folder.h"

namespace quarven {
namespace {

namespace fs = std::filesystem;

// Data files are named relative to the working folder: each test runs in a
// fresh folder of its own.
class DataFileTest : public ::testing::Test {
 protected:
  static std::string content_of(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string all_lines(LineSource& source) {
    std::string lines, line;
    while (source.next_line(line)) lines += line + "|";
    return lines;
  }
  int entries() const { return static_cast<int>(folder_.names().size()); }
  const fs::path& folder() const { return folder_.path(); }

 private:
  testing_support::WorkingFolder folder_;
};

// The outcome of a replacement run in a child process, as its exit status.
constexpr int kRefusedNamingTheFile = 0;
constexpr int kNotRefused = 1;
constexpr int kRefusedWithoutTheName = 2;

int replacement_outcome(const char* name, const std::string& content) {
  try {
    replace_data_file(name, content);
    return kNotRefused;
  } catch (const FatalError& error) {
    return std::string(error.what()).find(name) != std::string::npos ? kRefusedNamingTheFile
                                                                     : kRefusedWithoutTheName;
  }
}

TEST_F(DataFileTest, MissingFileIsCreatedEmpty) {
  DataFileReader file("PROPERTY");
  EXPECT_EQ(all_lines(file.source()), "");
  EXPECT_TRUE(fs::is_regular_file("PROPERTY"));
  EXPECT_EQ(fs::file_size("PROPERTY"), 0u);
}

TEST_F(DataFileTest, ReaderGivesTheLinesWithoutCarriageReturns) {
  std::ofstream("LAMINATE", std::ios::binary) << "S\r\n  2\r\n1 0\nlast";
  DataFileReader file("LAMINATE");
  EXPECT_EQ(all_lines(file.source()), "S|  2|1 0|last|");
  EXPECT_EQ(file.source().name(), "LAMINATE");
}

TEST_F(DataFileTest, FolderInPlaceOfAFileEndsTheRunNamingIt) {
  fs::create_directory("FSTRS.DAT");
  try {
    DataFileReader file("FSTRS.DAT");
    FAIL() << "a folder was read as a data file";
  } catch (const FatalError& error) {
    EXPECT_NE(std::string(error.what()).find("FSTRS.DAT"), std::string::npos);
  }
  try {
    replace_data_file("FSTRS.DAT", "           1\r\n");
    FAIL() << "a folder was replaced by a data file";
  } catch (const FatalError& error) {
    EXPECT_NE(std::string(error.what()).find("FSTRS.DAT"), std::string::npos);
  }
  EXPECT_TRUE(fs::is_directory("FSTRS.DAT"));
  EXPECT_EQ(entries(), 1);
}

TEST_F(DataFileTest, ReplacingKeepsNothingOfTheOldContentAndKeepsThePermissions) {
  std::ofstream("PROPERTY", std::ios::binary) << std::string(500, 'x');
  ::chmod("PROPERTY", 0640);
  replace_data_file("PROPERTY", "           0\r\n");
  EXPECT_EQ(content_of("PROPERTY"), "           0\r\n");
  struct stat info {};
  ASSERT_EQ(::stat("PROPERTY", &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(), 1);  // no temporary file left

  replace_data_file("LAMINATE", "S\r\n");
  EXPECT_EQ(content_of("LAMINATE"), "S\r\n");
  EXPECT_EQ(entries(), 2);
}

TEST_F(DataFileTest, FileTheUserMayNotWriteIsLeftAsItWas) {
  std::ofstream("FSTRS.DAT", std::ios::binary) << "old";
  ::chmod("FSTRS.DAT", 0444);
  // Refused to an ordinary user (the superuser may write any file), although
  // the folder would let the file be replaced by another.
  testing_support::hand_over(folder());
  EXPECT_EQ(testing_support::exit_status_as_unprivileged(
                [] { return replacement_outcome("FSTRS.DAT", "new"); }),
            kRefusedNamingTheFile);
  EXPECT_EQ(content_of("FSTRS.DAT"), "old");
  EXPECT_EQ(entries(), 1);
}

// The new content never replaces the old in part: a write that fails half
// way (here at the file-size limit of the child, 100 bytes) leaves the data
// file as it was, and the temporary file goes.
TEST_F(DataFileTest, AWriteThatFailsLeavesTheFileAsItWasAndNoTemporaryFile) {
  std::ofstream("PROPERTY", std::ios::binary) << "old";
  testing_support::hand_over(folder());
  const int outcome = testing_support::exit_status_as_unprivileged([] {
    std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
    const rlimit limit{100, 100};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    return replacement_outcome("PROPERTY", std::string(1000, '7'));
  });
  EXPECT_EQ(outcome, kRefusedNamingTheFile);
  EXPECT_EQ(content_of("PROPERTY"), "old");
  EXPECT_EQ(entries(), 1);
}

// In a folder with the sticky bit set, only the owner of a file may rename
// another over it: the user may write the superuser's shared file, yet the
// rename of the finished temporary file fails. The file stays as it was and
// the temporary file goes.
TEST_F(DataFileTest, ARenameThatFailsLeavesTheFileAsItWasAndNoTemporaryFile) {
  if (!testing_support::running_as_superuser()) {
    GTEST_SKIP() << "needs a file of another user in a shared folder";
  }
  testing_support::hand_over(folder());
  fs::create_directory("shared");
  std::ofstream("shared/PROPERTY", std::ios::binary) << "old";
  ::chmod("shared/PROPERTY", 0666);
  ::chmod("shared", 01777);
  EXPECT_EQ(testing_support::exit_status_as_unprivileged(
                [] { return replacement_outcome("shared/PROPERTY", "new"); }),
            kRefusedNamingTheFile);
  EXPECT_EQ(content_of("shared/PROPERTY"), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator("shared"), fs::directory_iterator()), 1);
}

TEST_F(DataFileTest, ALinkedDataFileIsReplacedWhereItLiesAndTheLinkKept) {
  // A library of materials shared by several working folders.
  fs::create_directory("library");
  std::ofstream("library/PROPERTY", std::ios::binary) << "old";
  fs::create_symlink("library/PROPERTY", "PROPERTY");
  replace_data_file("PROPERTY", "           0\r\n");
  EXPECT_TRUE(fs::is_symlink("PROPERTY"));
  EXPECT_EQ(content_of("library/PROPERTY"), "           0\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator("library"), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace quarven
