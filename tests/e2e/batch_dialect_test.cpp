// Whole runs of quarven-batch on tables saved by spreadsheets of locales
// with a decimal comma: semicolons between fields, "0,5" for a half.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "analysis_runs.h"
#include "records/csv.h"
#include "run_quarven.h"

namespace quarven::e2e {
namespace {

RunResult run_batch(const TempFolder& folder, const std::vector<std::string>& args,
                    const std::string& table) {
  return run_executable(QUARVEN_BATCH_EXE, args, folder.path(), table);
}

std::vector<std::vector<std::string>> read_table(const std::string& text, CsvDialect dialect) {
  std::istringstream in(text);
  CsvReader reader(in, {}, dialect);
  std::vector<std::vector<std::string>> records;
  CsvRecord record;
  while (reader.next(record)) {
    EXPECT_EQ(record.error, "") << "line " << record.line;
    records.push_back(record.fields);
  }
  return records;
}

// A field as a spreadsheet of the semicolon dialect writes it: the decimal
// point of a number, and those of the angles in a laminate code, a comma.
std::string with_decimal_commas(std::string field) {
  float value = 0;
  if (read_csv_number(field, kCommaCsv, value) || field.starts_with('[')) {
    for (char& c : field) c = c == '.' ? ',' : c;
  }
  return field;
}

// The same table in the semicolon dialect: fields between semicolons, every
// decimal point in a number or a laminate code a comma.
std::string in_semicolons(const std::string& comma_table) {
  std::string out;
  for (std::vector<std::string> fields : read_table(comma_table, kCommaCsv)) {
    for (std::string& field : fields) field = with_decimal_commas(field);
    append_csv_record(out, fields, kSemicolonCsv);
  }
  return out;
}

// Both result tables hold the same fields, the numbers with their own
// decimal mark and bit for bit the same value.
void expect_same_results(const std::string& comma_results, const std::string& semicolon_results) {
  const auto comma = read_table(comma_results, kCommaCsv);
  const auto semicolon = read_table(semicolon_results, kSemicolonCsv);
  ASSERT_EQ(comma.size(), semicolon.size());
  long numbers = 0;
  for (size_t r = 0; r < comma.size(); ++r) {
    ASSERT_EQ(comma[r].size(), semicolon[r].size()) << "row " << r;
    for (size_t c = 0; c < comma[r].size(); ++c) {
      const std::string& point = comma[r][c];
      const std::string& mark = semicolon[r][c];
      float a = 0;
      float b = 0;
      EXPECT_EQ(mark, with_decimal_commas(point)) << "row " << r << " column " << c;
      if (!read_csv_number(point, kCommaCsv, a)) continue;
      ASSERT_TRUE(read_csv_number(mark, kSemicolonCsv, b)) << mark;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(a), std::bit_cast<std::uint32_t>(b)) << point;
      ++numbers;
    }
  }
  EXPECT_GT(numbers, 0);
}

// The README's sweeps: [±θ]s under Nxx = 1 for every criterion, and the
// example material cooled from 120 to 21 degrees at 0.5 % moisture.
TEST(BatchDialect, TheSweepsGiveTheSameNumbersInEitherConvention) {
  std::string sweep = "theta,layup,criterion,Nxx\n";
  for (const char* criterion : {"max-stress", "tsai-hill", "tsai-wu"}) {
    for (int t = 0; t <= 90; ++t) {
      sweep += std::to_string(t) + ",[±" + std::to_string(t) + "]s," + criterion + ",1\n";
    }
  }
  std::string cooled = "theta,layup,Nxx,stress_free_temperature,service_temperature,moisture\n";
  for (int t = 0; t <= 90; t += 15) {
    cooled += std::to_string(t) + ",[±" + std::to_string(t) + "]s,1,120,21,0.5\n";
  }
  // Reals in the layup (a decimal comma inside the code of the semicolon
  // table) and the loads, and an envelope row.
  const std::string mixed =
      "layup,Nxx,Nxy,Mxx,moisture,envelope,name\n"
      "[0/±22.5/90]s,-0.25,1.5e-1,0.001,0.5,,\n"
      "[±22.5]s,-0.25,1.5e-1,0.001,0.5,,\n"
      "[0/±22.5/90]s,,,,0.5,Nxx-Nxy,quad\n";
  for (const std::string& table : {sweep, cooled, mixed}) {
    TempFolder folder;
    copy_example_files(folder);
    const RunResult comma = run_batch(folder, {}, table);
    ASSERT_EQ(comma.exit_status, 0) << comma.errors;
    const std::string semicolon_table = in_semicolons(table);
    ASSERT_NE(semicolon_table.find(';'), std::string::npos);
    const RunResult semicolon = run_batch(folder, {}, semicolon_table);
    ASSERT_EQ(semicolon.exit_status, 0) << semicolon.errors;
    EXPECT_EQ(semicolon.errors, "");
    expect_same_results(comma.output, semicolon.output);
    // The header line of the results is the semicolon dialect's too.
    EXPECT_TRUE(semicolon.output.starts_with(table.substr(0, table.find(',')) + ";"))
        << semicolon.output.substr(0, 80);
  }
}

TEST(BatchDialect, TheOptionOverridesTheGuess) {
  TempFolder folder;
  copy_example_files(folder);
  const std::string header_tail =
      "load_factor;critical_ply;failure_mode;Nxx_fail;Nyy_fail;Nxy_fail;Mxx_fail;Myy_fail;"
      "Mxy_fail;Ex;Ey;Gxy;nuxy;first_plus;first_minus;second_plus;second_minus;envelope_file;"
      "status";

  // One column: nothing to guess from, so the comma dialect unless asked.
  const std::string one_column = "layup\n[0/±45/90]s\n";
  const RunResult guessed = run_batch(folder, {}, one_column);
  ASSERT_EQ(guessed.exit_status, 0) << guessed.errors;
  EXPECT_EQ(split_records(guessed.output).at(1),
            "[0/±45/90]s,,,,,,,,,,69675.734,69675.734,26880.428,0.2960309,,,,,,no failure");
  const RunResult asked = run_batch(folder, {"--csv-format", "semicolon"}, one_column);
  ASSERT_EQ(asked.exit_status, 0) << asked.errors;
  const std::vector<std::string> records = split_records(asked.output);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0], "layup;" + header_tail);
  EXPECT_EQ(records[1],
            "[0/±45/90]s;;;;;;;;;;69675,734;69675,734;26880,428;0,2960309;;;;;;no failure");

  // A table read in the wrong dialect is one column without a layup.
  const std::string semicolons = "layup;Nxx\n[0/90]s;1\n";
  const RunResult as_comma = run_batch(folder, {"--csv-format", "comma"}, semicolons);
  EXPECT_EQ(as_comma.exit_status, 2);
  EXPECT_EQ(as_comma.output, "");
  EXPECT_EQ(as_comma.errors, "standard input: no 'layup' column in the header\n");
  const RunResult as_semicolon = run_batch(folder, {"--csv-format", "semicolon"}, semicolons);
  EXPECT_EQ(as_semicolon.exit_status, 0) << as_semicolon.errors;

  const RunResult bad = run_batch(folder, {"--csv-format", "tab"}, semicolons);
  EXPECT_EQ(bad.exit_status, 2);
  EXPECT_EQ(bad.output, "");
  EXPECT_EQ(bad.errors, "quarven-batch: --csv-format is comma or semicolon, not 'tab'\n");
}

TEST(BatchDialect, FieldsHoldingTheSeparatorAreQuoted) {
  TempFolder folder;
  copy_example_files(folder);
  const RunResult run = run_batch(folder, {},
                                  "note;layup;Nxx;moisture\n"
                                  "\"a;b\";[0/±45/90]s;1;0,5\n"
                                  "x, y;[0/±45/90]s;1;0.5\n"
                                  "bad;[0/90]s;1,5,0;\n");
  EXPECT_EQ(run.exit_status, 1);
  const std::vector<std::string> records = split_records(run.output);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_TRUE(records[1].starts_with("\"a;b\";[0/±45/90]s;1;0,5;")) << records[1];
  EXPECT_TRUE(records[2].starts_with("x, y;[0/±45/90]s;1;0.5;")) << records[2];
  // The same number either way.
  EXPECT_EQ(records[1].substr(records[1].find(";0,5;")),
            records[2].substr(records[2].find(";0.5;")).replace(0, 5, ";0,5;"));
  EXPECT_TRUE(records[3].ends_with(";error: Nxx: not a number")) << records[3];
}

}  // namespace
}  // namespace quarven::e2e
