// Runs a test inside a fresh empty folder: the program reads and writes its
// data and result files in the working folder.
#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace quarven::testing_support {

class WorkingFolder {
 public:
  WorkingFolder() : previous_(std::filesystem::current_path()) {
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() /
            ("quarven-test-" + std::to_string(seed()) + std::to_string(seed()));
    std::filesystem::create_directory(path_);
    std::filesystem::current_path(path_);
  }
  ~WorkingFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace quarven::testing_support
