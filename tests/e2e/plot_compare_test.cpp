// Whole runs of quarven-plot on what the console program and quarven-batch
// write: several envelopes in one picture, measured points over them, and
// the sweep of a results table.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis_runs.h"
#include "run_quarven.h"
#include "support/plot_fixture.h"
#include "support/svg_query.h"

namespace quarven::e2e {
namespace {

using pictures::testing::attribute;
using pictures::testing::elements_of_class;
using pictures::testing::marker_count;
using pictures::testing::path_points;
using pictures::testing::texts_of_class;

// Runs quarven-plot as a separate process on files that the console program and quarven-batch
// write once for the whole suite, then checks the SVG it writes by querying elements by class.
// SetUpTestSuite builds every input in one shared folder, and each test reaches it through
// folder(). draw insists on a clean exit, no error text and well-formed XML, then deletes the
// picture so that the folder's listing stays as setup left it. The refusal and usage tests depend
// on this, because they compare files_in before and after each run.
RunResult run_plot(const TempFolder& folder, const std::vector<std::string>& args) {
  // Every test passes bare file names, and these are found in the folder given here.
  return run_executable(QUARVEN_PLOT_EXE, args, folder.path(), "");
}

// The names are sorted so that two listings can be compared with == whatever order the directory
// gives them in.
std::vector<std::string> files_in(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// One folder for the whole suite: the example laminate's envelopes in the
// Nxx-Nyy plane under the three criteria and in the Nxx-Nxy plane, a
// report, and a results table of quarven-batch, each made by running the
// programs once.
class PlotCompare : public ::testing::Test {
 protected:
  // This runs once for the suite, so no test may change these inputs, and any picture a test
  // writes must be removed again.
  static void SetUpTestSuite() {
    folder_ = std::make_unique<TempFolder>();
    const TempFolder& f = *folder_;
    copy_example_files(f);
    const std::vector<std::pair<std::string, std::string>> runs = {
        {"max-stress.txt", envelope_run(1, 2, 1)},
        {"tsai-hill.txt", envelope_run(1, 2, 2)},
        {"tsai-wu.txt", envelope_run(1, 2, 3)},
        {"dry.txt", envelope_run(1, 2, 3, "21", "21", "0")},
        {"nxy.txt", envelope_run(1, 3, 3)},
    };
    for (const auto& [name, answers] : runs) {
      ASSERT_EQ(run_quarven(f.path(), answers).exit_status, 0) << name;
      // Every envelope run writes Envelop.txt, so it is renamed at once, before the next run
      // overwrites it.
      std::filesystem::rename(f.path() / "Envelop.txt", f.path() / name);
    }
    // The Answer.txt this leaves is the report that the refusal test offers as if it were an
    // envelope file.
    ASSERT_EQ(run_quarven(f.path(), given_loads_run("1 0 0 0 0 0", 3)).exit_status, 0);

    // [±θ]s in steps of 15 degrees under the three criteria, with a row
    // that is an error and one that never fails.
    std::string table = "theta,layup,criterion,Nxx,moisture,plies\n";
    for (const char* criterion : {"max-stress", "tsai-hill", "tsai-wu"}) {
      for (int theta = 0; theta <= 90; theta += 15) {
        const std::string t = std::to_string(theta);
        // For example, theta 30 under tsai-hill gives 30,[±30]s,tsai-hill,1,0.5,4. Angles under 45
        // get 4 plies and the others 8, which gives the two lines of the --by plies sweep. Seven
        // angles times three criteria make 21 rows.
        table += t + ",[±" + t + "]s," + criterion + ",1,0.5," + (theta < 45 ? "4" : "8") + "\n";
      }
    }
    // The layup lacks its closing ]s, and this is the row the batch reports as an error.
    table += "30,[±30,tsai-wu,1,0.5,4\n";
    // With Nxx and moisture both 0, this is the row that never fails, which brings the table to 23
    // data rows.
    table += "30,[±30]s,tsai-wu,0,0,4\n";
    f.write_file("table.csv", table);
    RunResult batch =
        run_executable(QUARVEN_BATCH_EXE, {"-o", "results.csv", "table.csv"}, f.path(), "");
    // The error row makes the batch exit with 1, yet it still writes results.csv for the other
    // rows.
    ASSERT_EQ(batch.exit_status, 1) << batch.errors;  // the row that is an error
    ASSERT_TRUE(f.has_file("results.csv"));

    // The file has CRLF line ends, a comment line holding quotes, a header and five data rows. The
    // marker count of 5 in MeasuredPointsOverEnvelopes rests on this.
    f.write_file("measured.csv",
                 "# first-ply failure in biaxial tests, \"rig 2\"\r\n"
                 "Nxx,Nyy\r\n"
                 "300,0\r\n"
                 "-450,-320\r\n"
                 "0,340\r\n"
                 "220,260\r\n"
                 "-700,-850\r\n");
    f.write_file("bad.csv", "Nxx,Nyy\n300,0\n-450,x\n");
    f.write_file("reversed.csv", "Nyy,Nxx\n300,0\n");
  }
  static void TearDownTestSuite() { folder_.reset(); }

  const TempFolder& folder() const { return *folder_; }

  // Runs quarven-plot and reads the picture it was asked to write.
  std::string draw(const std::vector<std::string>& args, const std::string& picture) {
    RunResult run = run_plot(folder(), args);
    EXPECT_EQ(run.exit_status, 0) << run.errors;
    EXPECT_EQ(run.errors, "");
    std::string svg = folder().read_file(picture);
    EXPECT_EQ(pictures::testing::xml_problem(svg), "") << picture;
    // Removing the picture keeps files_in equal to the listing that the later tests take as their
    // starting point.
    std::filesystem::remove(folder().path() / picture);
    return svg;
  }

  static std::unique_ptr<TempFolder> folder_;
};

std::unique_ptr<TempFolder> PlotCompare::folder_;

TEST_F(PlotCompare, TheThreeCriteriaInOnePicture) {
  std::string svg = draw({"max-stress.txt", "tsai-hill.txt", "tsai-wu.txt", "-o", "criteria.svg"},
                         "criteria.svg");
  const auto curves = elements_of_class(svg, "path", "envelope-curve");
  ASSERT_EQ(curves.size(), 3u);
  // Each criterion's envelope file gives 2001 points to its drawn curve.
  for (const auto& curve : curves) EXPECT_EQ(path_points(attribute(curve, "d")).size(), 2001u);
  EXPECT_EQ(texts_of_class(svg, "legend-entry"),
            (std::vector<std::string>{"Maximum stress", "Tsai-Hill", "Tsai-Wu"}));
  // No element may have a class starting with ply- when several envelopes share one picture.
  EXPECT_EQ(svg.find("class=\"ply-"), std::string::npos);

  // Two Tsai-Wu envelopes, wet and dry: named by their files as well.
  svg = draw({"tsai-wu.txt", "dry.txt", "-o", "wet-dry.svg"}, "wet-dry.svg");
  EXPECT_EQ(elements_of_class(svg, "path", "envelope-curve").size(), 2u);
  EXPECT_EQ(texts_of_class(svg, "legend-file"),
            (std::vector<std::string>{"tsai-wu.txt", "dry.txt"}));
}

TEST_F(PlotCompare, MeasuredPointsOverEnvelopes) {
  std::string svg =
      draw({"max-stress.txt", "tsai-wu.txt", "--points", "measured.csv", "-o", "measured.svg"},
           "measured.svg");
  EXPECT_EQ(elements_of_class(svg, "path", "envelope-curve").size(), 2u);
  const auto markers = elements_of_class(svg, "path", "measured-points");
  ASSERT_EQ(markers.size(), 1u);
  // Only the five data rows become markers, not the comment or header line.
  EXPECT_EQ(marker_count(attribute(markers[0], "d")), 5u);
  EXPECT_EQ(texts_of_class(svg, "legend-entry"),
            (std::vector<std::string>{"Maximum stress", "Tsai-Wu", "measured"}));

  // One envelope with its points, the picture beside it by default.
  svg = draw({"tsai-wu.txt", "--points", "measured.csv"}, "tsai-wu.svg");
  EXPECT_EQ(elements_of_class(svg, "path", "envelope-curve").size(), 1u);
  EXPECT_EQ(elements_of_class(svg, "path", "measured-points").size(), 1u);
}

TEST_F(PlotCompare, SweepOfAResultsTable) {
  std::string svg = draw({"results.csv", "--x", "theta", "-o", "sweep.svg"}, "sweep.svg");
  const auto lines = elements_of_class(svg, "path", "sweep-line");
  // There is one line per criterion, each with a point for every one of the seven angles from 0 to
  // 90.
  ASSERT_EQ(lines.size(), 3u);
  for (const auto& line : lines) {
    const auto points = path_points(attribute(line, "d"));
    ASSERT_EQ(points.size(), 7u);
    // Points come out in increasing theta, so the sorted check holds when x is compared first.
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
  }
  for (const auto& markers : elements_of_class(svg, "path", "sweep-markers")) {
    EXPECT_EQ(marker_count(attribute(markers, "d")), 7u);
  }
  EXPECT_EQ(texts_of_class(svg, "legend-entry"),
            (std::vector<std::string>{"Maximum stress", "Tsai-Hill", "Tsai-Wu"}));
  EXPECT_NE(svg.find(">theta</text>"), std::string::npos);
  EXPECT_NE(svg.find(">load_factor</text>"), std::string::npos);
  // Of the 23 data rows, the 21 that are drawn are the seven angles under each of the three
  // criteria. The error row and the row that never fails are left out and counted in the next
  // line.
  EXPECT_NE(svg.find("21 of 23 rows of results.csv drawn"), std::string::npos);
  EXPECT_NE(svg.find("Left out: 1 error, 1 no failure"), std::string::npos);

  // Another column up the y axis, a line per value of the user's column,
  // the picture beside the table.
  svg = draw({"results.csv", "--x", "theta", "--y", "Ex", "--by", "plies"}, "results.svg");
  EXPECT_EQ(elements_of_class(svg, "path", "sweep-line").size(), 2u);
  EXPECT_EQ(texts_of_class(svg, "legend-entry"), (std::vector<std::string>{"4", "8"}));
  EXPECT_NE(svg.find(">Ex</text>"), std::string::npos);
}

// Files that cannot be drawn together: one line naming the file, exit
// status 1, and no picture (an earlier one left as it was).
TEST_F(PlotCompare, FilesThatDoNotFitAreRefused) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"max-stress.txt", "nxy.txt"},
       "nxy.txt: an envelope of Nxx against Nxy, but max-stress.txt is of Nxx against Nyy"},
      {{"tsai-wu.txt", "Answer.txt"},
       "Answer.txt: a results report of a given-loads run, not an envelope file"},
      {{"Answer.txt", "--points", "measured.csv"},
       "Answer.txt: a results report of a given-loads run, not an envelope file"},
      {{"tsai-wu.txt", "results.csv"},
       "results.csv: a results table of quarven-batch, not an envelope file"},
      {{"tsai-wu.txt", "PROPERTY"}, "PROPERTY:1: neither an envelope file nor a results report"},
      {{"tsai-wu.txt", "none.txt"}, "none.txt: cannot be opened"},
      {{"tsai-wu.txt", "--points", "bad.csv"}, "bad.csv:3: column 2: 'x' is not a number"},
      {{"tsai-wu.txt", "--points", "none.csv"}, "none.csv: cannot be opened"},
      {{"tsai-wu.txt", "--points", "reversed.csv"},
       "reversed.csv:1: the columns are Nyy and Nxx, the envelope's Nxx and Nyy"},
      {{"tsai-wu.txt", "--points", "tsai-hill.txt"},
       "tsai-hill.txt:1: expected two numbers (Nxx, Nyy), found 1 field"},
      {{"results.csv"}, "results.csv: a results table of quarven-batch: name its column"},
      {{"tsai-wu.txt", "--x", "theta"}, "tsai-wu.txt: not a results table of quarven-batch"},
      {{"results.csv", "--x", "angle"}, "results.csv: no column 'angle' (--x)"},
      {{"results.csv", "--x", "theta", "--by", "family"}, "results.csv: no column 'family' (--by)"},
      {{"results.csv", "--x", "layup"}, "results.csv:2: layup: '[±0]s' is not a number"},
      {{"table.csv", "--x", "theta"}, "table.csv: a table of laminates not yet analysed"},
  };
  // A picture already sits where every case asks for output, so a refused run that wrote anything
  // would be caught.
  folder().write_file("old.svg", "an earlier picture");
  const std::vector<std::string> before = files_in(folder());
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Appending -o old.svg also keeps the cases with several envelope files from being usage
    // errors, since several files need -o.
    args.insert(args.end(), {"-o", "old.svg"});
    RunResult run = run_plot(folder(), args);
    EXPECT_EQ(run.exit_status, 1) << c.message << ": " << run.errors;
    EXPECT_TRUE(run.errors.starts_with("quarven-plot: " + c.message)) << run.errors;
    // Exactly one newline means the refusal is a single line of error text.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(files_in(folder()), before) << c.message;
    // A refused run must leave the earlier picture's contents unchanged, not just leave the file
    // in place.
    EXPECT_EQ(folder().read_file("old.svg"), "an earlier picture") << c.message;
  }
}

