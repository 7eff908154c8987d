// The verification's decisions, end to end through a stand-in game that reports what each journal
// asks it to: the refusals in the order a player meets them, and the real-time check on every run.
#include <gtest/gtest.h>

#include "server/verify/verification.h"
#include "verify_standin.h"

namespace {

using scores::Claim;
using scores::Verdict;
using verify_test::Journal;

// A report from the stand-in build "good", with the given message and run lines.
std::string Report(const std::string& lines) {
  return "vextrallis replay report 1\nbuild good\nframes 4000\nhash 00000000deadbeef\nend whole\n" + lines;
}

Claim MakeClaim(const std::string& journal, std::vector<double> notices) {
  Claim c;
  c.submission = 7;
  c.session.id = "s1";
  c.session.token = "t0k3n";
  c.session.issuedAt = 1000;
  c.journalGz = scores::Gzip(journal);
  c.filedNotices = std::move(notices);
  return c;
}

class VerifyVerification : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(m_builds.Add(m_games.Matching("good"), error)) << error;
    ASSERT_TRUE(m_builds.Add(m_games.Script("diverge", "echo 'Vextrallis replay: diverged at frame 9' >&2; exit 3"),
                             error))
        << error;
  }
  Verdict Check(const Claim& claim) {
    return scores::Verify(claim, m_builds, verify_test::QuickLimits(), m_games.Scratch());
  }

  verify_test::StandIns m_games;
  scores::GameBuilds m_builds;
};

TEST_F(VerifyVerification, FilesTheRunsOfAnHonestJournal) {
  // The token reached the game 0.5 s into it; the runs were filed 60 and 130 game seconds later, and
  // their notices arrived (out of order in storage) a little later on the server's clock.
  const std::string report = Report("message 30 0.5 token t0k3n\nrun 2 1500 3630 60.5 58\nmessage 40 61 other\n"
                                    "run 3 9000 7830 130.5 66.25\n");
  const Verdict v = Check(MakeClaim(Journal("good", report), {1132.0, 1061.5}));
  ASSERT_TRUE(v.verified) << v.reason;
  EXPECT_EQ(v.build, "good");
  EXPECT_EQ(v.frames, 4000);
  EXPECT_EQ(v.hash, "00000000deadbeef");
  ASSERT_EQ(v.runs.size(), 2u);
  EXPECT_EQ(v.runs[0].difficulty, 2);
  EXPECT_EQ(v.runs[0].score, 1500);
  EXPECT_EQ(v.runs[0].frame, 3630);
  EXPECT_DOUBLE_EQ(v.runs[0].seconds, 58);
  EXPECT_EQ(v.runs[1].difficulty, 3);
  EXPECT_EQ(v.runs[1].score, 9000);
}

