// The library gives the console program's result files, byte for byte, for a
// problem filled in code.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "analysis_runs.h"
#include "quarven/quarven.h"
#include "run_quarven.h"
#include "support/example_problem.h"

namespace quarven::e2e {
namespace {

// For each of the three criteria, the console program is run twice in a fresh folder, for given
// loads and then for an envelope, and the library's report and envelope writers, fed the same
// example problem built in code, must give Answer.txt and Envelop.txt byte for byte.
TEST(Library, WritesTheConsoleProgramsResultFilesForTheSameProblem) {
  for (int criterion : {MAXIMUM_STRESS, TSAI_HILL, TSAI_WU}) {
    // All three passes share the same assertions, so the trace tags each failure with the
    // criterion it came from.
    SCOPED_TRACE(criterion);
    TempFolder folder;
    copy_example_files(folder);
    ASSERT_EQ(run_quarven(folder.path(), given_loads_run("1 0 0 0 0 0", criterion)).exit_status, 0);
    ASSERT_EQ(run_quarven(folder.path(), envelope_run(1, 2, criterion)).exit_status, 0);

    auto problem = fixtures::example_problem(criterion);
    std::ostringstream answer;
    write_results_report(answer, *solve_given_loads(*problem).state);
    EXPECT_EQ(answer.str(), folder.read_file("Answer.txt"));
    std::ostringstream envelope;
    write_envelope_file(envelope, *solve_envelope(*problem).state);
    EXPECT_EQ(envelope.str(), folder.read_file("Envelop.txt"));
  }
}

}  // namespace
}  // namespace quarven::e2e
