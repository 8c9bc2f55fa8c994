// What every table command (quarven-batch, quarven-design) reads the same
// way: the material files' default names, the worker threads of -j, and the
// table named on the command line.
#pragma once

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace quarven::tables {

// The material files read when --property and --strengths name none.
inline constexpr const char* kPropertyFile = "PROPERTY";
inline constexpr const char* kStrengthsFile = "FSTRS.DAT";

// -j's value: a number of worker threads from 1 to 256 (blanks before it
// and a '+' taken, as strtol takes them); nothing for any other text.
std::optional<int> read_thread_count(const std::string& text);

// The worker threads of a run: `requested` (-j), or one for every core when 0.
int worker_threads(int requested);

// How opening a named table ended; `problem` says it as quarven-batch does.
enum class TableOpening {
  opened,
  missing,     // "NAME: No such file or directory" (what stat says)
  folder,      // "NAME: a folder, not a table"
  unreadable,  // "NAME: cannot be read" (errno as the failed opening left it)
};

// Opens the table `name` (not standard input) for reading; `bytes` is its
// size when it is a regular file, else -1.
TableOpening open_table(const std::string& name, std::ifstream& file, long long& bytes,
                        std::string& problem);

}  // namespace quarven::tables
