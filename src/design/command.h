// The quarven-design command line: options, material files, cases, the
// search or the merge of slice results, the results table.
#pragma once

#include <atomic>
#include <iostream>

namespace quarven::design {

// Runs the command; returns the exit status: 0 when a laminate meets the
// required factor, 1 when none does, 2 for usage, material or case errors,
// 130 when `stop` ended the search (nothing is written).
int design_command(int argc, char** argv, std::istream& in, std::ostream& out, std::ostream& err,
                   const std::atomic<bool>* stop = nullptr, bool progress = false);

}  // namespace quarven::design
