// Whole-program runs for the end-to-end tests: the real executable, a
// scripted console input, a temporary working folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace quarven::e2e {

struct RunResult {
  std::string output;  // everything written to standard output
  std::string errors;  // everything written to standard error
  int exit_status = -1;
  bool timed_out = false;
};

// A fresh, empty working folder, removed when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write_file(const std::string& name, const std::string& bytes) const;
  std::string read_file(const std::string& name) const;
  bool has_file(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// Runs build/quarven in `folder` with `console_input` as its standard input
// (the bytes exactly; each line should end with "\n"). A run that has not
// ended after `timeout_seconds` is killed and reported as timed out.
RunResult run_quarven(const std::filesystem::path& folder, const std::string& console_input,
                      double timeout_seconds = 5.0);

// Path of the folder of example data files.
std::filesystem::path examples_folder();

}  // namespace quarven::e2e

namespace quarven::e2e {

// Runs `executable` with `args` in `folder`, `input` as its standard input;
// as run_quarven otherwise.
RunResult run_executable(const std::string& executable, const std::vector<std::string>& args,
                         const std::filesystem::path& folder, const std::string& input,
                         double timeout_seconds = 20.0);

}  // namespace quarven::e2e
