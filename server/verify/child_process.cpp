// Fork and exec under limits. The server is threaded, so between fork and exec the child only makes
// async-signal-safe system calls on data prepared beforehand, and every descriptor the server opens here
// is close-on-exec, so a child another thread starts at the same moment cannot hold our pipes open.
#include "server/verify/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstring>

namespace scores {
namespace {

using Clock = std::chrono::steady_clock;

// Which step failed in the child, sent back with errno through the status pipe.
enum Stage : int { kChangeFolder = 1, kRedirect = 2, kExec = 3 };

struct ChildFailure {
  int stage;
  int error;
};

void SetLimit(int resource, rlim_t soft, rlim_t hard) {
  rlimit r{soft, hard};
  setrlimit(resource, &r);
}

// Closes descriptors first..last (last < 0: all from first on); close_range when the kernel has it.
void CloseRange(int first, int last, int maxFd) {
  if (last >= 0 && first > last) return;
#ifdef SYS_close_range
  if (syscall(SYS_close_range, unsigned(first), last < 0 ? ~0u : unsigned(last), 0u) == 0) return;
#endif
  for (int fd = first; fd < maxFd && (last < 0 || fd <= last); ++fd) close(fd);
}

[[noreturn]] void Fail(int statusFd, int stage) {
  ChildFailure f{stage, errno};
  ssize_t ignored = write(statusFd, &f, sizeof f);
  (void)ignored;
  _exit(127);
}

// Runs in the child between fork and exec: system calls only.
[[noreturn]] void BecomeChild(const ChildPlan& plan, char* const* argv, char* const* envp, int in, int out,
                              int err, int statusFd, int maxFd) {
  setpgid(0, 0);  // its own group, so the server can kill it and everything it starts at once
  // A server that stops without waiting for it (a stop past its grace, a crash) takes the child along:
  // the upload goes back to the queue, and no replay runs on unwatched.
  prctl(PR_SET_PDEATHSIG, SIGKILL);

  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  for (int s = 1; s < NSIG; ++s) sigaction(s, &dfl, nullptr);  // ignored signals would survive exec

  if (plan.isolateNetwork) {
    // A fresh network namespace has only a loopback that is down: the child reaches nothing. Without
    // privilege it needs a user namespace of its own too; root may create the network one alone. When
    // the system allows neither (user namespaces switched off, a locked-down container) the replay still
    // runs, only without this wall: the other limits hold either way.
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) unshare(CLONE_NEWNET);
  }

  SetLimit(RLIMIT_CORE, 0, 0);
  if (plan.cpuSeconds > 0) {
    const rlim_t cpu = rlim_t(std::ceil(plan.cpuSeconds));
    SetLimit(RLIMIT_CPU, cpu, cpu + 1);  // SIGXCPU at the soft limit, SIGKILL a second later
  }
  if (plan.memoryBytes > 0) SetLimit(RLIMIT_AS, plan.memoryBytes, plan.memoryBytes);
  if (plan.fileBytes > 0) SetLimit(RLIMIT_FSIZE, plan.fileBytes, plan.fileBytes);
  if (plan.openFiles > 0) SetLimit(RLIMIT_NOFILE, rlim_t(plan.openFiles), rlim_t(plan.openFiles));

  if (!plan.workDir.empty() && chdir(plan.workDir.c_str()) != 0) Fail(statusFd, kChangeFolder);
  if (dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) Fail(statusFd, kRedirect);
  // Everything else goes, but the status pipe stays until exec closes it (it is close-on-exec).
  CloseRange(3, statusFd - 1, maxFd);
  CloseRange(statusFd + 1, -1, maxFd);
  execve(argv[0], argv, envp);
  Fail(statusFd, kExec);
}

void KeepTail(std::string& buffer, const char* p, size_t n, size_t limit) {
  buffer.append(p, n);
  if (buffer.size() > 2 * limit + 4096) buffer.erase(0, buffer.size() - limit);
}

// Reads what is there now; false at end of file (or an error), when the descriptor was closed.
bool Drain(int& fd, std::string& buffer, size_t& total, size_t limit) {
  char chunk[8192];
  for (;;) {
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n > 0) {
      total += size_t(n);
      KeepTail(buffer, chunk, size_t(n), limit);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    close(fd);
    fd = -1;
    return false;
  }
}

bool HasExited(pid_t pid) {
  siginfo_t info;
  std::memset(&info, 0, sizeof info);
  // WNOWAIT leaves it a zombie: its process id (and so its group's id) cannot be reused until we reap it,
  // so killing the group afterwards cannot hit an unrelated process.
  return waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid;
}

int MillisecondsUntil(Clock::time_point t) {
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t - Clock::now()).count();
  return ms <= 0 ? 0 : ms > 1000000 ? 1000000 : int(ms) + 1;
}

