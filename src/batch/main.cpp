// quarven-batch: first-ply failure of every laminate of a CSV table.
#include <unistd.h>

#include <iostream>

#include "batch/command.h"
#include "records/command_line.h"
#include "records/version.h"

int main(int argc, char** argv) {
  quarven::use_binary_standard_streams();
  // Unties the C++ streams from C stdio so they buffer on their own; C stdio output must not be
  // mixed with them from here on.
  std::ios::sync_with_stdio(false);
  quarven::CommandStreams io{std::cin, std::cout, std::cerr};
  // isatty returns 1 only when standard error is a terminal; a redirected error stream gives
  // false.
  io.err_is_terminal = ::isatty(STDERR_FILENO) == 1;
  return quarven::run_guarded("quarven-batch", std::cerr, [&] {
    return quarven::batch::run_command(quarven::command_arguments(argc, argv), io);
  });
}
