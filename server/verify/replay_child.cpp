// Replay: the game build runs the journal headless in a fresh folder under limits and without network;
// its report says what it filed, and when there is none its own last words (or the limit that stopped
// it) say why.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "server/verify/child_process.h"
#include "server/verify/replay.h"
#include "server/verify/scratch_folder.h"

namespace scores {
namespace {

constexpr const char* kJournalName = "session.journal";
constexpr const char* kReportName = "replay-report.txt";
constexpr const char* kReasonPrefix = "Vextrallis replay: ";

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", s);
  return text;
}

bool WriteFile(const std::string& path, const std::string& data) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += size_t(n);
  }
  return close(fd) == 0 && done == data.size();
}

// The report as the child left it: a regular file (not a link it planted) of at most `limit` bytes.
bool ReadReport(const std::string& path, size_t limit, std::string& text, std::string& error) {
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = "the replay wrote no report";
    return false;
  }
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) <= limit;
  if (ok) {
    text.resize(size_t(st.st_size));
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = read(fd, &text[done], text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += size_t(n);
    }
    text.resize(done);
  }
  close(fd);
  if (!ok) error = "the replay's report is not a file of at most " + std::to_string(limit) + " bytes";
  return ok;
}

// The game's own reason: its last line that starts with the replay mark.
std::string GameReason(const std::string& err) {
  size_t end = err.size();
  while (end > 0) {
    size_t start = err.rfind('\n', end - 1);
    start = start == std::string::npos ? 0 : start + 1;
    if (err.compare(start, std::strlen(kReasonPrefix), kReasonPrefix) == 0) {
      std::string why = err.substr(start + std::strlen(kReasonPrefix), end - start - std::strlen(kReasonPrefix));
      while (!why.empty() && (why.back() == '\r' || why.back() == ' ')) why.pop_back();
      // It is stored and shown to the player: one bounded line of plain text.
      if (why.size() > 1000) why.resize(1000);
      for (char& c : why) {
        if (c < 0x20 || c > 0x7E) c = '?';
      }
      return why;
    }
    if (start == 0) break;
    end = start - 1;
  }
  return "";
}

// What allocators and runtimes print when the address-space limit refuses them more memory.
bool SaysOutOfMemory(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  for (const char* mark : {"bad_alloc", "out of memory", "cannot allocate", "allocation-size-too-big",
                           "failed to allocate"}) {
    if (text.find(mark) != std::string::npos) return true;
  }
  return false;
}

std::string StopReason(const ChildResult& r, const ReplayLimits& limits) {
  if (r.timedOut) return "the replay ran out of time (" + Seconds(limits.wallSeconds) + " s)";
  const bool cpuSignal = r.signal == SIGXCPU || (r.signal == SIGKILL && r.cpuUsed >= limits.cpuSeconds);
  if (!r.exited && cpuSignal) {
    return "the replay used more than " + Seconds(limits.cpuSeconds) + " s of processor time";
  }
  if (!r.exited && r.signal == SIGXFSZ) {
    return "the replay wrote a file larger than " + std::to_string(limits.reportBytes) + " bytes";
  }
  const std::string game = GameReason(r.err);
  if (r.exited && !game.empty()) return game;
  if (SaysOutOfMemory(r.err)) return "the replay ran out of memory";
  if (!game.empty()) return game;
  if (!r.exited) return "the replay crashed (signal " + std::to_string(r.signal) + ")";
  return "the replay stopped with status " + std::to_string(r.status) + " and gave no reason";
}

// The game names the journal by its path, which is the server's business, not the player's.
std::string WithoutScratchPath(std::string reason, const std::string& journalPath) {
  if (reason.compare(0, journalPath.size() + 2, journalPath + ": ") == 0) reason.erase(0, journalPath.size() + 2);
  for (size_t at; (at = reason.find(journalPath)) != std::string::npos;) reason.replace(at, journalPath.size(), "the journal");
  return reason;
}

}  // namespace

ReplayOutcome Replay(const std::string& game, const std::string& journal, const ReplayLimits& limits,
                     const std::string& scratchRoot) {
  ReplayOutcome outcome;
  char* resolved = realpath(game.c_str(), nullptr);
  if (!resolved) {
    outcome.reason = "the replay could not start: " + game + ": " + std::strerror(errno);
    outcome.notStarted = true;
    return outcome;
  }
  const std::string program = resolved;
  free(resolved);

  std::string scratch, error;
  if (!MakeScratchFolder(scratchRoot, scratch, error)) {
    outcome.reason = "the replay could not start: " + error;
    outcome.notStarted = true;
    return outcome;
  }
  const std::string journalPath = scratch + "/" + kJournalName;
  const std::string reportPath = scratch + "/" + kReportName;
  if (!WriteFile(journalPath, journal)) {
    outcome.reason = "the replay could not start: cannot write the journal into " + scratch;
    outcome.notStarted = true;
    RemoveTree(scratch);
    return outcome;
  }

  ChildPlan plan;
  plan.argv = {program};
  // Only what the replay needs: no display (it runs headless), no inherited settings or secrets. Sound
  // goes to the audio library's null device: a real one would reach for a sound server and map a large
  // shared buffer, which the file-size limit refuses.
  plan.env = {"PATH=/usr/local/bin:/usr/bin:/bin", "VX_REPLAY=" + journalPath, "VX_HEADLESS=1",
              "VX_REPLAY_REPORT=" + reportPath, "HOME=" + scratch, "ALSOFT_DRIVERS=null"};
  plan.workDir = scratch;
  plan.cpuSeconds = limits.cpuSeconds;
  plan.memoryBytes = limits.memoryBytes;
  plan.fileBytes = limits.reportBytes;
  plan.openFiles = 256;
  plan.wallSeconds = limits.wallSeconds;
  plan.outputBytes = limits.outputBytes;
  plan.isolateNetwork = true;
  const ChildResult run = RunChild(plan);

  std::string reportText, reportError;
  const bool haveReport = run.started && ReadReport(reportPath, limits.reportBytes, reportText, reportError);
  RemoveTree(scratch);

  outcome.exitStatus = run.exited ? run.status : -1;
  outcome.output = run.err;
  if (!run.started) {
    outcome.reason = "the replay could not start: " + run.startError;
    outcome.notStarted = true;
    return outcome;
  }
  const bool matchedStatus = run.exited && (run.status == 0 || run.status == 4) && !run.timedOut;
  if (!matchedStatus) {
    outcome.reason = WithoutScratchPath(StopReason(run, limits), journalPath);
    return outcome;
  }
  if (!haveReport) {
    outcome.reason = reportError;
    return outcome;
  }
  std::string parseError;
  if (!ParseReport(reportText, outcome.report, parseError)) {
    outcome.reason = "the replay's report is unreadable (" + parseError + ")";
    return outcome;
  }
  outcome.matched = true;
  return outcome;
}

}  // namespace scores
