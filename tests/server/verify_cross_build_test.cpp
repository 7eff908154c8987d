// A journal names its game from format version 3, and the server replays it with the build that recorded
// it or with any build it holds of the same game: a run recorded by another build (the Windows one, say)
// is verified and ranked by a server that holds this build alone. A journal of a game the server does not
// hold is refused naming that game, and one of format version 1 or 2 still needs its very build.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "host/journal/journal.h"
#include "host/journal/journal_format.h"
#include "host/journal/journal_reader.h"
#include "host/journal/journal_writer.h"
#include "server/api/board.h"
#include "server/storage/store.h"
#include "server/verify/journal_check.h"
#include "server/verify/verification.h"
#include "support/test_os.h"
#include "verify_standin.h"

namespace {

// `journal` with the header's text `from` replaced by `to`, of the same length, so nothing else moves.
std::string Rewritten(std::string journal, const std::string& from, const std::string& to) {
  EXPECT_EQ(from.size(), to.size());
  const size_t at = journal.find(from, sizeof journal::kMagic);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) journal.replace(at, from.size(), to);
  return journal;
}

// Another identity of the same length: the last character changed.
std::string Other(std::string identity) {
  identity.back() = identity.back() == '0' ? '1' : '0';
  return identity;
}

// What the header names, as the game's reader sees it.
journal::Header HeaderOf(const std::string& journal) {
  JournalReader reader;
  EXPECT_TRUE(reader.Open(reinterpret_cast<const uint8_t*>(journal.data()), journal.size())) << reader.Error();
  return reader.Header();
}

// >>stand-ins for this build

// A journal as this build writes it: the writer's header with this build's identity and (from version 3)
// its game's, one frame, the end of the run.
std::string ThisBuildsJournal(const std::string& dir, int version) {
  const std::string path = dir + "/recorded.vxjournal";
  JournalWriter w;
  EXPECT_TRUE(w.Open(path.c_str()));
  journal::Header header;
  header.version = version;
  header.build = journal_BuildIdentity();
  if (version >= 3) header.game = journal_GameIdentity();
  w.Header(header);
  w.Byte(journal::kInit);
  w.Int(1);
  w.Byte(journal::kSwapBuffers);
  w.U64(0x1234);
  w.Byte(journal::kEventsDone);
  w.Byte(journal::kEnd);
  w.Close();
  return vxtest::ReadWholeFile(path);
}

class VerifyCrossBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    // This build, as the server knows it: it answers both questions with this program's identities and
    // replays any journal it is given to a report of its own build and game, with the session's token
    // and one run on Normal.
    const std::string report = "vextrallis replay report 1\nbuild " + journal_BuildIdentity() + "\ngame " +
                               journal_GameIdentity() +
                               "\nframes 3700\nhash 0123456789abcdef\nend whole\nmessage 30 0.5 token t0k3n\n"
                               "run 2 4200 3630 60.5 58\n";
    std::string error;
    ASSERT_TRUE(m_builds.Add(m_games.Script(journal_BuildIdentity(),
                                            "[ -s \"$VX_REPLAY\" ] || exit 9\n"
                                            "cat > \"$VX_REPLAY_REPORT.tmp\" <<'END'\n" + report + "END\n"
                                            "mv \"$VX_REPLAY_REPORT.tmp\" \"$VX_REPLAY_REPORT\"",
                                            journal_GameIdentity()),
                             error))
        << error;
    ASSERT_EQ(m_builds.All().begin()->second.game, journal_GameIdentity());
    m_store = scores::OpenStore("sqlite:" + m_games.Dir() + "/scores.db");
    m_store->Migrate();
    ASSERT_TRUE(m_store->AddPlayer("Ace", "ace", "secret", m_player));
    m_store->AddSession({"s1", m_player.id, "t0k3n", 1000});
  }

  // Uploads `journal` as the server takes it: checked, stored, claimed, verified and the verdict stored.
  // False with `reason` when the check or the verification refused it.
  bool Upload(const std::string& journal, scores::Verdict& verdict, std::string& reason) {
    if (!scores::CheckJournal(journal, m_builds, reason)) return false;
    int64_t id = 0;
    EXPECT_TRUE(m_store->AddSubmission("s1", m_player.id, "sha-" + std::to_string(++m_uploads),
                                       scores::Gzip(journal), 1000, id));
    scores::Claim claim;
    EXPECT_TRUE(m_store->ClaimNext("w", 1100, 60, claim));
    claim.filedNotices = {1061};
    verdict = scores::Verify(claim, m_builds, verify_test::QuickLimits(), m_games.Scratch());
    EXPECT_TRUE(m_store->Finish(id, "w", verdict, 1100));
    reason = verdict.reason;
    return verdict.verified;
  }

  verify_test::StandIns m_games;
  scores::GameBuilds m_builds;
  std::unique_ptr<scores::Store> m_store;
  scores::Player m_player;
  int m_uploads = 0;
};

