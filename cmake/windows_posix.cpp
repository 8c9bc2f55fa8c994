// Windows builds: rename() as POSIX means it, replacing an existing target
// (a data file or a results table rewritten whole). Every call of the
// library's reaches it through the linker's --wrap=rename.
#include <errno.h>
#include <windows.h>

extern "C" int __wrap_rename(const char* from, const char* to) {
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  errno = GetLastError() == ERROR_FILE_NOT_FOUND ? ENOENT : EACCES;
  return -1;
}
