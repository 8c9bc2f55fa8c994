// Parts of a test that must meet the permissions of an ordinary user. File
// permissions do not bind the superuser, and the suite runs as the superuser
// in CI: a file it may not read or write would be read or written all the
// same. So a forked child gives up the superuser's rights (it becomes
// "nobody") before it runs the program or the code under test, and the
// folder it works in is handed over to that user first. Run by an ordinary
// user, nothing changes hands and the child runs as that user.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace quarven::testing_support {

inline bool running_as_superuser() {
  return ::geteuid() == 0;
}

struct UserIds {
  uid_t uid;
  gid_t gid;
};

// "nobody", or 65534 where the system has no entry of that name.
inline UserIds unprivileged_user() {
  if (const passwd* entry = ::getpwnam("nobody")) return {entry->pw_uid, entry->pw_gid};
  return {65534, 65534};
}

// Gives the folder and everything in it to the unprivileged user, their
// permissions kept, so that the child meets exactly the permissions the test
// set. Links themselves change hands, not what they lead to.
inline void hand_over(const std::filesystem::path& folder) {
  if (!running_as_superuser()) return;
  const UserIds user = unprivileged_user();
  std::error_code ignored;
  ::lchown(folder.c_str(), user.uid, user.gid);
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    ::lchown(it->path().c_str(), user.uid, user.gid);
  }
}

// In a forked child: gives up the superuser's rights for good (supplementary
// groups, group, then user). False when that fails.
inline bool drop_privileges(UserIds user) {
  if (!running_as_superuser()) return true;
  return ::setgroups(0, nullptr) == 0 && ::setgid(user.gid) == 0 && ::setuid(user.uid) == 0 &&
         ::geteuid() != 0;
}

// Statuses a child ends with when it could not give up the superuser's
// rights, or when `body` let an exception out.
inline constexpr int kCannotDropPrivileges = 125;
inline constexpr int kUncaughtException = 124;

// Runs `body` in a forked child as the unprivileged user and returns the
// child's exit status: what `body` returned, kCannotDropPrivileges,
// kUncaughtException, or -1 when the child was killed. The child leaves
// through _exit, so nothing of the test's state runs twice. Hand the folder
// it works in over first.
template <typename Body>
int exit_status_as_unprivileged(Body body) {
  const UserIds user = unprivileged_user();
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (!drop_privileges(user)) ::_exit(kCannotDropPrivileges);
    try {
      ::_exit(body());
    } catch (...) {
      ::_exit(kUncaughtException);
    }
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace quarven::testing_support
