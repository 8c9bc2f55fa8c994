// Whole runs of quarven-batch: the command line, hostile tables, the
// material files, threads, the output file, GNU parallel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/solve.h"
#include "analysis_runs.h"
#include "records/number_text.h"
#include "reports/envelope_report.h"
#include "run_quarven.h"
#include "support/example_problem.h"

namespace quarven::e2e {
namespace {

// The 19 result columns appended after the input columns, ending in status.
const std::string kResultHeader =
    "load_factor,critical_ply,failure_mode,Nxx_fail,Nyy_fail,Nxy_fail,Mxx_fail,Myy_fail,"
    "Mxy_fail,Ex,Ey,Gxy,nuxy,first_plus,first_minus,second_plus,second_minus,envelope_file,"
    "status";

// The table defaults to empty for runs that take a file argument or only print help or version.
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
  // CRLF line ends. Rows a and b give the criterion by name and by the number 1. Row c is an
  // envelope row named "example". Row d loads only Nxx with 0 and has no environment.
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
  // Tsai-Wu names no failure mode, so row a's failure_mode cell is empty. Row b, by criterion
  // number 1, names MATRIX.
  EXPECT_EQ(records[1],
            "a,[0/±45/90]s,Tsai-Wu,1,120,21,0.5,,,326.69894,4,,326.69894,0,0,0,0,0,69675.734,"
            "69675.734,26880.428,0.2960309,,,,,,ok");
  EXPECT_EQ(records[2],
            "b,[0/±45/90]s,1,1,120,21,0.5,,,347.52563,4,MATRIX,347.52563,0,0,0,0,0,69675.734,"
            "69675.734,26880.428,0.2960309,,,,,,ok");
  // An envelope row leaves the load-factor and failure columns empty and fills the four axis
  // factors. Its envelope_file is example.txt, from the name column.
  EXPECT_EQ(records[3],
            "c,[0/±45/90]s,tsai-wu,,120,21,0.5,Nxx-Nyy,example,,,,,,,,,,69675.734,69675.734,"
            "26880.428,0.2960309,326.69894,630.8488,326.69888,630.84875,example.txt,ok");
  // Nothing loads the plies and nothing changes: no ply ever fails.
  EXPECT_EQ(records[4].substr(records[4].rfind(',') + 1), "no failure");

