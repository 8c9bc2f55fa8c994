// A data file taken whole, with a limit (16 MiB): material, laminate, layup
// and library files are small.
#pragma once

#include <string>

namespace quarven {

// False with the reason ("not a regular file", the system's message) when
// the file cannot be read.
bool read_small_file(const std::string& name, std::string& bytes, std::string& error);

}  // namespace quarven