TEST_F(VerifyVerification, Refusals) {
  const std::string token = "message 30 1 token t0k3n\n";
  const std::string run = "run 1 100 600 11 9\n";
  std::string damaged = scores::Gzip(Journal("good", Report(token + run)));
  damaged.resize(damaged.size() - 6);
  const struct {
    const char* what;
    Claim claim;
    std::string reason;
  } cases[] = {
      {"damaged gzip", [&] { Claim c = MakeClaim("", {}); c.journalGz = damaged; return c; }(),
       "the upload is damaged: the gzip stream ends early"},
      {"too large", MakeClaim(Journal("good", std::string(2 << 20, ' ')), {}),
       "the journal is larger than 1048576 bytes once decompressed"},
      {"not a journal", MakeClaim("just some text", {}), "the upload is not a journal"},
      {"unknown build", MakeClaim(Journal("0a1b2c"), {}),
       "recorded by a build this server does not hold (build 0a1b2c)"},
      {"another version", MakeClaim(Journal("good", "", 4, "1.4.0 logic 2"), {}),
       "the upload is a journal of format version 4, which this server does not read"},
      {"diverged", MakeClaim(Journal("diverge"), {}), "diverged at frame 9"},
      {"report of another build", MakeClaim(Journal("good", "vextrallis replay report 1\nbuild bad\nframes 1\n"
                                                          "hash 0123456789abcdef\nend whole\n" + token + run), {1011}),
       "the replay reported build bad, not the journal's good"},
      {"no token", MakeClaim(Journal("good", Report(run)), {1011}), "the journal does not carry this session's token"},
      {"another token", MakeClaim(Journal("good", Report("message 30 1 token other\n" + run)), {1011}),
       "the journal does not carry this session's token"},
      {"no runs", MakeClaim(Journal("good", Report(token)), {1011}), "the journal holds no filed run"},
      {"no notice for run 2", MakeClaim(Journal("good", Report(token + run + "run 1 5 900 16 4\n")), {1011}),
       "no run-filed notice came in for run 2 after the token"},
      {"only a run before the token", MakeClaim(Journal("good", Report("run 1 100 20 0.3 9\n" + token)), {1011}),
       "the journal holds no run filed after the session's token reached the game"},
      {"slow game", MakeClaim(Journal("good", Report(token + "run 1 100 600 42.2 30\n")), {1080.5}),
       "the journal's clock ran 41.2 s between the token and run 1, but 80.5 s passed on the server: the game ran "
       "slow"},
  };
  for (const auto& c : cases) {
    const Verdict v = Check(c.claim);
    EXPECT_FALSE(v.verified) << c.what;
    EXPECT_EQ(v.reason.substr(0, c.reason.size()), c.reason) << c.what << ": " << v.reason;
    EXPECT_TRUE(v.runs.empty()) << c.what;
  }
}

TEST_F(VerifyVerification, RanksOnlyTheRunsAfterTheToken) {
  // A run played offline before online scores were turned on, then the token, then a run with its notice:
  // the first is not ranked and takes no notice, the second is ranked.
  const std::string report = Report("run 1 700 300 20 19\nmessage 400 40 token t0k3n\nrun 2 1500 3630 100 58\n");
  const Verdict v = Check(MakeClaim(Journal("good", report), {1062}));
  ASSERT_TRUE(v.verified) << v.reason;
  ASSERT_EQ(v.runs.size(), 1u);
  EXPECT_EQ(v.runs[0].score, 1500);
  EXPECT_EQ(v.runs[0].frame, 3630);
}

TEST_F(VerifyVerification, TellsTheServersFaultsApart) {
  const Claim claim = MakeClaim(Journal("good", Report("message 30 1 token t0k3n\nrun 1 100 600 11 9\n")), {1011});
  bool serverFault = true;
  EXPECT_TRUE(scores::Verify(claim, m_builds, verify_test::QuickLimits(), m_games.Scratch(), {}, &serverFault).verified);
  EXPECT_FALSE(serverFault);
  const Verdict v = scores::Verify(claim, m_builds, verify_test::QuickLimits(), m_games.Dir() + "/gone", {}, &serverFault);
  EXPECT_FALSE(v.verified);
  EXPECT_TRUE(serverFault) << v.reason;
  scores::Verify(MakeClaim(Journal("diverge"), {}), m_builds, verify_test::QuickLimits(), m_games.Scratch(), {},
                 &serverFault);
  EXPECT_FALSE(serverFault);
}

TEST_F(VerifyVerification, RealTimeMarginIsFiveSecondsAndTenPercent) {
  // 100 s passed on the server from the token to the notice: the game clock may show as little as
  // 100 - (5 + 10) = 85 s between the token and the run.
  const auto claimWithGameTime = [](double gameSeconds) {
    char run[64];
    std::snprintf(run, sizeof run, "run 1 100 600 %.17g 30\n", 1 + gameSeconds);
    return MakeClaim(Journal("good", Report(std::string("message 30 1 token t0k3n\n") + run)), {1100});
  };
  EXPECT_TRUE(Check(claimWithGameTime(85.01)).verified);
  EXPECT_FALSE(Check(claimWithGameTime(84.99)).verified);
}

}  // namespace
