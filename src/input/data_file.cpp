#include "input/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "records/fatal_error.h"
#include "records/record_writer.h"

namespace quarven {
namespace {

[[noreturn]] void fail(const char* what, const char* name, int error) {
  std::string message = std::string(what) + " " + name;
  if (error != 0) message += ": " + std::string(std::strerror(error));
  throw FatalError(message);
}

// Closes a descriptor when the scope ends, on every path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded.
  bool close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

constexpr size_t kLargestDataFile = 16 << 20;

std::string read_whole_file(const char* name) {
  // Opened without waiting: a named pipe with no writer would otherwise hold
  // the run at the open itself, before it can be told from a plain file.
  FileDescriptor file(::open(name, O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666));
  if (file.get() < 0) fail("NO SE PUEDE ABRIR EL ARCHIVO", name, errno);
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) fail("NO SE PUEDE LEER EL ARCHIVO", name, errno);
  // Only a plain file has an end: a device or a pipe could feed the dialogue
  // without end or block it.
  if (!S_ISREG(info.st_mode)) fail("NO ES UN ARCHIVO ORDINARIO:", name, 0);
  // The largest data file holds a few kilobytes; one of many megabytes is
  // no data file of this program, and taken whole it could exhaust memory.
  if (info.st_size > static_cast<off_t>(kLargestDataFile))
    fail("ARCHIVO DEMASIADO GRANDE:", name, 0);
  std::string content;
  char buffer[4096];
  while (true) {
    ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      fail("NO SE PUEDE LEER EL ARCHIVO", name, errno);
    }
    content.append(buffer, static_cast<size_t>(got));
    if (content.size() > kLargestDataFile) fail("ARCHIVO DEMASIADO GRANDE:", name, 0);
  }
  return content;
}

bool write_all(int fd, const std::string& content) {
  const char* next = content.data();
  size_t left = content.size();
  while (left > 0) {
    ssize_t done = ::write(fd, next, left);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    next += done;
    left -= static_cast<size_t>(done);
  }
  return true;
}

}  // namespace

DataFileReader::DataFileReader(const char* name)
    : content_(read_whole_file(name)), source_(content_, name) {}

void replace_data_file(const char* name, const std::string& content) {
  // A link to a data file elsewhere is kept: the file it leads to is the one
  // replaced, in its own folder.
  std::string target = name;
  struct stat link {};
  if (::lstat(name, &link) == 0 && S_ISLNK(link.st_mode)) {
    char* resolved = ::realpath(name, nullptr);
    if (resolved != nullptr) {
      target = resolved;
      std::free(resolved);
    }
  }
  struct stat existing {};
  bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) fail("NO SE PUEDE ESCRIBIR EL ARCHIVO", name, EISDIR);
  // A pipe or a device is the user's own arrangement, not ours to replace.
  if (exists && !S_ISREG(existing.st_mode)) fail("NO ES UN ARCHIVO ORDINARIO:", name, 0);
  if (exists && ::access(target.c_str(), W_OK) != 0) {
    fail("NO SE PUEDE ESCRIBIR EL ARCHIVO", name, errno);
  }

  std::string temporary_name = target + ".XXXXXX";
  FileDescriptor temporary(::mkstemp(temporary_name.data()));
  if (temporary.get() < 0) fail("NO SE PUEDE ESCRIBIR EL ARCHIVO", name, errno);
  // mkstemp makes the file private; give it the data file's own permissions.
  mode_t mode;
  if (exists) {
    mode = existing.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  int error = 0;
  if (::fchmod(temporary.get(), mode) != 0 || !write_all(temporary.get(), content) ||
      ::fsync(temporary.get()) != 0) {
    error = errno;
  }
  if (!temporary.close() && error == 0) error = errno;
  if (error == 0 && ::rename(temporary_name.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary_name.c_str());
    fail("NO SE PUEDE ESCRIBIR EL ARCHIVO", name, error);
  }
}

bool explain_unused_file(ContentRead outcome, std::ostream& out, const RecordFormat& missing_block,
                         const RecordFormat& incompatible_block) {
  switch (outcome) {
    case ContentRead::read:
      return false;
    case ContentRead::missing:
    case ContentRead::damaged:  // the console's reads end the run instead
      write_record(out, missing_block);
      return true;
    case ContentRead::incompatible:
      write_record(out, incompatible_block);
      return true;
  }
  return true;
}

}  // namespace quarven
