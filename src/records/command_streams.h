// The one shape of every command's entry point: it takes its arguments (the
// program's name left out) and its standard streams, and returns the exit
// status. The `main` of each command only builds these and calls it, so that
// tests and other programs run a command in the same process.
#pragma once

#include <atomic>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace quarven {

using CommandArguments = std::vector<std::string>;

struct CommandStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // Set from outside (an interrupt) to ask a long command to end cleanly;
  // null: never asked.
  const std::atomic<bool>* stop = nullptr;
  // Standard error is a terminal: a long command draws its progress there.
  bool err_is_terminal = false;
};

// The arguments of `main`, without the program's name.
inline CommandArguments command_arguments(int argc, char** argv) {
  return argc > 1 ? CommandArguments(argv + 1, argv + argc) : CommandArguments();
}

}  // namespace quarven
