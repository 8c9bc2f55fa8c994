/*
 * Draws a one-line progress report that keeps overwriting itself: each draw starts with a carriage
 * return and ends with the erase-to-end-of-line escape, and clear() blanks the line once the run
 * is over.
 */
#include "batch/progress_line.h"

#include <cstddef>
#include <cstdio>

namespace quarven::batch {

void ProgressLine::show(long rows, long long bytes_read) {
  if (!shown_) return;
  const Clock::time_point now = Clock::now();
  // The first draw always goes through; after that, a draw is skipped until 250 ms have passed
  // since the last one.
  if (drawn_ && now - last_ < std::chrono::milliseconds(250)) return;
  last_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  const double rate = seconds > 0 ? rows / seconds : 0;
  char line[160];
  int n = std::snprintf(line, sizeof line, "\rquarven-batch: %ld rows, %.0f rows/s", rows, rate);
  if (total_bytes_ > 0 && bytes_read > 0 && seconds > 0.5) {
    // Time left scales the elapsed time by the bytes remaining over the bytes read: 10 s for 2 MB
    // of an 8 MB table gives 30 s, printed as 0:30.
    const double left = seconds * double(total_bytes_ - bytes_read) / double(bytes_read);
    const long s = left > 0 ? static_cast<long>(left + 0.5) : 0;
    n += std::snprintf(line + n, sizeof line - size_t(n), ", %ld:%02ld left", s / 60, s % 60);
  }
  out_ << line << "\033[K" << std::flush;
  drawn_ = true;
}

void ProgressLine::clear() {
  if (drawn_) out_ << "\r\033[K" << std::flush;
}

}  // namespace quarven::batch
