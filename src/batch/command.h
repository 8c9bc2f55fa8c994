// The quarven-batch command line: options, material files, the run.
#pragma once

#include <iostream>

namespace quarven::batch {

// Runs the command; returns the exit status: 0 when no row is an error, 1
// when some rows are, 2 for a usage error, unusable material files or an
// unusable table.
int batch_command(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace quarven::batch
