/*
 * These tests check read_result_file, which takes a file's text and a name and returns a
 * ResultFile variant holding either an EnvelopeFile or a StressReport. The texts come from the
 * plot fixtures: envelope_text builds an envelope file for a criterion and two resultant labels,
 * and report_text builds a three-ply results report. A damaged file is refused with a
 * ResultFileError whose message starts with the given name, the 1-based line number and the
 * reason. The tests edit fixture texts by line (first_lines, replace_line, find_line) to build
 * each damaged case.
 */
#include "plot/result_files.h"

#include <gtest/gtest.h>

#include "support/plot_fixture.h"

namespace quarven::plot {
namespace {

using testing::envelope_text;
using testing::EnvelopeFixture;

TEST(EnvelopeFile, ReadsTitleConditionsLabelsAndEveryPoint) {
  // Criterion 1 is maximum stress, the only one checked here whose points carry a failure type;
  // the name passed is the one messages would use.
  ResultFile file = read_result_file(envelope_text({1, "Nxx", "Mxy"}), "Envelop.txt");
  ASSERT_TRUE(std::holds_alternative<EnvelopeFile>(file));
  const auto& e = std::get<EnvelopeFile>(file);
  EXPECT_EQ(e.program, "PROGRAMA QUARVEN");
  EXPECT_EQ(e.criterion, "CRITERIO DE TENSION MAXIMA");
  EXPECT_TRUE(e.max_stress);
  EXPECT_EQ(e.first_label, "Nxx");
  EXPECT_EQ(e.second_label, "Mxy");
  ASSERT_EQ(e.conditions.size(), 4u);
  EXPECT_EQ(e.conditions[2], "VARIACION DE TEMPERATURA = -100.0 GRADOS");
  EXPECT_EQ(e.conditions[3], "VARIACION DEL CONTENIDO DE HUMEDAD = 0.50%");
  // The envelope always holds ENVELOPE_POINT_COUNT points, so 2001 records are read and none is
  // dropped.
  ASSERT_EQ(e.points.size(), 2001u);
  EXPECT_FLOAT_EQ(float(e.points[0].first), 300.0f);
  EXPECT_EQ(e.points[0].second, 0.0);
  // The points go once round the envelope, so point 500 of the 2000 steps is a quarter turn and
  // point 1000 a half turn, where the first value reaches -300.
  EXPECT_NEAR(e.points[500].first, 0.0, 1e-4);  // a quarter round: on the second axis
  EXPECT_FLOAT_EQ(float(e.points[500].second), 40.0f);
  EXPECT_FLOAT_EQ(float(e.points[1000].first), -300.0f);
  // The numbers are 1-based point numbers, so 2001 checks the last point (index 2000); 700/701 and
  // 1400/1401 sit on either side of the fixture's changes of critical ply.
  for (int i : {1, 700, 701, 1400, 1401, 2001}) {
    EXPECT_EQ(e.points[size_t(i - 1)].ply, testing::fixture_ply(i)) << i;
  }
  EXPECT_EQ(e.points[0].failure, "FIBER");
  EXPECT_EQ(e.points[600].failure, "MATRIX");
  EXPECT_EQ(e.points[2000].failure, "SHEAR");
}

TEST(EnvelopeFile, OtherCriteriaHaveNoFailureType) {
  // Tsai-Hill (2) and Tsai-Wu (3) name no failure mode, so every point's failure type must read
  // back empty.
  for (int criterion : {2, 3}) {
    auto e = std::get<EnvelopeFile>(
        read_result_file(envelope_text({criterion, "Nyy", "Mxx"}), "Envelop.txt"));
    EXPECT_FALSE(e.max_stress);
    EXPECT_EQ(e.criterion,
              criterion == 2 ? "CRITERIO DE FALLO DE TSAI-HILL" : "CRITERIO DE FALLO DE TSAI-WU");
    EXPECT_EQ(e.first_label, "Nyy");
    EXPECT_EQ(e.second_label, "Mxx");
    ASSERT_EQ(e.points.size(), 2001u);
    for (const auto& p : e.points) EXPECT_EQ(p.failure, "");
  }
}

TEST(StressReport, ReadsTheStateAtFirstPlyFailure) {
  // The load factor and failure loads stay as the text printed in the report, so the comparisons
  // are on strings, not numbers.
  auto r = std::get<StressReport>(read_result_file(testing::report_text(), "Answer.txt"));
  EXPECT_EQ(r.program, "PROGRAMA QUARVEN");
  EXPECT_EQ(r.ply_count, 3);
  EXPECT_EQ(r.critical_ply, 2);
  EXPECT_EQ(r.load_factor, "0.523E+03");
  EXPECT_EQ(r.failure_loads[0], "0.523E+03");
  EXPECT_EQ(r.failure_loads[1], "0.262E+03");
  EXPECT_EQ(r.failure_loads[5], "0.000E+00");
  ASSERT_EQ(r.laminate_axes.size(), 3u);
  ASSERT_EQ(r.ply_axes.size(), 3u);
  // Three plies between -0.1875 and 0.1875 give a laminate 0.375 thick, and the faces are read per
  // ply.
  EXPECT_DOUBLE_EQ(r.laminate_axes[0].z_bottom, -0.1875);
  EXPECT_DOUBLE_EQ(r.laminate_axes[2].z_top, 0.1875);
  // In the 90 degree ply the fibres run along the laminate y axis, so the same 1650 appears as
  // SIGyy in laminate axes (index 1) and as SIG11 in ply axes (index 0).
  EXPECT_DOUBLE_EQ(r.laminate_axes[1].bottom[1], 1650.0);  // SIGyy of the 90 ply
  EXPECT_DOUBLE_EQ(r.ply_axes[1].bottom[0], 1650.0);       // its SIG11
  EXPECT_DOUBLE_EQ(r.ply_axes[1].top[2], 2.5);
  EXPECT_DOUBLE_EQ(r.laminate_axes[0].top[1], -20.5);
}

// Every damaged file is refused with its name, the line to blame and why.
TEST(ResultFiles, DamagedFilesNameTheLineAndTheFault) {
  using testing::first_lines;
  using testing::replace_line;
  // find_line gives the 1-based line number, the numbering that replace_line takes and that the
  // messages print, so the expected messages are built from these numbers.
  const std::string envelope = envelope_text();
  const std::string report = testing::report_text();
  const size_t factor = testing::find_line(report, "    SE INCREMENTARAN");
  const size_t ply2 = testing::find_line(report, "  2\r");
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"empty", "", "F:1: the file is empty"},
      {"foreign", "PROPERTY\r\n1 2 3\r\n", "F:1: neither an envelope file nor a results report"},
      {"binary",
       std::string("\x7f"
                   "ELF\x01\x02\n",
                   7),
       "F:1: neither"},
      {"envelope cut in the title", first_lines(envelope, 2), "F:3: the file ends before"},
      {"envelope cut in the points", first_lines(envelope, 1013),
       "F:1014: the file ends after 1000 of the 2001 envelope points"},
      {"envelope cut inside a record", envelope.substr(0, envelope.size() - 20),
       "F:2014: the record ends before columns 20-32 (truncated)"},
      {"envelope cut in the last failure type", envelope.substr(0, envelope.size() - 4),
       "F:2014: the data record is 47 characters long, expected 49 (truncated)"},
      {"envelope with a record too many", envelope + "\r\n", "F:2015: a record after"},
      {"asterisks", replace_line(envelope, 20, "   *************   0.4000000E+02     1     FIBER "),
       "F:20: columns 4-16: asterisks instead of a number"},
      {"NaN", replace_line(envelope, 21, "    NaN            0.4000000E+02     1     FIBER "),
       "F:21: columns 4-16: 'NaN' is not a finite number"},
      {"Infinity", replace_line(envelope, 22, "   0.3000000E+03   -Infinity         1     FIBER "),
       "F:22: columns 20-32: '-Infinity' is not a finite number"},
      {"ply asterisks",
       replace_line(envelope, 23, "   0.3000000E+03   0.4000000E+02    **     FIBER "),
       "F:23: columns 37-38: asterisks"},
      {"failure type",
       replace_line(envelope, 24, "   0.3000000E+03   0.4000000E+02     1     FIBRE "),
       "F:24: columns 44-49: 'FIBRE ' is no failure type"},
      {"short record of another criterion",
       replace_line(envelope, 25, "   0.3000000E+03   0.4000000E+02     1"),
       "F:25: the data record is 38 characters long, expected 49"},
      {"unknown resultant",
       replace_line(envelope, 13, "        Nzz             Mxy        LAMINA    TIPO"),
       "F:13: columns 9-11: 'Nzz' names no resultant"},
      {"unknown criterion", replace_line(envelope, 3, "      CRITERIO DE MOHR"),
       "F:3: expected the name of a failure criterion"},
      {"report cut before the factor", first_lines(report, factor - 1),
       "F:" + std::to_string(factor) + ": the file ends before the load factor (truncated)"},
      {"report cut in a table", first_lines(report, ply2),
       "F:" + std::to_string(ply2 + 1) + ": the file ends before"},
      {"report factor asterisks",
       replace_line(report, factor, "    SE INCREMENTARAN EN UN FACTOR DE ***********"),
       "F:" + std::to_string(factor) + ": columns 38-48: asterisks"},
      {"report stress NaN",
       replace_line(report, ply2 + 1,
                    "        0.62500E-01   NaN           0.14005E+04  -0.25000E+01"),
       "F:" + std::to_string(ply2 + 1) + ": columns 22-33: 'NaN' is not a finite number"},
      {"report ply out of order", replace_line(report, ply2, "  3"),
       "F:" + std::to_string(ply2) + ": expected ply number 2"},
  };
  // Each case must throw: being accepted is itself a failure, reported with the case's name.
  for (const Case& c : cases) {
    try {
      read_result_file(c.text, "F");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ResultFileError& error) {
      std::string message = error.what();
      EXPECT_TRUE(message.starts_with(c.message)) << c.what << ": " << message;
      // A message is one line, so no CR or LF from the damaged text may reach it.
      EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
      EXPECT_EQ(message.find('\r'), std::string::npos) << c.what;
    }
  }
}

// A file with LF alone at the line ends (moved through a tool that drops the
// CR) is still read.
TEST(ResultFiles, LineFeedsAloneAreAccepted) {
  std::string text = testing::report_text();
  // Removing every CR leaves LF line ends only, and the report must still be read to its ply
  // count.
  std::erase(text, '\r');
  EXPECT_EQ(std::get<StressReport>(read_result_file(text, "Answer.txt")).ply_count, 3);
}

}  // namespace
}  // namespace quarven::plot
