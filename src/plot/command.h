// The command quarven-plot: draws one of the program's result files as a
// self-contained SVG picture.
#pragma once

#include <string>
#include <vector>

#include "records/command_streams.h"

namespace quarven::plot {

// Exit statuses of the command.
constexpr int kPlotDone = 0;
constexpr int kPlotFailed = 1;    // the file could not be read or drawn; nothing written
constexpr int kPlotBadUsage = 2;  // the command line is wrong

// Every option's names, in the order of --help (for the check of the
// documents), and the text of --help.
std::vector<std::vector<std::string>> option_names();
std::string help_text();

// Runs the command with its arguments (the program name left out): help
// goes to `io.out`, every diagnostic as one line to `io.err`.
int run_command(const CommandArguments& args, const CommandStreams& io);

}  // namespace quarven::plot
