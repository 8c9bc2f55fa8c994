#include "records/version.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

namespace quarven {

std::string_view program_version() {
  return QUARVEN_VERSION;
}

std::string version_line(std::string_view command) {
  std::string line(command);
  line += ' ';
  line += program_version();
  line += '\n';
  return line;
}

void use_binary_standard_streams() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

}  // namespace quarven
