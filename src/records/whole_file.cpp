#include "records/whole_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace quarven {

bool is_special_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool WholeFileWriter::open(const std::string& path) {
  discard();
  path_ = path;
  renaming_ = false;
  special_ = is_special_file(path);
  if (special_) {
    stream_.open(path, std::ios::binary);
  } else {
    temporary_ = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary_.data());
    if (fd < 0) {
      error_number_ = errno;
      temporary_.clear();
      return false;
    }
    ::fchmod(fd, 0644);
    ::close(fd);
    stream_.open(temporary_, std::ios::binary | std::ios::trunc);
  }
  if (!stream_) {
    error_number_ = errno;
    discard();
    return false;
  }
  return true;
}

bool WholeFileWriter::commit() {
  errno = 0;
  stream_.close();
  if (!stream_) {
    error_number_ = errno != 0 ? errno : EIO;
    discard();
    return false;
  }
  if (!temporary_.empty() && ::rename(temporary_.c_str(), path_.c_str()) != 0) {
    error_number_ = errno;
    renaming_ = true;
    discard();
    return false;
  }
  temporary_.clear();
  return true;
}

void WholeFileWriter::discard() {
  if (stream_.is_open()) stream_.close();
  stream_.clear();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

bool write_whole_file(const std::string& path, const std::string& bytes, std::string& error) {
  WholeFileWriter file;
  if (!file.open(path)) {
    error = (file.special() ? "cannot write " : "cannot create ") + path + ": " +
            std::strerror(file.error_number());
    return false;
  }
  file.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file.commit()) {
    error = "cannot write " + path + ": " + std::strerror(file.error_number());
    return false;
  }
  return true;
}

}  // namespace quarven
