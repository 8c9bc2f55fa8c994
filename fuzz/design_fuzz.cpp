// Arbitrary bytes as a quarven-design run: the first line the options (split
// at blanks), the rest the table of load cases on standard input. Every run
// must end with a known exit status; a refusal is one line on standard
// error and nothing on standard output. A search still running after a short
// while is stopped, as Ctrl-C stops it.
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "design/command.h"

namespace {

// The example carbon/epoxy, in a folder of its own that the runs work in.
void enter_material_folder() {
  char folder[] = "/tmp/quarven-design-fuzz-XXXXXX";
  if (::mkdtemp(folder) == nullptr || ::chdir(folder) != 0) std::abort();
  std::ofstream("PROPERTY", std::ios::binary)
      << "           1\r\n   181000.0       10300.00      0.2800000       7170.000      "
         "0.2000000E-07\r\n  0.2250000E-04  0.0000000E+00  0.6000000E-02  0.1250000    \r\n";
  std::ofstream("FSTRS.DAT", std::ios::binary)
      << "           1\r\n   1500.000       1500.000       40.00000       246.0000       "
         "68.00000    \r\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  enter_material_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = text.find('\n');
  const std::string options = text.substr(0, line_end);
  const std::string cases = line_end == std::string::npos ? "" : text.substr(line_end + 1);

  quarven::CommandArguments args;
  std::istringstream words(options);
  for (std::string word; words >> word && args.size() < 39;) {
    if (word == "-o") {  // nothing is written into the folder
      words >> word;
      continue;
    }
    args.push_back(word);
  }

  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  std::thread watch([&] {
    std::unique_lock lock(mutex);
    if (!ended.wait_for(lock, std::chrono::milliseconds(50), [&] { return done; })) stop = true;
  });
  std::istringstream in(cases);
  std::ostringstream out, err;
  quarven::CommandStreams io{in, out, err};
  io.stop = &stop;
  const int status = quarven::design::run_command(args, io);
  {
    std::lock_guard lock(mutex);
    done = true;
  }
  ended.notify_one();
  watch.join();

  if (status != 0 && status != 1 && status != 2 && status != 130) std::abort();
  if (status == 2) {
    // Warnings of misspelt columns may come first; the refusal is one line.
    std::string e = err.str();
    for (size_t at = e.find(": did you mean '"); at != std::string::npos;
         at = e.find(": did you mean '")) {
      const size_t end = e.find('\n', at);
      if (end == std::string::npos) std::abort();
      e.erase(0, end + 1);
    }
    if (!out.str().empty() || e.empty() || e.back() != '\n') std::abort();
    if (e.find('\n') != e.size() - 1) std::abort();
  }
  if (status == 130 && !out.str().empty()) std::abort();
  return 0;
}
