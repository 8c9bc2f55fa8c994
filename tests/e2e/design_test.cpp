// Whole runs of quarven-design: the search against quarven-batch on the
// reported laminates, the closing line and exit statuses, refusals, slices
// run by GNU parallel and merged, an interrupted run.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "analysis_runs.h"
#include "layup/layup_code.h"
#include "run_quarven.h"

namespace quarven::e2e {
namespace {

const std::string kCases =
    "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,stress_free_temperature,service_temperature,moisture\r\n"
    "compression and shear,-1,0,0.5,0,0,0,120,21,0.5\r\n"
    "shear,0,0,1,0,0,0,120,21,0.5\r\n"
    "bending,0,0,0,1,0.2,0,120,21,0.5\r\n";

RunResult run_design(const TempFolder& folder, const std::vector<std::string>& args,
                     const std::string& input = "") {
  return run_executable(QUARVEN_DESIGN_EXE, args, folder.path(), input, 60.0);
}

std::vector<std::string> fields(const std::string& record) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t comma = record.find(',', start);
    out.push_back(record.substr(start, comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

// The loads of each case by name, as the batch table's columns after the layup.
std::string case_columns(const std::string& name) {
  for (const std::string& record : split_records(kCases)) {
    if (record.starts_with(name + ",")) return record.substr(name.size() + 1);
  }
  return "";
}

TEST(Design, ReportedFactorsAreThoseOfQuarvenBatch) {
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("cases.csv", kCases);
  struct Family {
    std::vector<std::string> args;
    size_t status_column;
  };
  const Family families[] = {
      {{"cases.csv", "--plies", "4-10", "--top", "2", "--required", "200"}, 9},
      {{"cases.csv", "--plies", "3-6", "--no-symmetry", "--no-balance", "--min-share", "0"}, 9},
      {{"cases.csv", "--family", "dd", "--step", "15", "--plies", "4-16", "--top", "2"}, 11},
      {{"cases.csv", "--blocks", "0_2,±45,90_2", "--plies", "4-24", "--min-share", "0", "--top",
        "2"},
       9},
      {{"cases.csv", "--family", "list", "--layups", "thick.csv"}, 9},
  };
  // Thick laminates, up to 400 plies.
  folder.write_file("thick.csv", "layup\n[0_50/45_50/-45_50/90_50]s\n[0_99/±45_50]s\n");
  for (const Family& family : families) {
    const RunResult run = run_design(folder, family.args);
    ASSERT_LE(run.exit_status, 1) << run.errors;
    const std::vector<std::string> rows = split_records(run.output);
    ASSERT_GT(rows.size(), 1u);
    std::string table =
        "layup,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,stress_free_temperature,service_temperature,moisture\n";
    for (size_t i = 1; i < rows.size(); ++i) {
      const std::vector<std::string> f = fields(rows[i]);
      ASSERT_EQ(f.size(), family.status_column + 1) << rows[i];
      table += f[2] + "," + case_columns(f[5]) + "\n";
    }
    folder.write_file("check.csv", table);
    const RunResult batch = run_executable(QUARVEN_BATCH_EXE, {"check.csv"}, folder.path(), "");
    ASSERT_EQ(batch.exit_status, 0) << batch.errors << batch.output;
    const std::vector<std::string> checked = split_records(batch.output);
    ASSERT_EQ(checked.size(), rows.size());
    for (size_t i = 1; i < rows.size(); ++i) {
      const std::vector<std::string> d = fields(rows[i]);
      const std::vector<std::string> b = fields(checked[i]);
      EXPECT_EQ(d[4], b[10]) << rows[i];  // load_factor
      EXPECT_EQ(d[6], b[11]) << rows[i];  // critical_ply
      if (d.size() == 12) {
        // phi and psi are the angles of the first and third ply of the layup.
        Layup layup;
        LayupError fault;
        ASSERT_TRUE(parse_layup_code(d[2], layup, fault)) << rows[i];
        EXPECT_EQ(std::strtof(d[9].c_str(), nullptr), layup.plies[0].angle_deg) << rows[i];
        EXPECT_EQ(std::strtof(d[10].c_str(), nullptr), layup.plies[2].angle_deg) << rows[i];
        EXPECT_NE(d[9], d[10]) << rows[i];
      }
    }
  }
}

TEST(Design, CountSaysHowManyLaminatesAndNoPruningAnalysesTheWholeFamily) {
  // Mirrored, balanced stacks of 0, +-45 and 90 with the rules off: the
  // test counts the family itself, half-stacks of 8 plies of 4 kinds with as
  // many +45 as -45 plies. The bounds leave some out; without them every
  // laminate is analysed and the results are the same.
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("cases.csv", kCases);
  long long family = 0;
  for (int code = 0; code < 65536; ++code) {
    int plus = 0, minus = 0;
    for (int k = 0, rest = code; k < 8; ++k, rest /= 4) {
      plus += rest % 4 == 1;
      minus += rest % 4 == 2;
    }
    family += plus == minus;
  }
  const std::vector<std::string> args = {"cases.csv", "--plies",   "16", "--min-share",
                                         "0",         "--max-run", "0",  "--count"};
  const RunResult pruned = run_design(folder, args);
  std::vector<std::string> whole_args = args;
  whole_args.push_back("--no-pruning");
  const RunResult whole = run_design(folder, whole_args);
  ASSERT_EQ(whole.exit_status, pruned.exit_status) << whole.errors;
  EXPECT_EQ(whole.output, pruned.output);
  const std::string said = "quarven-design: " + std::to_string(family) +
                           " laminates analysed: every laminate of the family under the rules\n";
  EXPECT_NE(whole.errors.find(said), std::string::npos) << whole.errors;
  const size_t at = pruned.errors.find("quarven-design: ");
  ASSERT_NE(at, std::string::npos);
  const long long analysed = std::stoll(pruned.errors.substr(at + 16));
  EXPECT_GT(analysed, 0);
  EXPECT_LT(analysed, family);
}

TEST(Design, ClosingLineAndExitStatus) {
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("cases.csv", kCases);
  const RunResult met = run_design(folder, {"--plies", "8", "--required", "110"}, kCases);
  EXPECT_EQ(met.exit_status, 0);
  EXPECT_EQ(met.output,
            "plies,rank,layup,thickness,load_factor,critical_case,critical_ply,failure_mode,meets,"
            "status\r\n"
            "8,1,[0/-45/45/90]s,1,119.251076,bending,8,,yes,ok\r\n");
  EXPECT_EQ(met.errors,
            "quarven-design: lightest laminate that meets the required factor: [0/-45/45/90]s "
            "(8 plies, thickness 1), load factor 119.251076, critical case bending\n");
  const RunResult missed = run_design(folder, {"cases.csv", "--plies", "8", "--required", "1e4"});
  EXPECT_EQ(missed.exit_status, 1);
  EXPECT_EQ(missed.errors,
            "quarven-design: no laminate of the searched ply counts meets the required factor\n");
}

TEST(Design, RefusesUnusableOptionsAndCasesInOneLine) {
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("cases.csv", kCases);
  folder.write_file("bad.csv", "name,Nxx,Nxy\nfine,1,0\nbroken,x,1\n");
  struct Refusal {
    std::vector<std::string> args;
    const char* message;
  };
  const Refusal refusals[] = {
      {{"--plies", "0"},
       "quarven-design: --plies 0: needs a ply count N or a range MIN-MAX of counts from 1 to "
       "400\n"},
      {{"--plies", "4-401"}, "quarven-design: --plies 4-401: at most 400 plies\n"},
      {{"--blocks", "0_2,±,90"},
       "quarven-design: --blocks 0_2,±,90: block 2: '±' without an angle at character 1\n"},
      {{"--blocks", "0_2,45:2"},
       "quarven-design: --blocks 0_2,45:2: block 2: names a material; every ply takes "
       "--material\n"},
      {{"--blocks", "0_2,±45,0/0"}, "quarven-design: a block is named twice\n"},
      {{"--blocks", "0_2,±45", "--plies", "6"},
       "quarven-design: the blocks make no stack of 6-6 plies (each block sequence a half, "
       "mirrored)\n"},
      {{"--plies", "9-7"}, "quarven-design: --plies 9-7: the range runs backwards\n"},
      {{"--family", "dd", "--step", "0"},
       "quarven-design: --step 0: needs a step of more than 0 and at most 90 degrees\n"},
      {{"--angles", "100"}, "quarven-design: --angles 100: ply angles lie from 0 to 90 degrees\n"},
      {{"--part", "3/2"}, "quarven-design: --part 3/2: needs I/N with 1 <= I <= N, such as 3/8\n"},
      {{"--family", "list"}, "quarven-design: --family list needs --layups FILE\n"},
      {{"--plies", "5"},
       "quarven-design: mirrored stacks have an even ply count: 5-5 holds none\n"},
      {{"--family", "dd", "--plies", "5-7"},
       "quarven-design: double-double laminates have a multiple of 4 plies: 5-7 holds none\n"},
      {{"bad.csv"}, "quarven-design: bad.csv: row 2: Nxx: not a number\n"},
      {{"--material", "2"}, "quarven-design: material 2 is not one of the 1 materials\n"},
      // A library beside no name, or beside a number, would be read for nothing.
      {{"--materials", "lib.csv"},
       "quarven-design: --materials lib.csv: no --material; a library is read only for a "
       "material's name (--material NAME, or names in the laminates of --family list)\n"},
      {{"--materials", "lib.csv", "--material", "1"},
       "quarven-design: --materials lib.csv: --material 1 is a number of PROPERTY; a library "
       "is read only for a material's name (--material NAME, or names in the laminates of "
       "--family list)\n"},
  };
  for (const Refusal& r : refusals) {
    std::vector<std::string> args = r.args;
    if (args[0] != "bad.csv") args.push_back("cases.csv");
    const RunResult run = run_design(folder, args);
    EXPECT_EQ(run.exit_status, 2) << r.message;
    EXPECT_EQ(run.errors, r.message);
    EXPECT_EQ(run.output, "");
  }
  // A count with no laminate under the rules is said, not an error.
  const RunResult said = run_design(folder, {"cases.csv", "--plies", "4-6"});
  EXPECT_EQ(said.exit_status, 1);
  EXPECT_EQ(said.errors,
            "quarven-design: 4 plies: no laminate of the family meets the rules\n"
            "quarven-design: 6 plies: no laminate of the family meets the rules\n"
            "quarven-design: no laminate of the searched ply counts meets the required factor\n");
}

// With a plate every case is checked for buckling too unless its check
// column says otherwise; the buckling-critical rows name their check and
// their mode, and a buckling check without a plate is refused.
TEST(Design, PlateBucklingChecksAndTheirColumns) {
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("panel.csv",
                    "name,Nxx,Nyy,check\nstrength,-10000,-375,strength\n"
                    "buckling,-100,-12.5,\n");
  const RunResult run = run_design(
      folder, {"panel.csv", "--plate", "500,125", "--plies", "8-12", "--min-share", "0"});
  ASSERT_LE(run.exit_status, 1) << run.errors;
  const std::vector<std::string> records = split_records(run.output);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0],
            "plies,rank,layup,thickness,load_factor,critical_case,critical_check,buckling_m,"
            "buckling_n,critical_ply,failure_mode,meets,margin_of_safety,status");
  // The margin of the governing check: 0.10603898 / 1 - 1.
  EXPECT_EQ(records[1], "8,1,[90/0_2/90]s,1,0.10603898,buckling,buckling,4,1,,,no,-0.893961,ok");
  EXPECT_EQ(fields(records[3])[6], "strength");
  EXPECT_EQ(fields(records[3])[7], "");
  // Ranked by the Ritz series the same search gives lower factors.
  const RunResult ritz = run_design(folder, {"panel.csv", "--plate", "500,125", "--plies", "8",
                                             "--min-share", "0", "--buckling", "ritz"});
  ASSERT_LE(ritz.exit_status, 1) << ritz.errors;
  EXPECT_LE(std::stof(fields(split_records(ritz.output)[1])[4]), 0.10603898f);
  // Against --required 0.05 the same laminate has a margin of
  // 0.10603898 / 0.05 - 1; it meets the factor.
  const RunResult lower = run_design(folder, {"panel.csv", "--plate", "500,125", "--plies", "8",
                                              "--min-share", "0", "--required", "0.05"});
  ASSERT_EQ(lower.exit_status, 0) << lower.errors;
  EXPECT_EQ(split_records(lower.output)[1],
            "8,1,[90/0_2/90]s,1,0.10603898,buckling,buckling,4,1,,,yes,1.1207795,ok");
  // Without a plate the table is as it was.
  const RunResult plain = run_design(folder, {"panel.csv", "--plies", "8", "--min-share", "0"});
  EXPECT_EQ(split_records(plain.output)[0],
            "plies,rank,layup,thickness,load_factor,critical_case,critical_ply,failure_mode,"
            "meets,status");
  // A case checked for buckling alone under tension does not buckle: said
  // as such, not as a ply that does not fail.
  folder.write_file("pull.csv", "name,Nxx,check\nstrong,100,strength\npull,100,buckling\n");
  const RunResult pull = run_design(folder, {"pull.csv", "--plate", "500,250", "--plies", "8"});
  ASSERT_EQ(pull.exit_status, 0) << pull.errors;
  EXPECT_EQ(fields(split_records(pull.output)[1]).back(), "no buckling in pull");
  folder.write_file("pull_only.csv", "name,Nxx,check\npull,100,buckling\n");
  const RunResult alone =
      run_design(folder, {"pull_only.csv", "--plate", "500,250", "--plies", "8"});
  ASSERT_EQ(alone.exit_status, 0) << alone.errors;
  EXPECT_EQ(fields(split_records(alone.output)[1]).back(), "no buckling in pull");
  EXPECT_NE(alone.errors.find("load factor none (the plate does not buckle), critical case pull"),
            std::string::npos)
      << alone.errors;
  folder.write_file("only.csv", "name,Nxx,check\nb,-1,buckling\n");
  folder.write_file("odd.csv", "name,Nxx,check\nb,-1,stiffness\n");
  const std::pair<std::vector<std::string>, std::string> refusals[] = {
      {{"only.csv"}, "quarven-design: only.csv: row 1: check: buckling needs --plate A,B\n"},
      {{"odd.csv", "--plate", "1,1"},
       "quarven-design: odd.csv: row 1: check: 'stiffness' is not strength, buckling or both\n"},
      {{"odd.csv", "--plate", "1,0"},
       "quarven-design: --plate 1,0: needs the plate's two sides A,B, both positive, such as "
       "500,125\n"},
      {{"odd.csv", "--plate", "1,1", "--buckling", "euler"},
       "quarven-design: --buckling euler: is not auto, ritz or orthotropic\n"},
      {{"odd.csv", "--plate", "1,1", "--strength", "last-ply"},
       "quarven-design: --strength last-ply ranks by strength alone: it does not take --plate\n"},
  };
  for (const auto& [args, message] : refusals) {
    const RunResult refused = run_design(folder, args);
    EXPECT_EQ(refused.exit_status, 2) << message;
    EXPECT_EQ(refused.errors, message);
  }
}

// An option that another makes meaningless is refused, both named, before
// anything is searched: the family of blocks takes no other family, angles
// or step; each family's own options go with it alone; buckling needs a
// plate, a degradation the last-ply ranking; a merge takes no search option.
TEST(Design, OptionsThatContradictOrNeedAnotherAreRefused) {
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("cases.csv", kCases);
  const std::pair<std::vector<std::string>, std::string> refusals[] = {
      {{"--blocks", "0_2,±45", "--family", "dd"}, "--family cannot be given with --blocks"},
      {{"--family", "list", "--blocks", "0_2,±45"}, "--family cannot be given with --blocks"},
      {{"--blocks", "0_2,±45", "--angles", "0,30"}, "--angles cannot be given with --blocks"},
      {{"--family", "dd", "--angles", "0,30"}, "--angles needs --family quad, not dd"},
      {{"--family", "dd", "--no-symmetry"}, "--no-symmetry needs --family quad, not dd"},
      {{"--family", "dd", "--max-run", "3"}, "--max-run needs --family quad, not dd"},
      {{"--step", "10"}, "--step needs --family dd, not quad"},
      {{"--family", "quad", "--step", "10"}, "--step needs --family dd, not quad"},
      {{"--layups", "list.csv"}, "--layups needs --family list, not quad"},
      {{"--buckling", "ritz"}, "--buckling needs --plate"},
      {{"--degradation", "0.01"}, "--degradation needs --strength last-ply"},
      {{"--strength", "first-ply", "--degradation", "0.01"},
       "--degradation needs --strength last-ply, not first-ply"},
      {{"--merge", "--plies", "4-8"}, "--plies cannot be given with --merge"},
      {{"--plies"}, "--plies needs a value"},
      {{"--frobnicate"}, "unknown option --frobnicate (--help lists them)"},
  };
  for (const auto& [args, message] : refusals) {
    std::vector<std::string> with = {"cases.csv"};
    with.insert(with.end(), args.begin(), args.end());
    const RunResult refused = run_design(folder, with);
    EXPECT_EQ(refused.exit_status, 2) << message;
    EXPECT_EQ(refused.errors, "quarven-design: " + message + "\n");
    EXPECT_EQ(refused.output, "");
  }
  // The same options where they mean something are taken.
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--family", "dd", "--step", "30", "--plies", "8"},
           {"--blocks", "0_2,±45", "--no-balance", "--plies", "8"},
           {"--strength", "last-ply", "--degradation", "0.01", "--plies", "4"},
           {"--plate", "500,125", "--buckling", "ritz", "--plies", "4"}}) {
    std::vector<std::string> with = args;
    with.push_back("cases.csv");
    const RunResult run = run_design(folder, with);
    EXPECT_LE(run.exit_status, 1) << args[0] << ": " << run.errors;
  }
}

