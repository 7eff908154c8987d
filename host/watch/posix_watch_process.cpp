// --watch's scratch folder and replaying process on POSIX systems: mkdtemp, nftw to remove, posix_spawn of
// /proc/self/exe with the folder as its working folder, waitpid.
#include <ftw.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/watch/watch_process.h"

extern char** environ;

namespace {

// The signals a terminal or a session manager sends to end a program: passed on to the replay, which
// ends by them, after which the scratch folder is removed as after any end.
const int kPassedOn[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile sig_atomic_t g_replay = 0;  // the replay's process id while it runs

void PassOn(int sig) {
  if (g_replay > 0) kill(pid_t(g_replay), sig);
}

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
  remove(path);  // files, links and (visited after their contents) folders
  return 0;
}

}  // namespace

bool watch_MakeScratchFolder(std::string& folder, std::string& error) {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/vextrallis-watch.XXXXXX";
  if (!mkdtemp(&pattern[0])) {
    error = pattern.substr(0, pattern.size() - 6) + "...: " + std::strerror(errno);
    return false;
  }
  folder = pattern;
  return true;
}

void watch_RemoveScratchFolder(const std::string& folder) {
  nftw(folder.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
}

int watch_RunReplay(const std::string& folder, const std::vector<WatchVariable>& variables, std::string& error) {
  for (const WatchVariable& v : variables) {
    if (v.second) {
      setenv(v.first, v.second, 1);
    } else {
      unsetenv(v.first);
    }
  }
  // The signals passed on stay blocked from before the start until the handler knows the process, and the
  // replay starts with this process's mask and their default actions.
  sigset_t passed, old;
  sigemptyset(&passed);
  for (int sig : kPassedOn) sigaddset(&passed, sig);
  sigprocmask(SIG_BLOCK, &passed, &old);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setsigmask(&attr, &old);
  posix_spawnattr_setsigdefault(&attr, &passed);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  char name[] = "vextrallis";
  char* argv[] = {name, nullptr};
  pid_t pid = 0;
  const int started = posix_spawn(&pid, "/proc/self/exe", &actions, &attr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  if (started != 0) {
    sigprocmask(SIG_SETMASK, &old, nullptr);
    error = std::strerror(started);
    return -1;
  }
  g_replay = pid;
  struct sigaction pass{}, kept[sizeof kPassedOn / sizeof kPassedOn[0]];
  pass.sa_handler = PassOn;
  sigemptyset(&pass.sa_mask);
  for (size_t i = 0; i < sizeof kPassedOn / sizeof kPassedOn[0]; ++i) sigaction(kPassedOn[i], &pass, &kept[i]);
  sigprocmask(SIG_SETMASK, &old, nullptr);

  int status = 0;
  pid_t ended;
  do {
    ended = waitpid(pid, &status, 0);
  } while (ended < 0 && errno == EINTR);
  const int waitError = errno;
  g_replay = 0;
  for (size_t i = 0; i < sizeof kPassedOn / sizeof kPassedOn[0]; ++i) sigaction(kPassedOn[i], &kept[i], nullptr);
  if (ended < 0) {
    error = std::strerror(waitError);
    return -1;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
