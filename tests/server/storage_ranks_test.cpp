// Boards and ranks: counted on read, higher score first, an equal score filed earlier ahead.
#include <gtest/gtest.h>

#include "storage_fixture.h"

namespace scores_test {
namespace {

using scores::FiledRun;
using scores::RankedRun;
using scores::Session;
using scores::Submission;
using scores::Verdict;

class StoreRanksTest : public StoreTest {
 protected:
  // Uploads `sha` for `session` and verifies it at `now` with `runs`; returns the submission.
  int64_t Verify(const Session& session, const std::string& sha, double now, std::vector<FiledRun> runs) {
    const int64_t id = Submit(session, sha);
    scores::Claim claim;
    EXPECT_TRUE(store_->ClaimNext("w", now, 10, claim));
    EXPECT_EQ(claim.submission, id);
    Verdict verdict;
    verdict.verified = true;
    verdict.build = "b";
    verdict.hash = "h-" + sha;
    verdict.frames = 1000;
    verdict.runs = std::move(runs);
    EXPECT_TRUE(store_->Finish(id, "w", verdict, now));
    return id;
  }

  static std::vector<std::pair<int64_t, int64_t>> ScoresAndRanks(const std::vector<RankedRun>& runs) {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const RankedRun& run : runs) out.emplace_back(run.score, run.rank);
    return out;
  }
};

TEST_P(StoreRanksTest, RanksOrderByScoreThenFilingTime) {
  const Session ann = NewSession(NewPlayer("ann"), "s-ann");
  const Session bob = NewSession(NewPlayer("bob"), "s-bob");
  const int64_t first = Verify(ann, "1", 10, {{2, 500, 100, 30}, {2, 300, 200, 20}, {1, 900, 300, 10}});
  const int64_t second = Verify(bob, "2", 20, {{2, 500, 50, 31}, {2, 700, 60, 40}});
  // Equal scores filed in one verdict (the same time) still get distinct places, in filing order.
  Verify(bob, "3", 30, {{3, 100, 1, 1}, {3, 100, 2, 2}});

  using Ranks = std::vector<std::pair<int64_t, int64_t>>;
  const std::vector<RankedRun> normal = store_->Top(2, 10);
  EXPECT_EQ(ScoresAndRanks(normal), (Ranks{{700, 1}, {500, 2}, {500, 3}, {300, 4}}));
  ASSERT_EQ(normal.size(), 4u);
  EXPECT_EQ(normal[1].player, "ann") << "the earlier of two equal scores is ahead";
  EXPECT_EQ(normal[2].player, "bob");
  EXPECT_EQ(normal[2].filedAt, 20);
  EXPECT_EQ(normal[2].seconds, 31);
  EXPECT_EQ(ScoresAndRanks(store_->Top(2, 2)), (Ranks{{700, 1}, {500, 2}}));
  EXPECT_EQ(ScoresAndRanks(store_->Top(1, 10)), (Ranks{{900, 1}}));
  EXPECT_EQ(ScoresAndRanks(store_->Top(3, 10)), (Ranks{{100, 1}, {100, 2}}));
  EXPECT_TRUE(store_->Top(4, 10).empty());
  EXPECT_TRUE(store_->Top(2, 0).empty());
  EXPECT_TRUE(store_->Top(2, -1).empty());

  // A submission's runs carry their places now, not when they were filed.
  Submission s;
  ASSERT_TRUE(store_->GetSubmission(first, s));
  EXPECT_EQ(ScoresAndRanks(s.runs), (Ranks{{500, 2}, {300, 4}, {900, 1}}));

  scores::RunPage page;
  ASSERT_TRUE(store_->GetRun(normal[2].run, page));
  EXPECT_EQ(page.run.rank, 3);
  EXPECT_EQ(page.run.player, "bob");
  EXPECT_EQ(page.run.difficulty, 2);
  EXPECT_EQ(page.submission, second);
  EXPECT_EQ(page.frame, 50);
  EXPECT_EQ(page.hash, "h-2");
  EXPECT_EQ(page.build, "b");
  EXPECT_EQ(page.frames, 1000);
  EXPECT_EQ(page.verifiedAt, 20);
  EXPECT_FALSE(store_->GetRun(normal[0].run + 1000, page));
}

TEST_P(StoreRanksTest, ARunIsStoredOncePerSession) {
  const Session ann = NewSession(NewPlayer("ann"), "s-ann");
  const Session bob = NewSession(NewPlayer("bob"), "s-bob");
  Verify(ann, "short", 10, {{2, 50, 100, 5}});
  // A later upload of the same session replays the first run again and one more.
  const int64_t longer = Verify(ann, "long", 20, {{2, 50, 100, 5}, {2, 80, 400, 9}});
  // Another session filing in the same frame is another run.
  Verify(bob, "bob", 30, {{2, 50, 100, 5}});

  const std::vector<RankedRun> board = store_->Top(2, 10);
  ASSERT_EQ(board.size(), 3u);
  EXPECT_EQ(board[1].filedAt, 10) << "the run kept is the one filed first";
  Submission s;
  ASSERT_TRUE(store_->GetSubmission(longer, s));
  ASSERT_EQ(s.runs.size(), 1u);
  EXPECT_EQ(s.runs[0].score, 80);
}

VX_STORE_TEST_ON_BOTH_ENGINES(StoreRanksTest);

}  // namespace
}  // namespace scores_test
