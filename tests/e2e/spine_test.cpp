#include <gtest/gtest.h>

#include "run_quarven.h"

namespace quarven::e2e {
namespace {

TEST(Spine, BannerIsTheFirstOutputAndEveryRecordEndsWithCrLf) {
  TempFolder folder;
  RunResult run = run_quarven(folder.path(), "\n");
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.output.rfind("                 ***PROGRAMA QUARVEN*****\r\n\r\n", 0), 0u);
  EXPECT_NE(
      run.output.find("\r\n  CLASICA DE LAMINADOS Y UTILIZANDO UN CRIERIO DE FALLO A ELEGIR\r\n"
                      "\r\n"),
      std::string::npos);
}

TEST(Spine, PauseRunsATypedCommandThenAnEmptyLineEndsWithStatusZero) {
  TempFolder folder;
  RunResult run = run_quarven(folder.path(), "echo hola > marca.txt\n\n");
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(folder.read_file("marca.txt"), "hola\n");
}

}  // namespace
}  // namespace quarven::e2e
