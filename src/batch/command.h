// The command quarven-batch: first-ply failure of every laminate of a CSV
// table, one result row per input row.
#pragma once

#include "records/command_streams.h"

namespace quarven::batch {

// Runs the command with its arguments (the program name left out): the
// table from `io.in` when none is named, the results to `io.out` (or the
// file of -o), diagnostics and the progress line (when `io.err_is_terminal`)
// to `io.err`. Returns the exit status: 0 when no row is an error, 1 when
// some rows are, 2 for a usage error, unusable material files or an
// unusable table.
int run_command(const CommandArguments& args, const CommandStreams& io);

}  // namespace quarven::batch
