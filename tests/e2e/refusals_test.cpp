// Every parameter with a range, at each bound, just inside and just outside
// it, in each front end that takes it: what lies outside is refused with the
// option or column named, what lies inside is used. The wording of the
// messages is not asserted here, only that they name what was given.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_runs.h"
#include "run_quarven.h"

namespace quarven::e2e {
namespace {

// A command line and whether the program takes it; `name` must appear in
// the refusal, and nowhere in what an accepted run says.
struct OptionCase {
  std::vector<std::string> args;
  bool accepted;
  std::string name;
};

std::string joined(const std::vector<std::string>& args) {
  std::string text;
  for (const std::string& a : args) text += a + " ";
  return text;
}

// A small family that has laminates (eight plies, mirrored quad stacks), so
// that an accepted option runs a whole search.
TEST(Refusals, DesignOptionsAtInsideAndOutsideEachBound) {
  TempFolder folder;
  copy_example_files(folder);
  folder.write_file("cases.csv", "name,Nxx,Nyy,Nxy\ncompression,-1,0,0.5\n");
  const std::vector<std::string> last_ply = {"--strength", "last-ply"};
  const std::vector<OptionCase> cases = {
      // Degradation: more than 0, at most 1.
      {{"--degradation", "1"}, true, "--degradation"},
      {{"--degradation", "0.5"}, true, "--degradation"},
      {{"--degradation", "1e-30"}, true, "--degradation"},
      {{"--degradation", "1.0000001"}, false, "--degradation"},
      {{"--degradation", "0"}, false, "--degradation"},
      {{"--degradation", "-1e-6"}, false, "--degradation"},
      {{"--degradation", "2"}, false, "--degradation"},
      // Each side of the plate more than 0, the one and the other.
      {{"--plate", "500,125"}, true, "--plate"},
      {{"--plate", "0.5,0.25"}, true, "--plate"},
      {{"--plate", "500,0"}, false, "--plate"},
      {{"--plate", "0,125"}, false, "--plate"},
      {{"--plate", "500,-125"}, false, "--plate"},
      {{"--plate", "-500,125"}, false, "--plate"},
      {{"--plate", "500"}, false, "--plate"},
      // The required factor, above 0.
      {{"--required", "1e-30"}, true, "--required"},
      {{"--required", "0"}, false, "--required"},
      {{"--required", "-1"}, false, "--required"},
      // Kept laminates, from 1.
      {{"--top", "1"}, true, "--top"},
      {{"--top", "0"}, false, "--top"},
      // The material, 1 to 5.
      {{"--material", "1"}, true, "--material"},
      {{"--material", "0"}, false, "--material"},
      {{"--material", "6"}, false, "--material"},
      // Shares 0 to 100 percent; runs 0 to 400 plies.
      {{"--min-share", "0"}, true, "--min-share"},
      {{"--min-share", "100"}, true, "--min-share"},
      {{"--min-share", "101"}, false, "--min-share"},
      {{"--min-share", "-1"}, false, "--min-share"},
      {{"--max-run", "0"}, true, "--max-run"},
      {{"--max-run", "400"}, true, "--max-run"},
      {{"--max-run", "401"}, false, "--max-run"},
      {{"--max-run", "-1"}, false, "--max-run"},
      // Ply counts 1 to 400, not backwards.
      {{"--plies", "1-2"}, true, "--plies"},
      {{"--plies", "0-8"}, false, "--plies"},
      {{"--plies", "8-401"}, false, "--plies"},
      {{"--plies", "8-6"}, false, "--plies"},
      // The dd grid's step, more than 0 and at most 90 degrees.
      {{"--family", "dd", "--step", "90"}, true, "--step"},
      {{"--family", "dd", "--step", "45"}, true, "--step"},
      {{"--family", "dd", "--step", "90.00001"}, false, "--step"},
      {{"--family", "dd", "--step", "0"}, false, "--step"},
      // Slices: 1 <= I <= N.
      {{"--part", "1/1"}, true, "--part"},
      {{"--part", "2/2"}, true, "--part"},
      {{"--part", "0/2"}, false, "--part"},
      {{"--part", "3/2"}, false, "--part"},
      // Threads, 1 to 256.
      {{"-j", "1"}, true, "-j"},
      {{"-j", "256"}, true, "-j"},
      {{"-j", "0"}, false, "-j"},
      {{"-j", "257"}, false, "-j"},
      // Last-ply ranking takes no plate; the plate alone is taken.
      {{"--strength", "last-ply", "--plate", "500,125"}, false, "--plate"},
  };
  for (const OptionCase& c : cases) {
    std::vector<std::string> args = {"cases.csv", "--plies", "8"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (c.args[0] == "--degradation") args.insert(args.end(), last_ply.begin(), last_ply.end());
    if (c.args[0] == "--plies") args.erase(args.begin() + 1, args.begin() + 3);
    SCOPED_TRACE(joined(args));
    const RunResult run = run_executable(QUARVEN_DESIGN_EXE, args, folder.path(), "", 60.0);
    if (c.accepted) {
      EXPECT_TRUE(run.exit_status == 0 || run.exit_status == 1) << run.exit_status << run.errors;
      EXPECT_EQ(run.errors.find(c.name + " "), std::string::npos) << run.errors;
    } else {
      EXPECT_EQ(run.exit_status, 2) << run.errors;
      EXPECT_NE(run.errors.find(c.name), std::string::npos) << run.errors;
      EXPECT_EQ(run.output, "");
    }
  }
}

TEST(Refusals, BatchThreadCountAtInsideAndOutsideEachBound) {
  TempFolder folder;
  copy_example_files(folder);
  const std::string table = "layup,Nxx\n[0/90]s,1\n";
  const std::vector<OptionCase> cases = {
      {{"-j", "1"}, true, "-j"},  {{"-j", "256"}, true, "-j"},  {{"-j256"}, true, "-j"},
      {{"-j", "0"}, false, "-j"}, {{"-j", "257"}, false, "-j"}, {{"-j", "-1"}, false, "-j"},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(joined(c.args));
    const RunResult run = run_executable(QUARVEN_BATCH_EXE, c.args, folder.path(), table);
    if (c.accepted) {
      EXPECT_EQ(run.exit_status, 0) << run.errors;
    } else {
      EXPECT_EQ(run.exit_status, 2) << run.errors;
      EXPECT_NE(run.errors.find(c.name), std::string::npos) << run.errors;
    }
  }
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

// Each row gives one column a value at, inside or outside its range: a row
// outside is an error that names its column, a row inside is analysed.
TEST(Refusals, BatchColumnsAtInsideAndOutsideEachBound) {
  TempFolder folder;
  copy_example_files(folder);
  struct RowCase {
    const char*
        cells;  // plate_a,plate_b,analysis,degradation,criterion,p_plus,p_minus,tsai_wu_f12,eps1t
    const char* error_column;  // nullptr: the row is analysed
  };
  const RowCase rows[] = {
      // Plate sides: more than 0, each of the two.
      {"500,125,,,,,,,", nullptr},
      {"0.5,0.25,,,,,,,", nullptr},
      {"500,0,,,,,,,", "plate_b"},
      {"500,-125,,,,,,,", "plate_b"},
      {"0,125,,,,,,,", "plate_a"},
      {"-500,125,,,,,,,", "plate_a"},
      {"500,,,,,,,,", "plate_b"},
      {",125,,,,,,,", "plate_a"},
      // The degradation of a last-ply row: more than 0, at most 1.
      {",,last-ply,1,,,,,", nullptr},
      {",,last-ply,1e-30,,,,,", nullptr},
      {",,last-ply,1.0000001,,,,,", "degradation"},
      {",,last-ply,0,,,,,", "degradation"},
      {",,last-ply,-1e-6,,,,,", "degradation"},
      // Puck's p(+) from 0, p(-) above 0.
      {",,,,puck,0,0.3,,", nullptr},
      {",,,,puck,-1e-6,0.3,,", "p_plus"},
      {",,,,puck,0.35,1e-6,,", nullptr},
      {",,,,puck,0.35,0,,", "p_minus"},
      // Tsai-Wu's F12* strictly between -1 and 1.
      {",,,,tsai-wu,,,0.999,", nullptr},
      {",,,,tsai-wu,,,-0.999,", nullptr},
      {",,,,tsai-wu,,,1,", "tsai_wu_f12"},
      {",,,,tsai-wu,,,-1,", "tsai_wu_f12"},
      // A strain allowable: an empty cell derives it, a given one is above 0.
      {",,,,max-strain,,,,", nullptr},
      {",,,,max-strain,,,,0", "eps1t"},
      {",,,,max-strain,,,,1e-3", nullptr},
      {",,,,max-strain,,,,-1e-3", "eps1t"},
  };
  std::string table =
      "layup,Nxx,Nyy,plate_a,plate_b,analysis,degradation,criterion,p_plus,p_minus,tsai_wu_f12,"
      "eps1t\n";
  for (const RowCase& r : rows) table += std::string("[0/90]s,-1,-0.5,") + r.cells + "\n";
  const RunResult run = run_executable(QUARVEN_BATCH_EXE, {}, folder.path(), table);
  EXPECT_EQ(run.exit_status, 1) << run.errors;
  const std::vector<std::string> records = split_records(run.output);
  ASSERT_EQ(records.size(), std::size(rows) + 1);
  const std::vector<std::string> header = fields(records[0]);
  size_t status = 0;
  while (status < header.size() && header[status] != "status") ++status;
  ASSERT_LT(status, header.size());
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].cells);
    const std::string text = fields(records[i + 1])[status];
    if (rows[i].error_column == nullptr) {
      EXPECT_EQ(text, "ok");
    } else {
      EXPECT_TRUE(text.starts_with(std::string("error: ") + rows[i].error_column + ":")) << text;
    }
  }
}

}  // namespace
}  // namespace quarven::e2e
