// quarven-design: the stacking sequence that carries every load case best.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>

#include "design/command.h"
#include "records/command_line.h"
#include "records/version.h"

namespace {
// Set by the SIGINT and SIGTERM handler and given to the command as io.stop, so a running search
// can end early.
std::atomic<bool> interrupted{false};
extern "C" void on_interrupt(int) {
  interrupted = true;
}
}  // namespace

int main(int argc, char** argv) {
  quarven::use_binary_standard_streams();
  std::ios::sync_with_stdio(false);
  std::signal(SIGINT, on_interrupt);
  std::signal(SIGTERM, on_interrupt);
  quarven::CommandStreams io{std::cin, std::cout, std::cerr};
  io.stop = &interrupted;
  // The progress line is drawn only when standard error is a terminal.
  io.err_is_terminal = ::isatty(STDERR_FILENO) == 1;
  return quarven::run_guarded("quarven-design", std::cerr, [&] {
    return quarven::design::run_command(quarven::command_arguments(argc, argv), io);
  });
}
