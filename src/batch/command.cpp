/*
 * Command quarven-batch. The command line is read into Options, then the command does one of three
 * things: write console material files, write a library from the console files, or analyse a CSV
 * table. For a table it gathers materials from an optional library and the PROPERTY and FSTRS.DAT
 * files, checks the folders, opens the table and the output, and hands everything to run_table.
 * Exit status 0 means every row was analysed, 1 means some rows are errors, and 2 means a usage
 * error or an unusable file, table or output.
 */
#include "batch/command.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "batch/result_table.h"
#include "materials/material_library.h"
#include "materials/shipped_library.h"
#include "records/cell_text.h"
#include "records/command_line.h"
#include "records/csv.h"
#include "records/version.h"
#include "records/whole_file.h"
#include "tables/material_files.h"
#include "tables/table_columns.h"
#include "tables/table_options.h"

namespace quarven::batch {
namespace {

// First part of --help; kClosing follows the option lines.
constexpr const char* kUsage =
    "usage: quarven-batch [OPTIONS] [TABLE.csv]\n"
    "Analyses every row of a CSV table of laminates (standard input when no file\n"
    "or '-') and writes one result row per input row as CSV.\n";

constexpr const char* kClosing =
    "Input columns (any order, any case): layup (required), criterion, Nxx, Nyy,\n"
    "Nxy, Mxx, Myy, Mxy, stress_free_temperature, service_temperature, moisture,\n"
    "envelope (e.g. Nxx-Nyy), name, analysis (first-ply or last-ply), degradation,\n"
    "material (a number or a library name, for the plies the layup leaves unnamed),\n"
    "units (MPa mm or psi in: the loads', to which named materials are converted);\n"
    "plate_a, plate_b (a plate's sides: its buckling under Nxx, Nyy, Nxy),\n"
    "buckling (auto, ritz or orthotropic), buckling_tolerance; required (the\n"
    "factor of margin_of_safety, default 1); the criteria's parameters: eps1t,\n"
    "eps1c, eps2t, eps2c, gamma12 (max-strain), transverse_shear_strength\n"
    "(hashin), p_plus, p_minus (puck), tsai_wu_f12 (tsai-wu). Any other column\n"
    "is copied.\n"
    "Exit status: 0 every row analysed, 1 some rows are errors, 2 usage error or\n"
    "unusable files.\n";

// Defaults apply when an option is not given. A table of "-" means standard input, an empty output
// means standard output, and threads 0 is passed to worker_threads.
struct Options {
  std::string table = "-";
  std::string output;
  std::string property = tables::kPropertyFile;
  std::string strengths = tables::kStrengthsFile;
  std::string envelopes;
  std::optional<std::string> events;
  std::optional<std::string> library;         // --materials
  std::optional<std::string> console_names;   // --write-console-files
  std::optional<std::string> library_output;  // --write-library
  bool console_files_named = false;           // --property or --strengths given
  std::optional<CsvDialect> dialect;
  int threads = 0;
};

// The options as the user gives them, before their values are read.
struct Given {
  // Every value stays text until parse_options reads it, so -j is checked for range there.
  std::string output, property, strengths, materials, write_console_files, write_library, threads,
      envelopes, events, csv_format;
  bool help = false, version = false;
  std::vector<std::string> tables;
};

// Every option of the command and its help lines.
void declare(CommandLine& line, Given& g) {
  line.value("-o", "FILE", "write the results to FILE (complete or not at all)", g.output)
      .value("--property", "FILE", "materials in PROPERTY format (default: PROPERTY)", g.property)
      .value("--strengths", "FILE", "strengths in FSTRS.DAT format (default: FSTRS.DAT)",
             g.strengths)
      .value("--materials", "FILE",
             "a material library: names in the layup and material\n"
             "columns are looked up there, then in the shipped one",
             g.materials)
      .value("--write-console-files", "NAME[,NAME...]",
             "write the named materials as the console's PROPERTY and\n"
             "FSTRS.DAT (the --property and --strengths files) and stop",
             g.write_console_files)
      .value("--write-library", "FILE",
             "write the materials of PROPERTY and FSTRS.DAT as a\n"
             "material library FILE and stop",
             g.write_library)
      .value("-j", "N", "worker threads (default: every core)", g.threads)
      .value("--envelopes", "DIR", "folder of the envelope files (default: the working folder)",
             g.envelopes)
      .value("--events", "DIR", "write each last-ply row's events into DIR/NAME.csv", g.events)
      .value("--csv-format", "F",
             "comma, or semicolon (decimal commas); default: semicolon\n"
             "when the header line has semicolons and no comma",
             g.csv_format)
      .flag("-h,--help", "show this text", g.help)
      .flag("--version", "print the version", g.version)
      .operands("table", g.tables);
  // Writing material files is a run of its own: it analyses no table.
  line.excludes("--write-console-files", "--write-library");
  // Each write option excludes every option that only a table run uses.
  for (const char* write : {"--write-console-files", "--write-library"}) {
    for (const char* table_option : {"-o", "-j", "--envelopes", "--events", "--csv-format"}) {
      line.excludes(write, table_option);
    }
  }
  // --write-library reads only the console files, so a library would be ignored.
  line.excludes("--write-library", "--materials");
}

// Returns true only when the command should go on. Status starts at 2, so each refusal is a usage
// error; help and version set 0.
bool parse_options(const CommandArguments& args, Options& options, std::ostream& out,
                   std::ostream& err, int& status) {
  status = 2;
  Given g;
  CommandLine line(kUsage, kClosing);
  declare(line, g);
  const CommandLine::Outcome parsed = line.parse(args);
  switch (parsed.ending) {
    case CommandLine::Ending::help:
      out << line.help();
      status = 0;
      return false;
    case CommandLine::Ending::version:
      out << version_line("quarven-batch");
      status = 0;
      return false;
    case CommandLine::Ending::wrong:
      err << "quarven-batch: " << parsed.problem << '\n';
      // The whole help text follows only an unknown option or a missing value.
      if (parsed.unknown || parsed.no_value) err << line.help();
      return false;
    case CommandLine::Ending::go_on:
      break;
  }
  if (line.given("-o")) options.output = g.output;
  if (line.given("--property")) options.property = g.property;
  if (line.given("--strengths")) options.strengths = g.strengths;
  // Decides later whether absent console files are an error when a library is given.
  options.console_files_named = line.given("--property") || line.given("--strengths");
  if (line.given("--materials")) options.library = g.materials;
  if (line.given("--write-console-files")) options.console_names = g.write_console_files;
  if (line.given("--write-library")) options.library_output = g.write_library;
  if (line.given("--envelopes")) options.envelopes = g.envelopes;
  if (line.given("--events")) options.events = g.events;
  if (line.given("--csv-format")) {
    options.dialect = csv_dialect_named(g.csv_format);
    if (!options.dialect) {
      err << "quarven-batch: --csv-format is " << csv_dialect_refusal(g.csv_format) << '\n';
      return false;
    }
  }
  if (line.given("-j")) {
    // Accepts 1 to 256 threads, as the message states.
    const std::optional<int> threads = tables::read_thread_count(g.threads);
    if (!threads) {
      err << "quarven-batch: -j needs a number of threads from 1 to 256, not '" << g.threads
          << "'\n";
      return false;
    }
    options.threads = *threads;
  }
  // Only the first two operands are named in the message.
  if (g.tables.size() > 1) {
    err << "quarven-batch: one table at a time (" << g.tables[0] << ", " << g.tables[1] << ")\n";
    return false;
  }
  // Operands are not covered by the excludes above, so a table given with a write option is
  // refused here.
  if (!g.tables.empty() && (options.console_names || options.library_output)) {
    err << "quarven-batch: "
        << (options.console_names ? "--write-console-files" : "--write-library")
        << " analyses no table (" << g.tables[0] << ")\n";
    return false;
  }
  if (!g.tables.empty()) options.table = g.tables[0];
  return true;
}

// Writes a file that does not exist yet, complete or not at all.
bool write_new_file(const std::string& path, const std::string& bytes, std::ostream& err) {
  // An existing file is never overwritten.
  if (tables::file_exists(path)) {
    err << "quarven-batch: " << path << " exists already; it is left as it is\n";
    return false;
  }
  std::string why;
  if (!write_whole_file(path, bytes, why)) {
    err << "quarven-batch: " << path << ": " << why << '\n';
    return false;
  }
  return true;
}

// --write-console-files: the named materials as PROPERTY and FSTRS.DAT.
int write_console_files(const Options& options, const MaterialLibrary* library, std::ostream& err) {
  std::vector<const NamedMaterial*> chosen;
  std::string names = *options.console_names;
  // Splits the list at commas and trims each name. For example "a, b" gives "a" (start 0, comma
  // 1), then "b" (start 2, no comma, so comma = 3); start becomes 4 and ends the loop. The first
  // unknown name stops the command.
  for (size_t start = 0; start <= names.size();) {
    size_t comma = names.find(',', start);
    if (comma == std::string::npos) comma = names.size();
    const std::string name(trimmed_cell(std::string_view(names).substr(start, comma - start)));
    std::string why;
    const NamedMaterial* m = find_named_material(name, library, why);
    if (!m) {
      err << "quarven-batch: --write-console-files: " << why << '\n';
      return 2;
    }
    chosen.push_back(m);
    start = comma + 1;
  }
  std::string property, strengths, notes, why;
  if (!tables::console_files_of(chosen, property, strengths, notes, why)) {
    err << "quarven-batch: --write-console-files: " << why << '\n';
    return 2;
  }
  // Both files are checked before either is written, so an existing FSTRS.DAT stops the command
  // before PROPERTY is created.
  for (const std::string& path : {options.property, options.strengths}) {
    if (tables::file_exists(path)) {
      err << "quarven-batch: " << path << " exists already; it is left as it is\n";
      return 2;
    }
  }
  if (!write_new_file(options.property, property, err) ||
      !write_new_file(options.strengths, strengths, err)) {
    return 2;
  }
  // The console's fixed fields hold seven digits: a value they round is told.
  std::istringstream lines(notes);
  // The notes are printed only after both files are written, one line each.
  for (std::string line; std::getline(lines, line);) err << "quarven-batch: note: " << line << '\n';
  return 0;
}

// --write-library: the console's materials as a library.
int write_library(const Options& options, std::ostream& err) {
  tables::MaterialSet set;
  std::string why;
  if (!tables::read_material_files(options.property, options.strengths, set, why)) {
    err << "quarven-batch: " << why << '\n';
    return 2;
  }
  // The units cannot be known from the console files, so they are declared MPa mm and the message
  // below tells the user how to change them.
  const auto materials = tables::library_of_console_files(set, UnitSystem::mpa_mm);
  if (!write_new_file(*options.library_output, material_library_text(materials), err)) return 2;
  err << "quarven-batch: " << *options.library_output << ": " << materials.size()
      << (materials.size() == 1 ? " material" : " materials")
      << " declared in MPa mm; change their units column to psi in if " << options.property
      << " holds psi and inches\n";
  return 0;
}

}  // namespace

std::vector<std::vector<std::string>> option_names() {
  // Built from the same declare as the parser, so help, names and accepted options always agree.
  return describe_command<Given>(kUsage, kClosing, declare).option_names;
}

std::string help_text() {
  return describe_command<Given>(kUsage, kClosing, declare).help;
}

std::vector<std::string> input_columns() {
  std::vector<std::string> names;
  // Walks the Input enumeration from 0 to its count member.
  for (int k = 0; k < static_cast<int>(tables::Input::count); ++k) {
    names.emplace_back(tables::input_column_name(static_cast<tables::Input>(k)));
  }
  return names;
}

// Order: parse the options, read a library, take the write modes, read the console files, check
// folders, open the table and the output, run, then commit the output and choose the status.
int run_command(const CommandArguments& args, const CommandStreams& io) {
  std::ostream& out = io.out;
  std::ostream& err = io.err;
  Options options;
  int status = 2;
  if (!parse_options(args, options, out, err, status)) return status;

  tables::MaterialSet materials;
  std::string material_error;
  MaterialLibrary library;
  if (options.library) {
    if (!read_material_library_file(*options.library, library, material_error)) {
      err << "quarven-batch: " << material_error << '\n';
      return 2;
    }
    // Points to the local library, which lives until run_table has returned.
    materials.library = &library;
  }
  // The write modes return before the console files are read; write_library reads them itself.
  if (options.console_names) return write_console_files(options, materials.library, err);
  if (options.library_output) return write_library(options, err);
  // With a library, the console's files are needed only where they are
  // named or present: a table may take every material by name.
  const bool console_files_optional = options.library && !options.console_files_named &&
                                      !tables::file_exists(options.property) &&
                                      !tables::file_exists(options.strengths);
  if (console_files_optional) {
    materials.property_name = options.property + " (not found)";
  } else if (!tables::read_material_files(options.property, options.strengths, materials,
                                          material_error)) {
    err << "quarven-batch: " << material_error << '\n';
    return 2;
  }

  RunSettings settings;
  settings.threads = tables::worker_threads(options.threads);
  // A folder that must exist, as the result files name it: "dir/".
  auto folder = [&](const std::string& name, std::string& named) {
    struct stat info {};
    if (::stat(name.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      err << "quarven-batch: " << name << ": not a folder\n";
      return false;
    }
    named = name;
    if (named.back() != '/') named += '/';
    return true;
  };
  if (!options.envelopes.empty() && !folder(options.envelopes, settings.envelope_folder)) return 2;
  // emplace gives the events folder a string for the lambda to fill.
  if (options.events && !folder(*options.events, settings.events_folder.emplace())) return 2;
  // The progress line goes to err only when err is a terminal.
  settings.progress = io.err_is_terminal;
  settings.dialect = options.dialect;

  std::ifstream file;
  std::istream* table = &io.in;
  settings.table_name = options.table == "-" ? "standard input" : options.table;
  if (options.table != "-") {
    std::string problem;
    // Anything other than opened is a usage-level failure with the reason in problem.
    if (tables::open_table(options.table, file, settings.table_bytes, problem) !=
        tables::TableOpening::opened) {
      err << "quarven-batch: " << problem << '\n';
      return 2;
    }
    table = &file;
  }

  // With -o the results are gathered in a temporary file beside the target
  // and renamed over it once complete.
  WholeFileWriter output_file;
  std::ostream* results = &out;
  if (!options.output.empty()) {
    if (!output_file.open(options.output)) {
      err << "quarven-batch: " << options.output << ": cannot be written";
      // The system error text is added unless output_file.special().
      if (!output_file.special()) err << ": " << std::strerror(output_file.error_number());
      err << '\n';
      return 2;
    }
    results = &output_file.stream();
  }

  const RunSummary summary = run_table(*table, *results, err, materials, settings);
  if (!options.output.empty()) {
    // Returning before commit leaves the target file as it was.
    if (summary.table_unusable) return 2;  // the temporary file goes with output_file
    if (!output_file.commit()) {
      err << "quarven-batch: " << options.output << ": cannot be written";
      if (output_file.renaming()) err << ": " << std::strerror(output_file.error_number());
      err << '\n';
      return 2;
    }
  } else if (!out) {
    err << "quarven-batch: the results cannot be written\n";
    return 2;
  }
  // An unusable table is status 2 even if some output was written.
  if (summary.table_unusable) return 2;
  // Error rows give status 1 and a count against all rows.
  if (summary.error_rows > 0) {
    err << "quarven-batch: " << summary.error_rows << " of " << summary.rows
        << " rows are errors\n";
    return 1;
  }
  return 0;
}

}  // namespace quarven::batch
