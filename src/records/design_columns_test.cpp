/*
 * Pins the header names and their order for each kind of table, and checks that columns are found
 * by name in either header.
 */
#include "records/design_columns.h"

#include <gtest/gtest.h>

namespace quarven {
namespace {

// The header lines as the design command has always written them: stored
// tables are merged and drawn by these names and positions.
TEST(DesignColumns, TheHeaderOfEachKindOfFamily) {
  EXPECT_EQ(design_header(false),
            (std::vector<std::string>{"plies", "rank", "layup", "thickness", "load_factor",
                                      "critical_case", "critical_ply", "failure_mode", "meets",
                                      "status"}));
  EXPECT_EQ(design_header(true),
            (std::vector<std::string>{"plies", "rank", "layup", "thickness", "load_factor",
                                      "critical_case", "critical_ply", "failure_mode", "meets",
                                      "phi", "psi", "status"}));
  // With a plate, critical_check, buckling_m and buckling_n come right after critical_case, and
  // margin_of_safety comes after meets.
  EXPECT_EQ(design_header(false, true),
            (std::vector<std::string>{"plies", "rank", "layup", "thickness", "load_factor",
                                      "critical_case", "critical_check", "buckling_m", "buckling_n",
                                      "critical_ply", "failure_mode", "meets", "margin_of_safety",
                                      "status"}));
}

TEST(DesignColumns, IndexFoundByNameInEitherHeader) {
  const auto plain = design_header(false), dd = design_header(true);
  // status is last in each header: position 9 of 10 in the plain one and 11 of 12 with phi and
  // psi.
  EXPECT_EQ(design_column_index(plain, DesignColumn::status), 9u);
  EXPECT_EQ(design_column_index(dd, DesignColumn::status), 11u);
  EXPECT_EQ(design_column_index(dd, DesignColumn::psi), 10u);
  EXPECT_EQ(design_column_index(plain, DesignColumn::layup), 2u);
  EXPECT_EQ(design_column_index(plain, DesignColumn::load_factor), 4u);
  // The plain header has no phi, so there is no position.
  EXPECT_EQ(design_column_index(plain, DesignColumn::phi), std::nullopt);
}

}  // namespace
}  // namespace quarven
