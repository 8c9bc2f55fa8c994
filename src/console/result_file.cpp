#include "console/result_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "records/fatal_error.h"

namespace quarven {

ResultFile::ResultFile(std::string_view name) : name_(name) {
  // Opened without waiting: a named pipe that nobody reads would otherwise
  // hold the run at the open for ever. One that is read is written as usual.
  fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd_ < 0) throw FatalError("NO SE PUEDE ABRIR EL ARCHIVO \"" + name_ + "\"");
  int flags = ::fcntl(fd_, F_GETFL);
  if (flags == -1 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) == -1) {
    ::close(fd_);
    throw FatalError("NO SE PUEDE ABRIR EL ARCHIVO \"" + name_ + "\"");
  }
}

ResultFile::~ResultFile() {
  if (fd_ >= 0) ::close(fd_);
}

void ResultFile::write_and_close(std::string_view content) {
  bool written = true;
  while (!content.empty()) {
    ssize_t done = ::write(fd_, content.data(), content.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      written = false;
      break;
    }
    content.remove_prefix(static_cast<size_t>(done));
  }
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) written = false;
  if (!written) throw FatalError("NO SE PUEDE ESCRIBIR EL ARCHIVO \"" + name_ + "\"");
}

}  // namespace quarven
