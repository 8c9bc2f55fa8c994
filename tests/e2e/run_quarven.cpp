/*
 * Starts the real executables as child processes for the end-to-end tests. The three public
 * runners all pass through run_program, which writes the console input to a file under the working
 * folder and forks. The child moves into the folder, sends its standard streams to files there,
 * drops to the unprivileged user and runs the program from an already opened descriptor. The
 * parent waits for the child's end against a deadline, then reads back both output files and
 * removes their folder.
 */
#include "run_quarven.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/unprivileged.h"

extern char** environ;

namespace quarven::e2e {
namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The exit statuses 126 and 127 are chosen by the child itself when it cannot set up or start the
// program, and the caller sees them like any status of the program.
RunResult run_program(const char* executable, const std::vector<std::string>& args,
                      const fs::path& folder, const std::string& console_input,
                      double timeout_seconds) {
  // The console streams go through files: no pipe can fill up and block.
  fs::path io = folder / ".e2e-io";
  fs::create_directories(io);
  {
    std::ofstream in(io / "stdin", std::ios::binary | std::ios::trunc);
    in << console_input;
  }
  testing_support::hand_over(folder);
  // The user ids are looked up before the fork, so the child only has to switch to them.
  const testing_support::UserIds user = testing_support::unprivileged_user();
  // argv[0] is the executable path, and the other pointers borrow from `args`, which lives until
  // this call returns.
  std::vector<char*> argv = {const_cast<char*>(executable)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    if (chdir(folder.c_str()) != 0) _exit(126);
    int in = open((io / "stdin").c_str(), O_RDONLY);
    int out = open((io / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    int err = open((io / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Opened before the rights go: the unprivileged user may have no way
    // through the folders above the build, only the right to run the file.
    int program = open(executable, O_RDONLY | O_CLOEXEC);
    if (program < 0) _exit(127);
    if (!testing_support::drop_privileges(user)) _exit(testing_support::kCannotDropPrivileges);
    fexecve(program, argv.data(), environ);
    _exit(127);
  }
  RunResult result;
  // The limit is counted in microseconds, so 5.0 seconds becomes a deadline 5,000,000 microseconds
  // from now.
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::microseconds(static_cast<long long>(timeout_seconds * 1e6));
  int status = 0;
  while (true) {
    // WNOHANG returns at once, so the loop checks the deadline about once a millisecond until the
    // child has ended.
    pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      result.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A child ended by a signal, including the SIGKILL of a timeout, leaves exit_status at its
  // default of -1.
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  result.output = slurp(io / "stdout");
  result.errors = slurp(io / "stderr");
  // Removing the I/O folder leaves in the working folder only what the program itself made.
  fs::remove_all(io);
  return result;
}

}  // namespace

RunResult run_quarven(const fs::path& folder, const std::string& console_input,
                      double timeout_seconds) {
  return run_program(QUARVEN_EXE, {}, folder, console_input, timeout_seconds);
}

RunResult run_quarven_plot(const fs::path& folder, const std::vector<std::string>& args,
                           double timeout_seconds) {
  return run_program(QUARVEN_PLOT_EXE, args, folder, "", timeout_seconds);
}

RunResult run_executable(const std::string& executable, const std::vector<std::string>& args,
                         const fs::path& folder, const std::string& input, double timeout_seconds) {
  return run_program(executable.c_str(), args, folder, input, timeout_seconds);
}

fs::path examples_folder() {
  return QUARVEN_EXAMPLES_DIR;
}

}  // namespace quarven::e2e
