// Replaying a submitted journal with a build of the game that recorded it (the recording build itself when
// the server holds it): a child process in an empty scratch folder, under limits, with no network, whose
// report file says what it filed.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace scores {

struct ReplayLimits {
  double cpuSeconds = 120;            // RLIMIT_CPU of the child
  size_t memoryBytes = size_t(1) << 30;  // RLIMIT_AS of the child
  double wallSeconds = 180;           // killed after this
  size_t outputBytes = 64 << 10;      // standard output and error kept (the rest is drained and dropped)
  size_t journalBytes = 64u << 20;    // a decompressed journal larger than this is refused
  size_t reportBytes = 1 << 20;       // RLIMIT_FSIZE of the child, and the largest report read
};

// A run the replay filed (one line of the report).
struct ReportRun {
  int difficulty = 0;
  int64_t score = 0;
  int64_t frame = 0;
  double clock = 0;    // the game clock when it was filed
  double seconds = 0;  // the run's length in game-clock seconds
};

// A server message the game took from its input (one line of the report).
struct ReportMessage {
  int64_t frame = 0;
  double clock = 0;
  std::string text;
};

// The game's replay report (VX_REPLAY_REPORT).
struct ReplayReport {
  std::string build;     // the build that replayed the journal
  std::string game;      // its game identity; empty from a build that has none (no "game" line)
  int64_t frames = 0;
  std::string hash;      // 16 hex digits
  std::string end;       // "whole" (the recorded process ended) or "cut" (the journal stops at a frame's end)
  std::vector<ReportMessage> messages;
  std::vector<ReportRun> runs;
};

// Parses a report; false with `error` set for anything it does not expect (no guessing).
bool ParseReport(const std::string& text, ReplayReport& out, std::string& error);

struct ReplayOutcome {
  bool matched = false;   // the replay ran to the journal's end and wrote its report
  std::string reason;     // when not: the replay's own last line, or what the limits stopped
  int exitStatus = -1;
  ReplayReport report;
  std::string output;     // the tail of what the replay printed on standard error, for the log
  bool notStarted = false;  // the replay never ran (scratch folder, fork, the program): the server's fault
};

// Who recorded a journal, from its header.
struct JournalOrigin {
  int version = 0;    // the journal's format version
  std::string build;  // the recording build's identity
  std::string game;   // the game's identity (format version 3 on); empty when the journal has none
};

// A game build the server replays with.
struct HeldBuild {
  std::string program;  // its absolute path
  std::string game;     // its game identity; empty when it gives none (it replays only its own journals)
};

// The game builds the server accepts, each asked for its identities at start (`GAME --build-identity`,
// `GAME --game-identity`). A journal of format version 3 or later that names its game replays in any
// held build of that game, so one Linux build verifies the runs its Windows build recorded; an older
// journal only in the build that recorded it.
class GameBuilds {
 public:
  // False with `error` when the program cannot be run or gives no build identity.
  bool Add(const std::string& path, std::string& error);
  // The program of that build, or empty.
  std::string Find(const std::string& build) const;
  // The identity of the held build that replays a journal of `origin`: the recording build when held (and
  // not of another game than the journal names), otherwise, for a journal that names its game, the first
  // held build of that game; empty when none.
  std::string Choose(const JournalOrigin& origin) const;
  const std::map<std::string, HeldBuild>& All() const { return m_builds; }

 private:
  std::map<std::string, HeldBuild> m_builds;  // build identity -> the build
};

// Why a journal of `origin` has no build here to replay it: names its game, or its build when it has none.
std::string NotHeldReason(const JournalOrigin& origin);

// The identities a journal's header names; false with `error` when the header is not a journal's (or of a
// format version this server does not read).
bool JournalBuild(const std::string& journal, JournalOrigin& origin, std::string& error);

// Decompresses gzip (or passes plain bytes through when they do not start with gzip's mark); false with
// `error` when damaged or larger than `limit` (then `error` starts with "larger than").
bool Gunzip(const std::string& in, size_t limit, std::string& out, std::string& error);
std::string Gzip(const std::string& in);

// Replays `journal` (raw bytes) with `game` in a fresh folder under `scratchRoot`, removed afterwards.
ReplayOutcome Replay(const std::string& game, const std::string& journal, const ReplayLimits& limits,
                     const std::string& scratchRoot);

}  // namespace scores