  // The envelope file is the console program's "Envelop.txt" for the same problem.
  TempFolder console;
  copy_example_files(console);
  // A console run with envelope_run(1, 2, 3) in a separate folder, whose Envelop.txt must equal
  // the batch row's example.txt.
  ASSERT_EQ(run_quarven(console.path(), envelope_run(1, 2, 3)).exit_status, 0);
  EXPECT_TRUE(folder.read_file("example.txt") == console.read_file("Envelop.txt"));
}

std::string shortest(float value) {
  char buffer[kMaxNumberText];
  return std::string(write_shortest(buffer, value));
}

// The result columns of a given-loads row, from the library's own solution.
std::string expected_results(const LaminateProblem& p) {
  // The reference solution; the membrane constants come from the laminate state it returns.
  const GivenLoadsSolution s = solve_given_loads(p);
  const MembraneConstants c = membrane_constants(*s.state);
  // Indexed by failure_mode; index 0 is the empty text of criteria that name no mode.
  const char* modes[] = {"",
                         "FIBER",
                         "MATRIX",
                         "SHEAR",
                         "FIBER-TENSION",
                         "FIBER-COMPRESSION",
                         "MATRIX-TENSION",
                         "MATRIX-COMPRESSION",
                         "IFF-A",
                         "IFF-B",
                         "IFF-C"};
  // load_factor, critical_ply and failure_mode, then the six failure loads, then Ex, Ey, Gxy and
  // nuxy.
  std::string out =
      shortest(s.load_factor) + "," + std::to_string(s.critical_ply) + "," + modes[s.failure_mode];
  for (int j = 1; j <= 6; ++j) out.append(",").append(shortest(s.failure_loads(j)));
  for (float v : {c.ex, c.ey, c.gxy, c.nuxy}) out.append(",").append(shortest(v));
  // Five empty cells (the four envelope factors and envelope_file), then status "ok".
  return out + ",,,,,,ok";
}

// The example material in an unbalanced, unmirrored laminate: Ex and Ey,
// the six failure loads, the two temperatures all differ, so that no
// column can stand in for another unseen.
std::unique_ptr<LaminateProblem> lopsided_problem(int criterion) {
  auto p = fixtures::example_problem(criterion);
  // Unmirrored, so the five angles are the whole stack.
  p->symmetric = 'N';
  p->ply_count = 5;
  const float angles[] = {0, 30, -60, 90, 15};
  for (int k = 1; k <= 5; ++k) p->plies(k).angle_deg = angles[k - 1];
  const float loads[] = {1, -0.4f, 0.25f, 0.06f, -0.03f, 0.015f};
  // Loads 1 to 6 are Nxx, Nyy, Nxy, Mxx, Myy and Mxy, in the order of the test's loads string.
  // Every case's row starts with these same numbers.
  for (int j = 1; j <= 6; ++j) p->unit_loads(j) = loads[j - 1];
  return p;
}

// Each input column reaches the analysis as itself, and each one left out
// or empty takes the value the README promises.
TEST(Batch, EveryColumnAndEveryDefaultReachesTheAnalysis) {
  // The same six numbers as lopsided_problem's loads, in the column order of all_loads.
  const std::string loads = "1,-0.4,0.25,0.06,-0.03,0.015";
  const std::string all_loads = "layup,Nxx,Nyy,Nxy,Mxx,Myy,Mxy";
  const std::string layup = "0/30/-60/90/15,";
  using Edit = std::function<void(LaminateProblem&)>;
  const struct {
    const char* name;
    std::string header, row;
    Edit edit;
  } cases[] = {
      {"every column",
       all_loads + ",criterion,stress_free_temperature,service_temperature,moisture",
       layup + loads + ",max-stress,120,21,0.5",
       [](LaminateProblem& p) { p.criterion = MAXIMUM_STRESS; }},
      {"criterion 2, the temperatures the other way round",
       "criterion,service_temperature,moisture,stress_free_temperature," + all_loads,
       "2,40,0.5,150," + layup + loads,
       [](LaminateProblem& p) {
         // Criterion 2 is Tsai-Hill; the temperature columns come in another order than elsewhere,
         // and each must still reach its own field.
         p.criterion = TSAI_HILL;
         p.stress_free_temperature = 150;
         p.service_temperature = 40;
       }},
      {"no criterion column: Tsai-Wu",
       all_loads + ",stress_free_temperature,service_temperature,moisture",
       layup + loads + ",120,21,0.5", [](LaminateProblem&) {}},
      {"an empty criterion: Tsai-Wu",
       all_loads + ",criterion,stress_free_temperature,service_temperature,moisture",
       layup + loads + ",\" \",120,21,0.5", [](LaminateProblem&) {}},
      {"the stress-free temperature alone stands for both",
       all_loads + ",stress_free_temperature,moisture", layup + loads + ",120,0.5",
       [](LaminateProblem& p) { p.service_temperature = 120; }},
      {"the service temperature alone stands for both", all_loads + ",service_temperature,moisture",
       layup + loads + ",21,0.5", [](LaminateProblem& p) { p.stress_free_temperature = 21; }},
      {"an empty stress-free temperature takes the service one",
       all_loads + ",stress_free_temperature,service_temperature,moisture",
       layup + loads + ",,-35,0.5",
       [](LaminateProblem& p) { p.stress_free_temperature = p.service_temperature = -35; }},
      {"an empty service temperature takes the stress-free one",
       all_loads + ",stress_free_temperature,service_temperature,moisture",
       layup + loads + ",150,,0.5",
       [](LaminateProblem& p) { p.stress_free_temperature = p.service_temperature = 150; }},
      {"no temperatures and no moisture: all 0", all_loads, layup + loads,
       [](LaminateProblem& p) {
         // With no environment columns, both temperatures and the moisture change are 0.
         p.stress_free_temperature = p.service_temperature = 0;
         p.delta_moisture = 0;
       }},
      {"empty moisture: 0", all_loads + ",stress_free_temperature,service_temperature,moisture",
       layup + loads + ",120,21,", [](LaminateProblem& p) { p.delta_moisture = 0; }},
      {"puck with its inclination parameters",
       all_loads + ",criterion,p_plus,p_minus,stress_free_temperature,service_temperature,moisture",
       layup + loads + ",puck,0.3,0.25,120,21,0.5",
       [](LaminateProblem& p) {
         // Puck named in lower case, with both inclination parameters from their columns.
         p.criterion = PUCK;
         p.criterion_parameters.p_plus = 0.3f;
         p.criterion_parameters.p_minus = 0.25f;
       }},
      {"hashin by number with its transverse shear strength",
       all_loads +
           ",criterion,transverse_shear_strength,stress_free_temperature,service_temperature,"
           "moisture",
       layup + loads + ",5,100,120,21,0.5",
       [](LaminateProblem& p) {
         // Hashin given by its number, 5.
         p.criterion = HASHIN;
         p.criterion_parameters.transverse_shear_strength = 100;
       }},
      {"maximum strain, an empty allowable derived",
       all_loads + ",criterion,eps1t,eps1c,eps2t,eps2c,gamma12,stress_free_temperature,"
                   "service_temperature,moisture",
       layup + loads + ",max-strain,0.01,0.008,0.004,0.02,,120,21,0.5",
       [](LaminateProblem& p) {
         // gamma12 is empty and not edited, so the row must reach the library with the same
         // gamma12 handling as the fixture's problem.
         p.criterion = MAXIMUM_STRAIN;
         p.criterion_parameters.eps1_tension = 0.01f;
         p.criterion_parameters.eps1_compression = 0.008f;
         p.criterion_parameters.eps2_tension = 0.004f;
         p.criterion_parameters.eps2_compression = 0.02f;
       }},
      {"tsai-wu without interaction",
       all_loads + ",tsai_wu_f12,stress_free_temperature,service_temperature,moisture",
       layup + loads + ",0,120,21,0.5",
       [](LaminateProblem& p) { p.criterion_parameters.tsai_wu_f12 = 0; }},
      {"missing and empty loads: 0",
       "layup,Nyy,Mxx,stress_free_temperature,service_temperature,moisture",
       layup + "-0.4,,120,21,0.5",
       [](LaminateProblem& p) {
         // Only Nyy, -0.4, keeps its value: Nxx, Nxy, Myy and Mxy have no column, and Mxx is
         // empty.
         for (int j : {1, 3, 4, 5, 6}) p.unit_loads(j) = 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    copy_example_files(folder);
    const RunResult run = run_batch(folder, {}, c.header + "\n" + c.row + "\n");
    ASSERT_EQ(run.exit_status, 0) << run.errors;
    const std::vector<std::string> records = split_records(run.output);
    ASSERT_EQ(records.size(), 2u);
    // Each case starts from Tsai-Wu, the criterion an absent or blank cell stands for, and applies
    // its edit.
    auto p = lopsided_problem(TSAI_WU);
    c.edit(*p);
    // The whole record is compared: the input cells copied verbatim, then the library's results.
    EXPECT_EQ(records[1], c.row + "," + expected_results(*p));
    // A criterion that names modes names one.
    if (criterion_has_modes(p->criterion)) {
      EXPECT_NE(solve_given_loads(*p).failure_mode, 0);
    }
  }
  // The case of every column: Ex, Ey and every failure load apart.
  const GivenLoadsSolution s = solve_given_loads(*lopsided_problem(MAXIMUM_STRESS));
  const MembraneConstants c = membrane_constants(*s.state);
  EXPECT_NE(c.ex, c.ey);
  std::set<float> loads_apart;
  for (int j = 1; j <= 6; ++j) loads_apart.insert(std::fabs(s.failure_loads(j)));
  EXPECT_EQ(loads_apart.size(), 6u);
}

// An envelope row: its four axis factors in their columns, its file named
// after the row's number when no name is given, in the working folder.
TEST(Batch, EnvelopeRowsFillTheirColumnsAndNameTheirFiles) {
  TempFolder folder;
  copy_example_files(folder);
  // The unnamed first row takes its number, giving 1.txt; the second is named mine.
  const RunResult run = run_batch(folder, {},
                                  "layup,envelope,name,criterion,stress_free_temperature,"
                                  "service_temperature,moisture\n"
                                  "0/30/-60/90/15,Nxy-Myy,,max-stress,120,21,0.5\n"
                                  "0/30/-60/90/15,Mxx-Nyy,mine,tsai-hill,120,21,0.5\n");
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::vector<std::string> records = split_records(run.output);
  ASSERT_EQ(records.size(), 3u);
  const struct {
    int criterion, first, second;
    const char* file;
  } rows[] = {{MAXIMUM_STRESS, 3, 5, "1.txt"}, {TSAI_HILL, 4, 2, "mine.txt"}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(rows[i].file);
    auto p = lopsided_problem(rows[i].criterion);
    // An envelope row sets no load.
    for (int j = 1; j <= 6; ++j) p->unit_loads(j) = 0;
    p->envelope_first = rows[i].first;
    p->envelope_second = rows[i].second;
    const EnvelopeSolution s = solve_envelope(*p);
    const MembraneConstants c = membrane_constants(*s.state);
    // The tail has the empty given-load columns, the membrane constants, the four axis factors,
    // the file name and "ok".
    const std::string tail =
        ",,,,,,,,," + shortest(c.ex) + "," + shortest(c.ey) + "," + shortest(c.gxy) + "," +
        shortest(c.nuxy) + "," + shortest(s.first_plus) + "," + shortest(s.first_minus) + "," +
        shortest(s.second_plus) + "," + shortest(s.second_minus) + "," + rows[i].file + ",ok";
    EXPECT_TRUE(records[i + 1].ends_with(tail)) << records[i + 1] << "\n" << tail;
    // Four different factors, so a mix-up of the factor columns would be seen.
    std::set<float> apart = {s.first_plus, s.first_minus, s.second_plus, s.second_minus};
    EXPECT_EQ(apart.size(), 4u);
    std::ostringstream text;
    // The reference file text is written from the library's state of the same problem.
    write_envelope_file(text, *s.state);
    ASSERT_TRUE(folder.has_file(rows[i].file));
    EXPECT_TRUE(folder.read_file(rows[i].file) == text.str());
  }
}

// Thick laminates: [0_50/45_50/-45_50/90_50]s, 400 plies, is the example made 50
// times thicker, and under 50 times its forces and 2500 times its moments it
// fails as the example does, in the outer ply of the group of the example's
// critical ply; every criterion, temperature and moisture changes included.
TEST(Batch, FourHundredPliesFailAsTheirThinEquivalent) {
  TempFolder folder;
  copy_example_files(folder);
  std::string table =
      "layup,criterion,Nxx,Nyy,Nxy,Mxx,Mxy,stress_free_temperature,"
      "service_temperature,moisture\n";
  // For each criterion, a thin row and then its thick twin.
  for (const char* criterion : {"max-stress", "tsai-hill", "tsai-wu"}) {
    // The thick loads are 50 times the thin forces and 2500 times the thin moments: Mxx 0.05 ×
    // 2500 = 125 and Mxy -0.02 × 2500 = -50.
    table += std::string("[0/45/-45/90]s,") + criterion + ",1,-0.4,0.3,0.05,-0.02,120,21,0.5\n";
    table +=
        std::string("[0_50/45_50/-45_50/90_50]s,") + criterion + ",50,-20,15,125,-50,120,21,0.5\n";
  }
  const RunResult run = run_batch(folder, {}, table);
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::vector<std::string> records = split_records(run.output);
  ASSERT_EQ(records.size(), 7u);
  // A plain comma split is enough here, since no cell before index 12 holds a comma.
  auto field = [](const std::string& record, size_t index) {
    std::stringstream in(record);
    std::string f;
    for (size_t i = 0; i <= index; ++i) std::getline(in, f, ',');
    return f;
  };
  // Rows (1, 2), (3, 4) and (5, 6) pair each thin row with its thick twin.
  for (size_t row = 1; row + 1 < records.size(); row += 2) {
    SCOPED_TRACE(records[row + 1]);
    const std::string& thin = records[row];
    const std::string& thick = records[row + 1];
    EXPECT_EQ(thick.substr(thick.rfind(',') + 1), "ok");
    // Field 10 is load_factor (after the 10 input columns), and it must agree within a relative
    // 2e-5.
    const double a = std::stod(field(thin, 10)), b = std::stod(field(thick, 10));
    EXPECT_NEAR(b, a, 2e-5 * a);
    const int thin_ply = std::stoi(field(thin, 11)), thick_ply = std::stoi(field(thick, 11));
    // Thin ply k becomes plies 50(k - 1) + 1 to 50k. For example, thin ply 4 must give 151 or 200,
    // the outer plies of its group.
    EXPECT_TRUE(thick_ply == 50 * (thin_ply - 1) + 1 || thick_ply == 50 * thin_ply) << thick_ply;
    EXPECT_EQ(field(thick, 12), field(thin, 12));  // the failure mode
  }
}

TEST(Batch, HostileTablesGiveTheirErrorAndEveryGoodRowIsAnalysed) {
  // A good row that follows bad ones shows that an error does not stop the rows after it.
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
      {"401 plies",
       "layup,Nxx\n[0_200/90]s,1\n[0/90_199]s,1\n",
       {"error: layup: 402 plies, at most 400", "ok"}},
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
       "layup,criterion,envelope\n0,7,\n0,,Nxx-Nxx\n0,tsai-wu,Nxx-Nyy\n",
       {"error: criterion: '7' is not max-stress, tsai-hill, tsai-wu, max-strain, hashin, puck or "
        "1 to 6",
        "error: envelope: 'Nxx-Nxx' is not two different resultants such as Nxx-Nyy", "ok"}},
      {"criterion parameters",
       "layup,criterion,Nxx,eps1t,gamma12,transverse_shear_strength,p_plus,p_minus,tsai_wu_f12\n"
       "0,max-strain,1,-0.01,,,,,\n0,max-strain,1,,0,,,,\n0,hashin,1,,,0,,,\n"
       "0,puck,1,,,,-0.1,,\n0,puck,1,,,,,0,\n0,tsai-wu,1,,,,,,1\n0,tsai-wu,1,,,,,,x\n"
       "0,puck,1,,,,0,0.2,0.9\n",
       {"error: eps1t: not a positive number", "error: gamma12: not a positive number",
        "error: transverse_shear_strength: not a positive number", "error: p_plus: below 0",
        "error: p_minus: not above 0", "error: tsai_wu_f12: not between -1 and 1 (both excluded)",
        "error: tsai_wu_f12: not a number", "ok"}},
  };
  // Each case runs in a fresh folder with the example material files.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    copy_example_files(folder);
    const RunResult run = run_batch(folder, {}, c.table);
    EXPECT_EQ(statuses(run.output), c.statuses);
    const long errors = std::count_if(c.statuses.begin(), c.statuses.end(),
                                      [](const std::string& s) { return s.starts_with("error"); });
    // Any row error gives status 1, and the count of error rows out of all rows goes to standard
    // error.
    EXPECT_EQ(run.exit_status, errors ? 1 : 0);
    if (errors) {
      EXPECT_EQ(run.errors, "quarven-batch: " + std::to_string(errors) + " of " +
                                std::to_string(c.statuses.size()) + " rows are errors\n");
    }
  }
}

