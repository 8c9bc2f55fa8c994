/*
 * Tests read_result_file on the two text outputs it tells apart, an envelope file and a stress
 * report, built from solved problems by the fixture helpers. It compares what is read back with
 * what the solver kept, within the precision of each printed field. It also covers refusals: a
 * file with no failing ply, a damaged file, and a file with bare LF line ends. Each refusal throws
 * ResultFileError whose single-line message names the file and, for damage, the line and the
 * fault.
 */
#include "pictures/result_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "support/plot_fixture.h"

namespace quarven::pictures {
namespace {

using testing::envelope_solution;
using testing::envelope_text;

// Within the digits a field of the file holds: E13.7 for an envelope
// point, E12.5 for a stress or a z coordinate.
void expect_printed(double read, float kept, double digits) {
  // The bound is half a unit in the last printed digit of a mantissa of `digits` significant
  // digits, scaled by kept: with digits 7 and kept 300 it is 300 * 0.5 * 1e-6 = 1.5e-4. The 1e-30
  // keeps the bound above zero when kept is zero.
  EXPECT_NEAR(read, kept, std::fabs(kept) * 0.5 * std::pow(10.0, 1 - digits) + 1e-30);
}

TEST(EnvelopeFile, ReadsTitleConditionsLabelsAndEveryPoint) {
  // The two resultants asked for come back as the labels Nxx and Mxy checked below.
  const EnvelopeSolution solved = envelope_solution(MAXIMUM_STRESS, 1, 6);
  ResultFile file = read_result_file(envelope_text(solved), "Envelop.txt");
  // Asserting first stops the test here instead of letting std::get throw bad_variant_access on
  // the wrong alternative.
  ASSERT_TRUE(std::holds_alternative<EnvelopeFile>(file));
  const auto& e = std::get<EnvelopeFile>(file);
  EXPECT_EQ(e.program, "PROGRAMA QUARVEN");
  EXPECT_EQ(e.subject, "PREDICCION DEL FALLO DEL LAMINADO BASANDOSE EN EL");
  EXPECT_EQ(e.criterion, "CRITERIO DE TENSION MAXIMA");
  // Maximum stress writes a failure type beside each point; the other criteria write none, as the
  // next test shows.
  EXPECT_TRUE(e.with_modes);
  EXPECT_EQ(e.first_label, "Nxx");
  EXPECT_EQ(e.second_label, "Mxy");
  EXPECT_EQ(e.conditions,
            (std::vector<std::string>{
                "TEMPERATURA A LA CUAL EL LAMINADO ESTA LIBRE DE TENSIONES = 120.0 GRADOS",
                "TEMPERATURA DE SERVICIO = 21.0 GRADOS", "VARIACION DE TEMPERATURA = -99.0 GRADOS",
                "VARIACION DEL CONTENIDO DE HUMEDAD = 0.50%"}));
  // Asserted before the loop so that the index i - 1 stays inside points while
  // ENVELOPE_POINT_COUNT is 2001.
  ASSERT_EQ(e.points.size(), 2001u);
  for (int i = 1; i <= ENVELOPE_POINT_COUNT; ++i) {
    SCOPED_TRACE(i);
    // The solver's envelope points are numbered from 1, the points read from 0.
    const quarven::EnvelopePoint& kept = solved.state->envelope_points(i);
    const EnvelopePoint& read = e.points[size_t(i - 1)];
    expect_printed(read.first, kept.first_value, 7);
    expect_printed(read.second, kept.second_value, 7);
    EXPECT_EQ(read.ply, kept.critical_ply);
    // The failure field is six characters wide and read.failure may come back shorter, so it is
    // padded with blanks to six before the comparison with the mode's text.
    EXPECT_EQ(read.failure + std::string(6 - read.failure.size(), ' '),
              FAILURE_MODE_TEXTS[kept.failure_mode]);
  }
}

// The same file layout under Tsai-Hill and Tsai-Wu: the failure column is absent, so with_modes is
// false and every failure is empty.
TEST(EnvelopeFile, OtherCriteriaHaveNoFailureType) {
  for (int criterion : {TSAI_HILL, TSAI_WU}) {
    const EnvelopeSolution solved = envelope_solution(criterion, 2, 4);
    auto e = std::get<EnvelopeFile>(read_result_file(envelope_text(solved), "Envelop.txt"));
    EXPECT_FALSE(e.with_modes);
    EXPECT_EQ(e.criterion,
              criterion == 2 ? "CRITERIO DE FALLO DE TSAI-HILL" : "CRITERIO DE FALLO DE TSAI-WU");
    EXPECT_EQ(e.first_label, "Nyy");
    EXPECT_EQ(e.second_label, "Mxx");
    ASSERT_EQ(e.points.size(), 2001u);
    for (const auto& p : e.points) EXPECT_EQ(p.failure, "");
    // Point 1001 of the solver, index 1000 here, is the middle of the 2001; the critical ply is
    // still read when there are no modes.
    EXPECT_EQ(e.points[1000].ply, solved.state->envelope_points(1001).critical_ply);
  }
}

TEST(StressReport, ReadsTheStateAtFirstPlyFailure) {
  const GivenLoadsSolution solved = testing::report_solution();
  const LaminateProblem& kept = *solved.state;
  auto r = std::get<StressReport>(read_result_file(testing::report_text(solved), "Answer.txt"));
  EXPECT_EQ(r.program, "PROGRAMA QUARVEN");
  EXPECT_EQ(r.ply_count, 8);
  EXPECT_EQ(r.critical_ply, solved.critical_ply);
  // The load factor is kept as text, so it is parsed here and compared at three printed digits.
  expect_printed(std::stod(r.load_factor), solved.load_factor, 3);
  for (int j = 1; j <= 6; ++j) {
    expect_printed(std::stod(r.failure_loads[size_t(j - 1)]), solved.failure_loads(j), 3);
  }
  ASSERT_EQ(r.laminate_axes.size(), 8u);
  ASSERT_EQ(r.ply_axes.size(), 8u);
  for (int k = 1; k <= 8; ++k) {
    SCOPED_TRACE(k);
    // Pairs the laminate-axes table with ply_stress_xy and the ply-axes table with ply_stress_12,
    // so one body checks both.
    for (const auto& [read, stresses] : {std::pair{&r.laminate_axes, &kept.ply_stress_xy},
                                         std::pair{&r.ply_axes, &kept.ply_stress_12}}) {
      const PlyFaces& ply = (*read)[size_t(k - 1)];
      // Ply k lies between z(k) and z(k + 1), so 8 plies use 9 coordinates.
      expect_printed(ply.z_bottom, kept.z(k), 5);
      expect_printed(ply.z_top, kept.z(k + 1), 5);
      for (int c = 1; c <= 3; ++c) {
        // The last index picks the face, 1 for the bottom and 2 for the top; c runs over the three
        // stress components.
        expect_printed(ply.bottom[size_t(c - 1)], (*stresses)(c, k, 1), 5);
        expect_printed(ply.top[size_t(c - 1)], (*stresses)(c, k, 2), 5);
      }
    }
  }
}

// A report or an envelope in which no ply fails (a material of zero moduli)
// is whole; it holds nothing to draw, and the message says so without
// blaming a line.
TEST(ResultFiles, NoFailingPlyIsSaidPlainly) {
  auto problem = fixtures::example_problem(TSAI_WU);
  problem->materials(1) = Material{0, 0, 0, 0, 0.2E-07f, 0.225E-04f, 0, 0.6E-02f, 0.125f};
  const GivenLoadsSolution loads = solve_given_loads(*problem);
  // A critical ply of 0 is how the solver marks that no ply failed.
  ASSERT_EQ(loads.state->critical_ply, 0);
  const EnvelopeSolution envelope = solve_envelope(*problem);
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {testing::report_text(loads),
       "Answer.txt: no ply fails under these loads (failing ply 0, load factor 0.100E+21): "
       "nothing to draw"},
      {envelope_text(envelope),
       "Answer.txt: no ply fails in any direction of the plane (every point names ply 0): "
       "nothing to draw"},
  };
  for (const auto& c : cases) {
    try {
      read_result_file(c.text, "Answer.txt");
      // Reached only if nothing was thrown; an exception of another type escapes the catch and
      // fails the test on its own.
      ADD_FAILURE() << "accepted";
    } catch (const ResultFileError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// Every damaged file is refused with its name, the line to blame and why.
TEST(ResultFiles, DamagedFilesNameTheLineAndTheFault) {
  using testing::first_lines;
  using testing::replace_line;
  const std::string envelope = envelope_text();
  const std::string report = testing::report_text();
  // find_line gives the number of the line starting with this text, here the load factor's line,
  // so the expected messages can be built from it.
  const size_t factor = testing::find_line(report, "    SE INCREMENTARAN");
  // The heading of ply 2 in a stress table; ply2 + 1 is that ply's first line of stresses.
  const size_t ply2 = testing::find_line(report, "  2\r");
  struct Case {
    const char* what;
    std::string text;
    std::string message;
  };
  // Messages are compared as prefixes below, so some cases give only the start of theirs.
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
  for (const Case& c : cases) {
    try {
      read_result_file(c.text, "F");
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ResultFileError& error) {
      std::string message = error.what();
      EXPECT_TRUE(message.starts_with(c.message)) << c.what << ": " << message;
      // Raw text of the file must never carry a line break into the message.
      EXPECT_EQ(message.find('\n'), std::string::npos) << c.what;
      EXPECT_EQ(message.find('\r'), std::string::npos) << c.what;
    }
  }
}

// A file with LF alone at the line ends (moved through a tool that drops the
// CR) is still read.
TEST(ResultFiles, LineFeedsAloneAreAccepted) {
  std::string text = testing::report_text();
  // std::erase removes every CR, leaving LF alone at each line end.
  std::erase(text, '\r');
  EXPECT_EQ(std::get<StressReport>(read_result_file(text, "Answer.txt")).ply_count, 8);
}

}  // namespace
}  // namespace quarven::pictures
