/*
 * Drives run_command end to end against result files written into the fixture's working folder,
 * then inspects the SVG it leaves there as plain text. The PlotCommand fixture clears the captured
 * output and error streams before each run, and the free helpers pull path data, element text and
 * character counts out of the picture without parsing it. The tests cover the envelope and stress
 * pictures, escaping of text from the file, one-line failures that leave no picture or temporary
 * file, targets that cannot be written, refused command lines and the default picture name.
 */
#include "plot/command.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/result_files.h"
#include "support/plot_fixture.h"
#include "support/unprivileged.h"
#include "support/working_folder.h"

namespace quarven::plot {
namespace {

using namespace pictures;
namespace testing = pictures::testing;

namespace fs = std::filesystem;
using testing::xml_problem;

class PlotCommand : public ::testing::Test {
 protected:
  // Resolves a name inside the fixture's folder; tests pass these full paths, so a default picture
  // lands beside its input in that folder.
  std::string path(const std::string& name) const { return (folder_.path() / name).string(); }
  void write(const std::string& name, const std::string& bytes) const {
    folder_.write_file(name, bytes);
  }
  std::string read(const std::string& name) const { return folder_.read_file(name); }
  // The names come from a std::set, so the list is sorted byte-wise and expected vectors must list
  // names in that order, with uppercase before lowercase.
  std::vector<std::string> files() const {
    const std::set<std::string> names = folder_.names();
    return std::vector<std::string>(names.begin(), names.end());
  }
  // Both captured streams are emptied first, so after a run they hold only that run's text;
  // std::cin is passed as the input stream.
  int run(const std::vector<std::string>& args) {
    out_.str("");
    errors_.str("");
    return run_command(args, {std::cin, out_, errors_});
  }