TEST(Batch, PlateColumnsAddTheBucklingColumnsAndTheirErrors) {
  TempFolder folder;
  copy_example_files(folder);
  const std::string table =
      "layup,Nxx,Nyy,Nxy,plate_a,plate_b,buckling,envelope\n"
      "[0/±45/90]s,-1,-0.125,,500,125,,\n"
      "[45/-45]s,-1,,,200,200,orthotropic,\n"
      "[45/-45]s,-1,,,200,200,Ritz,\n"
      "[45/-45]s,,,1,200,200,ritz,\n"
      "[0/90]s,1,1,,100,100,,\n"
      "[0/90]s,-1,,,,,,\n"
      "[0/90]s,-1,,,100,100,,Nxx-Nyy\n"
      "[0/90]s,-1,,,100,,,\n"
      "[0/90]s,-1,,,0,100,,\n"
      "[0/90]s,-1,,,,,ritz,\n"
      "[0/90]s,-1,,,1,1,euler,\n";
  const RunResult run = run_batch(folder, {}, table);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.errors, "quarven-batch: 4 of 11 rows are errors\n");
  const std::vector<std::string> records = split_records(run.output);
  ASSERT_EQ(records.size(), 12u);
  // A plate column adds six buckling columns and the three governing-check columns after status.
  EXPECT_EQ(records[0], "layup,Nxx,Nyy,Nxy,plate_a,plate_b,buckling,envelope," + kResultHeader +
                            ",buckling_factor,buckling_m,buckling_n,buckling_status,buckling_terms,"
                            "buckling_change,governing_check,governing_factor,margin_of_safety");
  // From the status on: the status, the six buckling columns and the three
  // of the governing check, the smaller of the first-ply and buckling
  // factors, against the default required factor 1.
  std::vector<std::string> tails;
  // Skipping 26 commas (8 input columns and 18 result columns) leaves each tail starting at
  // status. The input cells hold no commas, so the count holds.
  for (size_t i = 1; i < records.size(); ++i) {
    size_t at = 0;
    for (int commas = 0; commas < 26; ++commas) at = records[i].find(',', at) + 1;
    tails.push_back(records[i].substr(at));
  }
  const std::vector<std::string> expected = {
      // By default the Ritz solution where D16, D26 are not zero: its terms
      // and the last change of its factor.
      "ok,9.773071,2,1,ok,144,8.3548315e-05,buckling,9.773071,8.773071",
      // The closed form, named, says it leaves them out; it still governs.
      "ok,0.9877689,1,1,\"approximate: D16, D26, Nxy left out\",,,buckling,0.9877689,-0.0122311115",
      // D16 and D26 lower the load the closed form gives by a quarter.
      "ok,0.7548539,1,1,ok,144,0.0025038228,buckling,0.7548539,-0.2451461",
      // Shear alone buckles the plate.
      "ok,0.9567655,1,1,ok,144,0.0021393443,buckling,0.9567655,-0.043234527",
      // Under tension the plate does not buckle: the plies govern.
      "ok,,,,no buckling,,,first-ply,151.00066,150.00066",
      "ok,,,,,,,first-ply,553.8526,552.8526",
      // An envelope row buckles under the loads it gives (the closed form,
      // exact for a cross-ply laminate under Nxx alone); it has no single
      // strength factor to weigh the buckling against.
      "ok,2.3299582,1,1,ok,,,,,",
      "error: plate_b: missing (plate_a is given),,,,,,,,,",
      "error: plate_a: not a positive length,,,,,,,,,",
      "error: buckling: no plate (plate_a and plate_b empty),,,,,,,,,",
      "\"error: buckling: 'euler' is not auto, ritz or orthotropic\",,,,,,,,,",
  };
  EXPECT_EQ(tails, expected);
  // A table without a plate column keeps its columns as they were.
  const RunResult plain = run_batch(folder, {}, "layup,Nxx,buckling\n[0/90]s,1,ritz\n");
  EXPECT_EQ(split_records(plain.output)[0], "layup,Nxx,buckling," + kResultHeader);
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
    // Only the given file is replaced; the other example file stays as copied.
    if (!c.property.empty()) folder.write_file("PROPERTY", c.property);
    if (!c.strengths.empty()) folder.write_file("FSTRS.DAT", c.strengths);
    const RunResult run = run_batch(folder, {"-o", "out.csv"}, "layup\n0\n");
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_EQ(run.errors, c.errors);
    // A material error stops the run before out.csv is created.
    EXPECT_FALSE(folder.has_file("out.csv"));
  }
  TempFolder empty;
  // An empty folder holds no material files; the missing --property file is reported with the
  // system's error text.
  const RunResult missing = run_batch(empty, {"--property", "mat.txt"}, "layup\n0\n");
  EXPECT_EQ(missing.exit_status, 2);
  EXPECT_EQ(missing.errors, "quarven-batch: mat.txt: No such file or directory\n");
  EXPECT_EQ(missing.output, "");
}

