// What both analyses do with their result file: "Answer.txt" and
// "Envelop.txt" hold only the last run's records, and one that cannot be
// written ends the run naming it, before any summary is shown.
#include "console/result_file.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/console_analyses.h"
#include "records/fatal_error.h"
#include "reports/answer_report.h"
#include "reports/envelope_report.h"
#include "support/analysis_fixture.h"

namespace quarven {
namespace {

using fixtures::kCuredAndDamp;
using fixtures::kNoChange;
using fixtures::kQuasiIsotropic;
using fixtures::ScriptedConsole;
using fixtures::WorkingFolder;

struct Analysis {
  const char* file;
  void (*analyse)(LaminateProblem&, Console&);
  void (*write)(std::ostream&, const LaminateProblem&);
  // A problem of this analysis; the second writes a shorter file than the first.
  std::unique_ptr<LaminateProblem> (*problem)(bool shorter);
};

const Analysis kAnalyses[] = {
    {"Answer.txt", analyse_given_loads, write_results_report,
     [](bool shorter) {
       auto p = shorter ? fixtures::carbon_epoxy({0, 90}, TSAI_WU, kNoChange)
                        : fixtures::carbon_epoxy(kQuasiIsotropic, TSAI_WU, kCuredAndDamp);
       p->unit_loads(2) = 1.0f;
       return p;
     }},
    // Tsai-Hill writes no failure types: shorter records than maximum stress.
    {"Envelop.txt", generate_failure_envelope, write_envelope_file,
     [](bool shorter) {
       return fixtures::envelope_problem(shorter ? TSAI_HILL : MAXIMUM_STRESS,
                                         shorter ? kNoChange : kCuredAndDamp);
     }},
};

TEST(ResultFile, HoldsOnlyTheLastRunsRecords) {
  for (const Analysis& analysis : kAnalyses) {
    SCOPED_TRACE(analysis.file);
    WorkingFolder folder;
    fixtures::write_file(analysis.file, std::string(300000, 'x'));
    std::vector<size_t> sizes;
    for (bool shorter : {false, true}) {
      auto p = analysis.problem(shorter);
      ScriptedConsole c;
      analysis.analyse(*p, c.console);
      std::ostringstream expected;
      analysis.write(expected, *p);
      EXPECT_EQ(fixtures::read_file(analysis.file), expected.str()) << shorter;
      sizes.push_back(expected.str().size());
    }
    EXPECT_LT(sizes[1], sizes[0]);
  }
}

TEST(ResultFile, OneThatCannotBeWrittenEndsTheRunNamingIt) {
  for (const Analysis& analysis : kAnalyses) {
    for (const auto blocked : fixtures::kBlockedFiles) {
      SCOPED_TRACE(::testing::Message() << analysis.file << ", " << blocked.name);
      WorkingFolder folder;
      if (!blocked.make(analysis.file)) continue;
      auto p = analysis.problem(true);
      p->unit_loads(1) = 1.0f;
      ScriptedConsole c;
      try {
        analysis.analyse(*p, c.console);
        ADD_FAILURE() << "no FatalError";
      } catch (const FatalError& e) {
        const std::string quoted = std::string("\"").append(analysis.file).append("\"");
        EXPECT_NE(std::string(e.what()).find(quoted), std::string::npos) << e.what();
      }
      // No summary or closing message for a file that was not written.
      EXPECT_EQ(c.output.str(), "");
    }
  }
}

}  // namespace
}  // namespace quarven
