// Windows builds: the few POSIX file calls of the library that MinGW-w64's C
// library lacks or means otherwise, given their nearest Windows meaning.
// Put in front of every source of a Windows build by CMakeLists.txt.
#pragma once

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <windows.h>

// A file opened by the library holds bytes unchanged (no LF -> CR LF on the
// way out, no CR dropped on the way in) and stays out of a command run at
// the closing pause.
#define O_CLOEXEC (_O_BINARY | _O_NOINHERIT)
// No named pipes in the file system to hang an open: nothing to wait for.
#define O_NONBLOCK 0
#define F_GETFL 1
#define F_SETFL 2
inline int fcntl(int, int, int = 0) {
  return 0;
}

// Permissions are the folder's; read-only is all a file has of its own.
inline int fchmod(int, int) {
  return 0;
}
inline int fsync(int fd) {
  return _commit(fd);
}

// No symbolic links to follow in a data file's name.
#define S_ISLNK(mode) 0
inline int lstat(const char* name, struct stat* info) {
  return stat(name, info);
}
inline char* realpath(const char* name, char* resolved) {
  return _fullpath(resolved, name, _MAX_PATH);
}

// rename() itself is replaced at link time (cmake/windows_posix.cpp): Windows'
// own refuses an existing target.
#endif
