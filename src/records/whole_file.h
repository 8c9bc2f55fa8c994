// Files written whole or not at all: the output is gathered in a temporary
// file beside the target and renamed over it once complete, so that a
// failed run never leaves a partial file behind.
#pragma once

#include <fstream>
#include <ostream>
#include <string>

namespace quarven {

// A file written whole or not at all: what goes into stream() is written to
// a temporary file in the target's folder, renamed over the target by
// commit() once complete. A device or a pipe (/dev/null, /dev/stdout, a FIFO)
// is written into as it stands: renaming a file over it would replace the
// device itself. Left uncommitted, the temporary file is removed.
class WholeFileWriter {
 public:
  WholeFileWriter() = default;
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;
  ~WholeFileWriter() { discard(); }

  // Creates the temporary file (opens the device); false when it cannot,
  // error_number() saying why.
  bool open(const std::string& path);
  std::ostream& stream() { return stream_; }
  // Closes the file and renames it over the target; false when a write, the
  // closing or the renaming failed (the temporary file removed), with
  // error_number() and renaming() saying why and where.
  bool commit();
  // Removes the temporary file: the target stays as it was.
  void discard();

  bool special() const { return special_; }    // a device or a pipe, written in place
  bool renaming() const { return renaming_; }  // commit failed at the renaming
  int error_number() const { return error_number_; }

 private:
  std::string path_;
  std::string temporary_;
  std::ofstream stream_;
  bool special_ = false;
  bool renaming_ = false;
  int error_number_ = 0;
};

// Writes `bytes` to `path` through a temporary file in the same folder,
// renamed over it when complete: never a half-written file. A device or a
// pipe is written into directly. False (with the reason) on any failure, the
// temporary file removed.
bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error);

// Whether `path` names an existing device or pipe (not a regular file or a
// folder): output is written straight into such a file, never renamed over it.
bool is_special_file(const std::string& path);

}  // namespace quarven
