// Whole-program runs for the end-to-end tests: the real executables, a
// scripted console input, a temporary working folder. Each run is made by an
// ordinary user, also when the suite runs as the superuser (see
// support/unprivileged.h), so that file permissions bind the program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/working_folder.h"

namespace quarven::e2e {

struct RunResult {
  std::string output;  // everything written to standard output
  std::string errors;  // everything written to standard error
  int exit_status = -1;
  bool timed_out = false;
};

// A fresh, empty working folder, removed when the object goes.
using TempFolder = testing_support::WorkingFolder;

// Runs build/quarven in `folder` with `console_input` as its standard input
// (the bytes exactly; each line should end with "\n"). A run that has not
// ended after `timeout_seconds` is killed and reported as timed out.
RunResult run_quarven(const std::filesystem::path& folder, const std::string& console_input,
                      double timeout_seconds = 5.0);

// Runs build/quarven-plot in `folder` with the arguments and an empty
// standard input.
RunResult run_quarven_plot(const std::filesystem::path& folder,
                           const std::vector<std::string>& args, double timeout_seconds = 5.0);

// Runs any executable (quarven-batch, a shell) in `folder` with the
// arguments and `input` as its standard input.
RunResult run_executable(const std::string& executable, const std::vector<std::string>& args,
                         const std::filesystem::path& folder, const std::string& input,
                         double timeout_seconds = 20.0);

// Path of the folder of example data files.
std::filesystem::path examples_folder();

}  // namespace quarven::e2e
