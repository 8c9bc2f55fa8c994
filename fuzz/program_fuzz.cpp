// The whole run in process: arbitrary console input with arbitrary data
// files. Every input must end in one of the program's own outcomes (the
// dialogue's refusals, a diagnostic with status 1, a regular end with 0),
// never a crash, a sanitizer report or a hang.
//
// Input layout: console input, then optionally "\n=P=\n" PROPERTY bytes,
// "\n=F=\n" FSTRS.DAT bytes, "\n=L=\n" LAMINATE bytes. A file whose part is
// absent does not exist at the start of the run.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "console/program.h"

using namespace quarven;
namespace fs = std::filesystem;

namespace {

int ignore_command(const char*) {
  return 0;
}

void place(const char* name, std::string_view text, size_t marker, size_t end) {
  fs::remove(name);
  if (marker == std::string_view::npos) return;
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out << text.substr(marker + 5, end - (marker + 5));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every run works in one private folder.
  char folder[] = "/tmp/quarven-fuzz-XXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  size_t p = text.find("\n=P=\n");
  size_t f = text.find("\n=F=\n");
  size_t l = text.find("\n=L=\n");
  size_t console_end = std::min({p, f, l, text.size()});
  auto end_of = [&](size_t marker) {
    size_t end = text.size();
    for (size_t other : {p, f, l}) {
      if (other != std::string_view::npos && other > marker && other < end) end = other;
    }
    return end;
  };
  place("PROPERTY", text, p, end_of(p));
  place("FSTRS.DAT", text, f, end_of(f));
  place("LAMINATE", text, l, end_of(l));
  fs::remove("Answer.txt");
  fs::remove("Envelop.txt");

  std::istringstream in{std::string(text.substr(0, console_end))};
  std::ostringstream out;
  std::ostringstream errors;
  LineSource input(in, "LA CONSOLA");
  Console console{input, out, ignore_command};
  int status = run_program(console, errors);
  if (status != 0 && status != 1) std::abort();
  return 0;
}
