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
  EXPECT_EQ(std::string(failure_mode_name(FIBER)), "FIBER");
  EXPECT_EQ(std::string(failure_mode_name(MATRIX)), "MATRIX");
  EXPECT_EQ(std::string(failure_mode_name(SHEAR)), "SHEAR");
  for (int mode : {0, -1, 4, 1111}) EXPECT_EQ(std::string(failure_mode_name(mode)), "") << mode;
}

}  // namespace
}  // namespace quarven
