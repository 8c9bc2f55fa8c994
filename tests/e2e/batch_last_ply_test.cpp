// quarven-batch's last-ply rows: the analysis and degradation columns, the
// last-ply result columns and the events files, against the library.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/last_ply_failure.h"
#include "analysis/outcome.h"
#include "analysis_runs.h"
#include "records/csv.h"
#include "records/number_text.h"
#include "run_quarven.h"
#include "support/example_problem.h"

namespace quarven::e2e {
namespace {

// Runs the batch executable in the folder with the given arguments. The table reaches the program
// as its standard input, which is why table errors elsewhere begin "standard input:".
RunResult run_batch(const TempFolder& folder, const std::vector<std::string>& args,
                    const std::string& table) {
  return run_executable(QUARVEN_BATCH_EXE, args, folder.path(), table);
}

// Renders the float through write_shortest into a stack buffer of kMaxNumberText characters, then
// copies it into a string before the buffer goes. Expected cells are built from the library's own
// floats and compared as text, so a difference in the last digit fails the test.
std::string shortest(float value) {
  char buffer[kMaxNumberText];
  return std::string(write_shortest(buffer, value));
}

// Parses a single record with the project's CsvReader, so a quoted field that holds commas comes
// back as one field. The "\r\n" appended makes the record a terminated line for the reader; the
// return value of next is not checked.
std::vector<std::string> fields_of(const std::string& record) {
  std::istringstream in(record + "\r\n");
  CsvReader reader(in);
  CsvRecord r;
  reader.next(r);
  return r.fields;
}

// The example laminate in the lopsided stack of the batch tests, with a
// temperature and moisture change, under the criterion.
std::unique_ptr<LaminateProblem> lopsided(int criterion) {
  // The batch row gives Nxx 1, Nyy 0.3, 120 and 21 degrees and moisture 0.5, and only Nyy is set
  // here. The bit-for-bit comparisons below therefore hold only if the fixture already carries the
  // other values.
  auto p = fixtures::example_problem(criterion);
  // 'N' leaves the stack unmirrored, so the five angles below are the whole laminate, matching the
  // row's layup 0/30/-60/90/15.
  p->symmetric = 'N';
  p->ply_count = 5;
  const float angles[] = {0, 30, -60, 90, 15};
  // Plies are indexed from 1, so ply k takes angles[k - 1].
  for (int k = 1; k <= 5; ++k) p->plies(k).angle_deg = angles[k - 1];
  // Load index 2 is Nyy, matching the 0.3 in the table's Nyy column.
  p->unit_loads(2) = 0.3f;
  return p;
}

TEST(BatchLastPly, RowsAndEventsFilesAreTheLibrarysBitForBit) {
  TempFolder folder;
  copy_example_files(folder);
  std::filesystem::create_directory(folder.path() / "ev");
  // Three last-ply rows cover criteria 1 to 3 and the degradation left empty (the default), 1e-3
  // and 1; " Last-Ply " shows that case and surrounding spaces are ignored. The last two rows are
  // first-ply, once asked for and once by default with an empty analysis cell.
  const std::string table =
      "layup,criterion,Nxx,Nyy,stress_free_temperature,service_temperature,moisture,analysis,"
      "degradation,name\n"
      "0/30/-60/90/15,1,1,0.3,120,21,0.5,last-ply,,ms\n"
      "0/30/-60/90/15,2,1,0.3,120,21,0.5, Last-Ply ,1e-3,th\n"
      "0/30/-60/90/15,3,1,0.3,120,21,0.5,last-ply,1,tw\n"
      "0/30/-60/90/15,3,1,0.3,120,21,0.5,first-ply,,fp\n"
      "0/30/-60/90/15,3,1,0.3,120,21,0.5,,,empty\n";
  // With --events, each last-ply row writes ev/<name>.csv, named from the row's name column.
  const RunResult run = run_batch(folder, {"--events", "ev"}, table);
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::vector<std::string> records = split_records(run.output);
  // The header plus five result rows.
  ASSERT_EQ(records.size(), 6u);
  const std::vector<std::string> header = fields_of(records[0]);
  // 10 input columns, the 19 result columns ending in status (index 28), 3 last-ply columns (29 to
  // 31) and 3 governing-check columns (32 to 34).
  ASSERT_EQ(header.size(), 10u + 19u + 3u + 3u);
  EXPECT_EQ(header[29], "last_ply_factor");
  EXPECT_EQ(header[30], "events");
  EXPECT_EQ(header[31], "event_sequence");
  EXPECT_EQ(header[32], "governing_check");
  EXPECT_EQ(header[33], "governing_factor");
  EXPECT_EQ(header[34], "margin_of_safety");

  // Pairs records 1 to 3 with the criterion and degradation each row asked for; the empty
  // degradation cell of "ms" stands for DEFAULT_DEGRADATION.
  const struct {
    int criterion;
    float degradation;
    const char* name;
  } rows[] = {
      {MAXIMUM_STRESS, DEFAULT_DEGRADATION, "ms"}, {TSAI_HILL, 1e-3f, "th"}, {TSAI_WU, 1.0f, "tw"}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(rows[i].name);
    const std::vector<std::string> f = fields_of(records[i + 1]);
    ASSERT_EQ(f.size(), header.size());
    // The reference result: the library solved on the same problem with the same degradation.
    auto r = solve_last_ply_failure(*lopsided(rows[i].criterion), rows[i].degradation);
    // A failure outcome is needed before events[0] can be read below.
    ASSERT_EQ(r->outcome, Outcome::failure);
    // The first-ply columns are those of a first-ply row.
    EXPECT_EQ(f[10], shortest(r->events[0].factor));
    EXPECT_EQ(f[11], std::to_string(r->events[0].ply));
    EXPECT_EQ(f[28], "ok");
    EXPECT_EQ(f[29], shortest(r->last_factor()));
    EXPECT_EQ(f[30], std::to_string(r->event_count));
    // Builds "ply:MODE@factor" for each event, joined by ';'. For example, two events give
    // "2:MODE@f1;4:MODE@f2", with no separator before the first.
    std::string sequence;
    for (int e = 0; e < r->event_count; ++e) {
      if (e) sequence += ";";
      sequence += std::to_string(r->events[e].ply) + ":" +
                  std::string(failure_mode_name(r->events[e].mode)) + "@" +
                  shortest(r->events[e].factor);
    }
    EXPECT_EQ(f[31], sequence);

    // The events file: two rows per event, the strains before and after.
    const std::vector<std::string> lines =
        split_records(folder.read_file(std::string("ev/") + rows[i].name + ".csv"));
    // One header line, one unloaded line, then a before line and an after line for each event.
    ASSERT_EQ(lines.size(), 2u + 2u * r->event_count);
    // The unloaded laminate: the strains of the residual resultants alone.
    std::string unloaded = "0,unloaded,0,,,,,no";
    for (int j = 1; j <= 6; ++j) {
      unloaded += ',';
      unloaded += shortest(r->unloaded(j));
    }
    EXPECT_EQ(lines[1], unloaded);
    EXPECT_EQ(lines[0], "event,state,factor,ply,face,mode,discount,collapse,ex,ey,gxy,kx,ky,kxy");
    for (int e = 0; e < r->event_count; ++e) {
      const PlyFailureEvent& ev = r->events[e];
      for (int after = 0; after < 2; ++after) {
        const std::vector<std::string> cells = fields_of(lines[2 + 2 * e + after]);
        ASSERT_EQ(cells.size(), 14u);
        EXPECT_EQ(cells[0], std::to_string(e + 1));
        EXPECT_EQ(cells[1], after ? "after" : "before");
        EXPECT_EQ(cells[2], shortest(ev.factor));
        EXPECT_EQ(cells[3], std::to_string(ev.ply));
        EXPECT_EQ(cells[4], std::to_string(ev.face));
        EXPECT_EQ(cells[5], failure_mode_name(ev.mode));
        // Any discount other than FIBER is written as "matrix".
        EXPECT_EQ(cells[6], ev.discount == FIBER ? "fiber" : "matrix");
        EXPECT_EQ(cells[7], ev.collapse ? "yes" : "no");
        const MidplaneDeformation& d = after ? ev.after : ev.before;
        // Cells 8 to 13 are ex, ey, gxy, kx, ky and kxy, taken from d(1) to d(6) of the chosen
        // deformation.
        for (int j = 1; j <= 6; ++j) EXPECT_EQ(cells[7 + j], shortest(d(j)));
      }
    }
  }
  // First-ply rows, asked for or by default, leave the last-ply columns
  // empty and write no events file.
  for (int i = 4; i <= 5; ++i) {
    const std::vector<std::string> f = fields_of(records[i]);
    EXPECT_EQ(f[28], "ok");
    // The three cells are joined, so a single non-empty one fails the check.
    EXPECT_EQ(f[29] + f[30] + f[31], "");
  }
  // Neither first-ply row may leave an events file, even though --events was given.
  EXPECT_FALSE(folder.has_file("ev/fp.csv"));
  EXPECT_FALSE(folder.has_file("ev/empty.csv"));
}

TEST(BatchLastPly, QuarvenPlotDrawsTheEventsFileAsWritten) {
  TempFolder folder;
  copy_example_files(folder);
  // A cross-ply under Nxx with max-stress; "." puts the events file cross.csv in the working
  // folder, where the plot run reads it.
  const std::string table =
      "layup,criterion,Nxx,analysis,name\n"
      "[0/90]s,max-stress,1,last-ply,cross\n";
  ASSERT_EQ(run_batch(folder, {"--events", "."}, table).exit_status, 0);
  // The plot is expected to write cross.svg next to the events file, with the ey strain drawn.
  const RunResult plot = run_quarven_plot(folder.path(), {"cross.csv", "--strain", "ey"});
  ASSERT_EQ(plot.exit_status, 0) << plot.errors;
  const std::string svg = folder.read_file("cross.svg");
  // Each event's label "ply:MODE" must appear as whole text between '>' and '<': plies 2 and 3
  // fail in matrix, plies 1 and 4 in fiber.
  for (const char* label : {">2:MATRIX<", ">3:MATRIX<", ">1:FIBER<", ">4:FIBER<"}) {
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  }
  EXPECT_NE(svg.find(">ey<"), std::string::npos);
  // --strain belongs to events files alone.
  const RunResult wrong = run_quarven_plot(folder.path(), {"cross.csv", "--strain", "ez"});
  // "ez" is not one of the six strain columns of an events file, so the plot run exits with status
  // 2.
  EXPECT_EQ(wrong.exit_status, 2);
}

TEST(BatchLastPly, RowsThatCannotBeAnalysedSayWhy) {
  TempFolder folder;
  copy_example_files(folder);
  // Five bad rows (an unknown analysis, a degradation of 0, above 1 and not a number, and an
  // envelope on a last-ply row) and one good row.
  const std::string table =
      "layup,Nxx,analysis,degradation,envelope\n"
      "[0/90]s,1,progressive,,\n"
      "[0/90]s,1,last-ply,0,\n"
      "[0/90]s,1,last-ply,1.5,\n"
      "[0/90]s,1,last-ply,x,\n"
      "[0/90]s,1,last-ply,,Nxx-Nyy\n"
      "[0/90]s,1,last-ply,,\n";
  // With no --events option, row errors still give exit status 1.
  const RunResult run = run_batch(folder, {}, table);
  EXPECT_EQ(run.exit_status, 1);
  const std::vector<std::string> records = split_records(run.output);
  ASSERT_EQ(records.size(), 7u);
  const char* expected[] = {
      "error: analysis: 'progressive' is not first-ply or last-ply",
      "error: degradation: the degradation must be more than 0 and at most 1",
      "error: degradation: the degradation must be more than 0 and at most 1",
      "error: degradation: not a number",
      "error: analysis: a last-ply row takes no envelope",
      "ok",
  };
  // Index 23 is status: 5 input columns plus 18 result columns.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fields_of(records[i + 1])[23], expected[i]) << i;
  // Index 24 is last_ply_factor, which the one good row fills.
  EXPECT_NE(fields_of(records[6])[24], "");
}

TEST(BatchLastPly, DesignsRankedByLastPlyFactorAreTheBatchsFactors) {
  TempFolder folder;
  copy_example_files(folder);
  // Three load cases that share one temperature and moisture change, each a row quarven-design
  // evaluates every candidate laminate against.
  const std::string cases =
      "name,Nxx,Nxy,Mxx,stress_free_temperature,service_temperature,moisture\n"
      "compression and shear,-400,150,0,120,-55,0.5\n"
      "shear,0,250,0,120,-55,0.5\n"
      "bending,0,0,150,120,-55,0.5\n";
  // quarven-design searches layups of 8 to 10 plies, ranked by last-ply strength at degradation
  // 1e-5.
  const RunResult design = run_executable(
      QUARVEN_DESIGN_EXE, {"--plies", "8-10", "--strength", "last-ply", "--degradation", "1e-5"},
      folder.path(), cases);
  // Status 0 or 1 is accepted; the rows are checked below either way.
  ASSERT_LE(design.exit_status, 1) << design.errors;
  const std::vector<std::string> rows = split_records(design.output);
  // The header plus two designs.
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::string> header = fields_of(rows[0]);
  // Finds a column by name in the design header.
  auto at = [&](const char* name) {
    return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  for (size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> d = fields_of(rows[i]);
    const std::string critical = d[at("critical_case")];
    // Maps the design's critical case back to its Nxx, Nxy and Mxx; any other name takes the
    // compression-and-shear loads.
    const char* loads = critical == "shear"     ? "0,250,0"
                        : critical == "bending" ? "0,0,150"
                                                : "-400,150,0";
    // Re-analyses the design's layup in the batch program with the same loads, environment and
    // degradation, so both programs must give the same factor text.
    const RunResult batch =
        run_batch(folder, {},
                  "layup,Nxx,Nxy,Mxx,stress_free_temperature,service_temperature,moisture,analysis,"
                  "degradation\n" +
                      d[at("layup")] + "," + loads + ",120,-55,0.5,last-ply,1e-5\n");
    const std::vector<std::string> row = fields_of(split_records(batch.output).at(1));
    // row.size() - 6 is last_ply_factor, which comes before events, event_sequence and the three
    // governing columns.
    EXPECT_EQ(d[at("load_factor")], row[row.size() - 6]) << d[at("layup")];
  }
}

TEST(BatchLastPly, EventsFolderMustExist) {
  TempFolder folder;
  copy_example_files(folder);
  // "nowhere" does not exist in the folder, so the run stops with status 2 before reading any row.
  const RunResult run = run_batch(folder, {"--events", "nowhere"}, "layup\n0\n");
  EXPECT_EQ(run.exit_status, 2);
  EXPECT_EQ(run.errors, "quarven-batch: nowhere: not a folder\n");
}

TEST(BatchLastPly, NoEventsWhereTheLaminateFailsWithoutLoad) {
  // Shear on a cross-ply with a moisture change: Tsai-Hill, whose strengths
  // follow the sign of the load's stresses, finds the plies failing without
  // load; the last-ply analysis must not start then, under any criterion.
  TempFolder folder;
  copy_example_files(folder);
  std::filesystem::create_directory(folder.path() / "ev");
  // One row per criterion, named c1 to c6 and using the criterion's number. Nxy is 0.5, the
  // moisture change is 1.2, and the temperatures are left out, so they default to 0.
  std::string table = "name,layup,Nxy,moisture,criterion,analysis\n";
  for (int c = 1; c <= CRITERION_COUNT; ++c) {
    const std::string number = std::to_string(c);
    table += 'c' + number + ",[0/90]s,0.5,1.2," + number + ",last-ply\n";
  }
  const RunResult run = run_batch(folder, {"--events", "ev"}, table);
  ASSERT_EQ(run.exit_status, 0) << run.errors;
  const std::vector<std::string> records = split_records(run.output);
  ASSERT_EQ(records.size(), 1u + CRITERION_COUNT);
  int without_load = 0;
  for (int c = 1; c <= CRITERION_COUNT; ++c) {
    SCOPED_TRACE(c);
    // The reference problem rebuilt to match the row: an unmirrored [0/90/90/0], both temperatures
    // 0, moisture 1.2, and Nxy alone.
    auto p = fixtures::example_problem(c);
    p->symmetric = 'N';
    p->ply_count = 4;
    const float angles[] = {0, 90, 90, 0};
    for (int k = 1; k <= 4; ++k) p->plies(k).angle_deg = angles[k - 1];
    p->stress_free_temperature = p->service_temperature = 0;
    p->delta_moisture = 1.2f;
    p->unit_loads = Resultants{};
    p->unit_loads(3) = 0.5f;
    // No degradation argument, like the row's absent degradation column.
    const auto expected = solve_last_ply_failure(*p);
    const std::vector<std::string> row = fields_of(records[static_cast<size_t>(c)]);
    // The status, last_ply_factor and events come before the three columns
    // of the governing check.
    const std::string status = row[row.size() - 7];
    const bool events_file =
        std::filesystem::exists(folder.path() / "ev" / ('c' + std::to_string(c) + ".csv"));
    if (expected->outcome == Outcome::fails_without_load) {
      ++without_load;
      EXPECT_EQ(status, "fails without load");
      // A laminate failing without load leaves last_ply_factor and events empty and writes no
      // events file.
      EXPECT_EQ(row[row.size() - 6], "");
      EXPECT_EQ(row[row.size() - 5], "");
      EXPECT_FALSE(events_file);
    } else {
      EXPECT_EQ(status, "ok");
      EXPECT_EQ(row[row.size() - 6], shortest(expected->last_factor()));
      EXPECT_EQ(row[row.size() - 5], std::to_string(expected->event_count));
      EXPECT_TRUE(events_file);
    }
  }
  EXPECT_EQ(without_load, 1);  // Tsai-Hill's
}

TEST(BatchLastPly, ARowNeverOverwritesAnEarlierRowsFile) {
  TempFolder folder;
  copy_example_files(folder);
  std::filesystem::create_directory(folder.path() / "evd");
  std::filesystem::create_directory(folder.path() / "alone");
  // Row a is run alone first, and its a.csv serves as the reference for the shared run.
  const std::string first = "a,[0/90]s,1,last-ply\n";
  const RunResult alone =
      run_batch(folder, {"--events", "alone"}, "name,layup,Nxx,analysis\n" + first);
  ASSERT_EQ(alone.exit_status, 0) << alone.errors;
  // Two threads over five rows. Row 2 repeats a with another layup, row 3 is a first-ply b that
  // claims no file, row 4 writes b.csv, and row 5 repeats b.
  const RunResult run = run_batch(folder, {"--events", "evd", "-j", "2"},
                                  "name,layup,Nxx,analysis\n" + first +
                                      "a,[0/45/-45/90]s,1,last-ply\n"
                                      "b,[0/90]s,1,first-ply\n"
                                      "b,[0/90]s,1,last-ply\n"
                                      "b,[0/90]s,1,last-ply\n");
  EXPECT_EQ(run.exit_status, 1);
  // Only the two repeated names are errors; the first-ply b is not counted.
  EXPECT_EQ(run.errors, "quarven-batch: 2 of 5 rows are errors\n");
  const std::vector<std::string> records = split_records(run.output);
  ASSERT_EQ(records.size(), 6u);
  const char* expected[] = {
      "ok", "error: name: 'a' is the name of row 1 too: its file a.csv is kept", "ok", "ok",
      "error: name: 'b' is the name of row 4 too: its file b.csv is kept"};
  for (size_t i = 0; i < 5; ++i) {
    const std::vector<std::string> row = fields_of(records[i + 1]);
    EXPECT_EQ(row[row.size() - 7], expected[i]) << i;
  }
  // The first a keeps its file byte for byte, whichever thread finishes first.
  EXPECT_EQ(folder.read_file("evd/a.csv"), folder.read_file("alone/a.csv"));
  EXPECT_TRUE(std::filesystem::exists(folder.path() / "evd" / "b.csv"));
  // Without events files the rows write nothing and may share a name.
  const RunResult plain = run_batch(folder, {}, "name,layup,Nxx,analysis\n" + first + first);
  EXPECT_EQ(plain.exit_status, 0);
}

}  // namespace
}  // namespace quarven::e2e
