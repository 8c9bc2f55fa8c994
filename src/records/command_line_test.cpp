/*
 * Checks CommandLine through one small command, Small, that declares two plain values, a third
 * value tied to --family, a repeated value, two flags and the operands, with one exclusion, one
 * need and one only_with rule. Each test builds a fresh Small, so no parse sees the targets or
 * counts left by another. The tests cover reading in any order, the exact wording of each refusal,
 * --help and --version ending the parse before any fault is judged, the --help text and option
 * names in declaration order, and the exit status and message run_guarded gives for each kind of
 * thrown value.
 */
#include "records/command_line.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <stdexcept>

namespace quarven {
namespace {

// A small command: two values, a repeated value, two flags and the files.
struct Small {
  std::string output, family, step;
  std::vector<std::string> points, files;
  bool fast = false, help = false;
  CommandLine line{"usage: small [OPTIONS] FILE...\n", "Exit status: 0.\n"};
  Small() {
    // The '\n' in this help string gives the second line that the help test expects, indented
    // under the first.
    line.value("-o,--output", "FILE", "where to write\n(default: standard output)", output)
        .value("--family", "F", "quad (default) or dd", family)
        .value("--step", "D", "dd: the grid", step)
        .values("--points", "FILE", "measured points", points)
        .flag("--fast", "skip the checks", fast)
        .flag("-h,--help", "show this text", help)
        .operands("files", files);
    // --points needs -o, yet the refusal names it by its long name, --output, as the second
    // refusal case shows.
    line.excludes("--fast", "--points").needs("--points", "-o");
    // When --family is not given, its default quad is judged, so --step alone is refused with the
    // same words as --step with --family quad.
    line.only_with("--step", "--family", {"dd"}, "quad");
  }
  CommandLine::Outcome parse(const CommandArguments& args) { return line.parse(args); }
};

TEST(CommandLine, ReadsValuesFlagsAndFilesInAnyOrder) {
  Small s;
  // "-" lands among the files, --points=p2 is the attached form of a value, and --family given
  // twice keeps the last value while times counts 2.
  const auto outcome = s.parse({"a.csv", "-o", "out.svg", "--points", "p1", "-", "--points=p2",
                                "--family", "dd", "--step", "5", "--family", "dd"});
  ASSERT_EQ(outcome.ending, CommandLine::Ending::go_on) << outcome.problem;
  EXPECT_EQ(s.output, "out.svg");
  EXPECT_EQ(s.points, (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(s.files, (std::vector<std::string>{"a.csv", "-"}));
  EXPECT_EQ(s.family, "dd");
  EXPECT_TRUE(s.line.given("--output"));
  EXPECT_TRUE(s.line.given("-o"));
  EXPECT_FALSE(s.line.given("--fast"));
  EXPECT_EQ(s.line.times("--family"), 2);
}

TEST(CommandLine, RefusesWhatItCannotTakeNamingTheOptions) {
  struct Case {
    CommandArguments args;
    std::string problem;
    bool unknown, no_value;
  };
  // Each case holds exactly one fault; the --fast case also gives -o so that only the exclusion is
  // refused, not the need of --points.
  const Case cases[] = {
      {{"--fast", "--points", "p", "-o", "x"},
       "--points cannot be given with --fast",
       false,
       false},
      {{"--points", "p"}, "--points needs --output", false, false},
      {{"--step", "5"}, "--step needs --family dd, not quad", false, false},
      {{"--family", "quad", "--step", "5"}, "--step needs --family dd, not quad", false, false},
      {{"--bogus", "a.csv"}, "unknown option --bogus", true, false},
      {{"a.csv", "--family"}, "--family needs a value", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    Small s;
    const auto outcome = s.parse(c.args);
    EXPECT_EQ(outcome.ending, CommandLine::Ending::wrong);
    EXPECT_EQ(outcome.problem, c.problem);
    EXPECT_EQ(outcome.unknown, c.unknown);
    EXPECT_EQ(outcome.no_value, c.no_value);
  }
}

TEST(CommandLine, HelpAndVersionEndBeforeAnythingIsJudged) {
  Small help;
  // --bogus would be refused as unknown, and the second parse breaks the exclusion of --fast and
  // --points; --version is not among Small's declarations, yet it still ends that parse.
  EXPECT_EQ(help.parse({"--bogus", "--help"}).ending, CommandLine::Ending::help);
  Small version;
  EXPECT_EQ(version.parse({"--fast", "--points", "p", "--version"}).ending,
            CommandLine::Ending::version);
}

TEST(CommandLine, HelpListsTheDeclarationsInTheirOrder) {
  Small s;
  // The names column is as wide as its widest entry, "-o, --output FILE" (17 characters), plus two
  // spaces on each side, so every help line, continuation lines included, starts at column 21; the
  // operands are not listed.
  EXPECT_EQ(s.line.help(),
            "usage: small [OPTIONS] FILE...\n"
            "\n"
            "  -o, --output FILE  where to write\n"
            "                     (default: standard output)\n"
            "  --family F         quad (default) or dd\n"
            "  --step D           dd: the grid\n"
            "  --points FILE      measured points\n"
            "  --fast             skip the checks\n"
            "  -h, --help         show this text\n"
            "\n"
            "Exit status: 0.\n");
  // Each names string is split at its comma, and the operands have no entry.
  EXPECT_EQ(s.line.option_names(), (std::vector<std::vector<std::string>>{{"-o", "--output"},
                                                                          {"--family"},
                                                                          {"--step"},
                                                                          {"--points"},
                                                                          {"--fast"},
                                                                          {"-h", "--help"}}));
}

TEST(CommandLine, WhatACommandThrowsEndsItAsAUsageError) {
  struct Case {
    std::function<int()> body;
    std::string said;
  };
  // A body that returns keeps its status and writes nothing; anything thrown gives 2 with the
  // exception's message, a fixed text for bad_alloc, a thrown C string as it stands, or a fixed
  // text for any other type.
  const Case cases[] = {
      {[] { return 1; }, ""},
      {[]() -> int { throw std::invalid_argument("degradation: 0 is not above 0"); },
       "cmd: degradation: 0 is not above 0\n"},
      {[]() -> int { throw std::bad_alloc(); }, "cmd: not enough memory for this run\n"},
      {[]() -> int { throw "record format: unknown item"; }, "cmd: record format: unknown item\n"},
      {[]() -> int { throw 7; }, "cmd: the run failed for a reason it cannot name\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    // The status is 2 exactly for the cases that write a message and 1 for the one that returns.
    EXPECT_EQ(run_guarded("cmd", err, c.body), c.said.empty() ? 1 : 2);
    EXPECT_EQ(err.str(), c.said);
  }
}

}  // namespace
}  // namespace quarven
