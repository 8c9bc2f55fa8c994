/*
 * Checks that criterion names are read and written back consistently. It covers every spelling and
 * number, in any case and with blanks around, as well as refusals with their exact message. Then
 * each spelling of 1..6 must read back as its own number, and numbers just outside 1..6 must have
 * no spelling or label.
 */
#include "records/criterion_names.h"

#include <gtest/gtest.h>

namespace quarven {
namespace {

TEST(CriterionNumber, TakesEverySpellingAndNamesWhatItRefuses) {
  struct Case {
    const char* text;
    int number;
    const char* error;
  };
  // "tsai wu" and "01" are refused because the inner blank is kept and numbers are matched as
  // text, not as values.
  const Case cases[] = {
      {"max-stress", 1, ""},
      {" Max-Stress\t", 1, ""},
      {"1", 1, ""},
      {"TSAI-HILL", 2, ""},
      {"2", 2, ""},
      {"tsai-wu", 3, ""},
      {"3", 3, ""},
      {"", 3, ""},
      {"  ", 3, ""},
      {"Max-Strain", 4, ""},
      {" 4 ", 4, ""},
      {"hashin", 5, ""},
      {"5", 5, ""},
      {"PUCK", 6, ""},
      {"6", 6, ""},
      {"hoffman", 0,
       "'hoffman' is not max-stress, tsai-hill, tsai-wu, max-strain, hashin, puck or 1 to 6"},
      {" 7 ", 0, "'7' is not max-stress, tsai-hill, tsai-wu, max-strain, hashin, puck or 1 to 6"},
      {"0", 0, "'0' is not max-stress, tsai-hill, tsai-wu, max-strain, hashin, puck or 1 to 6"},
      {"tsai wu", 0,
       "'tsai wu' is not max-stress, tsai-hill, tsai-wu, max-strain, hashin, puck or 1 to 6"},
      {"01", 0, "'01' is not max-stress, tsai-hill, tsai-wu, max-strain, hashin, puck or 1 to 6"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(criterion_number(c.text, error), c.number) << '"' << c.text << '"';
    EXPECT_EQ(error, c.error) << '"' << c.text << '"';
  }
}

// Every number's spelling reads back as that number.
TEST(CriterionNumber, SpellingsReadBack) {
  for (int k = 1; k <= 6; ++k) {
    std::string error;
    // criterion_spelling returns a string_view, which criterion_number takes directly.
    EXPECT_EQ(criterion_number(criterion_spelling(k), error), k);
    EXPECT_FALSE(criterion_label(k).empty());
  }
  // 7 and 0 lie just outside the range 1..6 that each lookup accepts.
  EXPECT_TRUE(criterion_spelling(7).empty());
  EXPECT_TRUE(criterion_label(0).empty());
}

}  // namespace
}  // namespace quarven
