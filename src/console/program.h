// The run from start to end: banner, dialogue, preparation, one analysis,
// and the pause that ends it.
#pragma once

#include <ostream>

#include "problem/problem.h"
#include "records/console.h"

namespace quarven {

// Runs one problem on the console. Returns the exit status: 0 at every
// regular end, 1 after a diagnostic on `errors` for an error that ends the run.
int run_program(Console& console, std::ostream& errors);

// The closing pause: the prompt, then one line; an empty line (or the end of
// the console input) ends it, any other line is run by the command
// interpreter and the prompt comes again.
void pause_and_stop(Console& console);

}  // namespace quarven
