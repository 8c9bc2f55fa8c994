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

TEST(CloseColumnNames, WithinTwoEditsCaseUnderscoresAndDashesAside) {
  const struct {
    const char* given;
    const char* known;
    bool close;
  } cases[] = {
      {"pplus", "p_plus", true},   // an underscore left out
      {"P-Plus", "p_plus", true},  // case and a dash
      {"p_plsu", "p_plus", true},  // two neighbours swapped: one edit
      {"pplsu_", "p_plus", true},
      {"degredation", "degradation", true},
      {"moistre", "moisture", true},
      {"moist", "moisture", false},  // three letters short
      {"p_minus", "p_plus", false},  // three edits
      {"nx", "nxx", true},           // short names: one edit
      {"Ex", "nxx", false},          // two edits from a name of three letters
      {"case", "name", false},
      {"date", "name", false},
      {"nmae", "name", true},
      {"", "nxx", false},
      {"tsaiwu_f12", "tsai_wu_f12", true},
      {"transverse_shear", "transverse_shear_strength", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(close_column_names(c.given, c.known), c.close) << c.given << " ~ " << c.known;
  }
}

TEST(ReadHeader, NamesTheKnownColumnAnUnknownOneLiesClosestTo) {
  const std::string_view own[] = {"check"};
  TableColumns columns;
  std::string error;
  ASSERT_TRUE(read_header({"layup", "pplus", " NYYY ", "eps2", "case", "Gxy", "nuxy", "events",
                           "buckling_factor", "chek", "remarks", "P_PLUS"},
                          columns, error, true, own));
  ASSERT_EQ(columns.close.size(), 4u);
  const char* expected[][2] = {
      {"pplus", "p_plus"}, {"NYYY", "Nyy"}, {"eps2", "eps2t"}, {"chek", "check"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(columns.close[i].given, expected[i][0]);
    EXPECT_EQ(columns.close[i].known, expected[i][1]);
  }
  EXPECT_EQ(close_column_warning(columns.close[0]),
            "the column 'pplus' is not read: did you mean 'p_plus'?");
  // The result columns of a table read again are no misspellings; a column
  // of the command's own is known.
  ASSERT_TRUE(
      read_header({"layup", "Nxx", "status", "load_factor", "check"}, columns, error, true, own));
  EXPECT_TRUE(columns.close.empty());
}

}  // namespace
}  // namespace quarven::tables
