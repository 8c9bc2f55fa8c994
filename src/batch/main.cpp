// quarven-batch: first-ply failure of every laminate of a CSV table.
#include <iostream>

#include "batch/command.h"
#include "records/version.h"

int main(int argc, char** argv) {
  quarven::use_binary_standard_streams();
  std::ios::sync_with_stdio(false);
  return quarven::batch::batch_command(argc, argv, std::cin, std::cout, std::cerr);
}
