/*
 * Runs quarven-plot: parses the arguments, picks the picture's path, refuses a picture that would
 * be the input file itself, reads the input whole, recognises and draws it, and writes the SVG
 * through a temporary file that is renamed into place. Each step ends the run at its first problem
 * with one diagnostic line on the error stream. Command-line problems add the usage text and
 * return kPlotBadUsage; reading, drawing and writing problems return kPlotFailed. Only parsing and
 * the equivalence check happen before the input is opened.
 */
#include "plot/plot_command.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "plot/plots.h"
#include "plot/result_files.h"
#include "plot/svg.h"

namespace quarven::plot {
namespace {

namespace fs = std::filesystem;

// Printed after every usage error and at the top of --help.
constexpr const char* kUsage = "usage: quarven-plot RESULT_FILE [-o PICTURE.svg]\n";
constexpr const char* kHelp =
    "Draws a result file of quarven as a self-contained SVG picture:\n"
    "  Envelop.txt  the failure envelope in the plane of the two chosen resultants\n"
    "  Answer.txt   the stresses through the thickness at first-ply failure\n"
    "The kind of file is recognised from its content.\n"
    "\n"
    "  -o, --output FILE  where to write the picture (default: the input's name\n"
    "                     with .svg, e.g. Envelop.txt -> Envelop.svg)\n"
    "  -h, --help         show this text\n"
    "\n"
    "Exit status: 0 picture written; 1 the file could not be read, drawn or\n"
    "written (no picture is left behind); 2 wrong command line.\n";

// An empty input means none was given; an empty output means the default name beside the input.
struct Options {
  std::string input;
  std::string output;
  bool help = false;
};

// Reads the command line; returns an explanation when it is wrong.
std::string parse_options(const std::vector<std::string>& args, Options& options) {
  // Any problem ends the parse at once, so an invalid argument yields the usage error even when
  // --help is also given.
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      options.help = true;
    } else if (arg == "-o" || arg == "--output") {
      // -o as the last argument has no name to take.
      if (i + 1 == args.size()) return arg + " needs a file name";
      // Checked before taking the next argument, so a second -o is refused even though the first
      // name was valid.
      if (!options.output.empty()) return "only one output file can be given";
      options.output = args[++i];
      if (options.output.empty()) return arg + " needs a file name";
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option " + arg;
    } else if (!options.input.empty()) {
      return "only one result file can be drawn at a time";
    } else {
      options.input = arg;
      if (arg.empty()) return "the result file name is empty";
    }
  }
  // With --help a missing input is not an error.
  if (options.help) return {};
  if (options.input.empty()) return "no result file given";
  return {};
}

bool read_file(const std::string& name, std::string& bytes, std::string& problem) {
  std::error_code error;
  // Checked before opening so a folder gets its own message; a path that does not exist leaves the
  // check false and fails at the open instead.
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
  // Only bad() counts as failure; an empty file passes here with bytes empty and is reported by
  // read_result_file.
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
  fs::path temporary = target;
  // The temporary file sits in the target's own folder, so the rename stays within one file
  // system: out/Answer.svg from process 4321 is written as out/.Answer.svg.tmp-4321.
  temporary.replace_filename(
      concat({".", target.filename().string(), ".tmp-", std::to_string(::getpid())}));
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (out) out << bytes;
    // Closing flushes the stream, so a write that fails only at the final buffer, such as at a
    // file-size limit, is still caught below.
    out.close();
    if (!out) {
      // errno is saved before remove can change it.
      int cause = errno;
      std::error_code ignored;
      fs::remove(temporary, ignored);
      problem = target.string() + ": cannot be written (" + std::strerror(cause) + ")";
      return false;
    }
  }
  std::error_code error;
  // The rename replaces an existing picture at the target; it fails when the target is a folder,
  // and the temporary file is then removed.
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
  // Envelop.txt becomes Envelop.svg; run.svg would stay run.svg, so it becomes run.svg.svg.
  fs::path output = input;
  output.replace_extension(".svg");
  if (output == input) output += ".svg";
  return output;
}

}  // namespace

int run_plot(const std::vector<std::string>& args, std::ostream& out, std::ostream& errors) {
  Options options;
  std::string wrong = parse_options(args, options);
  if (!wrong.empty()) {
    errors << "quarven-plot: " << wrong << "\n" << kUsage;
    return kPlotBadUsage;
  }
  if (options.help) {
    out << kUsage << kHelp;
    return kPlotDone;
  }
  fs::path output =
      options.output.empty() ? default_output(options.input) : fs::path(options.output);
  std::error_code same_error;
  // equivalent is false, with an error set, when either path does not exist, as a new output
  // usually does; so only an existing file that is the input itself is refused, before the input
  // is read.
  if (fs::equivalent(options.input, output, same_error)) {
    errors << "quarven-plot: the picture would overwrite the result file " << options.input << "\n"
           << kUsage;
    return kPlotBadUsage;
  }

  std::string bytes, problem;
  if (!read_file(options.input, bytes, problem)) {
    errors << "quarven-plot: " << problem << "\n";
    return kPlotFailed;
  }
  std::string picture;
  try {
    // The kind of file is decided from the content; bad content is reported by throwing
    // ResultFileError, whose message is printed as it stands.
    ResultFile file = read_result_file(bytes, options.input);
    if (const auto* envelope = std::get_if<EnvelopeFile>(&file)) {
      picture = draw_envelope(*envelope);
    } else {
      picture = draw_stresses(std::get<StressReport>(file));
    }
  } catch (const ResultFileError& error) {
    errors << "quarven-plot: " << error.what() << "\n";
    return kPlotFailed;
  }
  // Writing starts only after the whole picture has been drawn, so a drawing failure never touches
  // the target.
  if (!write_file(output, picture, problem)) {
    errors << "quarven-plot: " << problem << "\n";
    return kPlotFailed;
  }
  return kPlotDone;
}

}  // namespace quarven::plot
