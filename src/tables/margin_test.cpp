/*
 * Tests how the governing check is chosen among first-ply, last-ply and buckling factors, how a
 * margin of safety follows from the governing factor and a required factor, how that margin is
 * written as CSV fields in either separator style, and which required factors are refused.
 */
#include "tables/margin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quarven::tables {
namespace {

TEST(GoverningCheck, TheSmallestFactorGovernsTheFirstAddedOnATie) {
  // A check with nothing added is unknown, and row_margin of it is unknown whatever the required
  // factor.
  GoverningCheck none;
  EXPECT_FALSE(none.known());
  EXPECT_FALSE(row_margin(none, 1.0f).known);

  const struct {
    float first_ply, last_ply, buckling;
    Check check;
    float factor;
  } cases[] = {
      {2.0f, 3.0f, 1.5f, Check::buckling, 1.5f},
      {2.0f, 3.0f, 2.5f, Check::first_ply, 2.0f},
      {2.0f, 2.0f, 2.0f, Check::first_ply, 2.0f},  // a tie: first-ply, added first
      {0.0f, 3.0f, 0.5f, Check::first_ply, 0.0f},  // fails without load
  };
  // Each case adds the three factors in the order first-ply, last-ply, buckling, so on a tie the
  // one added earlier governs.
  for (const auto& c : cases) {
    GoverningCheck g;
    g.add(Check::first_ply, c.first_ply);
    g.add(Check::last_ply, c.last_ply);
    g.add(Check::buckling, c.buckling);
    EXPECT_EQ(g.check(), c.check);
    EXPECT_EQ(g.factor(), c.factor);
  }
  // Buckling and last-ply on a tie: last-ply, added before buckling.
  GoverningCheck tie;
  tie.add(Check::last_ply, 4.0f);
  tie.add(Check::buckling, 4.0f);
  EXPECT_EQ(tie.check(), Check::last_ply);
  EXPECT_EQ(check_name(Check::first_ply), "first-ply");
  EXPECT_EQ(check_name(Check::last_ply), "last-ply");
  EXPECT_EQ(check_name(Check::buckling), "buckling");
}

TEST(MarginOfSafety, FactorOverRequiredLessOneRoundedOnce) {
  EXPECT_EQ(margin_of_safety(3.0f, 2.0f), 0.5f);
  // 0 / 1.5 - 1 gives -1: a laminate that fails without load has a margin of -1.
  EXPECT_EQ(margin_of_safety(0.0f, 1.5f), -1.0f);
  // 0.1f / 3 - 1 in double, then rounded: not the float division's.
  const float factor = 0.1f, required = 3.0f;
  // The quotient is taken in double and rounded to float only once at the end, so the expected
  // value is built the same way rather than by float division.
  EXPECT_EQ(margin_of_safety(factor, required),
            static_cast<float>(double(factor) / double(required) - 1.0));
  GoverningCheck g;
  g.add(Check::buckling, 5.0f);
  const RowMargin m = row_margin(g, 4.0f);
  EXPECT_TRUE(m.known);
  EXPECT_EQ(m.check, Check::buckling);
  EXPECT_EQ(m.factor, 5.0f);
  // 5 / 4 - 1 = 0.25.
  EXPECT_EQ(m.margin, 0.25f);
  std::vector<std::string> fields;
  append_margin_fields(m, kCommaCsv, fields);
  // An unknown margin still appends three fields, all empty, so the columns of later rows stay
  // aligned.
  append_margin_fields(RowMargin{}, kSemicolonCsv, fields);
  // The semicolon style writes a decimal comma, so 0.25 becomes "0,25".
  append_margin_fields(m, kSemicolonCsv, fields);
  EXPECT_EQ(fields, (std::vector<std::string>{"buckling", "5", "0.25", "", "", "", "buckling", "5",
                                              "0,25"}));
}

TEST(MarginOfSafety, RequiredMustBeAPositiveFiniteNumber) {
  // Zero, negative, infinite and NaN values all give the same fault text.
  for (float bad : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::nanf("")}) {
    EXPECT_EQ(required_fault(bad), "must be a positive number") << bad;
  }
  // Any positive finite value, however small, gives an empty fault.
  for (float good : {1.0f, 1e-30f, 1.5f}) EXPECT_EQ(required_fault(good), "") << good;
}

}  // namespace
}  // namespace quarven::tables