// Reads both pipes until they close, the child exits (pidfd) or `until`.
void PollOutput(int fds[2], std::string* buffers[2], size_t* totals[2], size_t limit, int pidfd, Clock::time_point until,
                bool stopAtExit, pid_t pid) {
  for (;;) {
    if (fds[0] < 0 && fds[1] < 0) return;
    if (stopAtExit && HasExited(pid)) return;
    int wait = MillisecondsUntil(until);
    if (wait == 0) return;
    pollfd p[3];
    int n = 0;
    for (int i = 0; i < 2; ++i) {
      if (fds[i] >= 0) p[n++] = pollfd{fds[i], POLLIN, 0};
    }
    if (stopAtExit && pidfd >= 0) {
      p[n++] = pollfd{pidfd, POLLIN, 0};
    } else if (stopAtExit && wait > 20) {
      wait = 20;  // no process descriptor: look at the child now and then
    }
    if (poll(p, nfds_t(n), wait) < 0 && errno != EINTR) return;
    for (int i = 0; i < 2; ++i) {
      if (fds[i] >= 0) Drain(fds[i], *buffers[i], *totals[i], limit);
    }
  }
}

}  // namespace

ChildResult RunChild(const ChildPlan& plan) {
  ChildResult result;
  if (plan.argv.empty()) {
    result.startError = "no program";
    return result;
  }
  std::vector<char*> argv, envp;
  for (const auto& a : plan.argv) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (const auto& e : plan.env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  rlimit files{};
  getrlimit(RLIMIT_NOFILE, &files);
  const int maxFd = files.rlim_cur == RLIM_INFINITY || files.rlim_cur > 65536 ? 65536 : int(files.rlim_cur);

  int outPipe[2] = {-1, -1}, errPipe[2] = {-1, -1}, statusPipe[2] = {-1, -1};
  const int devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  auto closeAll = [&] {
    for (int fd : {outPipe[0], outPipe[1], errPipe[0], errPipe[1], statusPipe[0], statusPipe[1], devNull}) {
      if (fd >= 0) close(fd);
    }
  };
  if (devNull < 0 || pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0 ||
      pipe2(statusPipe, O_CLOEXEC) != 0) {
    result.startError = std::string("cannot make pipes: ") + std::strerror(errno);
    closeAll();
    return result;
  }

  const pid_t pid = fork();
  if (pid < 0) {
    result.startError = std::string("cannot fork: ") + std::strerror(errno);
    closeAll();
    return result;
  }
  if (pid == 0) BecomeChild(plan, argv.data(), envp.data(), devNull, outPipe[1], errPipe[1], statusPipe[1], maxFd);

  setpgid(pid, pid);  // also here, so the group exists before we might kill it (fails harmlessly after exec)
  for (int* fd : {&outPipe[1], &errPipe[1], &statusPipe[1]}) {
    close(*fd);
    *fd = -1;
  }
  ChildFailure failure{0, 0};
  ssize_t got;
  do {
    got = read(statusPipe[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  if (got == ssize_t(sizeof failure)) {
    static const char* const kStages[] = {"", "cannot enter the work folder", "cannot redirect its output",
                                          "cannot run the program"};
    result.startError = std::string(kStages[failure.stage >= 1 && failure.stage <= 3 ? failure.stage : 3]) +
                        ": " + std::strerror(failure.error);
    int status;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    closeAll();
    return result;
  }
  result.started = true;

  int fds[2] = {outPipe[0], errPipe[0]};
  outPipe[0] = errPipe[0] = -1;
  for (int fd : fds) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string* buffers[2] = {&result.out, &result.err};
  size_t* totals[2] = {&result.outBytes, &result.errBytes};
  const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));  // -1 on kernels without it: we poll instead

  const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(plan.wallSeconds));
  PollOutput(fds, buffers, totals, plan.outputBytes, pidfd, deadline, true, pid);
  if (!HasExited(pid)) {
    // Output closed but the child lives on, or the time ran out: wait out the time, then kill.
    while (!HasExited(pid) && Clock::now() < deadline) {
      pollfd p{pidfd, POLLIN, 0};
      if (pidfd >= 0) {
        poll(&p, 1, MillisecondsUntil(deadline));
      } else {
        usleep(20000);
      }
    }
    if (!HasExited(pid)) {
      result.timedOut = true;
      kill(-pid, SIGKILL);
      siginfo_t info;
      while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
      }
    }
  }
  // Whatever it started dies with it; then what they left in the pipes is read, for a bounded time in
  // case something left the group and still holds them.
  kill(-pid, SIGKILL);
  PollOutput(fds, buffers, totals, plan.outputBytes, -1, Clock::now() + std::chrono::seconds(1), false, pid);
  for (int fd : fds) {
    if (fd >= 0) close(fd);
  }
  if (pidfd >= 0) close(pidfd);

  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  result.cpuUsed = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  if (WIFEXITED(status)) {
    result.exited = true;
    result.status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  for (std::string* b : buffers) {
    if (b->size() > plan.outputBytes) b->erase(0, b->size() - plan.outputBytes);
  }
  closeAll();
  return result;
}

}  // namespace scores