TEST_F(PlotCompare, WrongCommandLinesShowTheUsage) {
  // Command-line mistakes exit with 2 and print the usage, unlike the refused files, which exit
  // with 1.
  std::vector<std::vector<std::string>> cases = {
      {"max-stress.txt", "tsai-wu.txt"},  // several files need -o
      {"tsai-wu.txt", "tsai-wu.txt", "-o", "x.svg"},
      {"results.csv", "--x", "theta", "--x", "theta"},
      {"results.csv", "--y", "Ex"},
      {"results.csv", "--x"},
      {"tsai-wu.txt", "--points"},
      {"tsai-wu.txt", "--points", ""},
      {"results.csv", "--x", "theta", "--points", "measured.csv"},
      {"results.csv", "tsai-wu.txt", "--x", "theta", "-o", "x.svg"},
      {"tsai-wu.txt", "--points", "measured.csv", "-o", "measured.csv"},
  };
  // None of 0.txt to 12.txt exists, yet status 2 is expected, so the count of files is refused
  // before any file is opened.
  std::vector<std::string> thirteen;
  for (int k = 0; k < 13; ++k) thirteen.push_back(std::to_string(k).append(".txt"));
  thirteen.insert(thirteen.end(), {"-o", "x.svg"});
  cases.push_back(thirteen);
  // Six --points options, all naming an existing file, are refused as a usage error.
  std::vector<std::string> six_points = {"tsai-wu.txt"};
  for (int k = 0; k < 6; ++k) six_points.insert(six_points.end(), {"--points", "measured.csv"});
  cases.push_back(six_points);

  const std::vector<std::string> before = files_in(folder());
  for (const auto& args : cases) {
    RunResult run = run_plot(folder(), args);
    EXPECT_EQ(run.exit_status, 2) << args[0] << " " << args.size() << ": " << run.errors;
    EXPECT_TRUE(run.errors.starts_with("quarven-plot: ")) << run.errors;
    EXPECT_NE(run.errors.find("usage: quarven-plot"), std::string::npos) << run.errors;
  }
  // No usage error may create a file in the folder.
  EXPECT_EQ(files_in(folder()), before);

  // The help text goes to the output stream with status 0 and names every option, as well as the
  // word status.
  RunResult help = run_plot(folder(), {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  for (const char* option : {"--points", "--x", "--y", "--by", "status"}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
}

}  // namespace
}  // namespace quarven::e2e
