// Replays with stand-in games: the outcome and reason for each way a replay can end, the limits that
// stop it, the bare environment it gets, and the cleanup after it.
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "server/verify/replay.h"
#include "verify_standin.h"

namespace {

using scores::Replay;
using scores::ReplayOutcome;
using verify_test::Journal;
using verify_test::QuickLimits;

const std::string kReport = "vextrallis replay report 1\nbuild good\nframes 10\nhash 0123456789abcdef\nend whole\n";

// Returns true only when the folder exists and readdir lists just "." and "..". A missing folder
// gives false, so a replay that removed the scratch root itself would fail.
bool FolderIsEmpty(const std::string& path) {
  DIR* d = opendir(path.c_str());
  if (!d) return false;
  int entries = 0;
  while (readdir(d)) ++entries;
  closedir(d);
  return entries == 2;
}

TEST(VerifyReplay, OutcomesAndReasons) {
  verify_test::StandIns games;
  // Each stand-in answers to its own identity, and reads its journal's payload from after the header.
  games.Matching("good");
  games.Matching("cut", 4);
  games.Matching("three", 3);
  games.Matching("bad");
  games.Script("silent", "exit 0");
  // Standard output noise and an earlier prefixed line come before the divergence line; the reason
  // must contain the later line's text.
  games.Script("diverge", "echo 'Vextrallis replay: ignored' >&2\necho noise\n"
                          "echo 'Vextrallis replay: diverged at frame 12' >&2\nexit 3");
  games.Script("refuse", "echo \"Vextrallis replay: $VX_REPLAY: another build recorded $VX_REPLAY\" >&2; exit 2");
  // Writes 3,000,000 bytes to standard error, far past the 4096-byte output limit, then a final
  // prefixed line that must still reach the reason.
  games.Script("flood", "head -c 3000000 /dev/zero | tr '\\0' x >&2\n"
                        "echo >&2; echo 'Vextrallis replay: after the flood' >&2; exit 3");
  games.Script("crash", "kill -SEGV $$");
  games.Script("spin", "while :; do :; done");
  games.Script("sleep", "sleep 100");
  // Builds a 200,000,000-byte string, above the 128 MiB memory limit from QuickLimits.
  games.Script("hog", "printf -v x '%*s' 200000000 ''; exit 0");
  // Writes 10,000,000 bytes into the report path, past the 64 KiB report limit, which is the 65536
  // in the expected reason.
  games.Script("writer", "exec head -c 10000000 /dev/zero > \"$VX_REPLAY_REPORT\"");
  const struct {
    const char* what;
    std::string id;  // the stand-in's identity, which its journal names
    std::string payload;
    bool matched;
    std::string reason;  // found within it
  } cases[] = {
      {"matched whole", "good", kReport, true, ""},
      {"matched up to a cut", "cut", kReport, true, ""},
      {"report, but status 3", "three", kReport, false, "status 3"},
      {"unreadable report", "bad", "vextrallis replay report 1\nbuild x\n", false, "the replay's report is unreadable"},
      {"no report", "silent", "", false, "the replay wrote no report"},
      {"diverged", "diverge", "", false, "diverged at frame 12"},
      {"refused", "refuse", "", false, "another build recorded the journal"},
      {"flood of output", "flood", "", false, "after the flood"},
      {"crash", "crash", "", false, "the replay crashed (signal 11)"},
      {"processor time", "spin", "", false, "the replay used more than 1 s of processor time"},
      {"wall time", "sleep", "", false, "the replay ran out of time (3 s)"},
      {"memory", "hog", "", false, "the replay ran out of memory"},
      {"huge file", "writer", "", false, "the replay wrote a file larger than 65536 bytes"},
      {"not a program", "missing", "", false, "the replay could not start"},
  };
  // No script is made for "missing", so its program path does not exist and the replay cannot
  // start.
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const ReplayOutcome o = Replay(games.Dir() + "/game-" + c.id, Journal(c.id, c.payload), QuickLimits(),
                                    games.Scratch());
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(o.matched, c.matched) << c.what << ": " << o.reason;
    EXPECT_NE(o.reason.find(c.reason), std::string::npos) << c.what << ": " << o.reason;
    EXPECT_EQ(o.reason.find(games.Scratch()), std::string::npos) << c.what << ": " << o.reason;
    // Every case must end in under 6 s, including "spin" at its 1 s processor limit and "sleep" at
    // its 3 s wall limit.
    EXPECT_LT(took, 6) << c.what;
    // The scratch folder must be empty after each replay, including the ones that were killed.
    EXPECT_TRUE(FolderIsEmpty(games.Scratch())) << c.what << ": the scratch folder is removed";
    if (c.matched) {
      EXPECT_EQ(o.report.hash, "0123456789abcdef") << c.what;
    }
  }
}