// A cases table saved by a spreadsheet with decimal commas gives the same
// laminates and digits, written back in its convention; and quarven-plot draws
// the results table as the command writes it.
TEST(Design, SemicolonTablesAndThePictureOfTheResults) {
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("cases.csv", kCases);
  std::string semicolon = kCases;
  for (char& c : semicolon) c = c == ',' ? ';' : c == '.' ? ',' : c;
  folder.write_file("cases-semicolon.csv", semicolon);
  for (const char* family : {"quad", "dd"}) {
    SCOPED_TRACE(family);
    std::vector<std::string> args = {"--family", family, "--plies", "4-12"};
    if (family == std::string("dd")) args.insert(args.end(), {"--step", "15"});
    auto with = [&args](std::vector<std::string> more) {
      more.insert(more.begin(), args.begin(), args.end());
      return more;
    };
    const RunResult comma = run_design(folder, with({"cases.csv", "-o", "comma.csv"}));
    ASSERT_LE(comma.exit_status, 1) << comma.errors;
    const RunResult semi = run_design(folder, with({"cases-semicolon.csv"}));
    ASSERT_EQ(semi.exit_status, comma.exit_status) << semi.errors;
    std::string back = semi.output;
    ASSERT_EQ(back.find('.'), back.npos) << "a number keeps its decimal point: " << back;
    for (char& c : back) c = c == ',' ? '.' : c == ';' ? ',' : c;
    EXPECT_EQ(back, folder.read_file("comma.csv"));
    // Forced to commas, the semicolon table is one column that names no case.
    EXPECT_EQ(
        run_design(folder, with({"--csv-format", "comma", "cases-semicolon.csv"})).exit_status, 2);

    const RunResult plot =
        run_executable(QUARVEN_PLOT_EXE, {"comma.csv", "--required", "1.5", "-o", "design.svg"},
                       folder.path(), "");
    ASSERT_EQ(plot.exit_status, 0) << plot.errors;
    // One point of the line for each ply count the table reports.
    size_t drawn_rows = 0;
    for (const std::string& row : split_records(folder.read_file("comma.csv"))) {
      drawn_rows += row.ends_with(",ok") ? 1 : 0;
    }
    const std::string svg = folder.read_file("design.svg");
    const size_t line = svg.find("class=\"sweep-line\" d=\"M");
    ASSERT_NE(line, std::string::npos) << svg;
    const std::string path = svg.substr(line, svg.find('"', line + 24) - line);
    size_t points = 1;
    for (size_t at = path.find(" L"); at != std::string::npos; at = path.find(" L", at + 1))
      ++points;
    EXPECT_GT(drawn_rows, 1u);
    EXPECT_EQ(points, drawn_rows) << path;
  }
}

