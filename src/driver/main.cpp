// quarven: first-ply failure of composite laminates. Takes no arguments;
// the whole problem is asked on the console.
#include <iostream>

#include "driver/program.h"

int main() {
  quarven::LineSource input(std::cin, "LA CONSOLA");
  quarven::Console console{input, std::cout};
  return quarven::run_program(console, std::cerr);
}
