// The command line of quarven-design: its options, read into what the
// search, the merge and the results table need.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "records/command_streams.h"
#include "records/csv.h"
#include "search/search.h"
#include "tables/table_options.h"

namespace quarven::design {

// The start of every message the command writes on standard error.
inline constexpr const char* kName = "quarven-design: ";

struct Options {
  std::vector<std::string> inputs;
  std::string output;
  std::string property = tables::kPropertyFile;
  std::string strengths = tables::kStrengthsFile;
  std::string layups;
  std::string material_name;           // --material NAME: a library's material for every ply
  std::optional<std::string> library;  // --materials
  std::string criterion = "tsai-wu";
  float required = 1;
  int top = 1;
  bool top_given = false;
  bool count = false;  // say how many laminates were analysed
  int threads = 0;
  bool merge = false;
  std::optional<CsvDialect> dialect;  // nothing: guessed from each table's header
  search::Family family;
  search::Settings settings;
};

// A whole number from `low` to `high`, the whole text (no sign, no blank).
bool read_count(const std::string& text, long low, long high, long& value);

// Every option's names, in the order of --help (for the check of the
// documents), and the text of --help.
std::vector<std::vector<std::string>> option_names();
std::string help_text();
// Every column of a table of load cases that the command reads (any other
// is left alone).
std::vector<std::string> case_columns();

// Reads the options; false with `status` set when the command ends here
// (0 after --help or --version, 2 after a diagnostic on `err`).
bool parse_options(const CommandArguments& args, Options& o, std::ostream& out, std::ostream& err,
                   int& status);

}  // namespace quarven::design
