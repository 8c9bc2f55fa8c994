// The command quarven-batch: first-ply failure of every laminate of a CSV
// table, one result row per input row.
#pragma once

#include <string>
#include <vector>

#include "records/command_streams.h"

namespace quarven::batch {

// Every option's names, in the order of --help (for the check of the
// documents), and the text of --help.
std::vector<std::vector<std::string>> option_names();
std::string help_text();
// Every column of a table that the command reads (any other is copied).
std::vector<std::string> input_columns();

// Runs the command with its arguments (the program name left out): the
// table from `io.in` when none is named, the results to `io.out` (or the
// file of -o), diagnostics and the progress line (when `io.err_is_terminal`)
// to `io.err`. Returns the exit status: 0 when no row is an error, 1 when
// some rows are, 2 for a usage error, unusable material files or an
// unusable table.
int run_command(const CommandArguments& args, const CommandStreams& io);

}  // namespace quarven::batch
