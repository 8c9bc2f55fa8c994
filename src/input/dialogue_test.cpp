/*
 * Drives read_problem from start to end with a scripted string of answers and checks the fields it
 * fills. The fixture's run method wraps the script in an in-memory console and gives each test a
 * fresh working folder, so data files written on one confirmation never feed another test. One
 * script asks for given unit loads on a symmetric laminate. Another asks for the failure envelope
 * on a single unsymmetric ply. Two more end before the dialogue does and expect FatalError.
 */
#include "input/dialogue.h"

#include <gtest/gtest.h>

#include <sstream>

#include "records/fatal_error.h"
#include "support/working_folder.h"

namespace quarven {
namespace {

// Runs the dialogue on an in-memory console in a fresh working folder (the
// confirmed data files are written there).
class ReadProblemTest : public ::testing::Test {
 protected:
  // Builds a console over string streams, runs the whole dialogue and returns the filled problem.
  // Anything written to the console is discarded.
  LaminateProblem run(const std::string& answers) {
    std::istringstream in(answers);
    std::ostringstream out;
    LineSource source(in, "LA CONSOLA");
    Console console{source, out};
    LaminateProblem problem;
    read_problem(problem, console);
    return problem;
  }

 private:
  testing_support::WorkingFolder folder_;
};

// Answers shared by the two material stages. For materials: no property file, 2 materials, then
// four lines per material (elastic constants, thermal coefficients, moisture coefficients,
// thickness), then S to confirm. For strengths: no strength file, one line of five strengths per
// material, then S.
constexpr const char* kTwoMaterials =
    "N\n2\n"
    "181000 10300 0.28 7170\n0.02E-6 22.5E-6\n0 0.6\n0.125\n"
    "38600 8270 0.26 4140\n8.6E-6 22.1E-6\n0 0.6\n0.1\n"
    "S\n"
    "N\n1500 1500 40 246 68\n1062 610 31 118 72\nS\n";

TEST_F(ReadProblemTest, GivenLoadsFillEveryInputField) {
  // After mode 1 and the materials: no laminate file, symmetric, 3 typed half plies, then S. Next
  // come six unit loads and S. Then 177 and 21 as the temperatures, moisture 0.5 and S. Last is
  // criterion 3.
  LaminateProblem p = run(std::string("1\n") + kTwoMaterials +
                          "N\nS\n3\n1 0\n2 90\n1 -45\nS\n"
                          "0 0 0 1.5 0 -2\nS\n"
                          "177\n21\n0.5\nS\n"
                          "3\n");
  EXPECT_EQ(p.analysis_mode, 1);
  EXPECT_EQ(p.criterion, 3);
  EXPECT_EQ(p.material_count, 2);
  EXPECT_EQ(p.materials(2).e22, 8270.0f);
  EXPECT_EQ(p.materials(2).alpha11, 8.6E-6f);
  EXPECT_EQ(p.materials(2).thickness, 0.1f);
  EXPECT_EQ(p.strengths(2).sig11_compression, 610.0f);
  EXPECT_EQ(p.strengths(2).sig12_shear, 72.0f);
  EXPECT_EQ(p.symmetric, 'S');
  ASSERT_EQ(p.ply_count, 6);
  // The three typed plies followed by their mirror image, giving six plies.
  const int materials[] = {1, 2, 1, 1, 2, 1};
  const float angles[] = {0, 90, -45, -45, 90, 0};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(p.plies(k).material, materials[k - 1]);
    EXPECT_EQ(p.plies(k).angle_deg, angles[k - 1]);
  }
  // pi in single precision times the angle, over 180, rounded once.
  EXPECT_EQ(p.plies(1).angle_rad, 0.0f);
  EXPECT_EQ(p.plies(2).angle_rad, 1.5707964f);
  EXPECT_EQ(p.plies(3).angle_rad, static_cast<float>(double(3.14159274f) * -45.0 / 180));
  EXPECT_EQ(p.plies(6).angle_rad, 0.0f);
  // Running sum in ply order, rounded after each ply.
  float sum = 0;
  for (int k = 1; k <= 6; ++k) {
    sum = static_cast<float>(double(sum) + (materials[k - 1] == 1 ? 0.125f : 0.1f));
  }
  EXPECT_EQ(p.total_thickness, sum);
  const float loads[] = {0, 0, 0, 1.5f, 0, -2};
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(p.unit_loads(j), loads[j - 1]);
  EXPECT_EQ(p.stress_free_temperature, 177.0f);
  EXPECT_EQ(p.service_temperature, 21.0f);
  // The service temperature minus the stress-free one: 21 - 177 = -156.
  EXPECT_EQ(p.delta_temperature, -156.0f);
  EXPECT_EQ(p.delta_moisture, 0.5f);
}

TEST_F(ReadProblemTest, EnvelopeModeLeavesTheUnitLoadsZero) {
  // No laminate file, not symmetric, and one ply of material 2 at 30 degrees. Resultants 5 and 3
  // follow with no confirmation, then the environment answers, then criterion 2.
  LaminateProblem p = run(std::string("2\n") + kTwoMaterials +
                          "N\nN\n1\n2 30\nS\n"
                          "5\n3\n"
                          "20.1\n-40.7\n-0.25\nS\n"
                          "2\n");
  EXPECT_EQ(p.analysis_mode, 2);
  EXPECT_EQ(p.criterion, 2);
  EXPECT_EQ(p.symmetric, 'N');
  EXPECT_EQ(p.ply_count, 1);
  // The single ply is material 2, whose thickness is 0.1.
  EXPECT_EQ(p.total_thickness, 0.1f);
  EXPECT_EQ(p.envelope_first, 5);
  EXPECT_EQ(p.envelope_second, 3);
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(p.unit_loads(j), 0.0f);
  EXPECT_EQ(p.delta_temperature, static_cast<float>(double(-40.7f) - 20.1f));
  EXPECT_EQ(p.delta_moisture, -0.25f);
}

TEST_F(ReadProblemTest, EndOfTheAnswersEndsTheRun) {
  // Both scripts stop before the criterion menu. Running out of answers throws instead of looping.
  EXPECT_THROW(run("1\nS\n"), FatalError);
  EXPECT_THROW(run(""), FatalError);
}

}  // namespace
}  // namespace quarven