TEST(VerifyReplay, RunsInABareFolderWithoutNetwork) {
  verify_test::StandIns games;
  // The listener binds port 0 on loopback, so the kernel picks a free port, which getsockname then
  // reads back.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof addr;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len);
  const std::string port = std::to_string(ntohs(addr.sin_port));

  // The script tries to reach the listener through bash's /dev/tcp. It reports, as one prefixed
  // line with status 3, the environment's variable names, whether the working folder is HOME, the
  // folder's contents, the network result and the core size limit.
  const std::string game = games.Script(
      "env", "net=isolated; (exec 3<>/dev/tcp/127.0.0.1/" + port + ") 2>/dev/null && net=reached\n"
             "echo \"Vextrallis replay: $(env | cut -d= -f1 | sort | tr '\\n' ' ')|" 
             "$([ \"$PWD\" = \"$HOME\" ] && echo home)|$(ls -A | tr '\\n' ' ')|$net|$(ulimit -c)\" >&2; exit 3");
  const ReplayOutcome o = Replay(game, Journal("env"), QuickLimits(), games.Scratch());
  close(listener);
  // bash adds PWD, SHLVL and _ itself; everything else is what the server passed.
  EXPECT_EQ(o.reason, "ALSOFT_DRIVERS HOME PATH PWD SHLVL VX_HEADLESS VX_REPLAY VX_REPLAY_REPORT _ |home|session.journal |isolated|0");
}

TEST(VerifyReplay, LeavesNoProcessBehind) {
  verify_test::StandIns games;
  const std::string pidFile = games.Dir() + "/grandchild.pid";
  const std::string game = games.Script("forks", "sleep 100 &\necho $! > " + pidFile + "\nwait");
  scores::ReplayLimits limits = QuickLimits();
  limits.wallSeconds = 1;
  const ReplayOutcome o = Replay(game, Journal("forks"), limits, games.Scratch());
  EXPECT_NE(o.reason.find("ran out of time"), std::string::npos) << o.reason;
  int pid = 0;
  std::ifstream(pidFile) >> pid;
  ASSERT_GT(pid, 0);
  // Killed with its group; gone once the zombie is reaped by init, which takes a moment.
  bool gone = false;
  // Polls for up to 100 × 20 ms = 2 s. The pid counts as gone when kill(pid, 0) fails, or when its
  // /proc stat shows state Z after the command name in parentheses.
  for (int i = 0; i < 100 && !gone; ++i) {
    gone = kill(pid, 0) != 0;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!gone && std::getline(stat, line) && line.find(") Z ") != std::string::npos) gone = true;
    if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(gone);
}

TEST(VerifyReplay, RemovesWhateverTheReplayLeft) {
  verify_test::StandIns games;
  const std::string outside = games.Dir() + "/outside";
  mkdir(outside.c_str(), 0700);
  std::ofstream(outside + "/keep") << "kept";
  // Deep folders, a locked one, and links out of the scratch folder, which removal must not follow.
  const std::string game = games.Script(
      "litter", "mkdir -p $(printf 'd/%.0s' {1..150}) && touch d/d/d/f\nmkdir locked && touch locked/f && "
                "chmod 000 locked\nln -s " + outside + " link && ln -s " + outside + "/keep file-link\nexit 3");
  const ReplayOutcome o = Replay(game, Journal("litter"), QuickLimits(), games.Scratch());
  EXPECT_FALSE(o.matched);
  EXPECT_TRUE(FolderIsEmpty(games.Scratch()));
  std::string kept;
  std::ifstream(outside + "/keep") >> kept;
  // The kept file still holds its text, so removal deleted the links and not what they point to.
  EXPECT_EQ(kept, "kept");
}

TEST(VerifyReplay, ManyAtOnce) {
  verify_test::StandIns games;
  const std::string game = games.Matching("good");
  std::vector<std::thread> threads;
  std::vector<int> matched(6, 0);
  // Six threads of three rounds run 18 replays of one game over one shared scratch root. Each
  // thread counts only in its own slot, so every replay must match and the root must end up empty.
  for (size_t i = 0; i < matched.size(); ++i) {
    threads.emplace_back([&, i] {
      for (int round = 0; round < 3; ++round) {
        matched[i] += Replay(game, Journal("good", kReport), QuickLimits(), games.Scratch()).matched ? 1 : 0;
      }
    });
  }
  for (auto& t : threads) t.join();
  for (int m : matched) EXPECT_EQ(m, 3);
  EXPECT_TRUE(FolderIsEmpty(games.Scratch()));
}

