// The progress line quarven-batch draws on a terminal while it runs: rows
// done, the rate, and the time left when the table's size is known.
#pragma once

#include <chrono>
#include <ostream>

namespace quarven::batch {

class ProgressLine {
 public:
  // `shown` false: the line is never drawn. `total_bytes` the table's size,
  // or not positive when unknown.
  ProgressLine(std::ostream& out, bool shown, long long total_bytes)
      : out_(out), shown_(shown), total_bytes_(total_bytes), start_(Clock::now()) {}

  // Redraws the line, at most four times a second.
  void show(long rows, long long bytes_read);
  // Erases the line, if it was ever drawn.
  void clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::ostream& out_;
  bool shown_;
  long long total_bytes_;
  Clock::time_point start_;
  Clock::time_point last_;
  bool drawn_ = false;
};

}  // namespace quarven::batch
