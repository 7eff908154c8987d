// A stand-in for the game in verification tests: small bash scripts that answer --build-identity (and
// --game-identity when they have one) and then behave like one replay outcome, so limits and decisions
// are tested without the real game.
#pragma once
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "server/verify/replay.h"
#include "server/verify/scratch_folder.h"

namespace verify_test {

// A journal text: its zigzag varint length, then its bytes.
inline std::string JournalText(const std::string& text) {
  std::string out;
  unsigned zig = unsigned(text.size()) << 1;
  do {
    out += char((zig & 0x7F) | (zig > 0x7F ? 0x80 : 0));
    zig >>= 7;
  } while (zig);
  return out + text;
}

// A journal header naming `build` (version 1; from version 3 also `game`), followed by `payload` (a
// stand-in copies it as its report).
inline std::string Journal(const std::string& build, const std::string& payload = "", int version = 1,
                           const std::string& game = "") {
  std::string j = "VXJOURN\n";
  j += char(version & 0xFF);
  j += char(version >> 8);
  j += JournalText(build);
  if (version >= 3) j += JournalText(game);
  return j + payload;
}

// A temporary folder holding the stand-ins and a scratch root, removed at the end.
class StandIns {
 public:
  StandIns() {
    char pattern[] = "/tmp/vx-verify-test-XXXXXX";
    m_dir = mkdtemp(pattern);
    m_scratch = m_dir + "/scratch";
    mkdir(m_scratch.c_str(), 0700);
  }
  ~StandIns() { scores::RemoveTree(m_dir); }
  StandIns(const StandIns&) = delete;
  StandIns& operator=(const StandIns&) = delete;

  const std::string& Dir() const { return m_dir; }
  const std::string& Scratch() const { return m_scratch; }

  // A script that prints `identity` for --build-identity (and `game`, when given, for --game-identity)
  // and otherwise runs `body`.
  std::string Script(const std::string& identity, const std::string& body, const std::string& game = "") {
    const std::string path = m_dir + "/game-" + identity;
    std::ofstream out(path);
    out << "#!/bin/bash\n"
        << "if [ \"$1\" = --build-identity ]; then echo " << identity << "; exit 0; fi\n";
    if (!game.empty()) out << "if [ \"$1\" = --game-identity ]; then echo '" << game << "'; exit 0; fi\n";
    out << body << "\n";
    out.close();
    chmod(path.c_str(), 0755);
    return path;
  }

  // A replay that matches: it writes the journal's payload as its report (atomically) and exits `status`.
  std::string Matching(const std::string& identity, int status = 0) {
    const size_t payloadAt = Journal(identity).size() + 1;  // tail counts from 1
    return Script(identity, "tail -c +" + std::to_string(payloadAt) +
                                " \"$VX_REPLAY\" > \"$VX_REPLAY_REPORT.tmp\" && mv \"$VX_REPLAY_REPORT.tmp\" "
                                "\"$VX_REPLAY_REPORT\"\nexit " + std::to_string(status));
  }

 private:
  std::string m_dir, m_scratch;
};

// Limits small enough that every limit test ends within seconds.
inline scores::ReplayLimits QuickLimits() {
  scores::ReplayLimits l;
  l.cpuSeconds = 1;
  l.wallSeconds = 3;
  l.memoryBytes = size_t(128) << 20;
  l.outputBytes = 4096;
  l.journalBytes = 1 << 20;
  l.reportBytes = 64 << 10;
  return l;
}

}  // namespace verify_test
