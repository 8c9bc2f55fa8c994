/*
 * Tests run_plot directly on fixture result files in a private temporary folder, checking the SVG
 * it writes by plain text search. SetUp creates the folder under a random name and TearDown
 * removes it with all its contents, so each test starts from an empty folder. The report fixture
 * has three plies with ply 2 failing, so the expected counts and caption values are fixed numbers.
 * The tests cover the envelope and stress pictures, escaping of file text, one-line failures that
 * leave nothing behind, a target in a missing folder, wrong command lines and the default picture
 * name.
 */
#include "plot/plot_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "support/plot_fixture.h"

namespace quarven::plot {
namespace {

namespace fs = std::filesystem;
using testing::xml_problem;

class PlotCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // A random number in the name makes it unlikely that separate test runs share a folder.
    folder_ = fs::temp_directory_path() / ("quarven-plot-test-" + std::to_string(seed()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Errors during cleanup are ignored, so TearDown never throws.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::string path(const std::string& name) const { return (folder_ / name).string(); }
  void write(const std::string& name, const std::string& bytes) const {
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the command reads it.
    std::ofstream(folder_ / name, std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const {
    // A missing file reads as an empty string, since the stream fails to open.
    std::ifstream in(folder_ / name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    // Directory iteration order is unspecified, hence the sort.
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  int run(const std::vector<std::string>& args) {
    out_.str("");
    errors_.str("");
    // run_plot takes the two output streams directly, with no input stream.
    return run_plot(args, out_, errors_);
  }

  fs::path folder_;
  std::ostringstream out_, errors_;
};

// The path data of the paths with this id or class.
std::vector<std::string> path_data(const std::string& svg, const std::string& marker) {
  // A path matches only with the marker right after "<path " and d as the next attribute; every
  // occurrence's value is collected up to its closing quote.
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
  // Gives "(none)" when the id is absent; otherwise the text from the element's '>' up to the next
  // tag.
  size_t at = svg.find("id=\"" + id + "\"");
  if (at == std::string::npos) return "(none)";
  size_t from = svg.find('>', at) + 1;
  return svg.substr(from, svg.find('<', from) - from);
}

size_t count(const std::string& text, char c) {
  return size_t(std::count(text.begin(), text.end(), c));
}

TEST_F(PlotCommand, EnvelopePicture) {
  // The two names given to envelope_text come back below as the x and y axis labels.
  write("Envelop.txt", testing::envelope_text({1, "Mxy", "Nyy"}));
  ASSERT_EQ(run({path("Envelop.txt")}), kPlotDone) << errors_.str();
  EXPECT_EQ(errors_.str(), "");
  EXPECT_EQ(files(), (std::vector<std::string>{"Envelop.svg", "Envelop.txt"}));
  std::string svg = read("Envelop.svg");
  EXPECT_EQ(xml_problem(svg), "");

  auto curve = path_data(svg, "id=\"envelope\"");
  ASSERT_EQ(curve.size(), 1u);
  EXPECT_EQ(count(curve[0], 'M') + count(curve[0], 'L'), 2001u);
  EXPECT_EQ(curve[0].back(), 'Z');  // closed

  EXPECT_EQ(text_of(svg, "x-label"), "Mxy");
  EXPECT_EQ(text_of(svg, "y-label"), "Nyy");
  size_t legend = svg.find("id=\"legend\"");
  ASSERT_NE(legend, std::string::npos);
  for (const char* entry :
       {">Ply 1<", ">Ply 2<", ">Ply 3<", ">Failure type<", ">FIBER<", ">MATRIX<", ">SHEAR<"}) {
    // Each entry is searched from the legend's position on, so text before the legend does not
    // count.
    EXPECT_NE(svg.find(entry, legend), std::string::npos) << entry;
  }
  for (const char* entry :
       {"CRITERIO DE TENSION MAXIMA", "PROGRAMA QUARVEN",
        "VARIACION DE TEMPERATURA = -100.0 GRADOS", "VARIACION DEL CONTENIDO DE HUMEDAD = 0.50%"}) {
    EXPECT_NE(svg.find(entry), std::string::npos) << entry;
  }
  // Every failing ply has its markers, and only those plies.
  for (int ply : {1, 2, 3}) {
    EXPECT_EQ(path_data(svg, "class=\"ply-" + std::to_string(ply) + "\"").size(), 1u) << ply;
  }
  // Plies 1 to 3 are the failing ones in this fixture; ply 4 has no markers.
  EXPECT_TRUE(path_data(svg, "class=\"ply-4\"").empty());
  // Self-contained: nothing fetched, nothing run.
  for (const char* outside : {"<script", "href", "url(", "@import", "<image"}) {
    EXPECT_EQ(svg.find(outside), std::string::npos) << outside;
  }
}

TEST_F(PlotCommand, EnvelopeOfOtherCriteriaHasNoFailureTypes) {
  write("Envelop.txt", testing::envelope_text({2, "Nxx", "Nxy"}));
  ASSERT_EQ(run({path("Envelop.txt"), "-o", path("tsai-hill.svg")}), kPlotDone) << errors_.str();
  std::string svg = read("tsai-hill.svg");
  EXPECT_EQ(xml_problem(svg), "");
  EXPECT_NE(svg.find("CRITERIO DE FALLO DE TSAI-HILL"), std::string::npos);
  // The failing ply still gets its legend entry under Tsai-Hill.
  EXPECT_NE(svg.find(">Ply 3<"), std::string::npos);
  // Failure types are absent under Tsai-Hill: neither the heading nor a mode name.
  EXPECT_EQ(svg.find("Failure type"), std::string::npos);
  EXPECT_EQ(svg.find("FIBER"), std::string::npos);
}

TEST_F(PlotCommand, StressPicture) {
  write("Answer.txt", testing::report_text());
  ASSERT_EQ(run({path("Answer.txt")}), kPlotDone) << errors_.str();
  std::string svg = read("Answer.svg");
  EXPECT_EQ(xml_problem(svg), "");

  auto curves = path_data(svg, "class=\"stress-curve\"");
  ASSERT_EQ(curves.size(), 6u);
  for (const auto& curve : curves) {
    // Three plies give three move and three line commands in each curve.
    EXPECT_EQ(count(curve, 'M'), 3u) << curve;  // one segment per ply
    EXPECT_EQ(count(curve, 'L'), 3u) << curve;
  }
  // The panels in order, ply axes first; the failing ply's segment marked in each.
  size_t at = 0;
  for (const char* name : {"SIG11", "SIG22", "TAU12", "SIGxx", "SIGyy", "TAUxy"}) {
    at = svg.find(std::string("id=\"panel-") + name + "\"", at);
    ASSERT_NE(at, std::string::npos) << name;
  }
  auto critical = path_data(svg, "class=\"critical-segment\"");
  ASSERT_EQ(critical.size(), 6u);
  for (size_t k = 0; k < 6; ++k) {
    // Ply 2 is the middle segment of each curve.
    size_t second = curves[k].find('M', 1);
    EXPECT_EQ(curves[k].substr(second, curves[k].find(" M", second) - second), critical[k]);
  }
  // Ply boundaries: four z levels ruled in each panel.
  size_t rules = 0;
  for (size_t g = svg.find("class=\"ply-boundaries\""); g != std::string::npos;
       g = svg.find("class=\"ply-boundaries\"", g + 1)) {
    std::string group = svg.substr(g, svg.find("</g>", g) - g);
    size_t lines = 0;
    for (size_t l = group.find("<line"); l != std::string::npos; l = group.find("<line", l + 1)) {
      ++lines;
    }
    // Three plies are bounded by four z levels.
    EXPECT_EQ(lines, 4u);
    ++rules;
  }
  EXPECT_EQ(rules, 6u);
  std::string caption = svg.substr(svg.find("id=\"caption\""));
  for (const char* entry :
       {"0.523E+03", "failing ply 2 of 3", "Nxx 0.523E+03", "Nyy 0.262E+03", "Mxy 0.000E+00"}) {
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
  const size_t factor = testing::find_line(report, "    SE INCREMENTARAN");
  struct Case {
    const char* what;
    const char* name;
    std::optional<std::string> bytes;  // none: no such file
    std::string where;                 // what the message names
  };
  const std::vector<Case> cases = {
      {"missing", "Envelop.txt", std::nullopt, "Envelop.txt: cannot be opened"},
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
    // Empties the folder between cases.
    for (const auto& name : files()) fs::remove(folder_ / name);
    if (c.bytes) write(c.name, *c.bytes);
    write("old.svg", "an earlier picture");
    // Each case runs with the default name and then aimed at old.svg; only the second run's errors
    // stay captured.
    EXPECT_EQ(run({path(c.name)}), kPlotFailed) << c.what;
    EXPECT_EQ(run({path(c.name), "-o", path("old.svg")}), kPlotFailed) << c.what;
    std::string message = errors_.str();
    EXPECT_TRUE(message.starts_with("quarven-plot: ")) << message;
    EXPECT_NE(message.find(c.where), std::string::npos) << c.what << ": " << message;
    EXPECT_EQ(count(message, '\n'), 1u) << c.what << ": " << message;
    EXPECT_EQ(message.back(), '\n');
    std::vector<std::string> expected = {"old.svg"};
    // The input joins old.svg in sorted position only when it was written; uppercase names sort
    // first.
    if (c.bytes)
      expected.insert(expected.begin() + (std::string(c.name) < "old.svg" ? 0 : 1), c.name);
    EXPECT_EQ(files(), expected) << c.what;  // no picture, no temporary file
    EXPECT_EQ(read("old.svg"), "an earlier picture") << c.what;
  }
}

TEST_F(PlotCommand, PictureThatCannotBeWrittenLeavesNothing) {
  write("Answer.txt", testing::report_text());
  // The temporary file cannot be created in a folder that does not exist.
  EXPECT_EQ(run({path("Answer.txt"), "-o", path("no-such-folder/stresses.svg")}), kPlotFailed);
  EXPECT_NE(errors_.str().find("stresses.svg: cannot be written"), std::string::npos)
      << errors_.str();
  EXPECT_EQ(count(errors_.str(), '\n'), 1u);
  // Only the input remains: no picture and no temporary file.
  EXPECT_EQ(files(), std::vector<std::string>{"Answer.txt"});
}

TEST_F(PlotCommand, WrongCommandLinesShowTheUsage) {
  write("Envelop.txt", testing::envelope_text());
  const std::string input = path("Envelop.txt");
  // No arguments, -o with no or an empty name, two inputs, an unknown option, two outputs, an
  // output with no input, and the input as output.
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
    EXPECT_EQ(run(args), kPlotBadUsage) << args.size();
    EXPECT_TRUE(errors_.str().starts_with("quarven-plot: ")) << errors_.str();
    EXPECT_NE(errors_.str().find("usage: quarven-plot"), std::string::npos);
    // Usage errors write nothing to the output stream.
    EXPECT_EQ(out_.str(), "");
  }
  // No refused line wrote a file or changed the input.
  EXPECT_EQ(files(), std::vector<std::string>{"Envelop.txt"});
  EXPECT_EQ(read("Envelop.txt"), testing::envelope_text());

  // --help alone succeeds and writes to the output stream only.
  EXPECT_EQ(run({"--help"}), kPlotDone);
  EXPECT_NE(out_.str().find("usage: quarven-plot"), std::string::npos);
  EXPECT_NE(out_.str().find("Exit status"), std::string::npos);
  EXPECT_EQ(errors_.str(), "");
}

// The default picture sits beside the input and never replaces it.
TEST_F(PlotCommand, DefaultPictureName) {
  // A stress report under a .svg name; its kind is taken from the content.
  write("run.svg", testing::report_text());
  ASSERT_EQ(run({path("run.svg")}), kPlotDone) << errors_.str();
  // Replacing the extension would give run.svg again, so .svg is appended.
  EXPECT_EQ(files(), (std::vector<std::string>{"run.svg", "run.svg.svg"}));
  EXPECT_EQ(read("run.svg"), testing::report_text());
}

}  // namespace
}  // namespace quarven::plot
