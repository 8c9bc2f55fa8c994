#include "records/record_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "records/fatal_error.h"

namespace quarven {
namespace {

std::string written(const RecordFormat& format, std::span<const FieldValue> values) {
  std::ostringstream out;
  write_record(out, format, values);
  return out.str();
}

std::string written(const RecordFormat& format, std::initializer_list<FieldValue> values) {
  return written(format, std::span<const FieldValue>(values.begin(), values.size()));
}

struct FieldCase {
  RecordFormat format;
  FieldValue value;
  const char* expected;  // the field's text; the record adds CR LF
};

const float kInfinity = std::numeric_limits<float>::infinity();

// Fields as documented for the program's records, and the rounding of the
// exact binary value (halfway cases to even, near-halfway cases by the bits).
TEST(WriteRecord, RendersEveryFieldKindAsDocumented) {
  const FieldCase cases[] = {
      {"I3", 7, "  7"},
      {"I3", 0, "  0"},
      {"I3", -12, "-12"},
      {"I2", 1111, "**"},
      {"I1", 5, "5"},
      {"I2", -5, "-5"},
      {"I1", -5, "*"},
      {"I11", std::numeric_limits<int>::min(), "-2147483648"},
      {"F6.1", 25.0f, "  25.0"},
      {"F6.1", -3.25f, "  -3.2"},
      {"F4.2", 0.5f, "0.50"},
      {"F3.2", 0.5f, ".50"},
      {"F5.2", -0.5f, "-0.50"},
      {"F4.2", -0.5f, "-.50"},
      {"F6.3", -0.0004f, " 0.000"},
      {"F10.6", 0.001234f, "  0.001234"},
      {"F4.1", 123.45f, "****"},
      {"F4.2", 0.125f, "0.12"},
      {"F4.2", 0.375f, "0.38"},
      {"F6.3", -0.0f, " 0.000"},
      {"F3.1", 0.96f, "1.0"},
      {"F4.1", 0.15f, " 0.2"},  // held as 0.15000000596...
      {"F4.1", 0.35f, " 0.3"},  // held as 0.34999999403...
      {"F4.1", 0.25f, " 0.2"},  // exactly halfway: to even
      {"F4.1", 0.75f, " 0.8"},
      {"F4.2", 0.12500001f, "0.13"},
      {"F4.0", 2.5f, "  2."},
      {"F4.0", -3.5f, " -4."},
      {"E10.3", 1234.5f, " 0.123E+04"},
      {"E10.3", -0.0012345f, "-0.123E-02"},
      {"E10.3", 0.0f, " 0.000E+00"},
      {"E10.3", -0.0f, " 0.000E+00"},
      {"E11.3", 1.0E20f, "  0.100E+21"},
      {"E12.5", -2.5f, "-0.25000E+01"},
      {"E13.6", 1.0f, " 0.100000E+01"},
      {"E13.7", 1.0f, "0.1000000E+01"},
      {"E13.7", -1.0f, "-.1000000E+01"},
      {"E12.6", -1.0f, "-.100000E+01"},
      {"E10.3", 0.99996f, " 0.100E+01"},
      {"E8.3", -1.0f, "********"},
      {"E7.1", 2.5f, "0.2E+01"},
      {"E7.1", 3.5f, "0.4E+01"},
      {"E7.1", 2.5000002f, "0.3E+01"},
      {"E7.1", -0.25f, "-.2E+00"},
      {"E12.5", 3.4028235e38f, " 0.34028E+39"},
      {"E12.5", std::numeric_limits<float>::denorm_min(), " 0.14013E-44"},
      {"E12.5", 1.17549435e-38f, " 0.11755E-37"},
      {"F10.2", 3.4028235e38f, "**********"},
      {"F50.2", -3.4028235e38f, "       -340282346638528859811704183484516925440.00"},
      {"F6.3", std::numeric_limits<float>::denorm_min(), " 0.000"},
      {"E10.3", kInfinity, " Infinity "},
      {"E10.3", -kInfinity, " -Infinity"},
      {"F9.3", -kInfinity, "*********"},
      {"F9.3", kInfinity, " Infinity"},
      {"E10.3", std::numeric_limits<float>::quiet_NaN(), " NaN      "},
      {"F3.1", std::numeric_limits<float>::quiet_NaN(), "***"},
      {"A3", "Nxx", "Nxx"},
      {"A6", "FIBER ", "FIBER "},
      {"A6", "ab", "    ab"},
      {"A2", "MATRIX", "MA"},
      {"A", "  TEMPERATURA = ", "  TEMPERATURA = "},  // as long as its text
      {"A", "", ""},
      {"A", 7, "*"},
      {"I3", 2.0f, "***"},  // a value of the wrong kind marks the mistake
      {"F5.1", 2, "*****"},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(written(c.format, {c.value}), std::string(c.expected) + "\r\n")
        << c.format.items()[0].width << " " << c.expected;
  }
}

TEST(WriteRecord, LiteralsAreWrittenUnchangedWithTheirDelimiterUndoubled) {
  EXPECT_EQ(written(R"('...SIDO''  GUARDADOS ', "A""B", '"S" O')", {}),
            "...SIDO'  GUARDADOS A\"B\"S\" O\r\n");
  EXPECT_EQ(written(R"("  AB  ")", {}), "  AB  \r\n");
}

TEST(WriteRecord, SkipsMoveWithoutWritingAndTrailingSkipsAreNotSent) {
  EXPECT_EQ(written("I2, 3X", {1}), " 1\r\n");
  EXPECT_EQ(written(R"(I2, 3X, "Z", 2X)", {1}), " 1   Z\r\n");
  EXPECT_EQ(written(R"(2X, "Z")", {}), "  Z\r\n");
  EXPECT_EQ(written("5X", {}), "\r\n");
}

TEST(WriteRecord, RecordBreaksEmitEveryRecordWithCrLf) {
  EXPECT_EQ(written(R"(/, "TEXT", /)", {}), "\r\nTEXT\r\n\r\n");
  EXPECT_EQ(written(R"("A", /, /, /, "B")", {}), "A\r\n\r\n\r\nB\r\n");
  EXPECT_EQ(written(R"(2X, "A", /, 1X, I2)", {7}), "  A\r\n  7\r\n");
  EXPECT_EQ(written(R"("A"/"B")", {}), "A\r\nB\r\n");
  EXPECT_EQ(written("", {}), "\r\n");
}

TEST(WriteRecord, StopsAtTheFirstDescriptorWithoutAValue) {
  constexpr RecordFormat format{R"("A", I2, " B", I2, " C", /, "D")"};
  EXPECT_EQ(written(format, {}), "A\r\n");
  EXPECT_EQ(written(format, {1}), "A 1 B\r\n");
  EXPECT_EQ(written(format, {1, 2}), "A 1 B 2 C\r\nD\r\n");
  EXPECT_EQ(written(R"(F6.1, " GRADOS")", {20.0f}), "  20.0 GRADOS\r\n");
}

TEST(WriteRecord, GroupsRepeatTheirItemsIncludingNestedGroups) {
  EXPECT_EQ(written(R"(I1, 2(1X, F4.1), "|")", {1, 2.0f, 3.0f}), "1  2.0  3.0|\r\n");
  EXPECT_EQ(written("2(I1, 2(I1))", {1, 2, 3, 4, 5, 6}), "123456\r\n");
  EXPECT_EQ(written(R"(3("-"))", {}), "---\r\n");
  // Stopping inside a repeated group still writes what precedes the descriptor.
  EXPECT_EQ(written(R"(3(I2, ";"))", {1, 2}), " 1; 2;\r\n");
}

TEST(WriteRecord, SixFieldsOfSixRecordsRevertToTheGroup) {
  std::vector<FieldValue> values;
  std::string expected;
  for (int r = 0; r < 6; ++r) {
    for (int f = 0; f < 6; ++f) {
      int digit = (r + f) % 9 + 1;
      values.emplace_back(static_cast<float>(digit));
      expected += std::string(f ? " " : "") + " 0." + char('0' + digit) + "0000E+01";
    }
    expected += "\r\n";
  }
  EXPECT_EQ(written("6(E12.5,1X)", values), expected);
}

TEST(WriteRecord, NineValuesThroughThreeFieldsMakeThreeRecords) {
  std::vector<FieldValue> values(9, FieldValue(-1.0f));
  std::string line = "   -0.100000E+01   -0.100000E+01   -0.100000E+01\r\n";
  EXPECT_EQ(written("3(3X,E13.6)", values), line + line + line);
}

TEST(WriteRecord, ReversionStartsAtTheLastTopLevelGroupWithAFreshCount) {
  EXPECT_EQ(written(R"("HEAD", 2(I2))", {1, 2, 3, 4, 5}), "HEAD 1 2\r\n 3 4\r\n 5\r\n");
  EXPECT_EQ(written(R"(I1, 2(I2), 3X, 2(1X, I1))", {1, 2, 3, 4, 5, 6, 7, 8, 9}),
            "1 2 3    4 5\r\n 6 7\r\n 8 9\r\n");
  EXPECT_EQ(written(R"(I2, "x")", {1, 2, 3}), " 1x\r\n 2x\r\n 3x\r\n");
  // Values with no descriptor to take them are dropped, not looped over.
  EXPECT_EQ(written(R"("T")", {1, 2}), "T\r\n");
  EXPECT_EQ(written(R"(I1, 2("-"))", {1, 2}), "1--\r\n--\r\n");
}

TEST(WriteRecord, OneWriteReachesTheDestinationWhole) {
  std::ostringstream out;
  write_record(out, R"("A", /, "B")");
  write_record(out, "I3", {42});
  EXPECT_EQ(out.str(), "A\r\nB\r\n 42\r\n");
}

TEST(WriteRecord, AnUnwritableDestinationEndsTheRun) {
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_THROW(write_record(out, R"("A")"), FatalError);
}

}  // namespace
}  // namespace quarven