// A row's own factor given as the required factor is met; the next float
// above it is not.
TEST(Design, MeetsFromTheRequiredFactorItself) {
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("cases.csv", kCases);
  const RunResult first = run_design(folder, {"cases.csv", "--plies", "8"});
  ASSERT_EQ(first.exit_status, 0) << first.errors;
  const std::string factor = fields(split_records(first.output).at(1)).at(4);
  char above[32];
  std::snprintf(above, sizeof above, "%.9g",
                std::nextafter(std::strtof(factor.c_str(), nullptr), INFINITY));
  struct Required {
    std::string factor;
    const char* meets;
    int status;
  };
  for (const Required& r : {Required{factor, "yes", 0}, Required{above, "no", 1}}) {
    SCOPED_TRACE(r.factor);
    const RunResult run = run_design(folder, {"cases.csv", "--plies", "8", "--required", r.factor});
    EXPECT_EQ(run.exit_status, r.status) << run.errors;
    EXPECT_EQ(fields(split_records(run.output).at(1)).at(8), r.meets);
  }
}

// Laminates that no case fails meet any factor; one that fails without load
// meets none and ranks last. Slices of such a run merge to the single run.
TEST(Design, RowsWithoutALoadFactor) {
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("idle.csv", "name,Nxx,Nxy\r\nidle,0,0\r\n");
  folder.write_file("cold.csv",
                    "name,Nxx,stress_free_temperature,service_temperature\r\n"
                    "pull,1,120,21\r\ncold,1,1000,-1000\r\n");
  struct Run {
    const char* cases;
    const char* layups;
    const char* output;
    const char* errors;
    int status;
  };
  const Run runs[] = {
      {"idle.csv", "[0_2]s\n[0/90]s\n",
       "plies,rank,layup,thickness,load_factor,critical_case,critical_ply,failure_mode,meets,"
       "status\r\n"
       "4,1,[0/90]s,0.5,,idle,,,yes,no failure in idle\r\n"
       "4,2,[0_2]s,0.5,,idle,,,yes,no failure in idle\r\n",
       "quarven-design: lightest laminate that meets the required factor: [0/90]s (4 plies, "
       "thickness 0.5), load factor none (no ply fails), critical case idle\n",
       0},
      {"cold.csv", "[0/90]s\n[0_2]s\n[90/0]s\n",
       "plies,rank,layup,thickness,load_factor,critical_case,critical_ply,failure_mode,meets,"
       "status\r\n"
       "4,1,[0_2]s,0.5,750,pull,1,,yes,ok\r\n"
       "4,2,[0/90]s,0.5,,cold,,,no,fails without load in cold\r\n"
       "4,3,[90/0]s,0.5,,cold,,,no,fails without load in cold\r\n",
       "quarven-design: lightest laminate that meets the required factor: [0_2]s (4 plies, "
       "thickness 0.5), load factor 750, critical case pull\n",
       0},
      {"cold.csv", "[90/0]s\n[0/90]s\n",
       "plies,rank,layup,thickness,load_factor,critical_case,critical_ply,failure_mode,meets,"
       "status\r\n"
       "4,1,[0/90]s,0.5,,cold,,,no,fails without load in cold\r\n"
       "4,2,[90/0]s,0.5,,cold,,,no,fails without load in cold\r\n",
       "quarven-design: no laminate of the searched ply counts meets the required factor\n", 1},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.layups);
    folder.write_file("layups.txt", r.layups);
    const std::vector<std::string> list = {r.cases,      "--family",   "list", "--layups",
                                           "layups.txt", "--required", "700"};
    const RunResult single = run_design(folder, list);
    EXPECT_EQ(single.exit_status, r.status);
    EXPECT_EQ(single.output, r.output);
    EXPECT_EQ(single.errors, r.errors);
    std::vector<std::string> merge = {"--merge", "--family", "list"};
    for (const char* part : {"1/2", "2/2"}) {
      const std::string file = std::string("part-") + part[0] + ".csv";
      std::vector<std::string> args = list;
      args.insert(args.end(), {"--part", part, "-o", file});
      ASSERT_LE(run_design(folder, args).exit_status, 1);
      merge.push_back(file);
    }
    const RunResult merged = run_design(folder, merge);
    EXPECT_EQ(merged.exit_status, r.status);
    EXPECT_EQ(merged.output, r.output);
    EXPECT_EQ(merged.errors, r.errors);
  }
}