TEST_F(VerifyCrossBuild, AnotherBuildOfThisGameIsVerifiedAndRanked) {
  const std::string mine = ThisBuildsJournal(m_games.Dir(), journal::kVersion);
  const std::string windows = Other(journal_BuildIdentity());
  const std::string journal = Rewritten(mine, journal_BuildIdentity(), windows);
  ASSERT_EQ(HeaderOf(journal).build, windows);
  ASSERT_EQ(HeaderOf(journal).game, journal_GameIdentity());

  scores::Verdict v;
  std::string reason;
  ASSERT_TRUE(Upload(journal, v, reason)) << reason;
  EXPECT_EQ(v.build, windows);
  EXPECT_EQ(v.replayBuild, journal_BuildIdentity());
  EXPECT_EQ(v.game, journal_GameIdentity());

  const std::vector<scores::RankedRun> top = m_store->Top(2, 10);
  ASSERT_EQ(top.size(), 1u);
  EXPECT_EQ(top[0].score, 4200);
  EXPECT_EQ(top[0].rank, 1);
  scores::RunPage page;
  ASSERT_TRUE(m_store->GetRun(top[0].run, page));
  EXPECT_EQ(page.build, windows);
  EXPECT_EQ(page.replayBuild, journal_BuildIdentity());
  EXPECT_EQ(page.game, journal_GameIdentity());
  const std::string html = scores::RenderRunPage(page);
  EXPECT_NE(html.find("<dt>Recorded by</dt><dd>build <code>" + windows + "</code>"), std::string::npos) << html;
  EXPECT_NE(html.find("<dt>Verified by</dt><dd>build <code>" + journal_BuildIdentity() + "</code>"),
            std::string::npos)
      << html;

  // The same run recorded by this build: one build on the page.
  ASSERT_TRUE(Upload(mine, v, reason)) << reason;
  EXPECT_EQ(v.build, journal_BuildIdentity());
  EXPECT_EQ(v.replayBuild, journal_BuildIdentity());
  scores::Submission sub;
  ASSERT_TRUE(m_store->GetSubmission(2, sub));
  EXPECT_EQ(sub.build, journal_BuildIdentity());
  EXPECT_EQ(sub.game, journal_GameIdentity());
  page.build = page.replayBuild = journal_BuildIdentity();
  EXPECT_EQ(scores::RenderRunPage(page).find("Verified by"), std::string::npos);
}

