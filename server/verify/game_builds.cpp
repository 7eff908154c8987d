// The game builds this server replays with, each named by the identity it reports for itself, so a
// journal finds the very program that recorded it.
#include <errno.h>
#include <stdlib.h>

#include <cstring>

#include "server/verify/build_identity.h"
#include "server/verify/child_process.h"
#include "server/verify/replay.h"

namespace scores {

bool GameBuilds::Add(const std::string& path, std::string& error) {
  char* resolved = realpath(path.c_str(), nullptr);
  if (!resolved) {
    error = "cannot find the game " + path + ": " + std::strerror(errno);
    return false;
  }
  const std::string program = resolved;
  free(resolved);

  ChildPlan plan;
  plan.argv = {program, "--build-identity"};
  plan.env = {"PATH=/usr/local/bin:/usr/bin:/bin"};
  plan.workDir = "/";
  plan.cpuSeconds = 10;
  plan.fileBytes = 1 << 20;
  plan.wallSeconds = 10;
  plan.outputBytes = 4096;
  const ChildResult r = RunChild(plan);
  if (!r.started) {
    error = "cannot run the game " + program + ": " + r.startError;
    return false;
  }
  if (r.timedOut) {
    error = program + " --build-identity gave no answer within 10 s";
    return false;
  }
  const std::string identity = r.out.empty() ? "" : r.out.substr(0, r.out.size() - 1);
  if (!r.exited || r.status != 0 || r.out.empty() || r.outBytes != r.out.size() || r.out.back() != '\n' ||
      !IsBuildIdentity(identity)) {
    error = program + " --build-identity gave no build identity" +
            (r.exited ? " (status " + std::to_string(r.status) + ")" : " (signal " + std::to_string(r.signal) + ")");
    return false;
  }
  // The identity is a hash of the program: two paths with the same one are the same build.
  m_builds.emplace(identity, program);
  return true;
}

std::string GameBuilds::Find(const std::string& build) const {
  const auto it = m_builds.find(build);
  return it == m_builds.end() ? std::string() : it->second;
}

}  // namespace scores