  testing_support::WorkingFolder folder_;
  std::ostringstream out_, errors_;
};

// The path data of the paths with this id or class.
std::vector<std::string> path_data(const std::string& svg, const std::string& marker) {
  // A path matches only when the marker directly follows "<path " and d is the very next
  // attribute; each hit yields the text up to the closing quote, and the search resumes one byte
  // past the hit so every occurrence is collected.
  std::vector<std::string> found;
  const std::string start = "<path " + marker + " d=\"";
  for (size_t at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    size_t from = at + start.size();
    found.push_back(svg.substr(from, svg.find('"', from) - from));
  }
  return found;
}

// The text of the element with this id.
std::string text_of(const std::string& svg, const std::string& id) {
  // Returns "(none)" when no element carries the id, so a missing label shows up as a readable
  // mismatch; otherwise the text runs from the first '>' after the id to the next '<', which
  // covers only text before any child element.
  size_t at = svg.find("id=\"" + id + "\"");
  if (at == std::string::npos) return "(none)";
  size_t from = svg.find('>', at) + 1;
  return svg.substr(from, svg.find('<', from) - from);
}

size_t count(const std::string& text, char c) {
  return size_t(std::count(text.begin(), text.end(), c));
}

TEST_F(PlotCommand, EnvelopePicture) {
  const EnvelopeSolution solved = testing::envelope_solution(MAXIMUM_STRESS, 1, 6);
  write("Envelop.txt", testing::envelope_text(solved));
  ASSERT_EQ(run({path("Envelop.txt")}), kPlotDone) << errors_.str();
  EXPECT_EQ(errors_.str(), "");
  // Only the picture is added beside the input, named by replacing .txt with .svg.
  EXPECT_EQ(files(), (std::vector<std::string>{"Envelop.svg", "Envelop.txt"}));
  std::string svg = read("Envelop.svg");
  EXPECT_EQ(xml_problem(svg), "");

  auto curve = path_data(svg, "id=\"envelope\"");
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_EQ(count(curve[0], 'M') + count(curve[0], 'L'), 2001u);
  EXPECT_EQ(curve[0].back(), 'Z');  // closed

  EXPECT_EQ(text_of(svg, "x-label"), "Nxx");
  EXPECT_EQ(text_of(svg, "y-label"), "Mxy");
  // Header lines of the result file are carried into the picture as text.
  for (const char* entry :
       {"CRITERIO DE TENSION MAXIMA", "PROGRAMA QUARVEN", "VARIACION DE TEMPERATURA = -99.0 GRADOS",
        "VARIACION DEL CONTENIDO DE HUMEDAD = 0.50%"}) {
    EXPECT_NE(svg.find(entry), std::string::npos) << entry;
  }
  // Every failing ply and failure type has its legend entry and every
  // failing ply its markers; no other ply or type appears.
  std::set<int> plies;
  // Collects every ply and failure mode that the solved state reports as critical at some envelope
  // point; these are exactly the ones the legend and markers must show.
  std::set<int> failures;
  for (int i = 1; i <= ENVELOPE_POINT_COUNT; ++i) {
    plies.insert(solved.state->envelope_points(i).critical_ply);
    failures.insert(solved.state->envelope_points(i).failure_mode);
  }
  // Both guards keep the checks below meaningful: if every ply or every mode failed somewhere, the
  // half of each check that demands absence would never be exercised.
  ASSERT_LT(plies.size(), 8u) << "a plane where some plies never fail first";
  ASSERT_LT(failures.size(), 3u) << "a plane where some failure type never shows";
  // Everything from the legend's id to the end of the picture counts as legend for the label
  // searches below.
  const std::string legend = svg.substr(svg.find("id=\"legend\""));
  EXPECT_NE(legend.find(">Failure type<"), std::string::npos);
  // Each ply from 1 to 8 must have both a legend label and exactly one marker path when it fails
  // somewhere, and neither when it does not.
  for (int ply = 1; ply <= 8; ++ply) {
    const bool fails = plies.count(ply) == 1;
    const std::string label = ">Ply " + std::to_string(ply) + "<";
    EXPECT_EQ(legend.find(label) != std::string::npos, fails) << ply;
    EXPECT_EQ(path_data(svg, "class=\"ply-" + std::to_string(ply) + "\"").size(), fails ? 1u : 0u)
        << ply;
  }
  for (int mode : {FIBER, MATRIX, SHEAR}) {
    const std::string_view text = FAILURE_MODE_TEXTS[mode];
    // The legend label is the mode's text up to its first space, or the whole text when it has no
    // space.
    const std::string type = ">" + std::string(text.substr(0, text.find(' '))) + "<";
    EXPECT_EQ(legend.find(type) != std::string::npos, failures.count(mode) == 1) << type;
  }
  // Self-contained: nothing fetched, nothing run.
  for (const char* outside : {"<script", "href", "url(", "@import", "<image"}) {
    EXPECT_EQ(svg.find(outside), std::string::npos) << outside;
  }
}

TEST_F(PlotCommand, EnvelopeOfOtherCriteriaHasNoFailureTypes) {
  const EnvelopeSolution solved = testing::envelope_solution(TSAI_HILL, 1, 3);
  write("Envelop.txt", testing::envelope_text(solved));
  // With -o the picture goes to the named file instead of beside the input.
  ASSERT_EQ(run({path("Envelop.txt"), "-o", path("tsai-hill.svg")}), kPlotDone) << errors_.str();
  std::string svg = read("tsai-hill.svg");
  EXPECT_EQ(xml_problem(svg), "");
  EXPECT_NE(svg.find("CRITERIO DE FALLO DE TSAI-HILL"), std::string::npos);
  // Only the ply reported at the first envelope point is checked for a legend entry.
  const int ply = solved.state->envelope_points(1).critical_ply;
  EXPECT_NE(svg.find(">Ply " + std::to_string(ply) + "<"), std::string::npos);
  // Under Tsai-Hill neither the failure-type heading nor any mode name appears anywhere in the
  // picture.
  EXPECT_EQ(svg.find("Failure type"), std::string::npos);
  for (const char* type : {"FIBER", "MATRIX", "SHEAR"}) {
    EXPECT_EQ(svg.find(type), std::string::npos) << type;
  }
}

TEST_F(PlotCommand, StressPicture) {
  const std::string text = testing::report_text();
  // Parses the same text the command will read, so the expected ply count, failing ply, load
  // factor and loads come from the file instead of constants.
  const auto report = std::get<StressReport>(read_result_file(text, "Answer.txt"));
  ASSERT_EQ(report.ply_count, 8);
  write("Answer.txt", text);
  ASSERT_EQ(run({path("Answer.txt")}), kPlotDone) << errors_.str();
  std::string svg = read("Answer.svg");
  EXPECT_EQ(xml_problem(svg), "");

  auto curves = path_data(svg, "class=\"stress-curve\"");
  ASSERT_EQ(curves.size(), 6u);
  for (const auto& curve : curves) {
    EXPECT_EQ(count(curve, 'M'), 8u) << curve;  // one segment per ply
    EXPECT_EQ(count(curve, 'L'), 8u) << curve;
  }
  // The panels in order, ply axes first; the failing ply's segment marked in each.
  size_t at = 0;
  // Each search starts where the previous panel was found, so the loop also proves the panels
  // appear in this order.
  for (const char* name : {"SIG11", "SIG22", "TAU12", "SIGxx", "SIGyy", "TAUxy"}) {
    at = svg.find(std::string("id=\"panel-") + name + "\"", at);
    ASSERT_NE(at, std::string::npos) << name;
  }
  auto critical = path_data(svg, "class=\"critical-segment\"");
  ASSERT_EQ(critical.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    // The failing ply's segment is the curve's segment of that number.
    size_t segment = curves[k].find('M');
    // Advances to the M that opens the failing ply's segment: for critical_ply 3 the first find
    // lands on segment 1 and the loop runs for plies 2 and 3, ending on the third M; for ply 1 the
    // loop does not run.
    for (int ply = 2; ply <= report.critical_ply; ++ply) segment = curves[k].find('M', segment + 1);
    // The segment ends just before the space that precedes the next M; for the last ply find
    // returns npos and substr takes the rest of the curve.
    EXPECT_EQ(curves[k].substr(segment, curves[k].find(" M", segment) - segment), critical[k]);
  }
  // Ply boundaries: nine z levels ruled in each panel.
  size_t rules = 0;
  for (size_t g = svg.find("class=\"ply-boundaries\""); g != std::string::npos;
       g = svg.find("class=\"ply-boundaries\"", g + 1)) {
    // Each group is cut off at its first </g> before its lines are counted; rules counts the
    // groups, one per panel.
    std::string group = svg.substr(g, svg.find("</g>", g) - g);
    size_t lines = 0;
    for (size_t l = group.find("<line"); l != std::string::npos; l = group.find("<line", l + 1)) {
      ++lines;
    }
    EXPECT_EQ(lines, 9u);
    ++rules;
  }
  EXPECT_EQ(rules, 6u);
  std::string caption = svg.substr(svg.find("id=\"caption\""));
  // The caption must quote the load factor and each failure load as the file spells them, not as
  // reformatted numbers.
  EXPECT_NE(caption.find("Load factor at first-ply failure: " + report.load_factor +
                         "; failing ply " + std::to_string(report.critical_ply) + " of 8"),
            std::string::npos);
  // Labels pair with failure_loads by index, so this order has to match the order of the report's
  // loads.
  const char* labels[] = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy"};
  for (size_t j = 0; j < 6; ++j) {
    const std::string entry = std::string(labels[j]) + " " + report.failure_loads[j];
    EXPECT_NE(caption.find(entry), std::string::npos) << entry;
  }
}

// Free text of the file that looks like markup stays text in the picture.
TEST_F(PlotCommand, TextFromTheFileIsEscaped) {
  std::string text = testing::envelope_text();
  text = testing::replace_line(text, 7, "  TEMPERATURA DE SERVICIO = <a href='x'>&amp;\"</a>");
  write("Envelop.txt", text);
  ASSERT_EQ(run({path("Envelop.txt")}), kPlotDone) << errors_.str();
  std::string svg = read("Envelop.svg");
  EXPECT_EQ(xml_problem(svg), "");
  EXPECT_NE(svg.find("&lt;a href=&apos;x&apos;&gt;&amp;amp;&quot;&lt;/a&gt;"), std::string::npos);
}

TEST_F(PlotCommand, UnreadableFilesFailWithOneLineAndLeaveNoPicture) {
  const std::string envelope = testing::envelope_text();
  const std::string report = testing::report_text();
  // Number of the load-factor line, used both to corrupt that line and to name it in the expected
  // message.
  const size_t factor = testing::find_line(report, "    SE INCREMENTARAN");
  struct Case {
    const char* what;
    const char* name;
    std::optional<std::string> bytes;  // none: no such file, or a folder of that name
    std::string where;                 // what the message names
    bool folder = false;
  };
  const std::vector<Case> cases = {
      {"missing", "Envelop.txt", std::nullopt, "Envelop.txt: cannot be opened"},
      {"a folder", "Answer.txt", std::nullopt, "Answer.txt: is a folder, not a result file", true},
      {"empty", "Envelop.txt", "", "Envelop.txt:1: the file is empty"},
      {"truncated", "Envelop.txt", testing::first_lines(envelope, 500), "Envelop.txt:501: "},
      {"foreign", "Answer.txt", "LAMINATE\r\nS\r\n", "Answer.txt:1: "},
      {"asterisks", "Envelop.txt",
       testing::replace_line(envelope, 100, "   0.3000000E+03   *************     1     FIBER "),
       "Envelop.txt:100: columns 20-32: asterisks"},
      {"NaN", "Answer.txt",
       testing::replace_line(report, factor, "    SE INCREMENTARAN EN UN FACTOR DE         NaN"),
       "Answer.txt:" + std::to_string(factor) + ": columns 38-48: 'NaN'"},
  };
  for (const Case& c : cases) {
    // Empties the folder between cases; fs::remove also takes the empty folder left by the folder
    // case.
    for (const auto& name : files()) fs::remove(folder_.path() / name);
    if (c.bytes) write(c.name, *c.bytes);
    if (c.folder) fs::create_directory(folder_.path() / c.name);
    // An earlier picture stands in the folder so the second run can show that a failure leaves it
    // as it was.
    write("old.svg", "an earlier picture");
    // Each case runs twice, once with the default picture name and once aimed at old.svg; only the
    // second run's errors remain captured, since run clears the streams.
    EXPECT_EQ(run({path(c.name)}), kPlotFailed) << c.what;
    EXPECT_EQ(run({path(c.name), "-o", path("old.svg")}), kPlotFailed) << c.what;
    std::string message = errors_.str();
    EXPECT_TRUE(message.starts_with("quarven-plot: ")) << message;
    EXPECT_NE(message.find(c.where), std::string::npos) << c.what << ": " << message;
    // Exactly one newline: a failure prints one diagnostic and no usage text.
    EXPECT_EQ(count(message, '\n'), 1u) << c.what << ": " << message;
    EXPECT_EQ(message.back(), '\n');
    std::vector<std::string> expected = {"old.svg"};
    if (c.bytes || c.folder)
      expected.insert(expected.begin() + (std::string(c.name) < "old.svg" ? 0 : 1), c.name);
    EXPECT_EQ(files(), expected) << c.what;  // no picture, no temporary file
    EXPECT_EQ(read("old.svg"), "an earlier picture") << c.what;
  }
}

// The picture goes to a temporary file first: when it cannot be created (no
// such folder), cannot be written whole (here at the file-size limit of a
// child process) or cannot be renamed into place (a folder of the picture's
// name), nothing is left behind.
TEST_F(PlotCommand, PictureThatCannotBeWrittenLeavesNothing) {
  write("Answer.txt", testing::report_text());
  // A folder with the picture's name: renaming onto it fails, and its contents must survive.
  fs::create_directory(folder_.path() / "stresses.svg");
  write("stresses.svg/earlier.svg", "an earlier picture");
  // The first target fails when the temporary file cannot be created in a missing folder, the
  // second when the finished file cannot be renamed over the folder.
  for (const char* output : {"no-such-folder/stresses.svg", "stresses.svg"}) {
    SCOPED_TRACE(output);
    EXPECT_EQ(run({path("Answer.txt"), "-o", path(output)}), kPlotFailed);
    EXPECT_NE(errors_.str().find("stresses.svg: cannot be written"), std::string::npos)
        << errors_.str();
    EXPECT_EQ(count(errors_.str(), '\n'), 1u);
    // Neither a picture nor a temporary file is left; only the input and the folder remain.
    EXPECT_EQ(files(), (std::vector<std::string>{"Answer.txt", "stresses.svg"}));
    EXPECT_EQ(read("stresses.svg/earlier.svg"), "an earlier picture");
  }

  testing_support::hand_over(folder_.path());
  const std::string input = path("Answer.txt"), output = path("picture.svg");
  const int status = testing_support::exit_status_as_unprivileged([&] {
    std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead of ending the process
    // A 1000-byte limit on files the child writes; the test expects the picture to exceed it, so
    // the write stops partway.
    const rlimit limit{1000, 1000};
    // Status 3 is none of the command's statuses, so a failed setrlimit shows up as a mismatch
    // instead of a false pass.
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    std::ostringstream out, errors;
    // The streams are local to the lambda; only the exit status is checked.
    return run_command({input, "-o", output}, {std::cin, out, errors});
  });
  EXPECT_EQ(status, kPlotFailed);
  // The partly written temporary file was removed too.
  EXPECT_EQ(files(), (std::vector<std::string>{"Answer.txt", "stresses.svg"}));
}

TEST_F(PlotCommand, WrongCommandLinesShowTheUsage) {
  write("Envelop.txt", testing::envelope_text());
  const std::string input = path("Envelop.txt");
  // No arguments, -o with no or an empty name, two inputs, an unknown option, two outputs, an
  // output with no input, and an output that is the input itself.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"-o"},
                                             {input, "-o"},
                                             {input, "-o", ""},
                                             {input, input},
                                             {"--bogus", input},
                                             {input, "-o", "a.svg", "-o", "b.svg"},
                                             {"-o", "a.svg"},
                                             {input, "-o", input}}) {
    // The argument count identifies the failing case in the message.
    EXPECT_EQ(run(args), kPlotBadUsage) << args.size();
    EXPECT_TRUE(errors_.str().starts_with("quarven-plot: ")) << errors_.str();
    EXPECT_NE(errors_.str().find("usage: quarven-plot"), std::string::npos);
    // Usage errors write nothing to the output stream.
    EXPECT_EQ(out_.str(), "");
  }
  // None of the refused command lines wrote a file or changed the input.
  EXPECT_EQ(files(), std::vector<std::string>{"Envelop.txt"});
  EXPECT_EQ(read("Envelop.txt"), testing::envelope_text());

