// quarven: first-ply failure of composite laminates. The whole problem is
// asked on the console; the one argument taken is --version.
#include <iostream>

#include "console/command.h"
#include "records/version.h"

int main(int argc, char** argv) {
  quarven::use_binary_standard_streams();
  return quarven::console::run_command(quarven::command_arguments(argc, argv),
                                       {std::cin, std::cout, std::cerr});
}
