#include "tables/table_columns.h"

#include <gtest/gtest.h>

#include <string>

namespace quarven::tables {
namespace {

TEST(ResultantNumber, LabelsInAnyCaseAndNothingElse) {
  const struct {
    const char* label;
    int number;
  } cases[] = {
      {"Nxx", 1},
      {"nyy", 2},
      {"NXY", 3},
      {"mXx", 4},
      {"Myy", 5},
      {"mxy", 6},
      // The caller trims: blanks are part of the text here.
      {" Nxx", 0},
      {"Nxx ", 0},
      {"", 0},
      {"Nx", 0},
      {"Nxxx", 0},
      {"Nzz", 0},
      {"1", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(resultant_number(c.label), c.number) << "'" << c.label << "'";
  }
}

}  // namespace
}  // namespace quarven::tables
