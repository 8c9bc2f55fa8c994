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
      {"hoffman", 0, "'hoffman' is not max-stress, tsai-hill, tsai-wu, 1, 2 or 3"},
      {" 4 ", 0, "'4' is not max-stress, tsai-hill, tsai-wu, 1, 2 or 3"},
      {"tsai wu", 0, "'tsai wu' is not max-stress, tsai-hill, tsai-wu, 1, 2 or 3"},
      {"01", 0, "'01' is not max-stress, tsai-hill, tsai-wu, 1, 2 or 3"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(criterion_number(c.text, error), c.number) << '"' << c.text << '"';
    EXPECT_EQ(error, c.error) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace quarven
