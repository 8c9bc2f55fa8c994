/*
 * Tests the reading of CSV results tables: their recognition by header, how read_sweep turns rows
 * into series and orders the legend and points, the counts of rows left out, the library materials
 * named in the subtitle, and the exact messages for tables that cannot be drawn. Tables are
 * written with rows(); testing::batch_results turns a table of laminates into a results table with
 * load factors and a status column.
 */
#include "pictures/results_table.h"

#include <gtest/gtest.h>

#include "pictures/result_files.h"
#include "records/csv.h"
#include "support/batch_table.h"
#include "support/plot_fixture.h"

namespace quarven::pictures {
namespace {

// A table of these records, as CSV.
std::string rows(std::initializer_list<std::vector<std::string>> records) {
  std::string text;
  // One CSV record per vector, the first being the header.
  for (const auto& record : records) append_csv_record(text, record);
  return text;
}

std::vector<std::string> labels(const Sweep& sweep) {
  std::vector<std::string> out;
  for (const auto& series : sweep.series) out.push_back(series.label);
  return out;
}

TEST(ResultsTable, RecognisedByItsHeader) {
  const std::string results = testing::batch_results("layup,Nxx\n[0/90]s,1\n");
  EXPECT_TRUE(is_results_table(results));
  // The status column batch_results adds is what keeps its output from passing as a table still to
  // be analysed.
  EXPECT_FALSE(is_batch_input_table(results));
  // A byte-order mark before the header and a capital in Status do not stop recognition, since
  // names are compared folded.
  EXPECT_TRUE(is_results_table("\xEF\xBB\xBFtheta,Status\r\n"));
  for (const std::string& other :
       {std::string("layup,Nxx\n[0/90]s,1\n"), testing::envelope_text(), testing::report_text(),
        std::string(""), std::string("status\n"), std::string("\"status,load_factor\n")}) {
    EXPECT_FALSE(is_results_table(other)) << other.substr(0, 40);
  }
  EXPECT_TRUE(is_batch_input_table("theta,LAYUP\n"));
  EXPECT_FALSE(is_batch_input_table(testing::envelope_text()));
}

// Rows of every criterion spelling, in no order of angle, with rows that
// have no load factor: the lines by criterion, the points by angle, the
// rows left out counted by reason.
TEST(ResultsTable, SweepByCriterion) {
  // Tsai-Wu is spelled by name, by number 3 and by an empty cell, maximum stress by 1 and two
  // casings of its name.
  const std::string table = rows({
      {"theta", "layup", "criterion", "Nxx", "envelope"},
      {"45", "[±45]s", "tsai-wu", "1", ""},
      {"0", "[±0]s", "", "1", ""},
      {"90", "[±90]s", "3", "1", ""},
      {"45", "[±45]s", "1", "1", ""},
      {"0", "[±0]s", "Max-Stress", "1", ""},
      {"30", "[±30]s", "TSAI-HILL", "1", ""},
      {"30", "[±30", "2", "1", ""},                   // an error
      {"30", "[±30]s", "2", "0", ""},                 // no load: no failure
      {"60", "[±60]s", "max-stress", "", "Nxx-Nyy"},  // an envelope row: no load factor
      {"10", "[±10]s", "bogus", "1", ""},             // an error
  });
  const std::string results = testing::batch_results(table);
  Sweep sweep = read_sweep(results, "results.csv", {"theta"});
  EXPECT_EQ(sweep.x_label, "theta");
  EXPECT_EQ(sweep.y_label, "load_factor");
  EXPECT_EQ(sweep.by_label, "criterion");
  // The legend follows criterion number, 1, 2 and 3, not table order.
  EXPECT_EQ(labels(sweep), (std::vector<std::string>{"Maximum stress", "Tsai-Hill", "Tsai-Wu"}));
  std::vector<std::vector<double>> xs;
  for (const auto& series : sweep.series) {
    xs.emplace_back();
    for (const auto& point : series.points) xs.back().push_back(point.first);
  }
  // Each series is sorted by x: Tsai-Wu holds 45, 0 and 90 in table order and comes out as 0, 45,
  // 90.
  EXPECT_EQ(xs, (std::vector<std::vector<double>>{{0, 45}, {30}, {0, 45, 90}}));
  // The load factors are those of the table: [±0]s under Nxx fails at 750
  // whatever the criterion.
  EXPECT_DOUBLE_EQ(sweep.series[0].points[0].second, 750);
  EXPECT_DOUBLE_EQ(sweep.series[2].points[0].second, 750);
  EXPECT_EQ(sweep.rows, 10u);
  // Of the 10 rows, 4 are left out: two errors, one without failure and the envelope row without
  // load factor, leaving 6 drawn.
  EXPECT_EQ(sweep.drawn, 6u);
  ASSERT_EQ(sweep.left_out.size(), 3u);
  // Reasons come in order of first appearance; an error is met first, in the seventh row.
  EXPECT_EQ(sweep.left_out[0].reason, "error");
  EXPECT_EQ(sweep.left_out[0].rows, 2u);
  EXPECT_EQ(sweep.left_out[1].reason, "no failure");
  EXPECT_EQ(sweep.left_out[1].rows, 1u);
  EXPECT_EQ(sweep.left_out[2].reason, "without load_factor");
  EXPECT_EQ(sweep.left_out[2].rows, 1u);

  // Another y; the column names matched without regard to case.
  sweep = read_sweep(results, "results.csv", {"THETA", "ex", "Criterion"});
  EXPECT_EQ(sweep.x_label, "theta");
  EXPECT_EQ(sweep.y_label, "Ex");
  EXPECT_EQ(sweep.drawn, 7u);  // the envelope row has its Ex
  // The envelope row is max-stress at 60, the largest x, so it ends the first series.
  EXPECT_EQ(sweep.series[0].points.back().first, 60);
}

TEST(ResultsTable, SweepByAColumnOfTheUser) {
  // Numbers in numeric order, other values as they first come; no
  // criterion column means Tsai-Wu throughout, as in quarven-batch.
  const std::string results = testing::batch_results(rows({
      {"theta", "plies", "family", "layup", "Nxx"},
      {"30", "8", "b", "[±30]2s", "1"},
      {"0", "12", "a", "[±0]3s", "1"},
      {"0", "8", "a", "[±0]2s", "1"},
      {"30", "12", "b", "[±30]3s", "1"},
      {"0", "4", "", "[±0]s", "1"},
  }));
  EXPECT_EQ(labels(read_sweep(results, "r.csv", {"theta", "load_factor", "plies"})),
            (std::vector<std::string>{"4", "8", "12"}));
  EXPECT_EQ(labels(read_sweep(results, "r.csv", {"theta", "load_factor", "family"})),
            (std::vector<std::string>{"b", "a", "(empty)"}));
  Sweep by_criterion = read_sweep(results, "r.csv", {"theta"});
  // Without a criterion column every row lands in one Tsai-Wu series, and by_label keeps the name
  // requested.
  ASSERT_EQ(labels(by_criterion), std::vector<std::string>{"Tsai-Wu"});
  EXPECT_EQ(by_criterion.series[0].points.size(), 5u);
  EXPECT_EQ(by_criterion.by_label, "criterion");
}

// A table whose laminates take library materials names them after the
// file, from the codes and the material column of the rows drawn; a table
// of numbered materials alone names none.
TEST(ResultsTable, TheMaterialsNamedByTheRowsDrawnFollowTheFile) {
  // Semicolons with decimal commas: 0,5 reads as 0.5, and the comma in the code 0,5 becomes a
  // point before the code is read for materials.
  const std::string results =
      "theta;layup;material;load_factor;status\r\n"
      "0;[0/90]s;T300-5208;1,5;ok\r\n"
      "0,5;[0,5/45:Glass]s;2;1,5;ok\r\n"
      "10;[0/45:Foam]s;T300-5208;;error: layup: no material 'Foam'\r\n"
      "20;[0/45:Glass/90:2]s;Kevlar;2,5;ok\r\n";
  // The error row is not drawn, so Foam is not named; Kevlar comes from the material column of the
  // last row.
  const Sweep sweep = read_sweep(results, "r.csv", {"theta"});
  EXPECT_EQ(sweep.subtitle,
            "Results of quarven-batch in r.csv (T300-5208, Glass, Kevlar), one line per criterion");
  const std::string numbered = "theta,layup,load_factor,status\r\n0,[0/90:2]s,1.5,ok\r\n";
  EXPECT_EQ(read_sweep(numbered, "n.csv", {"theta"}).subtitle,
            "Results of quarven-batch in n.csv, one line per criterion");
}

TEST(ResultsTable, TablesThatCannotBeDrawnNameTheFileAndTheLine) {
  const std::string header = "theta,layup,criterion,load_factor,status\n";
  std::string many = header;
  // Thirteen distinct values of theta, one more than the twelve lines the message allows.
  for (int k = 0; k < 13; ++k) many += std::to_string(k) + ",[0]s,3," + std::to_string(k) + ",ok\n";
  struct Case {
    std::string text;
    SweepRequest request;
    std::string message;
  };
  const std::vector<Case> cases = {
      {header + "1,[0]s,3,2,ok\n",
       {"angle"},
       "t.csv: no column 'angle' (--x) in the header of the table"},
      {header + "1,[0]s,3,2,ok\n",
       {"theta", "Ex"},
       "t.csv: no column 'Ex' (--y) in the header of the table"},
      {header + "1,[0]s,3,2,ok\n",
       {"theta", "load_factor", "plies"},
       "t.csv: no column 'plies' (--by) in the header of the table"},
      {"theta,Theta,load_factor,status\n1,2,3,ok\n",
       {"THETA"},
       "t.csv: the header names the column 'THETA' more than once"},
      {header + "1,[0]s,3,2,ok\n2,[0]s,3,x,ok\n",
       {"theta"},
       "t.csv:3: load_factor: 'x' is not a number"},
      {header + "1,[0]s,3,2,ok\n", {"layup"}, "t.csv:2: layup: '[0]s' is not a number"},
      {header + "inf,[0]s,3,2,ok\n", {"theta"}, "t.csv:2: theta: 'inf' is not a finite number"},
      {header + "1,[0]s,3,2\n", {"theta"}, "t.csv:2: the row has 4 fields, the header 5"},
      {header + "1,[0]s,3,2,ok\n\"1,2\n",
       {"theta"},
       "t.csv:3: unclosed quote in field 1 (opened on line 3)"},
      {header, {"theta"}, "t.csv: no row under the header"},
      {"", {"theta"}, "t.csv: the file is empty"},
      {header + "1,[0]s,3,,no failure\n2,[0,3,,error: layup: x\n3,[0]s,3,,fails without load\n",
       {"theta"},
       "t.csv: no row to draw: 1 no failure, 1 error, 1 fails without load"},
      {many,
       {"theta", "load_factor", "theta"},
       "t.csv: theta has 13 values: at most 12 lines can be told apart (choose another column "
       "with --by)"},
  };
  for (const Case& c : cases) {
    try {
      read_sweep(c.text, "t.csv", c.request);
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const ResultFileError& error) {
      // Compared whole, unlike the prefixes of the envelope and report tests.
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace quarven::pictures
