// quarven-plot: draws "Envelop.txt" or "Answer.txt" as an SVG picture.
#include <iostream>
#include <string>
#include <vector>

#include "plot/plot_command.h"
#include "records/version.h"

int main(int argc, char** argv) {
  quarven::use_binary_standard_streams();
  std::vector<std::string> args(argv + 1, argv + argc);
  return quarven::plot::run_plot(args, std::cout, std::cerr);
}
