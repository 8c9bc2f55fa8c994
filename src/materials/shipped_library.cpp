/*
 * Finds the shipped material library by trying folders in a fixed order and taking the first one
 * that holds a regular file with the library's name. find_named_material looks in the user's
 * library first and only then in the shipped one. The shipped library is read once per process
 * into function-local statics, and any read error is kept for later messages.
 */
#include "materials/shipped_library.h"

#include <unistd.h>

#include <sys/stat.h>
#include <climits>
#include <mutex>

namespace quarven {
namespace {

bool is_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The folder of the running program, or "".
std::string program_folder() {
#ifdef __linux__
  char path[PATH_MAX];
  // readlink does not add a terminating null, so the string below is built from the length n; a
  // result of zero or less gives an empty folder.
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  const std::string exe(path, static_cast<size_t>(n));
  const size_t slash = exe.find_last_of('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash);
#else
  return {};
#endif
}

}  // namespace

std::string shipped_library_path() {
  std::vector<std::string> folders;
  // Folders beside the running program come before the ones fixed at build time, so a program's
  // own installation wins.
  if (const std::string here = program_folder(); !here.empty()) {
    folders.push_back(here + "/../share/quarven/materials");
    folders.push_back(here + "/materials");  // a release archive's folder
  }
#ifdef QUARVEN_INSTALLED_MATERIALS
  folders.push_back(QUARVEN_INSTALLED_MATERIALS);
#endif
#ifdef QUARVEN_SOURCE_MATERIALS
  folders.push_back(QUARVEN_SOURCE_MATERIALS);
#endif
  for (const auto& folder : folders) {
    const std::string path = folder + "/" + kShippedLibraryName;
    if (is_file(path)) return path;
  }
  return {};
}

bool read_shipped_library(MaterialLibrary& library, std::string& error) {
  const std::string path = shipped_library_path();
  if (path.empty()) {
    error = std::string("the shipped material library (") + kShippedLibraryName +
            ") is not installed beside the program";
    return false;
  }
  return read_material_library_file(path, library, error);
}

const NamedMaterial* find_named_material(std::string_view name, const MaterialLibrary* user,
                                         std::string& error) {
  if (user) {
    if (const NamedMaterial* m = user->find(name)) return m;
  }
  static std::once_flag once;
  static MaterialLibrary shipped;
  static std::string shipped_error;
  // Only the first call reads the library, and a failed read is not retried: every later call,
  // from any thread, reuses the result and its error.
  std::call_once(once, [] { read_shipped_library(shipped, shipped_error); });
  if (const NamedMaterial* m = shipped.find(name)) return m;
  error = "no material '" + std::string(name) + "' in ";
  if (user) error += user->file + " nor in ";
  error +=
      shipped_error.empty() ? "the shipped library" : "the shipped library (" + shipped_error + ")";
  return nullptr;
}

}  // namespace quarven