TEST(Batch, UsageErrorsHelpAndVersion) {
  TempFolder folder;
  copy_example_files(folder);
  // A zero or missing thread count, an unknown option, two tables, a missing --envelopes folder
  // and a missing table: each exits with status 2 and writes nothing to standard output.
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
  // --help and --version read no table and exit 0.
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
  // 5000 rows: theta runs 0 to 90, the criterion cycles through three, and Nxy is i % 7 - 3, from
  // -3 to 3.
  for (int i = 0; i < 5000; ++i) {
    const std::string theta = std::to_string(i % 91);
    const char* criteria[] = {"max-stress", "tsai-hill", "tsai-wu"};
    // Envelope rows for i = 7, 1007, 2007, 3007 and 4007, each named sweep-i.
    const bool envelope = i % 1000 == 7;
    table += theta + ",[0/±" + theta + "/90]s," + criteria[i % 3] + ",1," +
             std::to_string(i % 7 - 3) + ",21,120," + (envelope ? "Nxx-Nxy" : "") + "," +
             (envelope ? "sweep-" + std::to_string(i) : "") + "\n";
    // Four fields against a nine-column header, so the row is ragged. It is added at i = 0, 1013,
    // 2026, 3039 and 4052: five bad rows, 5005 rows in all.
    if (i % 1013 == 0) table += "[0/+-],1,2,3\n";  // a bad row now and then
  }
  folder.write_file("table.csv", table);
  std::filesystem::create_directory(folder.path() / "env");
  const RunResult one = run_batch(folder, {"-j", "1", "table.csv"});
  // -j3 is the attached form of -j 3; --envelopes puts the envelope files in env.
  const RunResult three = run_batch(folder, {"-j3", "--envelopes", "env", "table.csv"});
  // "-" reads the table from standard input, and -o writes the results to results.csv instead of
  // standard output.
  const RunResult two = run_batch(folder, {"-j", "2", "-o", "results.csv", "-"}, table);
  EXPECT_EQ(one.exit_status, 1);
  EXPECT_EQ(one.errors, "quarven-batch: 5 of 5005 rows are errors\n");
  // The output file must be byte-equal to the one-thread run's standard output.
  EXPECT_TRUE(one.output == folder.read_file("results.csv"));
  EXPECT_EQ(two.output, "");
  EXPECT_EQ(three.exit_status, 1);
  // The same rows, but the envelope files are named in their folder.
  std::string moved = one.output;
  // Each envelope row holds ",sweep-i" twice, the name and then envelope_file. The loop finds the
  // first and puts "env/" after the comma of the second, then moves past it.
  for (size_t at = 0; (at = moved.find(",sweep-", at)) != std::string::npos; at += 5) {
    const size_t file = moved.find(",sweep-", at + 1);
    moved.insert(file + 1, "env/");
    at = file + 5;
  }
  EXPECT_TRUE(three.output == moved);
  EXPECT_TRUE(folder.read_file("sweep-7.txt") == folder.read_file("env/sweep-7.txt"));
  // No temporary file is left beside the output once the run ends.
  EXPECT_FALSE(folder.has_file("results.csv.tmp"));
}

