// The governing check of a table row and its margin of safety.
#include <gtest/gtest.h>

#include <algorithm>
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

std::vector<std::string> fields_of(const std::string& record) {
  std::istringstream in(record + "\r\n");
  CsvReader reader(in);
  CsvRecord r;
  reader.next(r);
  return r.fields;
}

TEST(BatchMargins, RowsWithSeveralChecksNameTheGoverningOneAndItsMargin) {
  TempFolder folder;
  copy_example_files(folder);
  // The smallest factor over the row's checks (first-ply, last-ply,
  // buckling), and factor / required - 1 with required 1 when empty. A
  // laminate that fails without load has a margin of -1; a row that nothing
  // fails, none.
  const std::string table =
      "layup,criterion,Nxx,stress_free_temperature,service_temperature,analysis,plate_a,"
      "plate_b,required\n"
      "[0/90]s,max-stress,-1,,,last-ply,100,100,\n"
      "[0/90]s,hashin,-1,,,,500,500,2\n"
      "[0/90]s,puck,1,,,last-ply,,,1.5\n"
      "[0/90]s,puck,1,900,21,last-ply,,, 4 \n"
      "[0/90]s,max-stress,0,,,,,,\n"
      "[0/90]s,max-stress,1,,,,,,0\n"
      "[0/90]s,max-stress,1,,,,,,-2\n"
      "[0/90]s,max-stress,1,,,,,,x\n";
  const RunResult run = run_batch(folder, {}, table);
  EXPECT_EQ(run.exit_status, 1);
  const std::vector<std::string> records = split_records(run.output);
  ASSERT_EQ(records.size(), 9u);
  const std::vector<std::string> header = fields_of(records[0]);
  ASSERT_GE(header.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(header.end() - 3, header.end()),
            (std::vector<std::string>{"governing_check", "governing_factor", "margin_of_safety"}));
  const std::vector<std::string> expected[] = {
      // The plate buckles long before a ply fails.
      {"buckling", "2.3299582", "1.3299582"},
      {"buckling", "0.09319832", "-0.95340085"},
      // The first ply fails before the last: it governs.
      {"first-ply", "187.13924", "123.75949"},
      {"first-ply", "0", "-1"},
      {"", "", ""},
      {"", "", ""},
      {"", "", ""},
      {"", "", ""},
  };
  const std::string statuses[] = {"ok",
                                  "ok",
                                  "ok",
                                  "fails without load",
                                  "no failure",
                                  "error: required: must be a positive number",
                                  "error: required: must be a positive number",
                                  "error: required: not a number"};
  const size_t status =
      static_cast<size_t>(std::find(header.begin(), header.end(), "status") - header.begin());
  for (size_t i = 1; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<std::string> f = fields_of(records[i]);
    ASSERT_EQ(f.size(), header.size());
    EXPECT_EQ(std::vector<std::string>(f.end() - 3, f.end()), expected[i - 1]);
    EXPECT_EQ(f[status], statuses[i - 1]);
  }
  // A required column alone brings the margin of the one check:
  // 186.69778 / 2 - 1.
  const RunResult one = run_batch(folder, {}, "layup,Nxx,required\n[0/90]s,1,2\n");
  const std::vector<std::string> one_header = fields_of(split_records(one.output).at(0));
  EXPECT_EQ(one_header.size(), 3u + 19u + 3u);
  EXPECT_EQ(one_header.back(), "margin_of_safety");
  EXPECT_EQ(fields_of(split_records(one.output).at(1)).back(), "92.34889");
}

}  // namespace
}  // namespace quarven::e2e