TEST_F(VerifyCrossBuild, JournalsNoHeldBuildReplaysAreRefusedNamingTheirGameOrBuild) {
  const std::string mine = ThisBuildsJournal(m_games.Dir(), journal::kVersion);
  const std::string game = journal_GameIdentity(), build = journal_BuildIdentity();
  const std::string oldStyle = ThisBuildsJournal(m_games.Dir(), 2);
  const struct {
    const char* what;
    std::string journal;
    std::string reason;
  } cases[] = {
      {"another game", Rewritten(mine, game, Other(game)),
       "recorded by a version of the game this server does not hold (game " + Other(game) + ", build " + build + ")"},
      {"another game and build", Rewritten(Rewritten(mine, game, Other(game)), build, Other(build)),
       "recorded by a version of the game this server does not hold (game " + Other(game) + ", build " +
           Other(build) + ")"},
      {"format version 2 of another build", Rewritten(oldStyle, build, Other(build)),
       "recorded by a build this server does not hold (build " + Other(build) + ")"},
  };
  for (const auto& c : cases) {
    std::string reason;
    EXPECT_FALSE(scores::CheckJournal(c.journal, m_builds, reason)) << c.what;
    EXPECT_EQ(reason, c.reason) << c.what;
    // Past the upload's check (a server holding the build when it was uploaded, say), the verification
    // refuses it the same way, without a replay.
    scores::Claim claim;
    claim.journalGz = scores::Gzip(c.journal);
    claim.session = {"s1", m_player.id, "t0k3n", 1000};
    const scores::Verdict v = scores::Verify(claim, m_builds, verify_test::QuickLimits(), m_games.Scratch());
    EXPECT_FALSE(v.verified) << c.what;
    EXPECT_EQ(v.reason, c.reason) << c.what;
    EXPECT_EQ(v.replayBuild, "") << c.what;
  }

  // Format version 2 of this very build still replays in it.
  scores::Verdict v;
  std::string reason;
  EXPECT_TRUE(Upload(oldStyle, v, reason)) << reason;
  EXPECT_EQ(v.game, "");
}

TEST(VerifyCrossBuildReport, AReplayOfAnotherGameThanTheJournalsIsRefused) {
  // A held build of the journal's game whose replay reports another game (its program was replaced by
  // another version since the server started, say); and a build without a game identity whose report is
  // of another build than the journal's.
  verify_test::StandIns games;
  scores::GameBuilds builds;
  std::string error;
  const std::string game = "1.4.0 logic 2 data 0123456789abcdef";
  const std::string tail = "frames 1\nhash 0123456789abcdef\nend whole\nmessage 1 0.5 token t0k3n\nrun 1 5 2 1 1\n";
  const std::string write = "cat > \"$VX_REPLAY_REPORT\" <<'END'\n";
  ASSERT_TRUE(builds.Add(games.Script("linux", write + "vextrallis replay report 1\nbuild linux\ngame 1.5.0 logic 3\n" +
                                                   tail + "END", game),
                         error));
  ASSERT_TRUE(builds.Add(games.Script("old", write + "vextrallis replay report 1\nbuild older\n" + tail + "END"),
                         error));
  scores::Claim claim;
  claim.session = {"s1", 1, "t0k3n", 1000};
  claim.filedNotices = {1001};
  const struct {
    std::string journal, reason;
  } cases[] = {
      {verify_test::Journal("windows", "", 3, game), "the replay reported game 1.5.0 logic 3, not the journal's " + game},
      {verify_test::Journal("old", "", 2), "the replay reported build older, not the journal's old"},
  };
  for (const auto& c : cases) {
    claim.journalGz = scores::Gzip(c.journal);
    const scores::Verdict v = scores::Verify(claim, builds, verify_test::QuickLimits(), games.Scratch());
    EXPECT_FALSE(v.verified) << c.reason;
    EXPECT_EQ(v.reason, c.reason);
  }
}

// >>the real game

