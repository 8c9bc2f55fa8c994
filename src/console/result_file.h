// The result files of the working folder, "Answer.txt" and "Envelop.txt".
#pragma once

#include <string>
#include <string_view>

namespace quarven {

// A result file ("Answer.txt", "Envelop.txt"): created when absent, otherwise
// emptied, so that afterwards it holds only this run's records. The content
// is built in memory and written in one go.
class ResultFile {
 public:
  // Opens the file for writing from its beginning; a file that cannot be
  // opened (a folder of that name, no permission, a named pipe that nobody
  // reads) ends the run with a FatalError naming it.
  explicit ResultFile(std::string_view name);
  ~ResultFile();
  ResultFile(const ResultFile&) = delete;
  ResultFile& operator=(const ResultFile&) = delete;

  // Writes the whole content and closes the file; a failed write or close
  // ends the run with a FatalError naming the file.
  void write_and_close(std::string_view content);

 private:
  std::string name_;
  int fd_ = -1;
};

}  // namespace quarven
