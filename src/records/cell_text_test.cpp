#include "records/cell_text.h"

#include <gtest/gtest.h>

#include <string>

namespace quarven {
namespace {

TEST(CellText, TrimsBlanksAndTabsAndFoldsAsciiLettersOnly) {
  const struct {
    std::string text, trimmed, folded;
  } cases[] = {
      {"  Nxx\t", "Nxx", "nxx"},
      {"\t \t", "", ""},
      {"", "", ""},
      {"Tsai-Wu", "Tsai-Wu", "tsai-wu"},
      // Inner blanks stay; other white space is part of the text.
      {" stress free ", "stress free", "stress free"},
      {"\nLAYUP\r", "\nLAYUP\r", "\nlayup\r"},
      // Bytes beyond ASCII are left alone, in any locale: "ÄÖ" in UTF-8 and Latin-1.
      {" \xC3\x84\xC3\x96 ", "\xC3\x84\xC3\x96", "\xC3\x84\xC3\x96"},
      {"\xC4Z", "\xC4Z", "\xC4z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(std::string(trimmed_cell(c.text)), c.trimmed);
    EXPECT_EQ(folded_cell(c.text), c.folded);
  }
  EXPECT_EQ(lower_case(" MiXeD @[`{ "), " mixed @[`{ ");
}

}  // namespace
}  // namespace quarven
