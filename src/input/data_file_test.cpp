#include "input/data_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "records/fatal_error.h"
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
  int entries() const {
    return static_cast<int>(
        std::distance(fs::directory_iterator(folder_.path()), fs::directory_iterator()));
  }

 private:
  testing_support::WorkingFolder folder_;
};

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
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
  std::ofstream("FSTRS.DAT", std::ios::binary) << "old";
  ::chmod("FSTRS.DAT", 0444);
  EXPECT_THROW(replace_data_file("FSTRS.DAT", "new"), FatalError);
  EXPECT_EQ(content_of("FSTRS.DAT"), "old");
  EXPECT_EQ(entries(), 1);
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