// Rows are independent: a table split among GNU parallel's jobs and
// gathered again is the table of a single run.
TEST(Batch, GnuParallelGathersTheSingleRunsTable) {
  // The test needs the parallel command on the PATH; without it the test is skipped.
  if (std::system("parallel --version >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "GNU parallel is not installed";
  }
  TempFolder folder;
  copy_example_files(folder);
  // 91 rows, theta 0 to 90.
  std::string table = "theta,layup,Nxx,stress_free_temperature,service_temperature\n";
  for (int theta = 0; theta <= 90; ++theta) {
    table += std::to_string(theta) + ",[±" + std::to_string(theta) + "]s,1,120,21\n";
  }
  folder.write_file("sweep.csv", table);
  // The jobs run the command from the test's folder: the ordinary user the
  // runs become may have no way through the folders above the build.
  std::filesystem::copy_file(QUARVEN_BATCH_EXE, folder.path() / "quarven-batch");
  // The header is run alone and gives the header line only; its note on standard error is dropped.
  // GNU parallel then sends chunks of 10 rows, each with the header (--header :), to 3 jobs, keeps
  // their order, and strips each job's header with tail -n +2.
  const std::string script =
      "{ head -n 1 sweep.csv | ./quarven-batch 2>/dev/null; "
      "parallel --pipe --header : --keep-order -N 10 -j 3 './quarven-batch | tail -n +2' "
      "< sweep.csv; } > gathered.csv";
  const RunResult gathered = run_executable("/bin/sh", {"-c", script}, folder.path(), "");
  ASSERT_EQ(gathered.exit_status, 0) << gathered.errors;
  const RunResult single = run_batch(folder, {"sweep.csv"});
  ASSERT_EQ(single.exit_status, 0);
  // The gathered file must equal one run over the whole table.
  EXPECT_TRUE(folder.read_file("gathered.csv") == single.output);
}

TEST(Batch, LoadsTooLargeForTheSquaresOfTheirStressesStillFail) {
  // Tsai-Wu and Tsai-Hill used to find no root and say "no failure" where
  // maximum stress finds the plies failing at 3.96e-23.
  TempFolder folder;
  copy_example_files(folder);
  // Nxx of -1e25 on a cross-ply, once under each of three criteria.
  const RunResult run = run_batch(folder, {},
                                  "layup,Nxx,criterion\n"
                                  "[0/90]s,-1e25,max-stress\n"
                                  "[0/90]s,-1e25,tsai-wu\n"
                                  "[0/90]s,-1e25,tsai-hill\n");
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::vector<std::string> records = split_records(run.output);
  ASSERT_EQ(records.size(), 4u);
  // Each check compares only the prefix up to the failure_mode cell, whose length the substr count
  // matches.
  EXPECT_EQ(records[1].substr(0, 46), "[0/90]s,-1e25,max-stress,3.961698e-23,1,FIBER,");
  EXPECT_EQ(records[2].substr(0, 38), "[0/90]s,-1e25,tsai-wu,5.538527e-23,1,,");
  EXPECT_EQ(records[3].substr(0, 41), "[0/90]s,-1e25,tsai-hill,3.9750398e-23,1,,");
  EXPECT_EQ(statuses(run.output), (std::vector<std::string>{"ok", "ok", "ok"}));
}

TEST(Batch, AnEnvelopeRowNeverOverwritesAnEarlierRowsFile) {
  // A row named by its number and one named "1" ask for the same 1.txt.
  TempFolder folder;
  copy_example_files(folder);
  const std::string header = "layup,envelope,name\n";
  // No name, so the first row's file is 1.txt.
  const std::string first = "0/30/-60/90/15,Nxy-Myy,\n";
  ASSERT_EQ(run_batch(folder, {}, header + first).exit_status, 0);
  const std::string alone = folder.read_file("1.txt");
  const RunResult run =
      run_batch(folder, {"-j", "2"}, header + first + "[0/90]s,Nxx-Nyy,1\n[0/90]s,Nxx-Nyy,\n");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(statuses(run.output),
            (std::vector<std::string>{
                "ok", "error: name: '1' is the name of row 1 too: its file 1.txt is kept", "ok"}));
  // 1.txt still holds the first row's envelope, even with two threads.
  EXPECT_TRUE(folder.read_file("1.txt") == alone);
  EXPECT_TRUE(folder.has_file("3.txt"));
}

TEST(Batch, CriterionParametersOutsideTheirMeaningAreRowErrors) {
  // The example material: S = 68, Yt = 40.
  TempFolder folder;
  copy_example_files(folder);
  // With S = 68 and Yt = 40, S/Yt is 1.7, so p_plus 1.7 is accepted and 5 is refused. A Tsai-Wu
  // row ignores p_plus 5.
  const RunResult run = run_batch(folder, {},
                                  "layup,Nxx,criterion,p_plus,p_minus,tsai_wu_f12\n"
                                  "[90]s,1,puck,5,,\n"
                                  "[90]s,1,puck,1.7,,\n"
                                  "[90]s,1,puck,-0.1,,\n"
                                  "[90]s,1,puck,,0,\n"
                                  "[90]s,1,tsai-wu,,,1\n"
                                  "[90]s,1,tsai-wu,5,,\n");
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(
      statuses(run.output),
      (std::vector<std::string>{"error: p_plus: above S/Yt of material 1 (mode A would fail "
                                "below Yt)",
                                "ok", "error: p_plus: below 0", "error: p_minus: not above 0",
                                "error: tsai_wu_f12: not between -1 and 1 (both excluded)", "ok"}));
}

TEST(Batch, AMisspeltColumnIsNamedOnceAndCopiedUnread) {
  TempFolder folder;
  copy_example_files(folder);
  const std::string rows = "[90]s,1,puck,5,a\n[90]s,1,puck,5,b\n";
  // pplus is not a known column; it is reported once for the two rows, with the nearest known
  // name.
  const RunResult run = run_batch(folder, {}, "layup,Nxx,criterion,pplus,remarks\n" + rows);
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "standard input: the column 'pplus' is not read: did you mean 'p_plus'?\n");
  // The default p_plus is used: the digits of a table without the column.
  const RunResult plain = run_batch(folder, {}, "layup,Nxx,criterion,remarks\n[90]s,1,puck,a\n");
  const std::vector<std::string> a = split_records(run.output);
  const std::vector<std::string> b = split_records(plain.output);
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 2u);
  // The plain table's row after its "[90]s,1,puck," prefix begins with "a,". Prefixing the
  // misspelt table's cells shows its results are those of the default p_plus.
  EXPECT_EQ(a[1], "[90]s,1,puck,5," + b[1].substr(std::string("[90]s,1,puck,").size()));
}

}  // namespace
}  // namespace quarven::e2e

