/*
 * Reports the search's progress on standard error as one line redrawn in place. progress_line
 * captures the start time and holds err and drawn by reference, so both must outlive the returned
 * callback. Each call rewrites the line after a carriage return with the count, the rate and an
 * estimate of the time left. clear_progress_line erases it with the terminal's erase-to-end
 * sequence.
 */
#include "design/progress.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace quarven::design {
namespace {

// 45 s gives "45 s", 600 s "10 min", 5400 s "1.5 h".
std::string duration_text(double seconds) {
  char buffer[64];
  if (seconds < 60) {
    std::snprintf(buffer, sizeof buffer, "%.0f s", seconds);
  } else if (seconds < 3600) {
    std::snprintf(buffer, sizeof buffer, "%.0f min", seconds / 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.1f h", seconds / 3600);
  }
  return buffer;
}

}  // namespace

std::function<void(long long laminates, double done)> progress_line(std::ostream& err,
                                                                    bool& drawn) {
  const auto started = std::chrono::steady_clock::now();
  return [&err, &drawn, started](long long laminates, double done) {
    const double elapsed =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (elapsed < 0.5) return;
    char line[160];
    // The time left assumes a steady rate: 40 s at done 0.2 gives 40 × 0.8 / 0.2 = 160 s, shown as
    // "3 min"; at done 0.001 or below it shows "?". The trailing blanks cover the end of a longer
    // earlier line.
    const double rate = laminates / elapsed;
    std::snprintf(line, sizeof line, "\r%lld laminates, %.0f/s, %s left   ", laminates, rate,
                  done > 0.001 ? duration_text(elapsed * (1 - done) / done).c_str() : "?");
    err << line << std::flush;
    drawn = true;
  };
}

void clear_progress_line(std::ostream& err) {
  err << "\r\033[K" << std::flush;
}

}  // namespace quarven::design
