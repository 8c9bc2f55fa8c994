/*
 * Runs quarven-plot. declare lists the options into Given, parse_options checks their values and
 * combinations into Options, and run_command refuses an output that is one of the inputs.
 * draw_files then picks the picture from the first input's content, trying an events file, a
 * design table, a results table with --x, then envelope or stress report files, and write_file
 * puts the SVG in place. Command-line errors return kPlotBadUsage with the usage; files that
 * cannot be read, drawn or written return kPlotFailed with one message, and no picture is written.
 */
#include "plot/command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <tuple>

#include "pictures/comparison_plots.h"
#include "pictures/events_plot.h"
#include "pictures/plots.h"
#include "pictures/points_file.h"
#include "pictures/result_files.h"
#include "pictures/results_table.h"
#include "pictures/series_style.h"
#include "pictures/svg.h"
#include "pictures/table_cells.h"
#include "records/command_line.h"
#include "records/version.h"

namespace quarven::plot {

// The command reads result files and tables and draws them with the
// library's pictures.
using namespace pictures;

namespace {

namespace fs = std::filesystem;

// The usage lines, printed after every command-line error and, joined with kDescription, at the
// head of the help text.
constexpr const char* kUsage =
    "usage: quarven-plot RESULT_FILE [-o PICTURE.svg]\n"
    "       quarven-plot ENVELOPE_FILE... [--points POINTS.csv]... [-o PICTURE.svg]\n"
    "       quarven-plot RESULTS.csv --x COLUMN [--y COLUMN] [--by COLUMN] [-o PICTURE.svg]\n"
    "       quarven-plot DESIGN.csv... [--thickness] [--required F] [-o PICTURE.svg]\n"
    "       quarven-plot EVENTS.csv [--strain COLUMN] [-o PICTURE.svg]\n";
constexpr const char* kDescription =
    "Draws result files of quarven as self-contained SVG pictures:\n"
    "  Envelop.txt  the failure envelope in the plane of the two chosen resultants\n"
    "  Answer.txt   the stresses through the thickness at first-ply failure\n"
    "  several envelope files of one plane: their curves in one picture, named\n"
    "               by criterion (no ply markers)\n"
    "  a results table of quarven-batch: one column against another, one line\n"
    "               per value of a third\n"
    "  results tables of quarven-design: the best load factor of each ply count\n"
    "               against the plies, one line per table\n"
    "  an events file of quarven-batch --events: the load factor against a\n"
    "               mid-plane strain through the plies' failures\n"
    "The kind of each file is recognised from its content.\n";
constexpr const char* kClosing =
    "Exit status: 0 picture written; 1 a file could not be read, drawn or\n"
    "written (no picture is left behind); 2 wrong command line.\n";

// Measured points of different files differ by marker shape alone.
constexpr size_t kMaxPointFiles = 5;

// The checked command line: optional fields stay empty when their option is absent, so draw_files
// can tell an unused option from a given one.
struct Options {
  std::vector<std::string> inputs;
  std::vector<std::string> points;
  std::string output;
  std::optional<std::string> x, y, by;
  std::optional<double> required;
  std::optional<std::string> strain;
  bool thickness = false;
  bool help = false;
  bool version = false;
};

// The options as the user gives them, before their values are read.
struct Given {
  // Raw option texts as CommandLine fills them; an empty text after a given option is refused in
  // parse_options, and --required is read as a number only there.
  std::string output, x, y, by, strain, required;
  std::vector<std::string> points, inputs;
  bool thickness = false, help = false, version = false;
};

// Every option of the command, its help lines and the options it cannot
// stand with: each kind of picture takes its own.
void declare(CommandLine& line, Given& g) {
  line.value("-o,--output", "FILE",
             "where to write the picture (default: the first input's\n"
             "name with .svg, e.g. Envelop.txt -> Envelop.svg; needed\n"
             "when several envelope files are drawn)",
             g.output)
      .values("--points", "FILE",
              "failure points measured in tests, drawn over the\n"
              "envelopes: two numeric columns in the order of the\n"
              "plane's resultants, a header line and '#' comment\n"
              "lines allowed; may be given more than once",
              g.points)
      .value("--x", "COLUMN", "the column of a results table along the x axis", g.x)
      .value("--y", "COLUMN", "the column along the y axis (default: load_factor)", g.y)
      .value("--by", "COLUMN",
             "one line per value of this column (default: criterion);\n"
             "rows whose status is not ok are left out and counted",
             g.by)
      .flag("--thickness", "design tables drawn against the thickness, not the plies", g.thickness)
      .value("--required", "F", "the required load factor, ruled across the picture", g.required)
      .value("--strain", "COLUMN",
             "an events file's strain along x: ex (default), ey, gxy,\n"
             "kx, ky or kxy",
             g.strain)
      .flag("-h,--help", "show this text", g.help)
      .flag("--version", "print the version", g.version)
      .operands("files", g.inputs);
  // Envelopes with measured points, a results table (--x, --y, --by), design
  // tables (--thickness, --required), an events file (--strain).
  for (const char* sweep : {"--x", "--y", "--by"}) {
    // Each results-table option refuses every option of the envelope, design and events pictures.
    line.excludes("--points", sweep).excludes("--thickness", sweep).excludes("--required", sweep);
    line.excludes("--strain", sweep);
  }
  // --y and --by only change a results-table picture, so each needs --x.
  line.needs("--y", "--x").needs("--by", "--x");
  for (const char* other : {"--points", "--thickness", "--required"}) {
    line.excludes("--strain", other);
  }
  // Measured points go only over envelopes, never over design tables.
  line.excludes("--points", "--thickness").excludes("--points", "--required");
}

// Reads the command line; returns an explanation when it is wrong.
std::string parse_options(const std::vector<std::string>& args, Options& options) {
  // Checks run in a fixed order and the first failure is returned; options may be partly filled
  // when that happens, and run_command then draws nothing.
  Given g;
  CommandLine line(std::string(kUsage) + kDescription, kClosing);
  declare(line, g);
  const CommandLine::Outcome parsed = line.parse(args);
  // Help and version end the parse before any value is checked, so 'quarven-plot --help' needs no
  // file.
  if (parsed.ending == CommandLine::Ending::help) {
    options.help = true;
    return {};
  }
  if (parsed.ending == CommandLine::Ending::version) {
    options.version = true;
    return {};
  }
  if (parsed.ending == CommandLine::Ending::wrong) {
    // A missing value after -o is reworded: the problem text starts with the option as written, so
    // '-o' or '--output' is kept and ' needs a file name' is appended.
    if (parsed.no_value &&
        (parsed.problem.starts_with("-o ") || parsed.problem.starts_with("--output "))) {
      return parsed.problem.substr(0, parsed.problem.find(' ')) + " needs a file name";
    }
    return parsed.problem;
  }
  // Each of these options may appear once; repeated --points are allowed and collected.
  for (const char* once : {"-o", "--x", "--y", "--by", "--strain", "--required"}) {
    if (line.times(once) > 1) {
      return once == std::string("-o") ? "only one output file can be given"
                                       : once + std::string(" can be given only once");
    }
  }
  if (line.given("-o")) {
    if (g.output.empty()) return "-o needs a file name";
    options.output = g.output;
  }
  for (const std::string& file : g.points) {
    if (file.empty()) return "--points needs a value";
  }
  options.points = g.points;
  // Each tuple pairs the option name, its raw text and the Options field it fills, so the three
  // checks share one body.
  for (auto [name, text, column] :
       {std::tuple{"--x", &g.x, &options.x}, std::tuple{"--y", &g.y, &options.y},
        std::tuple{"--by", &g.by, &options.by}}) {
    if (!line.given(name)) continue;
    if (text->empty()) return name + std::string(" needs a value");
    *column = *text;
  }
  if (line.given("--strain")) {
    if (g.strain.empty()) return "--strain needs a value";
    // event_strain_index returns a negative index for a name it does not know; the name is shown
    // through quoted_cell, with control characters as '?' and cut after 30 characters.
    if (event_strain_index(g.strain) < 0) {
      return "--strain needs ex, ey, gxy, kx, ky or kxy, not " + quoted_cell(g.strain);
    }
    options.strain = g.strain;
  }
  options.thickness = g.thickness;
  if (line.given("--required")) {
    if (g.required.empty()) return "--required needs a value";
    double factor = 0;
    // read_table_number already refuses text and infinities; !(factor > 0) also refuses 0 and
    // negatives, so '-2' and '0' fail while '1.5' and '+2' pass.
    if (read_table_number(g.required, factor) != TableNumber::ok || !(factor > 0)) {
      return "--required needs a load factor above 0, not " + quoted_cell(g.required);
    }
    options.required = factor;
  }
  for (const std::string& input : g.inputs) {
    if (input.empty()) return "a result file name is empty";
  }
  options.inputs = g.inputs;
  if (options.inputs.empty()) return "no result file given";
  // Names are compared as text: 'a.txt' twice is refused, but 'a.txt' and './a.txt' both pass
  // here.
  for (size_t i = 0; i < options.inputs.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      if (options.inputs[i] == options.inputs[j]) return options.inputs[i] + " is given twice";
    }
  }
  if (options.inputs.size() > kMaxSeries) {
    return "at most " + std::to_string(kMaxSeries) + " envelope files in one picture";
  }
  if (options.points.size() > kMaxPointFiles) {
    return "at most " + std::to_string(kMaxPointFiles) + " files of measured points";
  }
  // A default name comes from one input only, so several inputs need -o.
  if (options.inputs.size() > 1 && options.output.empty()) {
    return "several files in one picture need -o PICTURE.svg";
  }
  // --y and --by need --x, and the options of the other pictures are
  // refused with it by the declarations.
  if (options.x && options.inputs.size() > 1) return "--x, --y and --by draw one results table";
  return {};
}

// Reads a whole file in binary mode; on failure fills problem with the file name and cause and
// returns false.
bool read_file(const std::string& name, std::string& bytes, std::string& problem) {
  std::error_code error;
  // A folder is reported on its own; the error code is ignored, so a path that cannot be examined
  // falls through to the open below.
  if (fs::is_directory(name, error)) {
    problem = name + ": is a folder, not a result file";
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    problem = name + ": cannot be opened (" + std::strerror(errno) + ")";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  // Only bad() counts as failure; an empty file still succeeds with empty bytes.
  if (in.bad()) {
    problem = name + ": cannot be read";
    return false;
  }
  bytes = text.str();
  return true;
}

// Writes under a temporary name in the target's folder and renames when
// complete, so that a failed run never leaves a partial picture behind.
bool write_file(const fs::path& target, const std::string& bytes, std::string& problem) {
  // The temporary name is the target's with a leading dot and '.tmp-' plus the process id, e.g.
  // Envelop.svg becomes .Envelop.svg.tmp-4242, so two runs writing one target do not share it.
  fs::path temporary = target;
  temporary.replace_filename(
      concat({".", target.filename().string(), ".tmp-", std::to_string(::getpid())}));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) out << bytes;
    // Closing before the check makes a failure to flush count as a write failure.
    out.close();
    if (!out) {
      int cause = errno;
      std::error_code ignored;
      fs::remove(temporary, ignored);
      problem = target.string() + ": cannot be written (" + std::strerror(cause) + ")";
      return false;
    }
  }
  std::error_code error;
  // The rename replaces an existing picture only after the new one is complete.
  fs::rename(temporary, target, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    problem = target.string() + ": cannot be written (" + error.message() + ")";
    return false;
  }
  return true;
}

