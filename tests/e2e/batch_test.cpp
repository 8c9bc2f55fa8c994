// Whole runs of quarven-batch: the command line, hostile tables, the
// material files, threads, the output file, GNU parallel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analysis_runs.h"
#include "run_quarven.h"

namespace quarven::e2e {
namespace {

const std::string kResultHeader =
    "load_factor,critical_ply,failure_mode,Nxx_fail,Nyy_fail,Nxy_fail,Mxx_fail,Myy_fail,"
    "Mxy_fail,Ex,Ey,Gxy,nuxy,first_plus,first_minus,second_plus,second_minus,envelope_file,"
    "status";

RunResult run_batch(const TempFolder& folder, const std::vector<std::string>& args,
                    const std::string& table = "") {
  return run_executable(QUARVEN_BATCH_EXE, args, folder.path(), table);
}

// The status column of each result row (the last field of the record).
std::vector<std::string> statuses(const std::string& output) {
  std::vector<std::string> out;
  const std::vector<std::string> records = split_records(output);
  for (size_t i = 1; i < records.size(); ++i) {
    const std::string& r = records[i];
    size_t comma = r.rfind(",\"");
    if (comma != std::string::npos && r.back() == '"') {
      out.push_back(r.substr(comma + 2, r.size() - comma - 3));
    } else {
      out.push_back(r.substr(r.rfind(',') + 1));
    }
  }
  return out;
}

TEST(Batch, ExampleLaminateGivenLoadsAndEnvelopeRows) {
  TempFolder folder;
  copy_example_files(folder);
  const std::string table =
      "case,layup,criterion,Nxx,stress_free_temperature,service_temperature,moisture,envelope,"
      "name\r\n"
      "a,[0/±45/90]s,Tsai-Wu,1,120,21,0.5,,\r\n"
      "b,[0/±45/90]s,1,1,120,21,0.5,,\r\n"
      "c,[0/±45/90]s,tsai-wu,,120,21,0.5,Nxx-Nyy,example\r\n"
      "d,[0/90]s,2,0,,,,,\r\n";
  const RunResult run = run_batch(folder, {}, table);
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::vector<std::string> records = split_records(run.output);
  ASSERT_EQ(records.size(), 5u);
  EXPECT_EQ(records[0],
            "case,layup,criterion,Nxx,stress_free_temperature,service_temperature,moisture,"
            "envelope,name," +
                kResultHeader);
  EXPECT_EQ(records[1],
            "a,[0/±45/90]s,Tsai-Wu,1,120,21,0.5,,,326.69894,4,,326.69894,0,0,0,0,0,69675.734,"
            "69675.734,26880.428,0.2960309,,,,,,ok");
  EXPECT_EQ(records[2],
            "b,[0/±45/90]s,1,1,120,21,0.5,,,347.52563,4,MATRIX,347.52563,0,0,0,0,0,69675.734,"
            "69675.734,26880.428,0.2960309,,,,,,ok");
  EXPECT_EQ(records[3],
            "c,[0/±45/90]s,tsai-wu,,120,21,0.5,Nxx-Nyy,example,,,,,,,,,,69675.734,69675.734,"
            "26880.428,0.2960309,326.69894,630.8488,326.69888,630.84875,example.txt,ok");
  // Nothing loads the plies and nothing changes: no ply ever fails.
  EXPECT_EQ(records[4].substr(records[4].rfind(',') + 1), "no failure");

  // The envelope file is the console program's "Envelop.txt" for the same problem.
  TempFolder console;
  copy_example_files(console);
  ASSERT_EQ(run_quarven(console.path(), envelope_run(1, 2, 3)).exit_status, 0);
  EXPECT_TRUE(folder.read_file("example.txt") == console.read_file("Envelop.txt"));
}

TEST(Batch, HostileTablesGiveTheirErrorAndEveryGoodRowIsAnalysed) {
  const std::string good = "[0/90]s,1\n";
  const struct {
    const char* name;
    std::string table;
    std::vector<std::string> statuses;  // of the rows, in order
  } cases[] = {
      {"ragged row",
       "layup,Nxx\n[0/90]s\n" + good,
       {"error: the row has 1 fields, the header 2", "ok"}},
      {"unterminated quote",
       "layup,Nxx\n" + good + "\"[0/90]s,1\n",
       {"ok", "error: line 3: unclosed quote in field 1 (opened on line 3)"}},
      {"1 MB field",
       "layup,Nxx\n" + std::string(1 << 20, '0') + ",1\n" + good,
       {"error: line 2: field 1 longer than 65536 bytes", "ok"}},
      {"NUL bytes",
       std::string("layup,Nxx\n[0/\0"
                   "90]s,1\n",
                   21) +
           good,
       {"error: line 2: NUL byte in field 1", "ok"}},
      {"1E400", "layup,Nxx\n[0/90]s,1E400\n" + good, {"error: Nxx: not a number", "ok"}},
      {"NaN and Infinity",
       "layup,Nyy\n[0/90]s,NaN\n[0/90]s,Infinity\n" + good,
       {"error: Nyy: not a number", "error: Nyy: not a number", "ok"}},
      {"61 plies",
       "layup,Nxx\n[0_30/90]s,1\n[0/90_29]s,1\n",
       {"error: layup: 62 plies, at most 60", "ok"}},
      {"± of nothing",
       "layup,Nxx\n[0/±]s,1\n" + good,
       {"error: layup: '±' without an angle at character 4", "ok"}},
      {"brackets",
       "layup,Nxx\n[0/90,1\n0/90]s,1\n(0/90,1\n0/90),1\n" + good,
       {"error: layup: '[' without ']' at character 1",
        "error: layup: ']' without '[' at character 5",
        "error: layup: '(' without ')' at character 1",
        "error: layup: ')' without '(' at character 5", "ok"}},
      {"names with / or ..",
       "layup,envelope,name\n0,Nxx-Nyy,../up\n0,Nxx-Nyy,a/b\n0,Nxx-Nyy,..\n",
       {"error: name: '../up' is not a plain file name",
        "error: name: 'a/b' is not a plain file name",
        "error: name: '..' is not a plain file name"}},
      {"material beyond PROPERTY",
       "layup,Nxx\n[0/90:2]s,1\n" + good,
       {"error: layup: material 2 at character 7, but PROPERTY has 1", "ok"}},
      {"criterion and plane",
       "layup,criterion,envelope\n0,4,\n0,,Nxx-Nxx\n0,tsai-wu,Nxx-Nyy\n",
       {"error: criterion: '4' is not max-stress, tsai-hill, tsai-wu, 1, 2 or 3",
        "error: envelope: 'Nxx-Nxx' is not two different resultants such as Nxx-Nyy", "ok"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    copy_example_files(folder);
    const RunResult run = run_batch(folder, {}, c.table);
    EXPECT_EQ(statuses(run.output), c.statuses);
    const long errors = std::count_if(c.statuses.begin(), c.statuses.end(),
                                      [](const std::string& s) { return s.starts_with("error"); });
    EXPECT_EQ(run.exit_status, errors ? 1 : 0);
    if (errors) {
      EXPECT_EQ(run.errors, "quarven-batch: " + std::to_string(errors) + " of " +
                                std::to_string(c.statuses.size()) + " rows are errors\n");
    }
  }
}

TEST(Batch, TablesThatCannotBeUsedStopTheRunWithoutOutput) {
  const struct {
    const char* name;
    std::string table;
    int status;
    std::string errors;
    std::string output;
  } cases[] = {
      {"empty file", "", 2,
       "standard input: the table is empty: it needs a header line naming its columns\n", ""},
      {"no layup column", "angle,Nxx\n0,1\n", 2,
       "standard input: no 'layup' column in the header\n", ""},
      {"layup twice", "layup,LAYUP\n0,0\n", 2,
       "standard input: the column 'layup' is named twice (columns 1 and 2)\n", ""},
      {"a header alone", "Layup,theta\r\n", 0, "standard input: a header and no rows\n",
       "Layup,theta," + kResultHeader + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    copy_example_files(folder);
    const RunResult run = run_batch(folder, {}, c.table);
    EXPECT_EQ(run.exit_status, c.status);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_EQ(run.output, c.output);
  }
}

TEST(Batch, MaterialFilesThatCannotBeUsedNameTheFileAndLine) {
  const struct {
    const char* name;
    std::string property, strengths;
    std::string errors;
  } cases[] = {
      {"strengths for two materials", "", "2\n1 2 3 4 5\n1 2 3 4 5\n",
       "quarven-batch: FSTRS.DAT:1: strengths written for another number of materials than the 1 "
       "of PROPERTY\n"},
      {"damaged strengths", "", "1\n1500 1500 forty 246 68\n",
       "quarven-batch: FSTRS.DAT:2: not a number, or the file ends before its strengths do\n"},
      {"damaged property", "1\n181000 10300 0.28 7170 x\n", "",
       "quarven-batch: PROPERTY:2: not a number, or the file ends before its materials do\n"},
      {"six materials", "6\n", "", "quarven-batch: PROPERTY:1: 6 materials, at most 5\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    copy_example_files(folder);
    if (!c.property.empty()) folder.write_file("PROPERTY", c.property);
    if (!c.strengths.empty()) folder.write_file("FSTRS.DAT", c.strengths);
    const RunResult run = run_batch(folder, {"-o", "out.csv"}, "layup\n0\n");
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.errors, c.errors);
    EXPECT_FALSE(folder.has_file("out.csv"));
  }
  TempFolder empty;
  const RunResult missing = run_batch(empty, {"--property", "mat.txt"}, "layup\n0\n");
  EXPECT_EQ(missing.exit_status, 2);
  EXPECT_EQ(missing.errors, "quarven-batch: mat.txt: No such file or directory\n");
  EXPECT_EQ(missing.output, "");
}

TEST(Batch, UsageErrorsHelpAndVersion) {
  TempFolder folder;
  copy_example_files(folder);
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-j", "0"},
                                               {"-j"},
                                               {"--frobnicate"},
                                               {"a.csv", "b.csv"},
                                               {"--envelopes", "nowhere"},
                                               {"missing.csv"}}) {
    SCOPED_TRACE(args[0]);
    const RunResult run = run_batch(folder, args, "layup\n0\n");
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_TRUE(run.errors.starts_with("quarven-batch: ")) << run.errors;
    EXPECT_EQ(run.output, "");
  }
  const RunResult help = run_batch(folder, {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_TRUE(help.output.starts_with("usage: quarven-batch [OPTIONS] [TABLE.csv]\n"));
  const RunResult version = run_batch(folder, {"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_TRUE(version.output.starts_with("quarven-batch "));
}

// A sweep of many rows: the bytes do not depend on the number of threads,
// the output file is complete, the envelopes land in their folder.
TEST(Batch, OutputIsTheSameOnAnyNumberOfThreads) {
  TempFolder folder;
  copy_example_files(folder);
  std::string table =
      "theta,layup,criterion,Nxx,Nxy,service_temperature,stress_free_temperature,"
      "envelope,name\n";
  for (int i = 0; i < 5000; ++i) {
    const std::string theta = std::to_string(i % 91);
    const char* criteria[] = {"max-stress", "tsai-hill", "tsai-wu"};
    const bool envelope = i % 1000 == 7;
    table += theta + ",[0/±" + theta + "/90]s," + criteria[i % 3] + ",1," +
             std::to_string(i % 7 - 3) + ",21,120," + (envelope ? "Nxx-Nxy" : "") + "," +
             (envelope ? "sweep-" + std::to_string(i) : "") + "\n";
    if (i % 1013 == 0) table += "[0/+-],1,2,3\n";  // a bad row now and then
  }
  folder.write_file("table.csv", table);
  std::filesystem::create_directory(folder.path() / "env");
  const RunResult one = run_batch(folder, {"-j", "1", "table.csv"});
  const RunResult three = run_batch(folder, {"-j3", "--envelopes", "env", "table.csv"});
  const RunResult two = run_batch(folder, {"-j", "2", "-o", "results.csv", "-"}, table);
  EXPECT_EQ(one.exit_status, 1);
  EXPECT_EQ(one.errors, "quarven-batch: 5 of 5005 rows are errors\n");
  EXPECT_TRUE(one.output == folder.read_file("results.csv"));
  EXPECT_EQ(two.output, "");
  EXPECT_EQ(three.exit_status, 1);
  // The same rows, but the envelope files are named in their folder.
  std::string moved = one.output;
  for (size_t at = 0; (at = moved.find(",sweep-", at)) != std::string::npos; at += 5) {
    const size_t file = moved.find(",sweep-", at + 1);
    moved.insert(file + 1, "env/");
    at = file + 5;
  }
  EXPECT_TRUE(three.output == moved);
  EXPECT_TRUE(folder.read_file("sweep-7.txt") == folder.read_file("env/sweep-7.txt"));
  EXPECT_FALSE(folder.has_file("results.csv.tmp"));
}

// Rows are independent: a table split among GNU parallel's jobs and
// gathered again is the table of a single run.
TEST(Batch, GnuParallelGathersTheSingleRunsTable) {
  if (std::system("parallel --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "GNU parallel is not installed";
  }
  TempFolder folder;
  copy_example_files(folder);
  std::string table = "theta,layup,Nxx,stress_free_temperature,service_temperature\n";
  for (int theta = 0; theta <= 90; ++theta) {
    table += std::to_string(theta) + ",[±" + std::to_string(theta) + "]s,1,120,21\n";
  }
  folder.write_file("sweep.csv", table);
  // The jobs run the command from the test's folder: the ordinary user the
  // runs become may have no way through the folders above the build.
  std::filesystem::copy_file(QUARVEN_BATCH_EXE, folder.path() / "quarven-batch");
  const std::string script =
      "{ head -n 1 sweep.csv | ./quarven-batch 2>/dev/null; "
      "parallel --pipe --header : --keep-order -N 10 -j 3 './quarven-batch | tail -n +2' "
      "< sweep.csv; } > gathered.csv";
  const RunResult gathered = run_executable("/bin/sh", {"-c", script}, folder.path(), "");
  ASSERT_EQ(gathered.exit_status, 0) << gathered.errors;
  const RunResult single = run_batch(folder, {"sweep.csv"});
  ASSERT_EQ(single.exit_status, 0);
  EXPECT_TRUE(folder.read_file("gathered.csv") == single.output);
}

}  // namespace
}  // namespace quarven::e2e