TEST(VerifyGameBuilds, AsksEachProgramForItsIdentity) {
  verify_test::StandIns games;
  scores::GameBuilds builds;
  std::string error;
  // The questions are asked in a folder of their own under TMPDIR, gone afterwards, also when the program
  // took --game-identity for something else (this stand-in starts a replay of nothing and writes a file).
  const char* tmp = getenv("TMPDIR");
  const std::string savedTmp = tmp ? tmp : "";
  // TMPDIR is pointed at the scratch folder only around Add, then restored, or unset if it was
  // absent, so the check below sees where the identity questions ran.
  setenv("TMPDIR", games.Scratch().c_str(), 1);
  const bool added = builds.Add(games.Matching("0a1b2c"), error);
  if (tmp) {
    setenv("TMPDIR", savedTmp.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  ASSERT_TRUE(added) << error;
  EXPECT_TRUE(FolderIsEmpty(games.Scratch()));
  // Find gives the program's path for a held build and an empty string for any other build.
  EXPECT_EQ(builds.Find("0a1b2c"), games.Dir() + "/game-0a1b2c");
  EXPECT_EQ(builds.Find("0a1b2d"), "");

  const struct {
    const char* what;
    std::string body;
  } bad[] = {
      {"fails", "#!/bin/sh\nexit 1\n"},
      {"says nothing", "#!/bin/sh\nexit 0\n"},
      {"two lines", "#!/bin/sh\necho a; echo b\n"},
      {"no newline", "#!/bin/sh\nprintf abc\n"},
      {"spaces", "#!/bin/sh\necho 'a b'\n"},
  };
  // Each body is written over the same path. An identity must be exactly one line, end in a
  // newline, hold no space and come with exit status 0. None of these is added, nor is a missing
  // program, so one build stays held.
  for (const auto& b : bad) {
    const std::string path = games.Dir() + "/bad";
    std::ofstream(path) << b.body;
    chmod(path.c_str(), 0755);
    EXPECT_FALSE(builds.Add(path, error)) << b.what;
    EXPECT_FALSE(error.empty()) << b.what;
  }
  EXPECT_FALSE(builds.Add(games.Dir() + "/missing", error));
  EXPECT_EQ(builds.All().size(), 1u);
  EXPECT_EQ(builds.All().at("0a1b2c").game, "") << "a stand-in that does not know --game-identity has none";
}

TEST(VerifyGameBuilds, AJournalThatNamesItsGameReplaysInAnyBuildOfIt) {
  verify_test::StandIns games;
  scores::GameBuilds builds;
  std::string error;
  const std::string game = "1.4.0 logic 2 data 0123456789abcdef";
  // "linux" and "other" have game identities and "old" has none. "odd" has two spaces in its
  // identity, which is stored as none.
  ASSERT_TRUE(builds.Add(games.Script("linux", "exit 0", game), error)) << error;
  ASSERT_TRUE(builds.Add(games.Script("other", "exit 0", "1.3.0 logic 1 data 0123456789abcdef"), error)) << error;
  ASSERT_TRUE(builds.Add(games.Script("old", "exit 0"), error)) << error;
  ASSERT_TRUE(builds.Add(games.Script("odd", "exit 0", "1.4.0  logic 2"), error)) << error;
  EXPECT_EQ(builds.All().at("linux").game, game);
  EXPECT_EQ(builds.All().at("odd").game, "") << "a malformed game identity counts as none";

  const struct {
    const char* what;
    scores::JournalOrigin origin;
    std::string chosen;  // empty: none
  } cases[] = {
      {"its own build", {3, "linux", game}, "linux"},
      {"the Windows build of the game", {3, "windows", game}, "linux"},
      {"another game", {3, "windows", "1.5.0 logic 3 data 0123456789abcdef"}, ""},
      {"version 2 of another build", {2, "windows", ""}, ""},
      {"version 2 of a held build", {2, "old", ""}, "old"},
      {"version 3 naming no game", {3, "windows", ""}, ""},
      {"a build without a game identity", {3, "old", game}, "old"},
      {"its build but another game", {3, "other", game}, "linux"},
      {"its build but an unheld game", {3, "linux", "1.5.0 logic 3 data 0123456789abcdef"}, ""},
  };
  // A version 3 journal naming a game is matched by game identity rather than by build name. "its
  // build but another game" picks linux over other, and an unheld game picks nothing even when its
  // build is held. Version 2, or a held build without a game identity, is chosen by build name.
  for (const auto& c : cases) EXPECT_EQ(builds.Choose(c.origin), c.chosen) << c.what;
  // The reason names both the game and the build when the journal names a game, and only the build
  // otherwise.
  EXPECT_EQ(scores::NotHeldReason({3, "windows", "1.5.0 logic 3"}),
            "recorded by a version of the game this server does not hold (game 1.5.0 logic 3, build windows)");
  EXPECT_EQ(scores::NotHeldReason({2, "windows", ""}), "recorded by a build this server does not hold (build windows)");
}

}  // namespace
