// The game builds this server replays with, each named by the build identity it reports for itself and
// grouped by the game identity it reports, so a journal finds the very program that recorded it or,
// when it names its game, another build of that game (another platform's).
#include <errno.h>
#include <stdlib.h>

#include <cstring>

#include "host/journal/journal_format.h"
#include "server/verify/build_identity.h"
#include "server/verify/child_process.h"
#include "server/verify/replay.h"
#include "server/verify/scratch_folder.h"

namespace scores {
namespace {

// Runs `program flag` in the empty folder `workDir` and takes its one line of output: false with `error`
// when it cannot be run, ends otherwise than with status 0, or prints anything but one line.
bool AskIdentity(const std::string& program, const char* flag, const std::string& workDir, std::string& line,
                 std::string& error) {
  ChildPlan plan;
  plan.argv = {program, flag};
  plan.env = {"PATH=/usr/local/bin:/usr/bin:/bin", "HOME=" + workDir};
  plan.workDir = workDir;
  plan.cpuSeconds = 10;
  plan.fileBytes = 1 << 20;
  plan.wallSeconds = 10;
  plan.outputBytes = 4096;
  const ChildResult r = RunChild(plan);
  line.clear();
  if (!r.started) {
    error = "cannot run the game " + program + ": " + r.startError;
    return false;
  }
  if (r.timedOut) {
    error = program + " " + flag + " gave no answer within 10 s";
    return false;
  }
  if (!r.exited || r.status != 0 || r.out.empty() || r.outBytes != r.out.size() || r.out.back() != '\n' ||
      r.out.find('\n') != r.out.size() - 1) {
    error = program + " " + flag + " gave no answer" +
            (r.exited ? " (status " + std::to_string(r.status) + ")" : " (signal " + std::to_string(r.signal) + ")");
    return false;
  }
  line = r.out.substr(0, r.out.size() - 1);
  return true;
}

}  // namespace

bool GameBuilds::Add(const std::string& path, std::string& error) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) {
    error = "cannot find the game " + path + ": " + std::strerror(errno);
    return false;
  }
  const std::string program = resolved;
  free(resolved);

  // The questions are asked in an empty folder of their own: a program that does not know one of them
  // may do something else instead (start a replay, save a state file), and leaves nothing behind.
  const char* tmp = getenv("TMPDIR");
  std::string folder;
  if (!MakeScratchFolder(tmp && *tmp ? tmp : "/tmp", folder, error)) return false;
  std::string build, game, ignored;
  const bool answered = AskIdentity(program, "--build-identity", folder, build, error);
  // A build older than game identities does not know the question: it replays only its own journals.
  if (answered && (!AskIdentity(program, "--game-identity", folder, game, ignored) || !IsGameIdentity(game))) {
    game.clear();
  }
  RemoveTree(folder);
  if (!answered) return false;
  if (!IsBuildIdentity(build)) {
    error = program + " --build-identity gave no build identity";
    return false;
  }
  // The identity is a hash of the program: two paths with the same one are the same build.
  m_builds.emplace(build, HeldBuild{program, game});
  return true;
}

std::string GameBuilds::Find(const std::string& build) const {
  const auto it = m_builds.find(build);
  return it == m_builds.end() ? std::string() : it->second.program;
}

std::string GameBuilds::Choose(const JournalOrigin& origin) const {
  const bool namesGame = origin.version >= 3 && !origin.game.empty();
  // The recording build itself, unless it is of another game than the journal says (a build has one game:
  // such a journal was altered, and only a build of the game it names may take it).
  const auto own = m_builds.find(origin.build);
  if (own != m_builds.end() && (!namesGame || own->second.game.empty() || own->second.game == origin.game)) {
    return own->first;
  }
  if (!namesGame) return std::string();
  for (const auto& held : m_builds) {
    if (held.second.game == origin.game) return held.first;
  }
  return std::string();
}

std::string NotHeldReason(const JournalOrigin& origin) {
  if (origin.version >= 3 && !origin.game.empty()) {
    return "recorded by a version of the game this server does not hold (game " + journal::Printable(origin.game) +
           ", build " + journal::Printable(origin.build) + ")";
  }
  return "recorded by a build this server does not hold (build " + journal::Printable(origin.build) + ")";
}

}  // namespace scores
