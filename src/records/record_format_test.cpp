/*
 * Checks the items that compile-time formats parse into: kinds, widths, digits, group repeat
 * counts and partner indices, literals kept as written between their delimiters, and the reversion
 * point with and without top-level groups.
 */
#include "records/record_format.h"

#include <gtest/gtest.h>

namespace quarven {
namespace {

TEST(RecordFormat, ParsesDescriptorsGroupsAndLiterals) {
  constexpr RecordFormat format{R"(I3, 1X, 2(E10.3, 1X), F5.2, "AB", /, A6)"};
  auto items = format.items();
  // The ten items are I3, 1X, the group begin, E10.3, 1X, the group end, F5.2, "AB", the record
  // break and A6.
  ASSERT_EQ(items.size(), 10u);
  EXPECT_EQ(items[0].kind, ItemKind::integer);
  EXPECT_EQ(items[0].width, 3);
  EXPECT_EQ(items[1].kind, ItemKind::skip);
  EXPECT_EQ(items[1].width, 1);
  EXPECT_EQ(items[2].kind, ItemKind::group_begin);
  EXPECT_EQ(items[2].repeat, 2);
  // The begin at index 2 and the end at index 5 name each other, with E10.3 and 1X between them.
  EXPECT_EQ(items[2].partner, 5);
  EXPECT_EQ(items[3].kind, ItemKind::exponent);
  EXPECT_EQ(items[3].width, 10);
  EXPECT_EQ(items[3].digits, 3);
  EXPECT_EQ(items[5].kind, ItemKind::group_end);
  EXPECT_EQ(items[5].partner, 2);
  EXPECT_EQ(items[6].kind, ItemKind::fixed);
  EXPECT_EQ(items[7].text, "AB");
  EXPECT_EQ(items[8].kind, ItemKind::record_break);
  EXPECT_EQ(items[9].kind, ItemKind::text);
  EXPECT_EQ(format.reversion_point(), 2);
}

TEST(RecordFormat, LiteralsKeepTheOtherQuoteAndDoubleTheirOwn) {
  constexpr RecordFormat format{R"('"S" O "s"', "SIDO'", 'A''B')"};
  auto items = format.items();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].text, R"("S" O "s")");
  EXPECT_EQ(items[1].text, "SIDO'");
  EXPECT_EQ(items[2].text, "A''B");  // undoubled when written
  EXPECT_EQ(items[2].quote, '\'');
}

TEST(RecordFormat, WithoutAGroupRevertsToTheFirstItem) {
  constexpr RecordFormat format{"3X, E13.7"};
  EXPECT_EQ(format.reversion_point(), 0);
}

TEST(RecordFormat, RevertsToTheLastTopLevelGroup) {
  // The first group fills indices 0 to 3 (begin, 1X, F10.6, end), so the last top-level group
  // begins at 4.
  constexpr RecordFormat format{"3(1X, F10.6), 3(F10.6, 1X)"};
  EXPECT_EQ(format.reversion_point(), 4);
}

}  // namespace
}  // namespace quarven
