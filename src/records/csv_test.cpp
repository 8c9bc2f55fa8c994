/*
 * Tests the CSV reader and writer by pairs of input and expected records. The tests cover each
 * record's starting line and fields, errors on faulty or oversized records with reading going on
 * after them, and block-wise input. They also cover which fields the writer quotes,
 * write-then-read round trips in both dialects, the dialect guessed from the header line, and
 * numbers with the dialect's decimal mark. Most cases go through read_all, which drains a
 * CsvReader into Expected values, and listed, which turns the records into one text so a mismatch
 * shows every record side by side.
 */
#include "records/csv.h"

#include <gtest/gtest.h>

#include <bit>
#include <sstream>
#include <string>
#include <vector>

namespace quarven {
namespace {

using namespace std::string_literals;

// A record as the tests expect it: its line, then its fields or its error.
struct Expected {
  // The line on which the record starts; a quoted field holding line breaks makes the next record
  // start further down.
  std::int64_t line;
  std::vector<std::string> fields = {};
  std::string error = {};
};

// Reads until next returns false, keeping each record's line, fields and error, then checks that a
// finished reader keeps returning false; the megabyte test below expects the default limits to
// allow 65536 bytes per field.
std::vector<Expected> read_all(const std::string& text, CsvLimits limits = {}) {
  std::istringstream in(text);
  CsvReader reader(in, limits);
  std::vector<Expected> records;
  CsvRecord record;
  while (reader.next(record)) records.push_back({record.line, record.fields, record.error});
  EXPECT_FALSE(reader.next(record)) << "read again after the end";
  return records;
}

// One text line per record, "line: [field][field]" plus "error: message", so empty and blank-edged
// fields stay visible; {2, {"a", ""}} becomes "2: [a][]\n".
std::string listed(const std::vector<Expected>& records) {
  std::string text;
  for (const Expected& r : records) {
    text += std::to_string(r.line) + ": ";
    for (const std::string& field : r.fields) text += "[" + field + "]";
    if (!r.error.empty()) text += "error: " + r.error;
    text += "\n";
  }
  return text;
}

struct Case {
  std::string input;
  std::vector<Expected> expected;
};

void check(const Case& c, CsvLimits limits = {}) {
  EXPECT_EQ(listed(read_all(c.input, limits)), listed(c.expected)) << c.input;
}

TEST(CsvReader, ReadsRecordsWithTheirLines) {
  const Case cases[] = {
      {"code,angle\n[0/90]s,45\n", {{1, {"code", "angle"}}, {2, {"[0/90]s", "45"}}}},
      {"a,b\r\n1,2\r\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
      {"a,b\n1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
      {"", {}},
      {"\n\r\n\n", {}},
      {"\n\r\na\n\n\nb\r\n\r\n", {{3, {"a"}}, {6, {"b"}}}},
      {"\xEF\xBB\xBF"
       "a,b\n",
       {{1, {"a", "b"}}}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB", {{1, {"\xEF\xBB"}}}},
      {"a\n\xEF\xBB\xBF"
       "b\n",
       {{1, {"a"}},
        {2,
         {"\xEF\xBB\xBF"
          "b"}}}},
      {",\n", {{1, {"", ""}}}},
      {"a,,b,\n", {{1, {"a", "", "b", ""}}}},
      {"a,", {{1, {"a", ""}}}},
      {" a , b \n  \n", {{1, {" a ", " b "}}, {2, {"  "}}}},
      {"\"\"\n", {{1, {""}}}},
      {"\"a,b\",\"say \"\"hi\"\"\",\"\"\"\"\n", {{1, {"a,b", "say \"hi\"", "\""}}}},
      {"\"line 1\nline 2\",x\nnext\n", {{1, {"line 1\nline 2", "x"}}, {3, {"next"}}}},
      {"\"a\r\nb\"\r\nc\r\n", {{1, {"a\r\nb"}}, {3, {"c"}}}},
      {"\"\n\n\",\"\n\"\nz", {{1, {"\n\n", "\n"}}, {5, {"z"}}}},
      {"\"a\"", {{1, {"a"}}}},
      {"\"a\",", {{1, {"a", ""}}}},
      {"\xC2\xB1"
       "45,\xE2\x88\x93"
       "30\n",
       {{1,
         {"\xC2\xB1"
          "45",
          "\xE2\x88\x93"
          "30"}}}},
  };
  for (const Case& c : cases) check(c);
}

TEST(CsvReader, AFaultyRecordIsReportedAndReadingGoesOnWhereItCan) {
  // The s suffix builds a std::string of the literal's full length, so the embedded \0 bytes reach
  // the reader instead of ending the text.
  const Case cases[] = {
      {"a,b\0c,d\nnext\n"s, {{1, {}, "NUL byte in field 2"}, {2, {"next"}}}},
      {"\"x\0\ny\",z\nnext\n"s, {{1, {}, "NUL byte in field 1"}, {3, {"next"}}}},
      {"\"a\"b,c\nnext\n", {{1, {}, "text after the closing quote of field 1"}, {2, {"next"}}}},
      {"x,\"a\" \r\nnext\n", {{1, {}, "text after the closing quote of field 2"}, {2, {"next"}}}},
      // "" is a quote and the line end is inside: the quote before b closes.
      {"\"a\"\"\n\"b\"\n", {{1, {}, "text after the closing quote of field 1"}}},
      {"a\"b,c\nnext\n", {{1, {}, "quote inside unquoted field 1"}, {2, {"next"}}}},
      {"x, \"a\"\nnext\n", {{1, {}, "quote inside unquoted field 2"}, {2, {"next"}}}},
      {"a\rb\nnext\n", {{1, {}, "carriage return without line feed in field 1"}, {2, {"next"}}}},
      {"a\r", {{1, {}, "carriage return without line feed in field 1"}}},
      {"a\n\"b,c\nd\n", {{1, {"a"}}, {2, {}, "unclosed quote in field 1 (opened on line 2)"}}},
      {"a,\"b", {{1, {}, "unclosed quote in field 2 (opened on line 1)"}}},
      {"a\0,\"b\n"s, {{1, {}, "unclosed quote in field 2 (opened on line 1)"}}},
  };
  for (const Case& c : cases) check(c);
}

TEST(CsvReader, RecordsOverTheLimitsAreRefusedWithoutStoppingTheRest) {
  // By the messages: at most 4 bytes per field, 10 per record and 3 fields. The record length
  // counts field bytes without separators, so "abcd,abcd,ab" holds 10 and passes while
  // "abcd,abcd,abc" holds 11 and is refused; a quoted line break counts, and "ab\ncde" is 6 bytes.
  const CsvLimits small{4, 10, 3};
  const Case cases[] = {
      {"abcd,x\nabcde,x\nnext\n",
       {{1, {"abcd", "x"}}, {2, {}, "field 1 longer than 4 bytes"}, {3, {"next"}}}},
      {"x,\"ab\ncde\"\nnext\n", {{1, {}, "field 2 longer than 4 bytes"}, {3, {"next"}}}},
      {"a,b,c\na,b,c,d\n,,,,,,\nnext\n",
       {{1, {"a", "b", "c"}},
        {2, {}, "more than 3 fields"},
        {3, {}, "more than 3 fields"},
        {4, {"next"}}}},
      {"abcd,abcd,ab\nabcd,abcd,abc\n",
       {{1, {"abcd", "abcd", "ab"}}, {2, {}, "record longer than 10 bytes"}}},
  };
  for (const Case& c : cases) check(c, small);
}

// A megabyte field costs one pass and no more than the limit in memory, and
// the rows after it are read as usual.
TEST(CsvReader, AMegabyteFieldIsRefusedAndTheNextRowsRead) {
  const std::string big(1 << 20, 'x');
  std::string input = "id,code\n1," + big + "\n2,\"" + big + "\"\n3,[0/90]s\n";
  const std::vector<Expected> expected = {{1, {"id", "code"}},
                                          {2, {}, "field 2 longer than 65536 bytes"},
                                          {3, {}, "field 2 longer than 65536 bytes"},
                                          {4, {"3", "[0/90]s"}}};
  EXPECT_EQ(listed(read_all(input)), listed(expected));
}

// The reader takes the input a block at a time: after the first record of
// a long table, only the first block has been read.
TEST(CsvReader, HoldsOneBlockOfTheInputNotTheWhole) {
  std::string input;
  for (int i = 0; i < 200000; ++i)
    input += std::to_string(i) +
             ",[0/\xC2\xB1"
             "45/90]s\r\n";
  std::istringstream in(input);
  CsvReader reader(in);
  CsvRecord record;
  ASSERT_TRUE(reader.next(record));
  EXPECT_EQ(record.fields, (std::vector<std::string>{"0",
                                                     "[0/\xC2\xB1"
                                                     "45/90]s"}));
  // After one record the stream position must be within the first 64 KiB, which bounds how much
  // the reader has pulled from the stream.
  EXPECT_LE(in.tellg(), 64 * 1024);
  std::int64_t records = 1;
  while (reader.next(record)) {
    ASSERT_TRUE(record.error.empty()) << record.error;
    ASSERT_EQ(record.line, records + 1);
    ++records;
  }
  EXPECT_EQ(records, 200000);
  // A next that returns false leaves the record with no fields.
  EXPECT_EQ(record.fields, std::vector<std::string>{});
}

// A field is quoted when it holds the separator, a quote, CR or LF, a leading or trailing blank, a
// leading tab or a leading byte-order mark, and its quotes are doubled. A lone empty field is
// written as "" so that its line is not empty, which the reader would skip. Two empty fields need
// only the comma, and each record ends in CRLF.
TEST(AppendCsvRecord, QuotesOnlyTheFieldsThatNeedIt) {
  struct WriteCase {
    std::vector<std::string> fields;
    std::string written;
  };
  const WriteCase cases[] = {
      {{"a", "b"}, "a,b\r\n"},
      {{"[0/\xC2\xB1"
        "45/90]s",
        "1.5E+02", "a b"},
       "[0/\xC2\xB1"
       "45/90]s,1.5E+02,a b\r\n"},
      {{""}, "\"\"\r\n"},
      {{"", ""}, ",\r\n"},
      {{}, "\r\n"},
      {{"a,b"}, "\"a,b\"\r\n"},
      {{"say \"hi\""}, "\"say \"\"hi\"\"\"\r\n"},
      {{"\"", "x"}, "\"\"\"\",x\r\n"},
      {{"x\ny", "cr\r"}, "\"x\ny\",\"cr\r\"\r\n"},
      {{" a", "a ", "\tb"}, "\" a\",\"a \",\"\tb\"\r\n"},
      {{"\xEF\xBB\xBF"
        "x"},
       "\"\xEF\xBB\xBF"
       "x\"\r\n"},
  };
  for (const WriteCase& c : cases) {
    std::string out = "kept\r\n";
    append_csv_record(out, c.fields);
    EXPECT_EQ(out, "kept\r\n" + c.written);
  }
  std::string out;
  append_csv_record(out, {"id", "a,b"});
  const std::string_view fields[] = {"", "x"};
  append_csv_record(out, fields);
  EXPECT_EQ(out, "id,\"a,b\"\r\n,x\r\n");
}

// Every awkward field, alone, all together and in adjacent pairs, is written and read back in each
// dialect with no error, the same fields and the right starting line. The last field, quoted,
// holds 60001 bytes, under the default field limit.
TEST(AppendCsvRecord, WhatItWritesReadsBackFieldForFieldInEitherDialect) {
  const std::vector<std::string> awkward = {
      "",
      " ",
      "\t",
      ",",
      ";",
      "0,5;1.5",
      "\"",
      "\"\"",
      "a\"",
      "say \"hi\", twice",
      "line\nbreak",
      "\r\n",
      "\n",
      "cr\ronly",
      " leading",
      "trailing ",
      "\xC2\xB1"
      "45 \xE2\x88\x93"
      "30",
      "\xEF\xBB\xBF",
      "=1+2",
      std::string(30000, '"') + "\n" + std::string(30000, ','),
  };
  std::vector<std::vector<std::string>> records;
  for (const std::string& field : awkward) records.push_back({field});
  records.push_back(awkward);
  records.push_back({"", ""});
  for (size_t i = 0; i + 1 < awkward.size(); ++i) records.push_back({awkward[i], awkward[i + 1]});

  for (const CsvDialect dialect : {kCommaCsv, kSemicolonCsv}) {
    SCOPED_TRACE(std::string("separator ") + dialect.separator);
    std::string table;
    std::vector<std::int64_t> lines;
    std::int64_t line = 1;
    for (const auto& record : records) {
      lines.push_back(line);
      size_t before = table.size();
      append_csv_record(table, record, dialect);
      // Counting the LF bytes written gives the line the next record starts on, including line
      // breaks inside quoted fields.
      for (size_t i = before; i < table.size(); ++i) line += table[i] == '\n';
    }
    std::istringstream in(table);
    CsvReader reader(in, {}, dialect);
    CsvRecord read;
    for (size_t i = 0; i < records.size(); ++i) {
      ASSERT_TRUE(reader.next(read)) << i;
      EXPECT_EQ(read.error, "") << i;
      EXPECT_EQ(read.fields, records[i]) << i;
      EXPECT_EQ(read.line, lines[i]) << i;
    }
    EXPECT_FALSE(reader.next(read));
  }
}

// With no dialect given, the reader picks one from the header line, which is the first non-empty
// line after any byte-order mark. It picks semicolon when that line holds a semicolon and no
// comma, and comma otherwise, including for an empty table; later lines do not count.
TEST(CsvDialect, TheHeaderLineChoosesIt) {
  struct GuessCase {
    std::string table;
    char separator;  // of the dialect guessed
    std::vector<std::string> first;
  };
  const GuessCase cases[] = {
      {"layup;Nxx\n[0/90]s;0,5\n", ';', {"layup", "Nxx"}},
      {"layup,Nxx\n[0/90]s,0.5\n", ',', {"layup", "Nxx"}},
      {"layup\n[0/90]s\n", ',', {"layup"}},
      // A comma anywhere in the header line keeps the comma dialect.
      {"layup;a,b\n", ',', {"layup;a", "b"}},
      {"\"a;b\",layup\n", ',', {"a;b", "layup"}},
      // Only the header line counts, after a byte-order mark and empty lines.
      {"\xEF\xBB\xBF\r\n\nlayup;Nxx\r\n1,5,2;3\r\n", ';', {"layup", "Nxx"}},
      {"layup\n;;\n", ',', {"layup"}},
      {"a;b", ';', {"a", "b"}},
      {"", ',', {}},
  };
  for (const GuessCase& c : cases) {
    std::istringstream in(c.table);
    CsvReader reader(in, {}, std::nullopt);
    CsvRecord record;
    // The result is not checked because the empty table gives no record, whose fields then stay
    // empty.
    reader.next(record);
    EXPECT_EQ(reader.dialect().separator, c.separator) << c.table;
    EXPECT_EQ(record.fields, c.first) << c.table;
  }
  EXPECT_EQ(guess_csv_dialect("a;b"), kSemicolonCsv);
  EXPECT_EQ(guess_csv_dialect("a;b,c"), kCommaCsv);
  EXPECT_EQ(guess_csv_dialect(""), kCommaCsv);

  // A dialect given is kept whatever the header.
  std::istringstream in("a;b\n");
  // The default is the comma dialect, kept even for a header that would guess semicolon.
  CsvReader reader(in);
  CsvRecord record;
  ASSERT_TRUE(reader.next(record));
  EXPECT_EQ(record.fields, std::vector<std::string>{"a;b"});
  EXPECT_EQ(reader.dialect(), kCommaCsv);

  EXPECT_EQ(csv_dialect_named("comma"), kCommaCsv);
  EXPECT_EQ(csv_dialect_named("semicolon"), kSemicolonCsv);
  EXPECT_EQ(csv_dialect_named("Semicolon"), std::nullopt);
  EXPECT_EQ(csv_dialect_named(";"), std::nullopt);
}

// In the semicolon dialect a comma is plain text. The writer quotes for the dialect's own
// separator: "a;b" is quoted with semicolons and bare with commas, and "x, y" the other way round.
TEST(CsvDialect, SemicolonTablesSplitOnlyOnSemicolonsAndQuoteThem) {
  const std::vector<Expected> expected = {{1, {"layup", "Nxx", "note"}},
                                          {2, {"[0/90]s", "0,5", "a;b, c"}}};
  std::istringstream in("layup;Nxx;note\r\n[0/90]s;0,5;\"a;b, c\"\r\n");
  CsvReader reader(in, {}, kSemicolonCsv);
  std::vector<Expected> read;
  CsvRecord record;
  while (reader.next(record)) read.push_back({record.line, record.fields, record.error});
  EXPECT_EQ(listed(read), listed(expected));

  std::string out;
  append_csv_record(out, std::vector<std::string>{"a;b", "0,5", "x, y", "say \"hi\""},
                    kSemicolonCsv);
  append_csv_record(out, std::vector<std::string>{"a;b", "0.5", "x, y"}, kCommaCsv);
  EXPECT_EQ(out, "\"a;b\";0,5;x, y;\"say \"\"hi\"\"\"\r\na;b,0.5,\"x, y\"\r\n");
}

// The semicolon dialect reads a comma or a point as the decimal mark, with blanks around the
// number and a mark with no digit before it. It refuses both marks together, two commas or an
// empty field. The comma dialect takes only the point.
TEST(CsvDialect, NumbersTakeTheDialectsDecimalMark) {
  struct ReadCase {
    std::string_view field;
    CsvDialect dialect;
    bool read;
    float value = 0;
  };
  const ReadCase cases[] = {
      {"0,5", kSemicolonCsv, true, 0.5f},   {" -1,25e2 ", kSemicolonCsv, true, -125.0f},
      {"0.5", kSemicolonCsv, true, 0.5f},   {",5", kSemicolonCsv, true, 0.5f},
      {"120", kSemicolonCsv, true, 120.0f}, {"1,000.5", kSemicolonCsv, false},
      {"1,5,2", kSemicolonCsv, false},      {"", kSemicolonCsv, false},
      {"0.5", kCommaCsv, true, 0.5f},       {"0,5", kCommaCsv, false},
  };
  for (const ReadCase& c : cases) {
    float value = -7;
    EXPECT_EQ(read_csv_number(c.field, c.dialect, value), c.read) << c.field;
    if (c.read) {
      EXPECT_EQ(value, c.value) << c.field;
    }
  }

  // The text uses the dialect's mark, drops a zero fraction and keeps the sign of negative zero.
  EXPECT_EQ(csv_number_text(0.5f, kSemicolonCsv), "0,5");
  EXPECT_EQ(csv_number_text(0.5f, kCommaCsv), "0.5");
  EXPECT_EQ(csv_number_text(1.5e-05f, kSemicolonCsv), "1,5e-05");
  EXPECT_EQ(csv_number_text(326.69894f, kSemicolonCsv), "326,69894");
  EXPECT_EQ(csv_number_text(750.0f, kSemicolonCsv), "750");
  EXPECT_EQ(csv_number_text(-0.0f, kSemicolonCsv), "-0");

  // Every text written reads back as the same float, in either dialect.
  for (const float value : {0.1f, 181000.02f, 0.28000003f, 1e-45f, 3.4028235e38f, -7.5e-3f}) {
    for (const CsvDialect dialect : {kCommaCsv, kSemicolonCsv}) {
      float back = 0;
      ASSERT_TRUE(read_csv_number(csv_number_text(value, dialect), dialect, back));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value));
    }
  }
}

}  // namespace
}  // namespace quarven
