/*
 * Reads the settings every table command shares: the -j thread count, the number of workers it
 * yields, and the opening of a named table. The path is stat-ed before the stream is opened, so
 * that a missing path and a folder each get their own message.
 */
#include "tables/table_options.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace quarven::tables {

std::optional<int> read_thread_count(const std::string& text) {
  char* end = nullptr;
  const long n = std::strtol(text.c_str(), &end, 10);
  // An overflow gives LONG_MAX and a trailing blank leaves `end` on it, so both are refused.
  if (text.empty() || *end != '\0' || n < 1 || n > 256) return std::nullopt;
  return static_cast<int>(n);
}

int worker_threads(int requested) {
  if (requested > 0) return requested;
  const int cores = static_cast<int>(std::thread::hardware_concurrency());
  return cores < 1 ? 1 : cores;
}

TableOpening open_table(const std::string& name, std::ifstream& file, long long& bytes,
                        std::string& problem) {
  bytes = -1;
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    problem = name + ": " + std::strerror(errno);
    return TableOpening::missing;
  }
  if (S_ISDIR(info.st_mode)) {
    problem = name + ": a folder, not a table";
    return TableOpening::folder;
  }
  if (S_ISREG(info.st_mode)) bytes = info.st_size;
  file.open(name, std::ios::binary);
  if (!file) {
    // Kept while the message is built, which may change errno.
    const int cause = errno;
    problem = name + ": cannot be read";
    errno = cause;
    return TableOpening::unreadable;
  }
  return TableOpening::opened;
}

}  // namespace quarven::tables
