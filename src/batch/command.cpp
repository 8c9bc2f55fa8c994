#include "batch/command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "batch/batch_run.h"
#include "input/data_contents.h"
#include "records/free_form.h"
#include "records/version.h"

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
    "  --help, --version\n"
    "\n"
    "Input columns (any order, any case): layup (required), criterion, Nxx, Nyy,\n"
    "Nxy, Mxx, Myy, Mxy, stress_free_temperature, service_temperature, moisture,\n"
    "envelope (e.g. Nxx-Nyy), name. Exit status: 0 every row analysed, 1 some rows\n"
    "are errors, 2 usage error or unusable files.\n";

struct Options {
  std::string table = "-";
  std::string output;
  std::string property = "PROPERTY";
  std::string strengths = "FSTRS.DAT";
  std::string envelopes;
  int threads = 0;
};

// A data file taken whole, with a limit: the material files are small.
bool read_small_file(const std::string& name, std::string& bytes, std::string& error) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    error = std::strerror(errno);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "not a regular file";
    return false;
  }
  if (info.st_size > (16 << 20)) {
    error = "larger than 16 MiB";
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  if (!in.good() && !in.eof()) {
    error = "cannot be read";
    return false;
  }
  bytes = content.str();
  return true;
}

// PROPERTY then FSTRS.DAT, read as the console program reads them.
bool read_materials(const Options& options, MaterialSet& set, std::ostream& err) {
  auto refuse = [&](const std::string& name, int line, const std::string& why) {
    err << "quarven-batch: " << name;
    if (line > 0) err << ':' << line;
    err << ": " << why << '\n';
    return false;
  };
  auto p = std::make_unique<LaminateProblem>();
  std::string bytes, error;
  if (!read_small_file(options.property, bytes, error)) return refuse(options.property, 0, error);
  {
    std::istringstream in(bytes);
    LineSource source(in, options.property);
    if (read_property_content(source, *p) != ContentRead::read) {
      if (p->material_count > MAX_MATERIALS) {
        return refuse(options.property, 1,
                      std::to_string(p->material_count) + " materials, at most 5");
      }
      return refuse(options.property, source.line_number(),
                    "not a number, or the file ends before its materials do");
    }
    if (p->material_count < 1) return refuse(options.property, 1, "no materials");
  }
  if (!read_small_file(options.strengths, bytes, error)) {
    return refuse(options.strengths, 0, error);
  }
  {
    std::istringstream in(bytes);
    LineSource source(in, options.strengths);
    const ContentRead outcome = read_strengths_content(source, *p, OnBadValue::report);
    if (outcome == ContentRead::incompatible) {
      return refuse(options.strengths, 1,
                    "strengths written for another number of materials than the " +
                        std::to_string(p->material_count) + " of " + options.property);
    }
    if (outcome != ContentRead::read) {
      return refuse(options.strengths, source.line_number(),
                    "not a number, or the file ends before its strengths do");
    }
  }
  set.count = p->material_count;
  set.materials = p->materials;
  set.strengths = p->strengths;
  const size_t slash = options.property.find_last_of('/');
  set.property_name =
      slash == std::string::npos ? options.property : options.property.substr(slash + 1);
  return true;
}

bool parse_options(int argc, char** argv, Options& options, std::ostream& out, std::ostream& err,
                   int& status) {
  bool table_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string& target) {
      if (i + 1 >= argc) {
        err << "quarven-batch: " << arg << " needs a value\n" << kUsage;
        return false;
      }
      target = argv[++i];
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
    } else if (arg == "-j" || arg.starts_with("-j")) {
      std::string count = arg.size() > 2 ? arg.substr(2) : "";
      if (count.empty() && !value(count)) return false;
      char* end = nullptr;
      const long n = std::strtol(count.c_str(), &end, 10);
      if (count.empty() || *end != '\0' || n < 1 || n > 256) {
        err << "quarven-batch: -j needs a number of threads from 1 to 256, not '" << count << "'\n";
        return false;
      }
      options.threads = static_cast<int>(n);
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

int batch_command(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err) {
  Options options;
  int status = 2;
  if (!parse_options(argc, argv, options, out, err, status)) return status;

  MaterialSet materials;
  if (!read_materials(options, materials, err)) return 2;

  RunSettings settings;
  settings.threads =
      options.threads > 0 ? options.threads : static_cast<int>(std::thread::hardware_concurrency());
  if (settings.threads < 1) settings.threads = 1;
  if (!options.envelopes.empty()) {
    struct stat info {};
    if (::stat(options.envelopes.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
      err << "quarven-batch: " << options.envelopes << ": not a folder\n";
      return 2;
    }
    settings.envelope_folder = options.envelopes;
    if (settings.envelope_folder.back() != '/') settings.envelope_folder += '/';
  }
  settings.progress = ::isatty(STDERR_FILENO) == 1;

  std::ifstream file;
  std::istream* table = &in;
  settings.table_name = options.table == "-" ? "standard input" : options.table;
  if (options.table != "-") {
    struct stat info {};
    if (::stat(options.table.c_str(), &info) != 0) {
      err << "quarven-batch: " << options.table << ": " << std::strerror(errno) << '\n';
      return 2;
    }
    if (S_ISDIR(info.st_mode)) {
      err << "quarven-batch: " << options.table << ": a folder, not a table\n";
      return 2;
    }
    if (S_ISREG(info.st_mode)) settings.table_bytes = info.st_size;
    file.open(options.table, std::ios::binary);
    if (!file) {
      err << "quarven-batch: " << options.table << ": cannot be read\n";
      return 2;
    }
    table = &file;
  }

  // With -o the results are gathered in a temporary file beside the target
  // and renamed over it once complete.
  std::string temporary;
  std::ofstream output_file;
  std::ostream* results = &out;
  if (!options.output.empty()) {
    temporary = options.output + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
      err << "quarven-batch: " << options.output << ": cannot be written: " << std::strerror(errno)
          << '\n';
      return 2;
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    output_file.open(temporary, std::ios::binary | std::ios::trunc);
    results = &output_file;
  }

  const RunSummary summary = run_table(*table, *results, err, materials, settings);
  if (!options.output.empty()) {
    output_file.close();
    if (summary.table_unusable || !output_file) {
      ::unlink(temporary.c_str());
      if (!summary.table_unusable) {
        err << "quarven-batch: " << options.output << ": cannot be written\n";
      }
      return 2;
    }
    if (::rename(temporary.c_str(), options.output.c_str()) != 0) {
      err << "quarven-batch: " << options.output << ": cannot be written: " << std::strerror(errno)
          << '\n';
      ::unlink(temporary.c_str());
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