// --family list: every laminate of the file is reported unless --top is
// given; a semicolon file may write an angle with a decimal comma; of two
// laminates as thick, the one with fewer plies is the lightest.
TEST(Design, ListFamily) {
  TempFolder folder;
  folder.write_file("cases.csv", kCases);
  // Material 2 is material 1 in plies twice as thick.
  const std::string line_1 =
      "   181000.0       10300.00      0.2800000       7170.000      "
      "0.2000000E-07\n";
  const std::string line_2 = "  0.2250000E-04  0.0000000E+00  0.6000000E-02  ";
  folder.write_file("PROPERTY", "           2\n" + line_1 + line_2 + "0.1250000\n" + line_1 +
                                    line_2 + "0.2500000\n");
  const std::string strengths =
      "   1500.000       1500.000       40.00000       246.0000       "
      "68.00000\n";
  folder.write_file("FSTRS.DAT", "           2\n" + strengths + strengths);
  folder.write_file("semicolon.csv",
                    "layup;note\r\n[±22,5]s;a decimal comma\r\n[0/90]s;\r\n[0_2]s;\r\n");
  folder.write_file("as-thick.txt", "[0_2/90_2]s\n[0/90]s:2\n");
  struct Run {
    std::vector<std::string> args;
    const char* rows;
    const char* lightest;
  };
  const Run runs[] = {
      {{"--layups", "semicolon.csv"},
       "4,1,[0/90]s,0.5,25.023489,bending,4,,yes,ok\r\n"
       "4,2,[22.5/-22.5]s,0.5,11.408064,bending,4,,yes,ok\r\n"
       "4,3,[0_2]s,0.5,8.607264,bending,4,,yes,ok\r\n",
       "[0/90]s (4 plies, thickness 0.5), load factor 25.023489, critical case bending"},
      {{"--layups", "semicolon.csv", "--top", "2"},
       "4,1,[0/90]s,0.5,25.023489,bending,4,,yes,ok\r\n"
       "4,2,[22.5/-22.5]s,0.5,11.408064,bending,4,,yes,ok\r\n",
       "[0/90]s (4 plies, thickness 0.5), load factor 25.023489, critical case bending"},
      {{"--layups", "as-thick.txt"},
       "4,1,[0/90]s:2,1,72.84399,shear,2,,yes,ok\r\n"
       "8,1,[0_2/90_2]s,1,72.84399,shear,3,,yes,ok\r\n",
       "[0/90]s:2 (4 plies, thickness 1), load factor 72.84399, critical case shear"},
  };
  for (const Run& r : runs) {
    SCOPED_TRACE(r.args[1]);
    std::vector<std::string> args = {"cases.csv", "--family", "list"};
    args.insert(args.end(), r.args.begin(), r.args.end());
    const RunResult run = run_design(folder, args);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.output,
              "plies,rank,layup,thickness,load_factor,critical_case,critical_ply,failure_mode,"
              "meets,status\r\n" +
                  std::string(r.rows));
    EXPECT_EQ(run.errors, "quarven-design: lightest laminate that meets the required factor: " +
                              std::string(r.lightest) + "\n");
  }
}

