// The quarven-design command line: options, material files, cases, the
// search or the merge of slice results, the results table.
#pragma once

#include "records/command_streams.h"

namespace quarven::design {

// Runs the command with its arguments (the program name left out); returns
// the exit status: 0 when a laminate meets the required factor, 1 when none
// does, 2 for usage, material or case errors, 130 when `io.stop` ended the
// search (nothing is written). The search's progress is drawn on `io.err`
// when it is a terminal.
int run_command(const CommandArguments& args, const CommandStreams& io);

}  // namespace quarven::design
