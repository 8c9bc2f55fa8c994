/*
 * Answers --version only when it is the sole argument; with any other arguments the console
 * dialogue runs on lines read from the input stream.
 */
#include "console/command.h"

#include "console/program.h"
#include "records/version.h"

namespace quarven::console {

int run_command(const CommandArguments& args, const CommandStreams& io) {
  if (args.size() == 1 && args.front() == "--version") {
    io.out << version_line("quarven");
    return 0;
  }
  LineSource input(io.in, "LA CONSOLA");
  Console console{input, io.out};
  return run_program(console, io.err);
}

}  // namespace quarven::console
