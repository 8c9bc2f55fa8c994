// The console of a run: answers come in line by line, records go out.
#pragma once

#include <ostream>

#include "records/free_form.h"

namespace quarven {

struct Console {
  LineSource& input;
  std::ostream& output;
  // Runs a command line typed at the closing pause; the system's command
  // interpreter unless a test or the fuzzer puts something harmless here.
  int (*run_command)(const char* command_line) = nullptr;
};

}  // namespace quarven
