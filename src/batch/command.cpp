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
#include "records/csv.h"
#include "records/version.h"
#include "records/whole_file.h"
#include "tables/material_files.h"
#include "tables/table_options.h"

namespace quarven::batch {
namespace {

constexpr const char* kUsage =
    "usage: quarven-batch [OPTIONS] [TABLE.csv]\n"
    "Analyses every row of a CSV table of laminates (standard input when no file\n"
    "or '-') and writes one result row per input row as CSV.\n"
    "\n"
    "  -o FILE            write the results to FILE (complete or not at all)\n"
    "  --property FILE    materials in PROPERTY format (default: PROPERTY)\n"
    "  --strengths FILE   strengths in FSTRS.DAT format (default: FSTRS.DAT)\n"
    "  --materials FILE   a material library: names in the layup and material\n"
    "                     columns are looked up there, then in the shipped one\n"
    "  --write-console-files NAME[,NAME...]\n"
    "                     write the named materials as the console's PROPERTY and\n"
    "                     FSTRS.DAT (the --property and --strengths files) and stop\n"
    "  --write-library FILE\n"
    "                     write the materials of PROPERTY and FSTRS.DAT as a\n"
    "                     material library FILE and stop\n"
    "  -j N               worker threads (default: every core)\n"
    "  --envelopes DIR    folder of the envelope files (default: the working folder)\n"
    "  --events DIR       write each last-ply row's events into DIR/NAME.csv\n"
    "  --csv-format F     comma, or semicolon (decimal commas); default: semicolon\n"
    "                     when the header line has semicolons and no comma\n"
    "  --help, --version\n"
    "\n"
    "Input columns (any order, any case): layup (required), criterion, Nxx, Nyy,\n"
    "Nxy, Mxx, Myy, Mxy, stress_free_temperature, service_temperature, moisture,\n"
    "envelope (e.g. Nxx-Nyy), name, analysis (first-ply or last-ply), degradation,\n"
    "material (a number or a library name, for the plies the layup leaves unnamed);\n"
    "plate_a, plate_b (a plate's sides: its buckling under Nxx, Nyy, Nxy),\n"
    "buckling (orthotropic or ritz). Exit status: 0 every row analysed, 1 some\n"
    "rows are errors, 2 usage error or unusable files.\n";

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

bool parse_options(const CommandArguments& args, Options& options, std::ostream& out,
                   std::ostream& err, int& status) {
  bool table_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&](std::string& target) {
      if (i + 1 >= args.size()) {
        err << "quarven-batch: " << arg << " needs a value\n" << kUsage;
        return false;
      }
      target = args[++i];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      out << kUsage;
      status = 0;
      return false;
    }
    if (arg == "--version") {
      out << version_line("quarven-batch");
      status = 0;
      return false;
    }
    status = 2;
    if (arg == "-o") {
      if (!value(options.output)) return false;
    } else if (arg == "--property") {
      if (!value(options.property)) return false;
      options.console_files_named = true;
    } else if (arg == "--strengths") {
      if (!value(options.strengths)) return false;
      options.console_files_named = true;
    } else if (arg == "--materials") {
      if (!value(options.library.emplace())) return false;
    } else if (arg == "--write-console-files") {
      if (!value(options.console_names.emplace())) return false;
    } else if (arg == "--write-library") {
      if (!value(options.library_output.emplace())) return false;
    } else if (arg == "--envelopes") {
      if (!value(options.envelopes)) return false;
    } else if (arg == "--events") {
      if (!value(options.events.emplace())) return false;
    } else if (arg == "--csv-format") {
      std::string name;
      if (!value(name)) return false;
      options.dialect = csv_dialect_named(name);
      if (!options.dialect) {
        err << "quarven-batch: --csv-format is " << csv_dialect_refusal(name) << '\n';
        return false;
      }
    } else if (arg == "-j" || arg.starts_with("-j")) {
      std::string count = arg.size() > 2 ? arg.substr(2) : "";
      if (count.empty() && !value(count)) return false;
      const std::optional<int> threads = tables::read_thread_count(count);
      if (!threads) {
        err << "quarven-batch: -j needs a number of threads from 1 to 256, not '" << count << "'\n";
        return false;
      }
      options.threads = *threads;
    } else if (arg != "-" && arg.starts_with("-")) {
      err << "quarven-batch: unknown option " << arg << "\n" << kUsage;
      return false;
    } else if (table_given) {
      err << "quarven-batch: one table at a time (" << options.table << ", " << arg << ")\n";
      return false;
    } else {
      options.table = arg;
      table_given = true;
    }
  }
  return true;
}

// Writes a file that does not exist yet, complete or not at all.
bool write_new_file(const std::string& path, const std::string& bytes, std::ostream& err) {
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
  const auto materials = tables::library_of_console_files(set, UnitSystem::mpa_mm);
  if (!write_new_file(*options.library_output, material_library_text(materials), err)) return 2;
  err << "quarven-batch: " << *options.library_output << ": " << materials.size()
      << (materials.size() == 1 ? " material" : " materials")
      << " declared in MPa mm; change their units column to psi in if " << options.property
      << " holds psi and inches\n";
  return 0;
}

}  // namespace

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
    materials.library = &library;
  }
  if (options.console_names && options.library_output) {
    err << "quarven-batch: --write-console-files and --write-library: one at a time\n";
    return 2;
  }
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
  if (options.events && !folder(*options.events, settings.events_folder.emplace())) return 2;
  settings.progress = io.err_is_terminal;
  settings.dialect = options.dialect;

  std::ifstream file;
  std::istream* table = &io.in;
  settings.table_name = options.table == "-" ? "standard input" : options.table;
  if (options.table != "-") {
    std::string problem;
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
      if (!output_file.special()) err << ": " << std::strerror(output_file.error_number());
      err << '\n';
      return 2;
    }
    results = &output_file.stream();
  }

  const RunSummary summary = run_table(*table, *results, err, materials, settings);
  if (!options.output.empty()) {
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
  if (summary.table_unusable) return 2;
  if (summary.error_rows > 0) {
    err << "quarven-batch: " << summary.error_rows << " of " << summary.rows
        << " rows are errors\n";
    return 1;
  }
  return 0;
}

}  // namespace quarven::batch
