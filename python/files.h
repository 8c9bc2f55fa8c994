// Files the module writes: whole or not at all, as the commands write them.
#pragma once

#include <string>

namespace quarven::python {

// Writes `bytes` to `path` whole or not at all; an OSError naming the file
// when it cannot be written.
void write_file(const std::string& path, const std::string& bytes);

}  // namespace quarven::python