// The default picture name: the input's with .svg in place of its extension
// (never the input itself).
fs::path default_output(const fs::path& input) {
  // replace_extension turns 'Envelop.txt' into 'Envelop.svg'; an input already named 'plot.svg'
  // would come back unchanged, so it becomes 'plot.svg.svg' instead.
  fs::path output = input;
  output.replace_extension(".svg");
  if (output == input) output += ".svg";
  return output;
}

// Throws the read problem as ResultFileError, so draw_files reports it like any other file error.
std::string read_whole(const std::string& name) {
  std::string bytes, problem;
  if (!read_file(name, bytes, problem)) throw ResultFileError(problem);
  return bytes;
}

// The picture of the files named on the command line; throws
// ResultFileError when a file cannot be read or does not fit the others.
std::string draw_files(const Options& options) {
  const std::vector<std::string>& inputs = options.inputs;
  std::vector<std::string> bytes;
  // Every input is read before anything is drawn, so an unreadable later file fails the run before
  // a picture is made.
  for (const auto& input : inputs) bytes.push_back(read_whole(input));

  auto refuse_input_table = [&](size_t i) {
    if (is_batch_input_table(bytes[i])) {
      throw ResultFileError(inputs[i] +
                            ": a table of laminates not yet analysed: draw the table that "
                            "quarven-batch writes from it");
    }
  };
  // Only the first file decides the kind of picture; every other input must then match that kind.
  if (is_events_file(bytes[0])) {
    if (inputs.size() > 1 || options.x || !options.points.empty() || options.thickness ||
        options.required) {
      throw ResultFileError(inputs[0] +
                            ": an events file of quarven-batch, drawn alone, with "
                            "--strain at most");
    }
    // strain was already checked in parse_options, so the index is not negative here; ex is the
    // default.
    return draw_events(read_events_file(bytes[0], inputs[0]),
                       event_strain_index(options.strain.value_or("ex")));
  }
  if (options.strain) {
    throw ResultFileError(inputs[0] +
                          ": not an events file of quarven-batch, which --strain draws");
  }
  if (is_design_table(bytes[0])) {
    if (options.x || !options.points.empty()) {
      throw ResultFileError(inputs[0] +
                            ": a results table of quarven-design, drawn without --x, --y, --by "
                            "and --points");
    }
    std::vector<DesignTable> tables;
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (!is_design_table(bytes[i])) {
        throw ResultFileError(inputs[i] + ": not a results table of quarven-design, as " +
                              inputs[0] + " is");
      }
      // The bytes are moved into the table; bytes[i] is not used again.
      tables.push_back({inputs[i], std::move(bytes[i])});
    }
    DesignRequest request;
    request.thickness = options.thickness;
    request.required = options.required;
    return draw_sweep(read_design_sweep(tables, request));
  }
  if (options.thickness || options.required) {
    throw ResultFileError(inputs[0] +
                          ": not a results table of quarven-design, which --thickness and "
                          "--required draw");
  }
  // With --x the single input must be a results table; parse_options already refused --x with
  // several inputs.
  if (options.x) {
    refuse_input_table(0);
    if (!is_results_table(bytes[0])) {
      throw ResultFileError(inputs[0] +
                            ": not a results table of quarven-batch (a CSV table with a status "
                            "column), which --x, --y and --by draw");
    }
    SweepRequest request;
    request.x = *options.x;
    if (options.y) request.y = *options.y;
    if (options.by) request.by = *options.by;
    return draw_sweep(read_sweep(bytes[0], inputs[0], request));
  }

  // alone means one input and no measured points; then the file may be an envelope or a stress
  // report and is drawn on its own.
  const bool alone = inputs.size() == 1 && options.points.empty();
  std::vector<EnvelopeCurve> curves;
  for (size_t i = 0; i < inputs.size(); ++i) {
    const std::string& name = inputs[i];
    // A results table without --x gets advice when alone, and a plainer refusal beside other
    // files.
    if (is_results_table(bytes[i])) {
      throw ResultFileError(name + (alone ? ": a results table of quarven-batch: name its column "
                                            "along the x axis with --x COLUMN"
                                          : ": a results table of quarven-batch, not an "
                                            "envelope file"));
    }
    refuse_input_table(i);
    ResultFile file = read_result_file(bytes[i], name);
    if (alone) {
      if (const auto* envelope = std::get_if<EnvelopeFile>(&file)) return draw_envelope(*envelope);
      return draw_stresses(std::get<StressReport>(file));
    }
    auto* envelope = std::get_if<EnvelopeFile>(&file);
    if (!envelope) {
      throw ResultFileError(name + ": a results report of a given-loads run, not an envelope file");
    }
    // Every envelope must lie in the plane of the first, compared by both resultant labels.
    if (!curves.empty()) {
      const EnvelopeFile& first = curves.front().envelope;
      if (envelope->first_label != first.first_label ||
          envelope->second_label != first.second_label) {
        throw ResultFileError(
            concat({name, ": an envelope of ", envelope->first_label, " against ",
                    envelope->second_label, ", but ", curves.front().name, " is of ",
                    first.first_label, " against ", first.second_label}));
      }
    }
    curves.push_back({name, std::move(*envelope)});
  }
  // curves holds every input here, since the alone case returned; measured points are read against
  // the first envelope's two resultant labels.
  std::vector<MeasuredPoints> measured;
  for (const auto& points : options.points) {
    const EnvelopeFile& plane = curves.front().envelope;
    measured.push_back(
        read_points_file(read_whole(points), points, plane.first_label, plane.second_label));
  }
  return draw_envelopes(curves, measured);
}

}  // namespace

