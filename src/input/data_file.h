// The data-file channel: "PROPERTY", "FSTRS.DAT" and "LAMINATE" in the
// working folder, one at a time.
#pragma once

#include <ostream>
#include <sstream>
#include <string>

#include "input/data_contents.h"
#include "records/free_form.h"
#include "records/record_format.h"

namespace quarven {

// A data file opened for reading. A missing file is created empty, so that
// the caller meets an empty file; the content is taken in whole and the file
// closed at once, so nothing stays open while the next question waits.
// A name that is not a plain file, a file of more than 16 MiB, or a file that
// cannot be created or read ends the run with a FatalError naming it.
class DataFileReader {
 public:
  explicit DataFileReader(const char* name);
  DataFileReader(const DataFileReader&) = delete;
  DataFileReader& operator=(const DataFileReader&) = delete;

  LineSource& source() { return source_; }

 private:
  std::istringstream content_;
  LineSource source_;
};

// Replaces the data file's whole content with `content`, never leaving a
// half-written file: the bytes go to a temporary file in the same folder,
// which is then renamed over the data file (over the file a link leads to,
// for a link). An existing file that the user may not write, a name that is
// a folder, a pipe or a device, or any failure on the way ends the run with a
// FatalError naming the file and leaves the file as it was.
void replace_data_file(const char* name, const std::string& content);

// Writes the block that tells why a data file is not used, if it is not;
// returns true when the stage must then be typed.
bool explain_unused_file(ContentRead outcome, std::ostream& out, const RecordFormat& missing_block,
                         const RecordFormat& incompatible_block);

}  // namespace quarven
