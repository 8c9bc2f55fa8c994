// Results tables of quarven-design drawn as the best load factor against the
// plies or the thickness, one line per table, the required factor ruled.
#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/comparison_plots.h"
#include "pictures/result_files.h"
#include "pictures/results_table.h"
#include "plot/command.h"
#include "support/batch_table.h"
#include "support/plot_fixture.h"
#include "support/svg_query.h"
#include "support/working_folder.h"

namespace quarven::pictures {
namespace {

using testing::attribute;
using testing::elements_of_class;
using testing::path_points;
using testing::texts_of_class;

// The sweep frame's top and bottom in pixels; the rule for the required factor must fall between
// them, whatever its value.
constexpr double kTop = 70, kBottom = 470;

// The quad family, the two best of each count: the 12-ply one fails in no
// case, and the 6-ply count is named twice (two slices merged).
const std::string kQuad =
    "plies,rank,layup,thickness,load_factor,critical_case,critical_ply,failure_mode,meets,"
    "status\r\n"
    "4,1,[45/-45]s,0.5,0.61,compression,1,MATRIX,no,ok\r\n"
    "4,2,[0/90]s,0.5,0.52,shear,2,FIBER,no,ok\r\n"
    "6,1,[45/0/-45]s,0.75,0.98,compression,3,MATRIX,no,ok\r\n"
    "6,1,[-45/0/45]s,0.75,0.97,compression,3,MATRIX,no,ok\r\n"
    "8,1,[45/-45/0/90]s,1,1.31,shear,4,MATRIX,yes,ok\r\n"
    "8,2,[45/-45/90/0]s,1,1.3,shear,4,MATRIX,yes,ok\r\n"
    "10,1,[45/-45/0_2/90]s,1.25,1.72,bending,1,FIBER,yes,ok\r\n"
    "12,1,[0_6]s,1.5,,,,,,no failure\r\n";

// Double-double laminates, saved by a spreadsheet with decimal commas.
const std::string kDoubleDouble =
    "plies;rank;layup;thickness;load_factor;critical_case;critical_ply;failure_mode;meets;phi;"
    "psi;status\r\n"
    "4;1;[25/-25/60/-60];0,5;0,7;compression;1;MATRIX;no;25;60;ok\r\n"
    "8;1;[25/-25/60/-60]2;1;1,5;shear;2;MATRIX;yes;25;60;ok\r\n"
    "12;1;[20/-20/65/-65]3;1,5;2,2;\"bending; cold\";3;FIBER;yes;20;65;ok\r\n";

// Expected points are written as float literals and widened, so EXPECT_EQ compares exactly against
// the float-rounded values: 0.61f widened is not the double 0.61.
std::vector<std::pair<double, double>> as_floats(
    std::initializer_list<std::pair<float, float>> points) {
  std::vector<std::pair<double, double>> out;
  for (const auto& [x, y] : points) out.emplace_back(x, y);
  return out;
}

// Both tables count as design tables, one with commas and one with semicolons and decimal commas.
// A batch results table, a header with only some of the columns, and an envelope file do not.
TEST(DesignTable, RecognisedByItsHeader) {
  EXPECT_TRUE(is_design_table(kQuad));
  EXPECT_TRUE(is_design_table(kDoubleDouble));
  const std::string batch = testing::batch_results("layup,Nxx\n[0/90]s,1\n");
  EXPECT_FALSE(is_design_table(batch));
  EXPECT_FALSE(is_design_table("plies,rank,layup,load_factor\r\n"));
  EXPECT_FALSE(is_design_table(testing::envelope_text()));
}

// Row count: quad has 8 data rows and dd has 3, so rows is 11. The two rank-2 rows, at 4 and 8
// plies, are left out as not the best. The 12-ply row is left out as no failure. The two rank-1
// rows at 6 plies give one point, 0.98, and both stay among the drawn rows.
TEST(DesignTable, TheBestOfEachCountPerTable) {
  const Sweep sweep = read_design_sweep({{"quad.csv", kQuad}, {"dd.csv", kDoubleDouble}}, {});
  EXPECT_EQ(sweep.name, "quad.csv, dd.csv");
  EXPECT_EQ(sweep.title, "Best load_factor against plies");
  EXPECT_EQ(sweep.subtitle, "Results of quarven-design in quad.csv, dd.csv, one line per file");
  EXPECT_EQ(sweep.x_label, "plies");
  EXPECT_EQ(sweep.y_label, "load_factor");
  ASSERT_EQ(sweep.series.size(), 2u);
  EXPECT_EQ(sweep.series[0].label, "quad.csv");
  EXPECT_EQ(sweep.series[0].points, as_floats({{4, 0.61f}, {6, 0.98f}, {8, 1.31f}, {10, 1.72f}}));
  EXPECT_EQ(sweep.series[1].label, "dd.csv");
  // The decimal commas read as 0.7, 1.5 and 2.2. The quoted "bending; cold" stays one field, so
  // the row keeps its 12 fields.
  EXPECT_EQ(sweep.series[1].points, as_floats({{4, 0.7f}, {8, 1.5f}, {12, 2.2f}}));
  EXPECT_EQ(sweep.rows, 11u);
  ASSERT_EQ(sweep.left_out.size(), 2u);
  EXPECT_EQ(sweep.left_out[0].reason, "not the best of their count");
  EXPECT_EQ(sweep.left_out[0].rows, 2u);
  EXPECT_EQ(sweep.left_out[1].reason, "no failure");
  EXPECT_EQ(sweep.left_out[1].rows, 1u);
  EXPECT_FALSE(sweep.required);

  // The request's first member picks thickness as x and the second is the required factor.
  // Thickness "0,5" becomes 0.5, and the required factor comes back unchanged as 1.5.
  const Sweep thick = read_design_sweep({{"dd.csv", kDoubleDouble}}, {true, 1.5});
  EXPECT_EQ(thick.x_label, "thickness");
  EXPECT_EQ(thick.series[0].points, as_floats({{0.5f, 0.7f}, {1, 1.5f}, {1.5f, 2.2f}}));
  EXPECT_EQ(thick.required, 1.5);
}

// Laminates of library materials: each table's line names the materials of
// the laminates it draws, in the order they first come; those of rows left
// out, and numbered materials, are not named.
TEST(DesignTable, TheLineOfATableOfNamedMaterialsNamesThem) {
  // Materials named are Carbon, first in row 1, then Glass. Other is only in a rank-2 row and Foam
  // only in a no-failure row, so both are left out; the 2 in the last row is numbered.
  const std::string named =
      "plies,rank,layup,thickness,load_factor,status\r\n"
      "4,1,[0/90]s:Carbon,0.5,0.6,ok\r\n"
      "4,2,[0/90:Other]s:Carbon,0.5,0.5,ok\r\n"
      "6,1,[0/45:Glass/90]s:Carbon,0.8,0.9,ok\r\n"
      "8,1,[0/45:Foam/90]s:Carbon,1,,no failure\r\n"
      "10,1,[0/45:2/90]s,1.25,1.2,ok\r\n";
  const Sweep sweep = read_design_sweep({{"named.csv", named}, {"quad.csv", kQuad}}, {});
  ASSERT_EQ(sweep.series.size(), 2u);
  EXPECT_EQ(sweep.series[0].label, "named.csv: Carbon, Glass");
  EXPECT_EQ(sweep.series[1].label, "quad.csv");
  EXPECT_EQ(sweep.subtitle, "Results of quarven-design in named.csv, quad.csv, one line per file");
}

TEST(DesignTable, FaultsNameTheFileAndLine) {
  struct Case {
    std::string table;
    DesignRequest request;
    std::string message;
  };
  const std::string header = "plies,rank,layup,load_factor,status\n";
  const Case cases[] = {
      {header + "4,1,[0/90]s,0.5,\n",
       {true, {}},
       "t.csv: no column 'thickness' (--thickness) in the header of the table"},
      {header + "4,1,[0/90]s,0.5x,\n", {}, "t.csv:2: load_factor: '0.5x' is not a number"},
      {header + "4,1,[0/90]s,0.5\n", {}, "t.csv:2: the row has 4 fields, the header 5"},
      {header, {}, "t.csv: no row under the header"},
      {header + "4,2,[0/90]s,0.5,\n4,1,[0/90]s,,fails without load\n",
       {},
       "t.csv: no row to draw: 1 not the best of their count, 1 fails without load"},
      {"", {}, "t.csv: the file is empty"},
  };
  for (const Case& c : cases) {
    try {
      // Only a ResultFileError is caught. A return is reported through ADD_FAILURE. Any other
      // exception escapes and fails the test.
      read_design_sweep({{"t.csv", c.table}}, c.request);
      ADD_FAILURE() << "no fault found in " << c.table;
    } catch (const ResultFileError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST(DesignPicture, OneLinePerTableAndTheRequiredFactorRuled) {
  // No thickness is asked for, so x is plies, and the required factor is 1.5.
  const std::string svg =
      draw_sweep(read_design_sweep({{"quad.csv", kQuad}, {"dd.csv", kDoubleDouble}}, {false, 1.5}));
  EXPECT_EQ(testing::xml_problem(svg), "");
  EXPECT_NE(svg.find("<title>Best load_factor against plies</title>"), std::string::npos);
  EXPECT_NE(svg.find(">Results of quarven-design in quad.csv, dd.csv, one line per file</text>"),
            std::string::npos);
  EXPECT_EQ(texts_of_class(svg, "legend-entry"), (std::vector<std::string>{"quad.csv", "dd.csv"}));
  // 8 drawn plus 2 and 1 left out make the 11 rows.
  EXPECT_EQ(testing::texts_in_group(svg, "caption"),
            (std::vector<std::string>{"8 of 11 rows of quad.csv, dd.csv drawn",
                                      "Left out: 2 not the best of their count, 1 no failure"}));

  // The first path is quad's 4 points (4, 6, 8, 10 plies) and the second is dd's 3 (4, 8, 12).
  const auto lines = elements_of_class(svg, "path", "sweep-line");
  ASSERT_EQ(lines.size(), 2u);
  const auto quad = path_points(attribute(lines[0], "d"));
  const auto dd = path_points(attribute(lines[1], "d"));
  ASSERT_EQ(quad.size(), 4u);
  ASSERT_EQ(dd.size(), 3u);
  // Both lines on one scale: 4 and 8 plies at the same x in both; 12 plies
  // as far beyond 8 as 8 beyond 4.
  EXPECT_EQ(quad[0].first, dd[0].first);
  // quad[2] and dd[1] are both 8 plies.
  EXPECT_EQ(quad[2].first, dd[1].first);
  EXPECT_NEAR(dd[2].first - dd[1].first, dd[1].first - dd[0].first, 0.02);
  // 6 plies sits halfway between 4 and 8: a gap of 2 plies against 4.
  EXPECT_NEAR(quad[1].first - quad[0].first, (dd[1].first - dd[0].first) / 2, 0.02);
  // y grows upwards: the factor in pixels is linear.
  const double per_unit = (quad[0].second - dd[2].second) / (2.2 - 0.61);
  // 1.72 lies 1.11 units above 0.61, so quad[3] must sit 1.11 × per_unit pixels higher than
  // quad[0].
  EXPECT_NEAR(quad[3].second, quad[0].second - (1.72 - 0.61) * per_unit, 0.02);

  // The required factor: a dashed rule across the frame at 1.5, between
  // the 8-ply quad (1.31) and the 10-ply one (1.72), level with the 8-ply dd.
  const size_t group = svg.find("<g id=\"required\"");
  ASSERT_NE(group, std::string::npos);
  // 200 characters from the rule's "<line" are taken as enough to hold the attributes read below.
  const std::string rule = svg.substr(svg.find("<line", group), 200);
  const double level = std::stod(attribute(rule, "y1"));
  // Equal y1 and y2 make the rule horizontal.
  EXPECT_EQ(attribute(rule, "y2"), attribute(rule, "y1"));
  EXPECT_NEAR(level, dd[1].second, 0.02);
  // With y downwards, the rule at 1.5 has a smaller y than the 8-ply quad point at 1.31 and a
  // larger y than the 10-ply one at 1.72.
  EXPECT_LT(level, quad[2].second);
  EXPECT_GT(level, quad[3].second);
  EXPECT_EQ(attribute(rule, "stroke-dasharray"), "8 4");
  EXPECT_EQ(attribute(rule, "x2"), "612");
  EXPECT_NE(svg.find(">required 1.5</text>", group), std::string::npos);
}

// The range holds the required factor even when no laminate comes near it.
TEST(DesignPicture, TheRequiredFactorStaysInTheFrame) {
  // The required factor 3 is above every quad factor (the largest is 1.72). The y range must
  // stretch to take it in, or the rule would fall outside kTop..kBottom.
  const std::string svg = draw_sweep(read_design_sweep({{"quad.csv", kQuad}}, {false, 3}));
  const size_t group = svg.find("<g id=\"required\"");
  ASSERT_NE(group, std::string::npos);
  const double level = std::stod(attribute(svg.substr(svg.find("<line", group), 200), "y1"));
  EXPECT_GE(level, kTop);
  EXPECT_LE(level, kBottom);
  EXPECT_NE(svg.find(">required 3</text>"), std::string::npos);
  // No rule without a required factor.
  EXPECT_EQ(draw_sweep(read_design_sweep({{"quad.csv", kQuad}}, {})).find("id=\"required\""),
            std::string::npos);
}

TEST(DesignPicture, TheCommandLine) {
  testing_support::WorkingFolder folder;
  folder.write_file("quad.csv", kQuad);
  folder.write_file("dd.csv", kDoubleDouble);
  folder.write_file("results.csv", testing::batch_results("layup,Nxx\n[0/90]s,1\n"));
  // Full paths inside the working folder, so error messages carry them exactly as given.
  auto path = [&](const std::string& name) { return (folder.path() / name).string(); };
  std::ostringstream out, errors;
  auto run = [&](const std::vector<std::string>& args) {
    // Both streams are emptied before each run, so the messages checked belong to that run alone.
    out.str("");
    errors.str("");
    return plot::run_command(args, {std::cin, out, errors});
  };

  ASSERT_EQ(run({path("quad.csv"), path("dd.csv"), "--required", "1.5", "--thickness", "-o",
                 path("design.svg")}),
            plot::kPlotDone)
      << errors.str();
  const std::string svg = folder.read_file("design.svg");
  EXPECT_NE(svg.find("<title>Best load_factor against thickness</title>"), std::string::npos);
  EXPECT_NE(svg.find(">required 1.5</text>"), std::string::npos);
  // With no -o, the one table is drawn to dd.svg in the folder.
  ASSERT_EQ(run({path("dd.csv")}), plot::kPlotDone) << errors.str();
  EXPECT_NE(folder.read_file("dd.svg").find("class=\"sweep-line\""), std::string::npos);

  // Usage faults, a bad --required value or --x together with --thickness, give kPlotBadUsage.
  // Faults found in the files give kPlotFailed.
  struct Refused {
    std::vector<std::string> args;
    int status;
    std::string message;  // the first line on standard error
  };
  const Refused refused[] = {
      {{path("quad.csv"), "--required", "0"},
       plot::kPlotBadUsage,
       "quarven-plot: --required needs a load factor above 0, not '0'"},
      {{path("quad.csv"), "--required", "x"},
       plot::kPlotBadUsage,
       "quarven-plot: --required needs a load factor above 0, not 'x'"},
      {{path("quad.csv"), "--required"},
       plot::kPlotBadUsage,
       "quarven-plot: --required needs a value"},
      {{path("quad.csv"), "--thickness", "--x", "plies"},
       plot::kPlotBadUsage,
       "quarven-plot: --x cannot be given with --thickness"},
      {{path("quad.csv"), "--x", "plies"},
       plot::kPlotFailed,
       "quarven-plot: " + path("quad.csv") +
           ": a results table of quarven-design, drawn without --x, --y, --by and --points"},
      {{path("quad.csv"), path("results.csv"), "-o", path("x.svg")},
       plot::kPlotFailed,
       "quarven-plot: " + path("results.csv") + ": not a results table of quarven-design, as " +
           path("quad.csv") + " is"},
      {{path("results.csv"), "--required", "1.5"},
       plot::kPlotFailed,
       "quarven-plot: " + path("results.csv") +
           ": not a results table of quarven-design, which --thickness and --required draw"},
  };
  for (const Refused& r : refused) {
    EXPECT_EQ(run(r.args), r.status);
    const std::string text = errors.str();
    // Only the first line of standard error is compared.
    EXPECT_EQ(text.substr(0, text.find('\n')), r.message);
  }
  // Mixing a design table with a batch results table fails before anything is written, so the
  // asked-for x.svg never appears.
  EXPECT_FALSE(std::filesystem::exists(path("x.svg")));
}

}  // namespace
}  // namespace quarven::pictures