// "-o /dev/null" (or a pipe) is written into: the results go through a
// temporary file renamed over the target only when the target is an ordinary
// file, else a run as root would replace the device itself.
TEST(Design, OutputToADeviceLeavesTheDevice) {
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("cases.csv", kCases);
  folder.write_file("table.csv", "layup,Nxx\n[0/90]s,1\n");
  struct stat before {};
  ASSERT_EQ(::stat("/dev/null", &before), 0);
  ASSERT_TRUE(S_ISCHR(before.st_mode));
  const RunResult design = run_design(folder, {"cases.csv", "--plies", "8", "-o", "/dev/null"});
  EXPECT_LE(design.exit_status, 1) << design.errors;
  const RunResult batch =
      run_executable(QUARVEN_BATCH_EXE, {"-o", "/dev/null", "table.csv"}, folder.path(), "");
  EXPECT_EQ(batch.exit_status, 0) << batch.errors;
  struct stat after {};
  ASSERT_EQ(::stat("/dev/null", &after), 0);
  EXPECT_TRUE(S_ISCHR(after.st_mode)) << "/dev/null is no longer a device";
  EXPECT_EQ(after.st_rdev, before.st_rdev);
}

TEST(Design, GnuParallelSlicesMergeToTheSingleRun) {
  if (std::system("parallel --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "GNU parallel is not installed";
  }
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("cases.csv", kCases);
  std::filesystem::copy_file(QUARVEN_DESIGN_EXE, folder.path() / "quarven-design");
  const std::string script =
      "parallel -j 3 './quarven-design cases.csv --plies 4-12 --top 3 --part {}/5 -j 1 "
      "-o part-{}.csv 2>/dev/null; test $? -le 1' ::: 1 2 3 4 5 && "
      "./quarven-design --merge --top 3 part-1.csv part-2.csv part-3.csv part-4.csv part-5.csv "
      "-o merged.csv";
  const RunResult merged = run_executable("/bin/sh", {"-c", script}, folder.path(), "", 60.0);
  ASSERT_EQ(merged.exit_status, 0) << merged.errors;
  const RunResult single = run_design(folder, {"cases.csv", "--plies", "4-12", "--top", "3"});
  ASSERT_EQ(single.exit_status, 0);
  EXPECT_TRUE(folder.read_file("merged.csv") == single.output);
  EXPECT_EQ(merged.errors, single.errors.substr(single.errors.find("quarven-design: light")));
}

TEST(Design, InterruptedRunLeavesNoOutputFile) {
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("cases.csv", kCases);
  // The shell runs as an ordinary user under root: the command is run from
  // the test's folder, which that user can reach.
  std::filesystem::copy_file(QUARVEN_DESIGN_EXE, folder.path() / "quarven-design");
  const std::string script =
      "./quarven-design cases.csv --plies 40 --no-symmetry --min-share 0 --max-run 0 "
      "-o out.csv & pid=$!; sleep 1; kill -INT $pid; wait $pid; echo \"status $?\"; ls";
  const RunResult run = run_executable("/bin/sh", {"-c", script}, folder.path(), "", 30.0);
  EXPECT_NE(run.output.find("status 130"), std::string::npos) << run.output << run.errors;
  EXPECT_EQ(run.output.find("out.csv"), std::string::npos) << run.output;
  EXPECT_NE(run.errors.find("quarven-design: up to 1.21e+24 laminates to analyse\n"),
            std::string::npos)
      << run.errors;
  EXPECT_NE(run.errors.find("quarven-design: interrupted: nothing written\n"), std::string::npos);
}

TEST(Design, AMisspeltColumnOfTheCasesIsNamedOnce) {
  TempFolder folder;
  copy_example_files(folder);
  const std::string cases =
      "name,Nxx,Nyy,Nxy,Mxx,Myy,Mxy,stress_free_temperature,service_temperature,moisture,"
      "tsaiwu_f12,chek,remarks\r\n"
      "compression and shear,-1,0,0.5,0,0,0,120,21,0.5,0,both,a\r\n"
      "shear,0,0,1,0,0,0,120,21,0.5,0,both,b\r\n"
      "bending,0,0,0,1,0.2,0,120,21,0.5,0,both,c\r\n";
  const RunResult run = run_design(folder, {"--plies", "8", "--required", "110"}, cases);
  const RunResult plain = run_design(folder, {"--plies", "8", "--required", "110"}, kCases);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.output, plain.output);  // the misspelt column is not read
  EXPECT_EQ(run.errors,
            "quarven-design: standard input: the column 'tsaiwu_f12' is not read: did you mean "
            "'tsai_wu_f12'?\n"
            "quarven-design: standard input: the column 'chek' is not read: did you mean "
            "'check'?\n" +
                plain.errors);
}

}  // namespace
}  // namespace quarven::e2e