namespace quarven::e2e {
namespace {

// The console's files from a library and back: never over a file, the
// reasons on standard error, exit status 2 for what cannot be done.
TEST(Batch, ConsoleFilesFromALibraryAndBackNeverOverwrite) {
  TempFolder folder;
  copy_example_files(folder);
  // PROPERTY is already in the folder from the example files, so nothing is written.
  const RunResult kept = run_batch(folder, {"--write-console-files", "T300-5208"});
  EXPECT_EQ(kept.exit_status, 2);
  EXPECT_EQ(kept.errors, "quarven-batch: PROPERTY exists already; it is left as it is\n");
  // Writes a material library from the folder's console files.
  const RunResult library = run_batch(folder, {"--write-library", "mine.csv"});
  EXPECT_EQ(library.exit_status, 0) << library.errors;
  // A second write to the same name is refused.
  const RunResult again = run_batch(folder, {"--write-library", "mine.csv"});
  EXPECT_EQ(again.exit_status, 2);
  EXPECT_EQ(again.errors, "quarven-batch: mine.csv exists already; it is left as it is\n");
  // Reads materials from the library just written and writes two of them as console files under
  // the new names P2 and F2.
  const RunResult both =
      run_batch(folder, {"--materials", "mine.csv", "--write-console-files", "material-1,T300-5208",
                         "--property", "P2", "--strengths", "F2"});
  EXPECT_EQ(both.exit_status, 0) << both.errors;
  EXPECT_EQ(both.errors, "");
  // An unknown material name is an error, with exit status 2.
  const RunResult unknown =
      run_batch(folder, {"--write-console-files", "Nothing", "--property", "P3"});
  EXPECT_EQ(unknown.exit_status, 2);
  EXPECT_EQ(unknown.errors.substr(0, 60),
            "quarven-batch: --write-console-files: no material 'Nothing' ");
  // A console PROPERTY file is not in library form, so reading it as a library fails at its first
  // line.
  const RunResult bad_library = run_batch(folder, {"--materials", "PROPERTY"}, "layup\n0\n");
  EXPECT_EQ(bad_library.exit_status, 2);
  EXPECT_EQ(bad_library.errors,
            "quarven-batch: PROPERTY:1: column '1' is not a property of a material\n");
}

}  // namespace
}  // namespace quarven::e2e
