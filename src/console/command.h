// The console program quarven: the whole problem asked in a dialogue on the
// console, one analysis, its result file. The one argument taken is
// --version.
#pragma once

#include "records/command_streams.h"

namespace quarven::console {

// Runs the program with its arguments (the program name left out): 0 at
// every regular end, 1 after a diagnostic on `io.err` for an error that ends
// the run.
int run_command(const CommandArguments& args, const CommandStreams& io);

}  // namespace quarven::console