// Records a session of the game at `program` in `dir` with the session token posted at start, until its
// journal holds `frames` whole frames; the game is then killed, and the journal as it was then returned
// (empty when the game ended first or took too long).
std::string RecordRealSession(const std::string& program, const std::string& dir, int frames) {
  const std::string path = dir + "/session.vxjournal";
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "VX_", 3) != 0 && std::strncmp(*e, "HOME=", 5) != 0) env.push_back(*e);
  }
  for (const std::string& add :
       {"VX_RECORD=" + path, std::string("VX_SCORES_TOKEN=t0k3n"), "HOME=" + dir, std::string("ALSOFT_DRIVERS=null")})
    env.push_back(add);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(&e[0]);
  envp.push_back(nullptr);
  char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};

  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    if (chdir(dir.c_str()) != 0 || null < 0) _exit(126);
    dup2(null, 0);
    dup2(null, 1);
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
  std::string journal;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (journal.empty() && std::chrono::steady_clock::now() < until && waitpid(pid, nullptr, WNOHANG) == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The recording writes whole frames after each buffer swap; a read in the middle of a write is cut.
    const std::string bytes = vxtest::ReadWholeFile(path);
    JournalReader reader;
    if (reader.Open(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()) && !reader.Cut() &&
        reader.Frames() >= frames) {
      journal = bytes;
    }
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  return journal;
}

TEST(VerifyCrossBuildRealGame, ReplaysAJournalOfAnotherBuildOfItsGame) {
  const std::string program = std::string(VX_BINARY_DIR) + "/vextrallis";
  if (access(program.c_str(), X_OK) != 0) GTEST_SKIP() << "no game at " << program;
  if (!vxtest::HasDisplay()) GTEST_SKIP() << "the recording needs a display";
  const std::string dir = vxtest::MakeTempDir("vx-cross-build-");
  const std::string mine = RecordRealSession(program, dir, 60);
  ASSERT_FALSE(mine.empty()) << "the game recorded no 60 frames";
  const journal::Header header = HeaderOf(mine);

  scores::GameBuilds builds;
  std::string error;
  ASSERT_TRUE(builds.Add(program, error)) << error;
  ASSERT_EQ(builds.All().size(), 1u);
  EXPECT_EQ(builds.All().begin()->first, header.build);
  EXPECT_EQ(builds.All().begin()->second.game, header.game) << "--game-identity is what the journal records";

  // Another build's recording of the same run: the game replays it, says so, and reports its own build
  // and the game.
  const std::string windows = Other(header.build);
  const std::string journal = Rewritten(mine, header.build, windows);
  EXPECT_TRUE(scores::CheckJournal(journal, builds, error)) << error;
  scores::ReplayLimits limits;
  limits.memoryBytes = 0;  // a sanitizer build maps far more address space than it uses
  const scores::ReplayOutcome replay = scores::Replay(program, journal, limits, dir);
  ASSERT_TRUE(replay.matched) << replay.reason << "\n" << replay.output;
  EXPECT_EQ(replay.report.build, header.build);
  EXPECT_EQ(replay.report.game, header.game);
  EXPECT_GE(replay.report.frames, 60);
  ASSERT_FALSE(replay.report.messages.empty());
  EXPECT_EQ(replay.report.messages[0].text, "token t0k3n");
  EXPECT_NE(replay.output.find("was recorded by build " + windows + "; this is build " + header.build), std::string::npos)
      << replay.output;

  // The verification takes it as far as its runs: the session filed none.
  scores::Claim claim;
  claim.session = {"s1", 1, "t0k3n", 1000};
  claim.journalGz = scores::Gzip(journal);
  scores::Verdict v = scores::Verify(claim, builds, limits, dir);
  EXPECT_EQ(v.reason, "the journal holds no filed run");
  EXPECT_EQ(v.build, windows);
  EXPECT_EQ(v.replayBuild, header.build);

  // Another version of the game: refused at the upload, naming it.
  const std::string otherGame = Rewritten(mine, header.game, Other(header.game));
  EXPECT_FALSE(scores::CheckJournal(otherGame, builds, error));
  EXPECT_NE(error.find("does not hold (game " + Other(header.game) + ", build " + header.build + ")"), std::string::npos)
      << error;
  vxtest::RemoveTree(dir);
}

}  // namespace
