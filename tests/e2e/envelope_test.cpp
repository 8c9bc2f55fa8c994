/*
 * Runs the envelope analysis on the example files and checks the console's closing message and the
 * layout of Envelop.txt: a 13-record header, then one 49-character record per point ending in a
 * failure mode. A second run in the same folder must leave only its own, shorter file. Judging by
 * the column headers, the first two arguments of envelope_run select the resultants (1 and 6 give
 * Nxx and Mxy, 2 and 1 give Nyy and Nxx) and the third selects the criterion.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis_runs.h"
#include "run_quarven.h"

namespace quarven::e2e {
namespace {

TEST(EnvelopeRun, WritesTheEnvelopeAndTheClosingMessage) {
  TempFolder folder;
  copy_example_files(folder);
  RunResult run = run_quarven(folder.path(), envelope_run(1, 6, 1));
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << run.errors;

  const std::vector<std::string> out = split_records(run.output);
  const size_t closing = find_record(out, " TRABAJO TERMINADO CON NORMALIDAD");
  // Makes the three records after the closing line safe to index.
  ASSERT_LT(closing + 2, out.size());
  EXPECT_EQ(out[closing - 1], "");
  EXPECT_EQ(out[closing + 1], " RESULTADOS GUARDADOS EN EL ARCHIVO: \"Envelop.txt\"");
  EXPECT_EQ(out[closing + 2],
            " (DIBUJE LOS RESULTADOS DE ESTE ARCHIVO PARA CREAR UNA SUPERFICIE DE FALLO)");
  // Record closing + 3 is the pause prompt, so the output holds four records from the closing line
  // on and nothing more.
  EXPECT_EQ(out.size(), closing + 4) << "only the pause prompt follows";

  const std::vector<std::string> file = split_records(folder.read_file("Envelop.txt"));
  // 13 header records (0 to 12) and 2001 points.
  ASSERT_EQ(file.size(), 2014u);
  EXPECT_EQ(file[2], "      CRITERIO DE TENSION MAXIMA");
  EXPECT_EQ(file[5], "  TEMPERATURA A LA CUAL EL LAMINADO ESTA LIBRE DE TENSIONES =  120.0 GRADOS");
  EXPECT_EQ(file[8], "  VARIACION DEL CONTENIDO DE HUMEDAD = 0.50%");
  EXPECT_EQ(file[12], "        Nxx             Mxy        LAMINA    TIPO");
  for (size_t i = 13; i < file.size(); ++i) {
    ASSERT_EQ(file[i].size(), 49u) << file[i];
    // The mode is the last six characters, padded with a space to the width of MATRIX.
    const std::string mode = file[i].substr(43);
    EXPECT_TRUE(mode == "FIBER " || mode == "MATRIX" || mode == "SHEAR ") << file[i];
  }
  // The first point lies on the positive Nxx axis.
  EXPECT_EQ(file[13].substr(19, 13), "0.0000000E+00");
}

TEST(EnvelopeRun, ASecondRunReplacesTheFirstRunsFile) {
  TempFolder folder;
  copy_example_files(folder);
  RunResult first = run_quarven(folder.path(), envelope_run(1, 2, 1));
  ASSERT_EQ(first.exit_status, 0) << first.errors;
  const std::string longer = folder.read_file("Envelop.txt");
  // Cure and service both at 21 give the zero temperature variation checked in record 7.
  RunResult second = run_quarven(folder.path(), envelope_run(2, 1, 3, "21", "21", "0"));
  ASSERT_EQ(second.exit_status, 0) << second.errors;
  const std::string shorter = folder.read_file("Envelop.txt");

  // A file written over in place without truncation would keep the first run's tail, so a smaller
  // size shows the file was replaced.
  EXPECT_LT(shorter.size(), longer.size());
  const std::vector<std::string> file = split_records(shorter);
  ASSERT_EQ(file.size(), 2014u);
  EXPECT_EQ(file[2], "      CRITERIO DE FALLO DE TSAI-WU");
  EXPECT_EQ(file[7], "  VARIACION DE TEMPERATURA =    0.0 GRADOS");
  EXPECT_EQ(file[12], "        Nyy             Nxx        LAMINA");
  // 38 is the 49-character record without its mode column (five spaces and a six-character mode),
  // which this Tsai-Wu file does not write.
  EXPECT_EQ(file.back().size(), 38u);
}

}  // namespace
}  // namespace quarven::e2e
