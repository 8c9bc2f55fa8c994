// quarven: first-ply failure of composite laminates. The whole problem is
// asked on the console; the one argument taken is --version.
#include <iostream>
#include <string_view>

#include "console/program.h"
#include "records/version.h"

int main(int argc, char** argv) {
  quarven::use_binary_standard_streams();
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << quarven::version_line("quarven");
    return 0;
  }
  quarven::LineSource input(std::cin, "LA CONSOLA");
  quarven::Console console{input, std::cout};
  return quarven::run_program(console, std::cerr);
}
