// The program's version, the one its releases carry, and the line every
// command prints for --version.
#pragma once

#include <string>
#include <string_view>

namespace quarven {

// "0.1": the project's version as the build was configured.
std::string_view program_version();

// "quarven-batch 0.1\n": the command's name and the version.
std::string version_line(std::string_view command);

// Standard input, output and error carry bytes unchanged: a record written
// with CR LF reaches a file or a pipe as CR LF on every system (a Windows C
// library would otherwise turn each LF into CR LF once more).
void use_binary_standard_streams();

}  // namespace quarven
