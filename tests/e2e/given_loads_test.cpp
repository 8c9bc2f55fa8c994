/*
 * For each criterion, runs given loads of Nxx = 1 and Mxy = -2 on the example files and
 * cross-checks the console summary against Answer.txt. The summary block is found by its last
 * heading line and read at fixed offsets around it. The failing ply's two-character number and the
 * 11-character load factor are taken from the console and then looked up, character for character,
 * in the report. find_record seems to return a position not below the record count when nothing
 * matches, so each EXPECT_LT on it checks that the record is present.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_runs.h"
#include "run_quarven.h"

namespace quarven::e2e {
namespace {

const int kCriteria[] = {1, 2, 3};

// The summary on the console and the report agree with each other and with
// what was typed; the run ends with the pause and status 0.
TEST(GivenLoadsRun, SummaryAndReportOfTheExampleLaminate) {
  for (int criterion : kCriteria) {
    SCOPED_TRACE(::testing::Message() << "criterion " << criterion);
    TempFolder folder;
    copy_example_files(folder);
    RunResult run = run_quarven(folder.path(), given_loads_run("1 0 0 0 0 -2", criterion));
    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 0) << run.errors;

    const std::vector<std::string> out = split_records(run.output);
    const size_t summary = find_record(out, "  HASTA LOS SIGUIENTES VALORES:");
    // Guards the offsets used below; the ply and factor lines sit four and three records before
    // the heading.
    ASSERT_LT(summary + 7, out.size());
    const std::string ply_line = out[summary - 4];  // " LA LAMINA NO  n FALLARIA ..."
    ASSERT_EQ(ply_line.substr(0, 14), " LA LAMINA NO ");
    EXPECT_EQ(ply_line.substr(16), " FALLARIA SI LAS CARGAS UNIDAD");
    // Two characters, so a one-digit ply keeps its leading space, as in " 4".
    const std::string ply = ply_line.substr(14, 2);
    const std::string factor_line = out[summary - 3];
    ASSERT_EQ(factor_line.substr(0, 34), "  SE INCREMENTAN POR UN FACTOR DE ");
    const std::string factor = factor_line.substr(34);
    // A space, a sign place and a number in E format, such as "  0.158E+01".
    EXPECT_EQ(factor.size(), 11u);
    EXPECT_EQ(out[summary - 1], "  0, DICHO DE OTRO MODO, LA LAMINA " + ply +
                                    " FALLARA SI LAS CARGAS SE INCREMENTAN");
    EXPECT_EQ(out[summary + 2], "    Nxx        Nyy        Nxy        Mxx        Myy        Mxy");
    const std::string failure_loads = out[summary + 3];
    ASSERT_GT(failure_loads.size(), 55u);
    // The three zero resultants Nyy, Nxy and Mxx, in fixed-width fields.
    EXPECT_EQ(failure_loads.substr(10, 34), "  0.000E+00  0.000E+00  0.000E+00 ");
    EXPECT_EQ(failure_loads[55], '-');  // Mxy = -2 x factor
    EXPECT_EQ(out[summary + 6],
              "  UNA DETALLADA DESCRIPCION DE LOS RESULTADOS HAN SIDO'  "
              "GUARDADOS EN EL ARCHIVO: \"Answer.txt\"");
    EXPECT_EQ(out[summary + 7], "");
    // The pause prompt at summary + 8 is the last record.
    EXPECT_EQ(out.size(), summary + 9) << "only the pause prompt follows";

    const std::vector<std::string> report = split_records(folder.read_file("Answer.txt"));
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report[0], "               ***PROGRAMA QUARVEN*****");
    EXPECT_LT(find_record(report, "     EL LAMINADO ES SIMETRICO"), report.size());
    // A row of the example laminate's ply table.
    EXPECT_LT(find_record(report, "      3      1     0.125000     -45.00"), report.size());
    const size_t typed =
        find_record(report, "     Nxx       Nyy       Nxy         Mxx       Myy       Mxy");
    ASSERT_LT(typed + 1, report.size());
    // The typed loads, echoed in the report's format.
    EXPECT_EQ(report[typed + 1],
              " 0.100E+01  0.000E+00  0.000E+00  0.000E+00  0.000E+00 -0.200E+01");
    EXPECT_LT(find_record(report, " VARIACION DE TEMPERATURA =   -99.0"), report.size());
    EXPECT_LT(find_record(report, " VARIACION DEL CONTENIDO DE HUMEDAD =  0.5"), report.size());
    // The report says the same factor with other wording.
    EXPECT_LT(find_record(report, "    SE INCREMENTARAN EN UN FACTOR DE " + factor), report.size());
    EXPECT_LT(find_record(report, "   LA LAMINA QUE FALLA PRIMERO ES LA LAMINA NUMERO " + ply),
              report.size());
    const size_t at_failure = find_record(
        report, "    O, LO QUE ES LO MISMO, SI LAS CARGAS ALCANZASEN LOS SIGUIENTES VALORES:");
    ASSERT_LT(at_failure + 3, report.size());
    // The report's failure loads match the console's record byte for byte.
    EXPECT_EQ(report[at_failure + 3], failure_loads);
    // The report ends with a rule of 62 dashes.
    EXPECT_EQ(report.back(), std::string(62, '-'));
  }
}

}  // namespace
}  // namespace quarven::e2e
