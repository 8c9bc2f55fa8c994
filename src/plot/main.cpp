// quarven-plot: draws "Envelop.txt" or "Answer.txt" as an SVG picture.
#include <iostream>

#include "plot/command.h"
#include "records/command_line.h"
#include "records/version.h"

int main(int argc, char** argv) {
  quarven::use_binary_standard_streams();
  return quarven::run_guarded("quarven-plot", std::cerr, [&] {
    return quarven::plot::run_command(quarven::command_arguments(argc, argv),
                                      {std::cin, std::cout, std::cerr});
  });
}
