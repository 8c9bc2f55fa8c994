/*
 * Checks the overall shape of the console in one complete default session: the banner comes first,
 * every line ends with CR LF, and the closing pause runs a typed line as a command before an empty
 * line ends the run with status zero.
 */
#include <gtest/gtest.h>

#include "run_quarven.h"
#include "session.h"

namespace quarven::e2e {
namespace {

TEST(Spine, BannerIsTheFirstOutputAndEveryRecordEndsWithCrLf) {
  TempFolder folder;
  RunResult run = run_quarven(folder.path(), Session{}.text());
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.output.rfind("                 ***PROGRAMA QUARVEN*****\r\n\r\n", 0), 0u);
  EXPECT_NE(
      run.output.find("\r\n  CLASICA DE LAMINADOS Y UTILIZANDO UN CRIERIO DE FALLO A ELEGIR\r\n"
                      "\r\n"),
      std::string::npos);
  // Every line feed of the whole run closes a record with CR LF.
  EXPECT_EQ(occurrences(run.output, "\n"), occurrences(run.output, "\r\n"));
  EXPECT_TRUE(run.output.ends_with("\r\n"));
}

TEST(Spine, PauseRunsATypedCommandThenAnEmptyLineEndsWithStatusZero) {
  TempFolder folder;
  Session session;
  // The first line makes marca.txt in the working folder, and the empty second line ends the
  // pause.
  session.pause = "echo hola > marca.txt\n\n";
  RunResult run = run_quarven(folder.path(), session.text());
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(folder.read_file("marca.txt"), "hola\n");
}

}  // namespace
}  // namespace quarven::e2e