namespace quarven::e2e {
namespace {

// A library's material for every ply, its own Puck parameter taken where the
// cases leave it empty: the results of the same numbers in the console's
// files with the parameter as a column, the laminates named with the material.
TEST(Design, ALibraryMaterialByNameAsItsNumbersInTheConsoleFiles) {
  TempFolder typed;
  copy_example_files(typed);
  const std::string cases =
      "name,Nxx,Nxy,Mxx,stress_free_temperature,service_temperature,moisture,criterion,p_plus\r\n"
      "a,-1,0.5,0,120,21,0.5,puck,0.2\r\n"
      "b,0,0,1,120,21,0.5,puck,0.2\r\n";
  typed.write_file("cases.csv", cases);
  const RunResult console = run_design(typed, {"cases.csv", "--plies", "6-10", "--top", "2"});
  TempFolder named;
  named.write_file("lib.csv",
                   "name,units,E1,E2,nu12,G12,alpha1,alpha2,beta1,beta2,ply_thickness,Xt,Xc,Yt,"
                   "Yc,S,p_plus\n"
                   "Carbon,MPa mm,181000,10300,0.28,7170,0.02e-6,22.5e-6,0,0.006,0.125,1500,"
                   "1500,40,246,68,0.2\n");
  std::string own = cases;
  for (size_t at; (at = own.find(",0.2\r\n")) != std::string::npos;) own.replace(at, 6, ",\r\n");
  named.write_file("cases.csv", own);
  const RunResult library = run_design(named, {"cases.csv", "--plies", "6-10", "--top", "2",
                                               "--materials", "lib.csv", "--material", "Carbon"});
  EXPECT_EQ(library.exit_status, console.exit_status) << library.errors;
  std::string output = library.output;
  for (size_t at; (at = output.find(":Carbon")) != std::string::npos;) output.erase(at, 7);
  EXPECT_EQ(output, console.output);
  EXPECT_NE(library.output.find("]s:Carbon,"), std::string::npos) << library.output;
  // With a density, each laminate's areal mass: 8 plies of 0.125 mm at
  // 1600 kg/m^3 are 1.6 kg/m^2.
  named.write_file("dense.csv",
                   "name,units,E1,E2,nu12,G12,ply_thickness,density,Xt,Xc,Yt,Yc,S\n"
                   "Dense,MPa mm,181000,10300,0.28,7170,0.125,1600,1500,1500,40,246,68\n");
  const RunResult dense = run_design(
      named, {"cases.csv", "--plies", "8", "--materials", "dense.csv", "--material", "Dense"});
  const std::vector<std::string> records = split_records(dense.output);
  ASSERT_EQ(records.size(), 2u) << dense.errors;
  EXPECT_TRUE(records[0].ends_with(",status,areal_mass")) << records[0];
  EXPECT_TRUE(records[1].ends_with(",ok,1.6")) << records[1];
  // A weighed table of one material merges as it was written: the
  // thinnest is the lightest.
  named.write_file("results.csv", dense.output);
  const RunResult merged = run_design(named, {"--merge", "results.csv"});
  EXPECT_EQ(merged.exit_status, 0) << merged.errors;
  EXPECT_EQ(merged.output, dense.output);
  EXPECT_EQ(merged.errors, dense.errors);
  const RunResult missing = run_design(named, {"cases.csv", "--material", "Nothing"});
  EXPECT_EQ(missing.exit_status, 2);
  EXPECT_EQ(missing.errors.substr(0, 49), "quarven-design: --material: no material 'Nothing'");
}

// Puck's p_plus above S/Yt of a material is refused naming the case's row,
// whether the case gives it or takes the library material's own; S/Yt
// itself is taken.
TEST(Design, PPlusAboveSOverYtIsRefusedWithItsRow) {
  TempFolder typed;
  copy_example_files(typed);  // S = 68, Yt = 40
  typed.write_file("cases.csv", "name,Nxx,criterion,p_plus\na,1,puck,1.7\nb,1,puck,1.71\n");
  const RunResult given = run_design(typed, {"cases.csv", "--plies", "4"});
  EXPECT_EQ(given.exit_status, 2);
  EXPECT_EQ(given.errors,
            "quarven-design: cases.csv: row 2: p_plus: above S/Yt of material 1 (mode A would "
            "fail below Yt)\n");
  TempFolder named;
  named.write_file("lib.csv",
                   "name,units,E1,E2,nu12,G12,ply_thickness,Xt,Xc,Yt,Yc,S,p_plus\n"
                   "Steep,MPa mm,181000,10300,0.28,7170,0.125,1500,1500,40,246,30,0.9\n");
  named.write_file("cases.csv", "name,Nxx,criterion,p_plus\na,1,puck,0.2\nb,1,puck,\n");
  const RunResult own = run_design(
      named, {"cases.csv", "--plies", "4", "--materials", "lib.csv", "--material", "Steep"});
  EXPECT_EQ(own.exit_status, 2);
  EXPECT_EQ(own.errors,
            "quarven-design: cases.csv: row 2: p_plus: above S/Yt of material 1 (mode A would "
            "fail below Yt)\n");
}

// A list of laminates of library materials by name: with densities each
// row's areal mass, and where the materials differ the lightest is the one
// of least mass: here the thicker carbon, not the thinner but denser glass
// nor the hybrid between them. What cannot be weighed or searched is said.
TEST(Design, ListsOfNamedMaterialsAreWeighedByTheirAreaMass) {
  TempFolder folder;  // no console files: every ply named
  folder.write_file(
      "lib.csv",
      "name,units,E1,E2,G12,nu12,ply_thickness,density,Xt,Xc,Yt,Yc,S,p_plus,p_minus\n"
      "Carbon,MPa mm,181000,10300,7170,0.28,0.15,1550,1500,1500,40,246,68,,\n"
      "Glass,MPa mm,53480,17700,5830,0.278,0.1,2500,1140,570,35,114,72,0.3,0.25\n"
      "Foam,MPa mm,100,100,40,0.3,1,,1,1,1,1,1,,\n"
      "Inch,psi in,18.5e6,1.89e6,0.93e6,0.3,0.005,0.057,148000,148000,54810,54810,13950,,\n");
  folder.write_file("layups.csv", "layup\n[0/90]s:Glass\n[0:Carbon/90:Glass]s\n[0/90]s:Carbon\n");
  folder.write_file("cases.csv", "name,Nxx,Nyy\na,20,4\n");
  const std::vector<std::string> list = {"cases.csv",  "--family",    "list",   "--layups",
                                         "layups.csv", "--materials", "lib.csv"};
  const RunResult run = run_design(folder, list);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  const std::vector<std::string> rows = split_records(run.output);
  ASSERT_EQ(rows.size(), 4u) << run.output;
  EXPECT_TRUE(
      rows[0].ends_with(",thickness,load_factor,critical_case,critical_ply,"
                        "failure_mode,meets,status,areal_mass"))
      << rows[0];
  // Each mass the sum of its plies' thickness times density: 4 x 0.1 mm at
  // 2500 kg/m^3, 2 x 0.15 mm at 1550 and 2 x 0.1 mm at 2500.
  std::map<std::string, std::string> mass;
  for (size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> cells = fields(rows[i]);
    mass[cells[2]] = cells.back();
    EXPECT_EQ(cells[8], "yes") << rows[i];
  }
  EXPECT_EQ(mass["[0/90]s:Glass"], "1");
  EXPECT_EQ(mass["[0:Carbon/90:Glass]s"], "0.96500003");
  EXPECT_EQ(mass["[0/90]s:Carbon"], "0.93000007");
  EXPECT_EQ(run.errors,
            "quarven-design: lightest laminate that meets the required factor: [0/90]s:Carbon "
            "(4 plies, thickness 0.6, areal mass 0.93000007), load factor 10.946293, critical "
            "case a\n");
  // Merged, the weighed table is weighed again: the same rows, the same
  // lightest laminate by its mass.
  folder.write_file("results.csv", run.output);
  const RunResult merged = run_design(folder, {"--merge", "--top", "3", "results.csv"});
  EXPECT_EQ(merged.exit_status, 0) << merged.errors;
  EXPECT_EQ(merged.output, run.output);
  EXPECT_EQ(merged.errors, run.errors);

  struct Refusal {
    std::string layups, cases, message;
  };
  const Refusal refusals[] = {
      {"[0/90]s:Carbon\n[0/90:Foam]s:Carbon\n", "name,Nxx\na,1\n",
       "quarven-design: areal_mass: Foam has no density; the laminates with its plies have none "
       "and are not weighed\n"},
      {"[0/90]s:Carbon\n[0/90]s:Inch\n", "name,Nxx\na,1\n",
       "quarven-design: layups.csv: line 2: Inch is in psi in, Carbon in MPa mm; the cases' "
       "loads are in one unit system\n"},
      {"[0/90]s:Carbon\n[0/90]s:Glass\n", "name,Nxx,criterion\na,1,puck\n",
       "quarven-design: cases.csv: row 1: p_plus: the materials Carbon, Glass have their own, "
       "and the search takes one for every ply: give it in the column\n"},
      {"[0/90]s:Carbon\n[0/90]s\n", "name,Nxx\na,1\n",
       "quarven-design: layups.csv: line 2: material 1, but PROPERTY (not found) has 0\n"},
  };
  for (const Refusal& r : refusals) {
    folder.write_file("layups.csv", r.layups);
    folder.write_file("cases.csv", r.cases);
    const RunResult refused = run_design(folder, list);
    EXPECT_EQ(refused.errors.substr(0, r.message.size()), r.message);
  }
  // A case that gives the parameters is searched, every ply taking them.
  folder.write_file("cases.csv", "name,Nxx,criterion,p_plus,p_minus\na,1,puck,0.3,0.25\n");
  folder.write_file("layups.csv", "[0/90]s:Carbon\n[0/90]s:Glass\n");
  EXPECT_EQ(run_design(folder, list).exit_status, 0);
}

}  // namespace
}  // namespace quarven::e2e
