// Players, sessions, "run filed" notices and uploads as stored and read back, on both engines.
#include <gtest/gtest.h>

#include "storage_fixture.h"

namespace scores_test {
namespace {

using scores::Claim;
using scores::Player;
using scores::Session;

// Adds nothing to StoreTest; the macro at the end runs each test on both engines.
class StoreRecordsTest : public StoreTest {};

TEST_P(StoreRecordsTest, PlayerNamesAreTakenByTheirKey) {
  Player ada;
  ASSERT_TRUE(store_->AddPlayer("Ada", "ada", "hash-1", ada));
  EXPECT_EQ(ada.name, "Ada");

  Player other;
  // Uniqueness follows the key: "ADA" with the taken key "ada" is refused, while "Ada" with the
  // new key "ada2" is accepted.
  EXPECT_FALSE(store_->AddPlayer("ADA", "ada", "hash-2", other)) << "same key, other spelling";
  EXPECT_TRUE(store_->AddPlayer("Ada", "ada2", "hash-3", other)) << "the key decides, not the stored name";
  EXPECT_NE(other.id, ada.id);

  Player found;
  ASSERT_TRUE(store_->FindPlayerBySecretHash("hash-1", found));
  EXPECT_EQ(found.id, ada.id);
  EXPECT_EQ(found.name, "Ada");
  EXPECT_FALSE(store_->FindPlayerBySecretHash("hash-2", found)) << "the refused player was not stored";
}

TEST_P(StoreRecordsTest, SessionAndItsNoticesReachTheClaim) {
  const Player player = NewPlayer("p");
  const Session session = NewSession(player, "s-1");
  Session found;
  ASSERT_TRUE(store_->FindSession("s-1", found));
  EXPECT_EQ(found.player, player.id);
  EXPECT_EQ(found.token, session.token);
  EXPECT_EQ(found.issuedAt, session.issuedAt);
  EXPECT_FALSE(store_->FindSession("s-2", found));

  // The notices are added out of time order, and the claim returns them sorted ascending.
  store_->AddFiledNotice("s-1", 1765432107.125);
  store_->AddFiledNotice("s-1", 1765432103.5);
  const int64_t id = Submit(session, "sha");

  Claim claim;
  ASSERT_TRUE(store_->ClaimNext("w", 1000, 30, claim));
  EXPECT_EQ(claim.submission, id);
  EXPECT_EQ(claim.session.id, "s-1");
  EXPECT_EQ(claim.session.token, session.token);
  // The claim hands back the journal that the fixture's Submit stored for "sha".
  EXPECT_EQ(claim.journalGz, "gz:sha");
  EXPECT_EQ(claim.filedNotices, (std::vector<double>{1765432103.5, 1765432107.125}));
}

TEST_P(StoreRecordsTest, JournalIsKeptByteForByteAndADuplicateIsRefused) {
  const Session session = NewSession(NewPlayer("p"), "s-1");
  std::string journal;
  for (int i = 0; i < 1024; ++i) journal += static_cast<char>(i * 7);  // every byte value, zeros included

  int64_t first = 0;
  ASSERT_TRUE(store_->AddSubmission(session.id, session.player, "abc", journal, 1000.25, first));
  int64_t again = 0;
  // A second upload with the same sha for the same session is refused, but `again` receives the
  // existing id and the queue still holds one submission.
  EXPECT_FALSE(store_->AddSubmission(session.id, session.player, "abc", "other", 1001, again));
  EXPECT_EQ(again, first);
  EXPECT_EQ(store_->QueuedCount(), 1);

  std::string stored;
  ASSERT_TRUE(store_->GetJournal(first, stored));
  EXPECT_EQ(stored, journal);
  EXPECT_FALSE(store_->GetJournal(first + 1, stored));

  scores::Submission submission;
  ASSERT_TRUE(store_->GetSubmission(first, submission));
  EXPECT_EQ(submission.state, scores::SubmissionState::kQueued);
  EXPECT_EQ(submission.session, "s-1");
  EXPECT_EQ(submission.player, session.player);
  EXPECT_EQ(submission.receivedAt, 1000.25);
  EXPECT_EQ(submission.verifiedAt, 0);
  EXPECT_TRUE(submission.runs.empty());
  EXPECT_FALSE(store_->GetSubmission(first + 1, submission));
}

TEST_P(StoreRecordsTest, RecordsNeedTheirOwners) {
  // Foreign keys hold on both engines: a session of nobody, or an upload for no session, is an error.
  EXPECT_THROW(store_->AddSession(Session{"s-1", 42, "t", 1}), scores::StoreError);
  int64_t id = 0;
  EXPECT_THROW(store_->AddSubmission("nope", 42, "sha", "gz", 1, id), scores::StoreError);
  // The store is usable after a failed call.
  EXPECT_EQ(store_->QueuedCount(), 0);
  // Creating a real player and session after the two failures shows the failed calls left no
  // broken state behind.
  NewSession(NewPlayer("p"), "s-1");
}

VX_STORE_TEST_ON_BOTH_ENGINES(StoreRecordsTest);

}  // namespace
}  // namespace scores_test
