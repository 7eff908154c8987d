// Removal works through descriptors (openat/unlinkat), never through long paths, and holds at most a
// bounded number of them: a folder nested past kMaxDepth is moved up to the top and removed from there.
#include "server/verify/scratch_folder.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace scores {
namespace {

constexpr int kMaxDepth = 32;

std::vector<std::string> Names(int dirfd) {
  std::vector<std::string> names;
  const int fd = fcntl(dirfd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return names;
  lseek(fd, 0, SEEK_SET);
  DIR* d = fdopendir(fd);
  if (!d) {
    close(fd);
    return names;
  }
  while (dirent* e = readdir(d)) {
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.push_back(e->d_name);
  }
  closedir(d);
  return names;
}

// Empties the folder `dirfd`; true when something was moved up to `top` (another pass is needed).
bool Empty(int dirfd, int top, int depth, unsigned& moved) {
  bool again = false;
  for (const std::string& name : Names(dirfd)) {
    if (unlinkat(dirfd, name.c_str(), 0) == 0 || errno == ENOENT) continue;
    if (fchmodat(dirfd, name.c_str(), 0700, 0) != 0) {}  // a folder the child made unreadable; opening it says
    const int sub = openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (sub < 0) continue;
    if (depth >= kMaxDepth) {
      close(sub);
      const std::string flat = ".deep-" + std::to_string(moved++);
      if (renameat(dirfd, name.c_str(), top, flat.c_str()) == 0) again = true;
      continue;
    }
    again |= Empty(sub, top, depth + 1, moved);
    close(sub);
    unlinkat(dirfd, name.c_str(), AT_REMOVEDIR);
  }
  return again;
}

}  // namespace

bool MakeScratchFolder(const std::string& root, std::string& path, std::string& error) {
  std::string pattern = root + "/replay-XXXXXX";
  if (!mkdtemp(&pattern[0])) {
    error = "cannot make a scratch folder under " + root + ": " + std::strerror(errno);
    return false;
  }
  path = pattern;
  return true;
}

void RemoveTree(const std::string& path) {
  const int top = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (top < 0) {
    unlink(path.c_str());
    return;
  }
  fchmod(top, 0700);
  unsigned moved = 0;
  // Each pass removes everything down to kMaxDepth and lifts what lies deeper, so a tree of depth d
  // needs about d / kMaxDepth passes; the bound only guards against a folder that keeps refilling.
  for (int pass = 0; pass < 100000 && Empty(top, top, 0, moved); ++pass) {
  }
  close(top);
  rmdir(path.c_str());
}

}  // namespace scores
