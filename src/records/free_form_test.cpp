/*
 * Pins the free-form reader and writer against in-memory streams. Each read test builds a
 * LineSource over an istringstream and preloads its items with sentinel values. It then compares
 * both the returned status and what every item holds afterward, so filling before a failure is
 * checked too. The write tests compare exact text, including the CRLF line ends and the break
 * before column 80. Two round-trip tests feed written text back to the reader: a property record
 * and any float read from a seven-digit decimal must come back bit for bit.
 */
#include "records/free_form.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

#include "records/fatal_error.h"

namespace quarven {
namespace {

using Status = ReadStatus;
// Short aliases keep each row of the case tables on one line.
constexpr Status ok = Status::ok;
constexpr Status eof = Status::end_of_file;
constexpr Status bad = Status::bad_value;

// One request for three int items: the whole input text, the status it must return, and what the
// three items hold afterward.
struct IntegerCase {
  std::string input;
  Status status;
  std::array<int, 3> expected;  // the items held 7, 8 and 9 before the request
};

// A repeat count larger than the items left ("9*5") stops at the last item, and "r*" with nothing
// after it skips r items as nulls. A real form in an integer item is cut toward zero, so
// -2147483648.9 gives -2147483648, while 2.2E9 lies beyond 32 bits and is refused. A value too
// small for single precision, such as 1E-50, reads as zero.
TEST(ReadFreeForm, IntegerItemsSplitNullRepeatCutAndRefuseAsDocumented) {
  using namespace std::string_literals;
  // Rows run from separators and null values through the slash, repeats and accepted number forms
  // to refused forms and running out of lines. After a refusal, items filled before the bad value
  // keep their new values, so "1 2 x" leaves {1, 2, 9}. A NUL, a control byte or a lone carriage
  // return inside a value makes that value unreadable.
  const IntegerCase cases[] = {
      {"1 2 3\n", ok, {1, 2, 3}},
      {"2,,3\n", ok, {2, 8, 3}},
      {"1, ,3\n", ok, {1, 8, 3}},
      {",5,6\n", ok, {7, 5, 6}},
      {",,6\n", ok, {7, 8, 6}},
      {"1 , 2 ,3\n", ok, {1, 2, 3}},
      {"1\t2\t\t3\n", ok, {1, 2, 3}},
      {"1,\n2\n3\n", ok, {1, 2, 3}},
      {"\n   \n1\n\n\t\n2 3\n", ok, {1, 2, 3}},
      {"1 2 3 4 junk\n", ok, {1, 2, 3}},
      {"1 2 3\r\n", ok, {1, 2, 3}},
      {"1 /\n4 5 6\n", ok, {1, 8, 9}},
      {"1/\n", ok, {1, 8, 9}},
      {"/\n", ok, {7, 8, 9}},
      {"1,/\n", ok, {1, 8, 9}},
      {"3*5\n", ok, {5, 5, 5}},
      {"9*5\n", ok, {5, 5, 5}},
      {"2*4 6\n", ok, {4, 4, 6}},
      {"2* 6\n", ok, {7, 8, 6}},
      {"2*,6\n", ok, {7, 8, 6}},
      {"1 2*\n", ok, {1, 8, 9}},
      {"1.9 -1.9 1E1\n", ok, {1, -1, 10}},
      {"+4 -0 007\n", ok, {4, 0, 7}},
      {"1d2 1q2 .5\n", ok, {100, 100, 0}},
      {"2147483647 -2147483648 -2147483648.9\n", ok, {2147483647, -2147483648, -2147483648}},
      {"1E-50 -0.0 2.1E9\n", ok, {0, 0, 2100000000}},
      {"1.5.2\n", bad, {7, 8, 9}},
      {"1 12A\n", bad, {1, 8, 9}},
      {"1 2 2147483648\n", bad, {1, 2, 9}},
      {"-2147483649\n", bad, {7, 8, 9}},
      {"2.2E9\n", bad, {7, 8, 9}},
      {"1E39\n", bad, {7, 8, 9}},
      {"0*1\n", bad, {7, 8, 9}},
      {"*1\n", bad, {7, 8, 9}},
      {"-1*1\n", bad, {7, 8, 9}},
      {"2*1*1\n", bad, {7, 8, 9}},
      {"x*1\n", bad, {7, 8, 9}},
      {"99999999999*1\n", bad, {7, 8, 9}},
      {"1 2 x\n", bad, {1, 2, 9}},
      {"inf\n", bad, {7, 8, 9}},
      {"nan\n", bad, {7, 8, 9}},
      {"0x10\n", bad, {7, 8, 9}},
      {"1e\n", bad, {7, 8, 9}},
      {"1E+\n", bad, {7, 8, 9}},
      {"E5\n", bad, {7, 8, 9}},
      {".\n", bad, {7, 8, 9}},
      {"-\n", bad, {7, 8, 9}},
      {"1+5\n", bad, {7, 8, 9}},
      {"1E5E5\n", bad, {7, 8, 9}},
      {"--1\n", bad, {7, 8, 9}},
      {"1\0 2 3\n"s, bad, {7, 8, 9}},
      {"1\x01 2 3\n", bad, {7, 8, 9}},
      {"1\r2 3\n", bad, {7, 8, 9}},
      {"'1' 2 3\n", bad, {7, 8, 9}},
      {"", eof, {7, 8, 9}},
      {"\n\n", eof, {7, 8, 9}},
      {"1 2\n", eof, {1, 2, 9}},
      {"1 2", eof, {1, 2, 9}},
      {"1 2 3", ok, {1, 2, 3}},
  };
  for (const IntegerCase& c : cases) {
    // Each case gets its own stream, source and sentinels 7, 8, 9, so no case sees another's
    // leftover line or values.
    std::istringstream in(c.input);
    LineSource source(in, "LA CONSOLA");
    std::array<int, 3> v{7, 8, 9};
    EXPECT_EQ(read_free_form(source, {v[0], v[1], v[2]}), c.status) << c.input;
    EXPECT_EQ(v, c.expected) << c.input;
  }
}

// The same layout as IntegerCase, for three float items.
struct RealCase {
  std::string input;
  Status status;
  std::array<float, 3> expected;  // the items held -1 before the request
};

TEST(ReadFreeForm, RealItemsReadStraightIntoSinglePrecision) {
  const float max = std::numeric_limits<float>::max();
  const float tiny = std::numeric_limits<float>::denorm_min();
  // 16777217 is 2^24 + 1, halfway between the floats 16777216 and 16777218, and ties to the even
  // one, 16777216. "2*1.5" without a slash fills two items and then finds no further line, so the
  // result is eof with the third item untouched. 1e-45 rounds to the smallest subnormal.
  const RealCase cases[] = {
      {"1.5 -.5 2.\n", ok, {1.5f, -0.5f, 2.0f}},
      {"1E2 1D2 1Q-2\n", ok, {100.0f, 100.0f, 0.01f}},
      {"1e2 1d+2 +1q2\n", ok, {100.0f, 100.0f, 100.0f}},
      {"181000.0 0.28 5\n", ok, {181000.0f, 0.28f, 5.0f}},
      {"0.1 16777217 -7\n", ok, {0.1f, 16777216.0f, -7.0f}},
      {"3.4028235e38 -3.4028235E+38 1e-45\n", ok, {max, -max, tiny}},
      {"1e-40 1e-50 .0000000000000000000000000000000000000000000000000001\n",
       ok,
       {1e-40f, 0.0f, 0.0f}},
      // Just above the halfway point between 1 and the next float: through a
      // double it would round to the halfway point and then down to 1.
      {"1.0000000596046448 0.1000000000000000055511151231257827021181583404541015625 1\n",
       ok,
       {1.00000012f, 0.1f, 1.0f}},
      {"2*1.5 /\n", ok, {1.5f, 1.5f, -1.0f}},
      {"2*1.5\n", eof, {1.5f, 1.5f, -1.0f}},
      {"3.5e38\n", bad, {-1.0f, -1.0f, -1.0f}},
      {"1 -1e39\n", bad, {1.0f, -1.0f, -1.0f}},
      {"1.5.2\n", bad, {-1.0f, -1.0f, -1.0f}},
      {"12A\n", bad, {-1.0f, -1.0f, -1.0f}},
      {"infinity\n", bad, {-1.0f, -1.0f, -1.0f}},
      {"0x1p3\n", bad, {-1.0f, -1.0f, -1.0f}},
      {"1.0E2.0\n", bad, {-1.0f, -1.0f, -1.0f}},
      {"1.0F2\n", bad, {-1.0f, -1.0f, -1.0f}},
  };
  for (const RealCase& c : cases) {
    std::istringstream in(c.input);
    LineSource source(in, "LA CONSOLA");
    std::array<float, 3> v{-1.0f, -1.0f, -1.0f};
    EXPECT_EQ(read_free_form(source, {v[0], v[1], v[2]}), c.status) << c.input;
    EXPECT_EQ(v, c.expected) << c.input;
  }
  // A negative value too small for single precision keeps its sign.
  std::istringstream in("-1e-50\n");
  LineSource source(in, "LA CONSOLA");
  float v = 1;
  EXPECT_EQ(read_free_form(source, {v}), ok);
  // Comparing with 0 alone would also accept +0; signbit tells the two zeros apart.
  EXPECT_TRUE(v == 0 && std::signbit(v));
}

// A whole field holds one value, surrounded at most by blanks; the value
// itself is read as the console reads it, so each accepted field must give
// the very float that a console request for one real gives for that line.
TEST(ReadRealField, OneValueAsTheConsoleReadsItOrNothing) {
  using namespace std::string_literals;
  const float max = std::numeric_limits<float>::max();
  struct Case {
    std::string field;
    bool read;
    float expected;  // the value held -1 before the read
  };
  // Any text beside the value other than blanks and tabs fails the field: a line feed, a carriage
  // return, a NUL, trailing letters or a two-byte sign before the digits. A failed read must leave
  // -1 in place.
  const Case cases[] = {
      {"45", true, 45.0f},
      {"-45", true, -45.0f},
      {"+22.5", true, 22.5f},
      {"  \t0.1\t ", true, 0.1f},
      {".5", true, 0.5f},
      {"2.", true, 2.0f},
      {"1E2", true, 100.0f},
      {"1d-2", true, 0.01f},
      {"1Q+2", true, 100.0f},
      {"16777217", true, 16777216.0f},
      {"1.0000000596046448", true, 1.00000012f},
      {"3.4028235e38", true, max},
      {"1e-50", true, 0.0f},
      {"3.5e38", false, -1.0f},
      {"-1e39", false, -1.0f},
      {"", false, -1.0f},
      {"   ", false, -1.0f},
      {"1,5", false, -1.0f},
      {"1,", false, -1.0f},
      {",1", false, -1.0f},
      {"1/", false, -1.0f},
      {"/", false, -1.0f},
      {"2*45", false, -1.0f},
      {"2*", false, -1.0f},
      {"*45", false, -1.0f},
      {"1 2", false, -1.0f},
      {"4 5", false, -1.0f},
      {"45\n", false, -1.0f},
      {"45\r", false, -1.0f},
      {"\n45", false, -1.0f},
      {"45\0"s, false, -1.0f},
      {"45deg", false, -1.0f},
      {"1.5.2", false, -1.0f},
      {"inf", false, -1.0f},
      {"nan", false, -1.0f},
      {"0x10", false, -1.0f},
      {"1e", false, -1.0f},
      {"--1", false, -1.0f},
      {"\xc2\xb1"
       "45",
       false, -1.0f},
  };
  for (const Case& c : cases) {
    float value = -1.0f;
    EXPECT_EQ(read_real_field(c.field, value), c.read) << c.field;
    EXPECT_EQ(value, c.expected) << c.field;
    if (!c.read) continue;
    // Each accepted field is also typed as one console line for a one-item request, so the two
    // readers can be compared on the same text.
    std::istringstream in(c.field + "\n");
    LineSource console(in, "LA CONSOLA");
    float typed = -1.0f;
    ASSERT_EQ(read_free_form(console, {typed}), ok) << c.field;
    // Bit patterns are compared because == would let +0 and -0 pass as equal.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(typed)) << c.field;
  }
  // The sign of a value too small for single precision survives, as typed.
  float tiny = 1.0f;
  ASSERT_TRUE(read_real_field(" -1e-50 ", tiny));
  EXPECT_TRUE(tiny == 0 && std::signbit(tiny));
}

TEST(ReadFreeForm, SixUnitLoadsTakeAllValuesOneValueOrSixLines) {
  std::array<float, 6> loads{1, 2, 3, 4, 5, 6};
  auto read_loads = [&](const char* text) {
    std::istringstream in(text);
    LineSource source(in, "LA CONSOLA");
    return read_free_form(source, {loads[0], loads[1], loads[2], loads[3], loads[4], loads[5]});
  };
  // "1 /" stores 1 in loads[0], which already held 1, and the slash leaves the other five, so the
  // array is unchanged. "6*0" fills all six. Empty and blank lines between values are skipped
  // until six values are read.
  EXPECT_EQ(read_loads("1 /\n"), ok);
  EXPECT_EQ(loads, (std::array<float, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(read_loads("6*0\n"), ok);
  EXPECT_EQ(loads, (std::array<float, 6>{0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(read_loads("10\n\n20\n  \n30\n40\n\n50\n60\n"), ok);
  EXPECT_EQ(loads, (std::array<float, 6>{10, 20, 30, 40, 50, 60}));
}

TEST(ReadFreeForm, EachRequestStartsOnAFreshLineAfterSuccessOrFailure) {
  std::istringstream in("1 2 3 4\n5 x 6\n7\nx\n8 9\n10 / 11\n12\n");
  LineSource source(in, "PROPERTY");
  int a = 0, b = 0;
  EXPECT_EQ(read_free_form(source, {a, b}), ok);  // 3 4 dropped
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(read_free_form(source, {a, b}), bad);  // 6 dropped with its line
  EXPECT_EQ(a, 5);
  // The count names the line that held the bad value, which is the line read_free_form_or_stop
  // puts in its message.
  EXPECT_EQ(source.line_number(), 2);
  EXPECT_EQ(read_free_form(source, {a, b}), bad);  // fails on the request's second line
  EXPECT_EQ(a, 7);
  EXPECT_EQ(source.line_number(), 4);
  EXPECT_EQ(read_free_form(source, {a, b}), ok);
  EXPECT_EQ(a, 8);
  EXPECT_EQ(b, 9);
  EXPECT_EQ(read_free_form(source, {a}), ok);  // the slash drops 11
  EXPECT_EQ(a, 10);
  EXPECT_EQ(read_free_form(source, {a}), ok);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(read_free_form(source, {a}), eof);
}

TEST(ReadFreeForm, ARequestWithNoItemsTakesOneLine) {
  // The first request consumes "anything" without parsing it, and the last one finds no line left.
  std::istringstream in("anything\n5\n");
  LineSource source(in, "LA CONSOLA");
  int a = 0;
  EXPECT_EQ(read_free_form(source, {}), ok);
  EXPECT_EQ(read_free_form(source, {a}), ok);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(read_free_form(source, {}), eof);
}

// Lines of two mebibytes (blanks, digits, commas, NUL bytes) are read in one
// pass: a linear reader takes a tenth of a second for the lot (a second in
// the unoptimised sanitized build), one that shifts or rescans the line per
// character half a minute or more. The bound leaves room for a loaded machine.
#if defined(__SANITIZE_ADDRESS__)
constexpr auto kLinearReadBound = std::chrono::seconds(15);
#else
constexpr auto kLinearReadBound = std::chrono::seconds(3);
#endif

TEST(ReadFreeForm, HugeLinesAndNulBytesAreHandledInLinearTime) {
  std::string blanks(2 << 20, ' ');
  std::string digits(2 << 20, '1');
  std::string commas(2 << 20, ',');
  std::string nuls(2 << 20, '\0');
  std::istringstream in(blanks + "42\n" + digits + "\n" + digits + "\n" + commas + "\n" + nuls +
                        "\n" + "0." + digits + "\n");
  LineSource source(in, "LAMINATE");
  int i = 0;
  float f = 0;
  // The clock spans all six requests, so a slow step in any one of them breaks the bound.
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(read_free_form(source, {i}), ok);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(read_free_form(source, {i}), bad);
  EXPECT_EQ(read_free_form(source, {f}), bad);
  EXPECT_EQ(read_free_form(source, {i, i}), ok);  // two nulls
  EXPECT_EQ(read_free_form(source, {i}), bad);
  EXPECT_EQ(read_free_form(source, {f}), ok);
  EXPECT_EQ(f, 0.111111111f);
  EXPECT_EQ(source.line_number(), 6);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, kLinearReadBound);
}

TEST(ReadFreeFormOrStop, EndsTheRunNamingTheFailureAndTheSource) {
  std::istringstream console_in("3\n");
  LineSource console(console_in, "LA CONSOLA");
  int a = 0, b = 0;
  EXPECT_NO_THROW(read_free_form_or_stop(console, {a}));
  EXPECT_EQ(a, 3);
  try {
    read_free_form_or_stop(console, {a});
    ADD_FAILURE() << "no FatalError";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "FIN DE LOS DATOS AL LEER DE LA CONSOLA");
  }
  std::istringstream file_in("1\n2\n3X\n");
  LineSource file(file_in, "PROPERTY");
  read_free_form_or_stop(file, {a});
  try {
    read_free_form_or_stop(file, {a, b});
    ADD_FAILURE() << "no FatalError";
  } catch (const FatalError& e) {
    EXPECT_STREQ(e.what(), "VALOR NO NUMERICO EN PROPERTY, LINEA 3");
  }
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 0);
}

TEST(ReadAnswerCharacter, TakesTheFirstCharacterOfTheNextLine) {
  // The CR of "S\r\n" is dropped with its line end. The empty line, the line that starts with
  // blanks, and the last line, which is just "\r\n", all give a blank.
  std::istringstream in("S\r\nno\n\n  x\n\r\n");
  LineSource source(in, "LA CONSOLA");
  EXPECT_EQ(read_answer_character(source), 'S');
  EXPECT_EQ(read_answer_character(source), 'n');
  EXPECT_EQ(read_answer_character(source), ' ');
  EXPECT_EQ(read_answer_character(source), ' ');
  EXPECT_EQ(read_answer_character(source), ' ');
  EXPECT_EQ(read_answer_character(source), std::nullopt);
}

TEST(LineSource, StripsOneCarriageReturnAndCountsLines) {
  using namespace std::string_literals;
  // Only one carriage return before the line feed is dropped, so "a\r\r\n" leaves "a\r". A NUL
  // stays inside its line. A last line without a line feed still counts, and the failed read after
  // it leaves the count at 4.
  std::istringstream in("a\r\r\nb\0c\n\nlast"s);
  LineSource source(in, "LAMINATE");
  std::string line;
  ASSERT_TRUE(source.next_line(line));
  EXPECT_EQ(line, "a\r");
  ASSERT_TRUE(source.next_line(line));
  EXPECT_EQ(line, "b\0c"s);
  ASSERT_TRUE(source.next_line(line));
  EXPECT_EQ(line, "");
  ASSERT_TRUE(source.next_line(line));
  EXPECT_EQ(line, "last");
  EXPECT_EQ(source.line_number(), 4);
  EXPECT_FALSE(source.next_line(line));
  EXPECT_EQ(source.line_number(), 4);
  EXPECT_EQ(source.name(), "LAMINATE");
}

// The text of one write_free_form call, line ends included.
std::string written(std::initializer_list<FreeFormValue> values) {
  std::ostringstream out;
  write_free_form(out, values);
  return out.str();
}

TEST(WriteFreeForm, RealsTakeFifteenColumnsAndIntegersTwelve) {
  struct Case {
    FreeFormValue value;
    const char* expected;
  };
  // After rounding to seven digits, a real with 0.1 <= |v| < 10^7 takes the fixed form in 11
  // columns plus four blanks. So 0.099999998 rounds up to 0.1000000 and stays fixed, while
  // 0.099999994 stays below 0.1 and takes the exponent form, as 10000000 does above the range.
  // Zero of either sign prints unsigned, and integers fill twelve columns.
  const Case cases[] = {
      {181000.0f, "   181000.0    "},
      {0.28f, "  0.2800000    "},
      {5.0f, "   5.000000    "},
      {1234567.0f, "   1234567.    "},
      {26300000.0f, "  0.2630000E+08"},
      {0.005f, "  0.5000000E-02"},
      {-0.0000003f, " -0.3000000E-06"},
      {0.0f, "  0.0000000E+00"},
      {-0.0f, "  0.0000000E+00"},
      {-0.28f, " -0.2800000    "},
      {-1234567.0f, "  -1234567.    "},
      {0.1f, "  0.1000000    "},
      {0.099999994f, "  0.9999999E-01"},
      {9999999.0f, "   9999999.    "},
      {10000000.0f, "  0.1000000E+08"},
      {0.099999998f, "  0.1000000    "},   // rounds up to 0.1 at seven digits
      {9999999.5e-1f, "   999999.9    "},  // held as 999999.9375
      {0.12345675f, "  0.1234567    "},    // held as 0.1234567463...
      {1.2345675f, "   1.234568    "},     // held as 1.2345675230...
      {3.4028235e38f, "  0.3402823E+39"},
      {std::numeric_limits<float>::denorm_min(), "  0.1401298E-44"},
      {std::numeric_limits<float>::infinity(), " Infinity      "},
      {3, "           3"},
      {-2147483647 - 1, " -2147483648"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(written({c.value}), std::string(c.expected) + "\r\n") << c.expected;
  }
}

TEST(WriteFreeForm, StartsANewLineBeforeAnItemThatWouldEndPastColumnEighty) {
  // A material record of the properties file: five reals, then four.
  std::string property =
      written({181000.0f, 10300.0f, 0.28f, 7170.0f, 0.02f, 0.0225f, 0.0f, 0.6f, 0.125f});
  EXPECT_EQ(property,
            "   181000.0       10300.00      0.2800000       7170.000      0.2000000E-01\r\n"
            "  0.2250000E-01  0.0000000E+00  0.6000000      0.1250000    \r\n");
  // A ply line of the laminate file.
  EXPECT_EQ(written({1, 45.0f}), "           1   45.00000    \r\n");
  // Six integers take 72 columns, and a seventh would end at 84.
  EXPECT_EQ(written({1, 2, 3, 4, 5, 6, 7}),
            "           1           2           3           4           5           6\r\n"
            "           7\r\n");
  // After five reals at column 75, a twelve-column integer would end at 87, so it wraps although
  // it is narrower than a real.
  EXPECT_EQ(written({1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1}),
            "   1.000000       1.000000       1.000000       1.000000       1.000000    \r\n"
            "           1\r\n");
  // An empty list still writes one line end.
  EXPECT_EQ(written({}), "\r\n");
}

TEST(WriteFreeForm, TheWrittenPropertyRecordReadsBackInOneRequestLikeOneLine) {
  float written_values[9] = {181000.0f, 10300.0f, 0.28f, 7170.0f, 0.02f,
                             0.0225f,   0.0f,     0.6f,  0.125f};
  const auto& w = written_values;
  std::string two_lines = written({w[0], w[1], w[2], w[3], w[4], w[5], w[6], w[7], w[8]});
  std::string one_line = "181000.0 10300.0 0.28 7170.0 0.02 0.0225 0.0 0.6 0.125\n";
  // The reader takes the CRLF and the break between the two written lines as separators. So nine
  // values over two lines read back as nine on one line do, and the following line is still there
  // for the next read.
  for (const std::string& text : {two_lines, one_line}) {
    std::istringstream in(text + "next\n");
    LineSource source(in, "PROPERTY");
    float r[9] = {};
    ASSERT_EQ(read_free_form(source, {r[0], r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8]}), ok);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r[i], w[i]) << i;
    std::string line;
    ASSERT_TRUE(source.next_line(line));
    EXPECT_EQ(line, "next");
  }
}

// G15.7 keeps seven significant digits, so what survives a write and a read
// is a value that a seven-digit decimal reads as. Such values are sampled
// across every binade (normal, subnormal, both signs, the extremes).
TEST(WriteFreeForm, AFloatReadFromASevenDigitDecimalSurvivesWriteThenRead) {
  int checked = 0;
  // Stepping by 65521 through all 2^32 bit patterns samples about 65,550 of them, spread over
  // every exponent and both signs. Each finite one is printed with seven significant digits, one
  // before the point and six after. That text is read to a float, which is then written and read
  // once more.
  for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 65521) {
    float any = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
    if (!std::isfinite(any)) continue;
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, any, std::chars_format::scientific, 6).ptr;
    *end = '\n';
    std::istringstream decimal(std::string(text, end + 1));
    LineSource decimal_source(decimal, "LA CONSOLA");
    float value = 0;
    ASSERT_EQ(read_free_form(decimal_source, {value}), ok) << text;
    if (!std::isfinite(value)) continue;

    std::istringstream in(written({value}));
    LineSource source(in, "PROPERTY");
    float back = 0;
    ASSERT_EQ(read_free_form(source, {back}), ok);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value))
        << text << " written as " << written({value});
    ++checked;
  }
  // Only patterns with an all-ones exponent are skipped, so more than 60000 must finish the full
  // round trip.
  EXPECT_GT(checked, 60000);
}

}  // namespace
}  // namespace quarven
