/*
 * Checks each Outcome's status text and ranking key, and that the keys order the three ends. Also
 * checks that every failure mode has its name and every other number gets empty text.
 */
#include "analysis/outcome.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "problem/problem.h"

namespace quarven {
namespace {

TEST(Outcome, StatusTextAndRankingKeyOfEachEnd) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const struct {
    Outcome outcome;
    const char* status;
    float key;  // with a load factor of 2.5
  } ends[] = {
      {Outcome::failure, "ok", 2.5f},
      {Outcome::fails_without_load, "fails without load", -inf},
      {Outcome::no_failure, "no failure", inf},
  };
  for (const auto& end : ends) {
    // Labels any failed expectation with the status text of the end being checked.
    SCOPED_TRACE(end.status);
    EXPECT_EQ(std::string(outcome_status(end.outcome)), end.status);
    EXPECT_EQ(ranking_key(end.outcome, 2.5f), end.key);
  }
  // A laminate that fails without load ranks below any factor, one that
  // never fails above any.
  EXPECT_LT(ranking_key(Outcome::fails_without_load, 0), ranking_key(Outcome::failure, -1e38f));
  EXPECT_GT(ranking_key(Outcome::no_failure, 0), ranking_key(Outcome::failure, 3e38f));
}

TEST(Outcome, FailureModeNamesWithoutTheirPadding) {
  const struct {
    int mode;
    const char* name;
  } cases[] = {{FIBER, "FIBER"},
               {MATRIX, "MATRIX"},
               {SHEAR, "SHEAR"},
               {FIBER_TENSION, "FIBER-TENSION"},
               {FIBER_COMPRESSION, "FIBER-COMPRESSION"},
               {MATRIX_TENSION, "MATRIX-TENSION"},
               {MATRIX_COMPRESSION, "MATRIX-COMPRESSION"},
               {IFF_A, "IFF-A"},
               {IFF_B, "IFF-B"},
               {IFF_C, "IFF-C"}};
  for (const auto& c : cases) EXPECT_EQ(std::string(failure_mode_name(c.mode)), c.name);
  // Numbers below and above the named modes give the empty view, shown here as an empty string.
  for (int mode : {0, -1, 11, 1111}) EXPECT_EQ(std::string(failure_mode_name(mode)), "") << mode;
  // The envelope file's six-character field for every mode.
  for (int mode = FIBER; mode <= FAILURE_MODE_COUNT; ++mode) {
    // The padded table texts are all six characters, while failure_mode_name returns the names
    // without padding.
    EXPECT_EQ(std::string(FAILURE_MODE_TEXTS[mode]).size(), 6u) << mode;
  }
}

}  // namespace
}  // namespace quarven