// Built from the same declare as parse_options, so the listed names and help match what is parsed.
std::vector<std::vector<std::string>> option_names() {
  return describe_command<Given>(std::string(kUsage) + kDescription, kClosing, declare)
      .option_names;
}

std::string help_text() {
  return describe_command<Given>(std::string(kUsage) + kDescription, kClosing, declare).help;
}

// Order: parse, help or version, output name, overwrite check, draw, write; nothing is written
// until the picture is complete.
int run_command(const CommandArguments& args, const CommandStreams& io) {
  std::ostream& out = io.out;
  std::ostream& errors = io.err;
  Options options;
  std::string wrong = parse_options(args, options);
  if (!wrong.empty()) {
    errors << "quarven-plot: " << wrong << "\n" << kUsage;
    return kPlotBadUsage;
  }
  if (options.help) {
    out << help_text();
    return kPlotDone;
  }
  if (options.version) {
    out << version_line("quarven-plot");
    return kPlotDone;
  }
  fs::path output =
      options.output.empty() ? default_output(options.inputs.front()) : fs::path(options.output);
  // Points files are checked too, so neither an input nor a points file is overwritten.
  std::vector<std::string> read = options.inputs;
  read.insert(read.end(), options.points.begin(), options.points.end());
  for (const auto& input : read) {
    std::error_code same_error;
    // fs::equivalent with an error code returns false when a path is missing, so a new output
    // passes; an existing output that is the same file as an input, even under another name, is
    // refused.
    if (fs::equivalent(input, output, same_error)) {
      errors << "quarven-plot: the picture would overwrite the input file " << input << "\n"
             << kUsage;
      return kPlotBadUsage;
    }
  }

  std::string picture, problem;
  try {
    picture = draw_files(options);
  } catch (const ResultFileError& error) {
    errors << "quarven-plot: " << error.what() << "\n";
    return kPlotFailed;
  }
  if (!write_file(output, picture, problem)) {
    errors << "quarven-plot: " << problem << "\n";
    return kPlotFailed;
  }
  return kPlotDone;
}

}  // namespace quarven::plot