  // --help alone succeeds, and its text goes to the output stream, not to errors.
  EXPECT_EQ(run({"--help"}), kPlotDone);
  EXPECT_NE(out_.str().find("usage: quarven-plot"), std::string::npos);
  EXPECT_NE(out_.str().find("Exit status"), std::string::npos);
  EXPECT_EQ(errors_.str(), "");
}

// Each kind of picture takes its own options: one of another kind is
// refused before any file is read, both options named.
TEST_F(PlotCommand, OptionsOfAnotherPictureAreRefusedNamingBoth) {
  write("Envelop.txt", testing::envelope_text());
  const std::string input = path("Envelop.txt");
  // Each pair holds the arguments and the exact first line of the diagnostic.
  const std::pair<std::vector<std::string>, std::string> refused[] = {
      {{input, "--y", "Ex"}, "quarven-plot: --y needs --x"},
      {{input, "--by", "layup"}, "quarven-plot: --by needs --x"},
      {{input, "--x", "theta", "--points", "p.csv"},
       "quarven-plot: --points cannot be given with --x"},
      {{input, "--points", "p.csv", "--required", "1.5"},
       "quarven-plot: --points cannot be given with --required"},
      {{input, "--strain", "ey", "--thickness"},
       "quarven-plot: --thickness cannot be given with --strain"},
      {{input, "--x", "theta", "--x", "Nxx"}, "quarven-plot: --x can be given only once"},
  };
  for (const auto& [args, message] : refused) {
    EXPECT_EQ(run(args), kPlotBadUsage) << message;
    const std::string text = errors_.str();
    // Only the first line is compared; whatever follows it in the diagnostic is not checked.
    EXPECT_EQ(text.substr(0, text.find('\n')), message);
  }
  // The input is left alone and no picture is written for any refused combination.
  EXPECT_EQ(files(), std::vector<std::string>{"Envelop.txt"});
}

// The default picture sits beside the input and never replaces it.
TEST_F(PlotCommand, DefaultPictureName) {
  // A stress report stored under a .svg name; its kind is taken from the content.
  write("run.svg", testing::report_text());
  ASSERT_EQ(run({path("run.svg")}), kPlotDone) << errors_.str();
  // Replacing the extension would give run.svg again, so .svg is appended instead.
  EXPECT_EQ(files(), (std::vector<std::string>{"run.svg", "run.svg.svg"}));
  EXPECT_EQ(read("run.svg"), testing::report_text());
}

}  // namespace
}  // namespace quarven::plot
