// quarven-design: the stacking sequence that carries every load case best.
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <iostream>

#include "design/command.h"
#include "records/version.h"

namespace {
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
  return quarven::design::design_command(argc, argv, std::cin, std::cout, std::cerr, &interrupted,
                                         ::isatty(STDERR_FILENO) == 1);
}
