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
    "  -j N               worker threads (default: every core)\n"
    "  --envelopes DIR    folder of the envelope files (default: the working folder)\n"
    "  --events DIR       write each last-ply row's events into DIR/NAME.csv\n"
    "  --csv-format F     comma, or semicolon (decimal commas); default: semicolon\n"
    "                     when the header line has semicolons and no comma\n"
    "  --help, --version\n"
    "\n"
    "Input columns (any order, any case): layup (required), criterion, Nxx, Nyy,\n"
    "Nxy, Mxx, Myy, Mxy, stress_free_temperature, service_temperature, moisture,\n"
    "envelope (e.g. Nxx-Nyy), name, analysis (first-ply or last-ply), degradation;\n"
    "plate_a, plate_b (a plate's sides: its buckling under Nxx, Nyy, Nxy),\n"
    "buckling (orthotropic or ritz); required (the factor of margin_of_safety,\n"
    "default 1). Exit status: 0 every row analysed, 1 some rows are errors,\n"
    "2 usage error or unusable files.\n";

struct Options {
  std::string table = "-";
  std::string output;
  std::string property = tables::kPropertyFile;
  std::string strengths = tables::kStrengthsFile;
  std::string envelopes;
  std::optional<std::string> events;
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
    } else if (arg == "--strengths") {
      if (!value(options.strengths)) return false;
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

}  // namespace

int run_command(const CommandArguments& args, const CommandStreams& io) {
  std::ostream& out = io.out;
  std::ostream& err = io.err;
  Options options;
  int status = 2;
  if (!parse_options(args, options, out, err, status)) return status;

  tables::MaterialSet materials;
  std::string material_error;
  if (!tables::read_material_files(options.property, options.strengths, materials,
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
