// The command quarven-plot: draws one of the program's result files as a
// self-contained SVG picture.
#pragma once

#include "records/command_streams.h"

namespace quarven::plot {

// Exit statuses of the command.
constexpr int kPlotDone = 0;
constexpr int kPlotFailed = 1;    // the file could not be read or drawn; nothing written
constexpr int kPlotBadUsage = 2;  // the command line is wrong

// Runs the command with its arguments (the program name left out): help
// goes to `io.out`, every diagnostic as one line to `io.err`.
int run_command(const CommandArguments& args, const CommandStreams& io);

}  // namespace quarven::plot
