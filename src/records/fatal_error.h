// An error that ends the run: a read that cannot be refused met the end of
// its source or a bad value, or a file could not be opened or written. The
// console program catches it, writes the message as one line on standard error and
// ends with exit status 1.
#pragma once

#include <stdexcept>
#include <string>

namespace quarven {

class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace quarven
