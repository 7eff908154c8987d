// What outlives the store object: reopening, several processes migrating at once, a database server
// restart; and the URLs OpenStore refuses.
#include <gtest/gtest.h>

#include <thread>

#include "storage_fixture.h"
#include "support_pg_cluster.h"

namespace scores_test {
namespace {

using scores::Claim;
using scores::OpenStore;
using scores::StoreError;

class StoreDurabilityTest : public StoreTest {};

TEST_P(StoreDurabilityTest, EverythingSurvivesReopening) {
  const scores::Player player = NewPlayer("ann");
  const scores::Session session = NewSession(player, "s");
  store_->AddFiledNotice("s", 42.5);
  const int64_t verified = Submit(session, "a");
  const int64_t leased = Submit(session, "b");
  Claim claim;
  ASSERT_TRUE(store_->ClaimNext("w1", 100, 50, claim));
  scores::Verdict verdict;
  verdict.verified = true;
  verdict.runs = {{2, 700, 9, 3}};
  ASSERT_TRUE(store_->Finish(verified, "w1", verdict, 101));
  ASSERT_TRUE(store_->ClaimNext("w1", 102, 50, claim));

  store_.reset();
  store_ = Open();  // migrating again is harmless

  scores::Player found;
  ASSERT_TRUE(store_->FindPlayerBySecretHash("secret-of-ann", found));
  EXPECT_EQ(found.id, player.id);
  scores::Session foundSession;
  EXPECT_TRUE(store_->FindSession("s", foundSession));
  scores::Submission s;
  ASSERT_TRUE(store_->GetSubmission(verified, s));
  EXPECT_EQ(s.state, scores::SubmissionState::kVerified);
  ASSERT_EQ(s.runs.size(), 1u);
  EXPECT_EQ(s.runs[0].rank, 1);
  EXPECT_EQ(store_->Top(2, 10).size(), 1u);
  EXPECT_EQ(store_->QueuedCount(), 1);

  // The lease held before the reopen still holds, and the new ids continue after the old ones.
  EXPECT_FALSE(store_->ClaimNext("w2", 110, 50, claim));
  ASSERT_TRUE(store_->ClaimNext("w2", 153, 50, claim));
  EXPECT_EQ(claim.submission, leased);
  EXPECT_EQ(claim.filedNotices, std::vector<double>{42.5});
  EXPECT_GT(Submit(session, "c"), leased);
}

VX_STORE_TEST_ON_BOTH_ENGINES(StoreDurabilityTest);

TEST(StoreOpenTest, RefusesWhatItCannotOpen) {
  for (const std::string url : {"mysql://localhost/db", "", "sqlite:", "sqlite:/nonexistent-folder/x/scores.db",
                                "SQLITE:/tmp/x.db", "postgresql:///db?host=/nonexistent-folder/socket"}) {
    EXPECT_THROW(OpenStore(url), StoreError) << url;
  }
}

TEST(StorePostgresTest, ProcessesStartingTogetherMigrateOnce) {
  PgCluster* cluster = nullptr;
  try {
    cluster = &PgCluster::Shared();
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  for (int round = 0; round < 3; ++round) {
    const std::string url = cluster->NewDatabase();
    std::vector<std::string> errors(4);
    std::vector<std::thread> processes;
    for (size_t i = 0; i < errors.size(); ++i) {
      processes.emplace_back([&, i] {
        try {
          OpenStore(url)->Migrate();
        } catch (const std::exception& e) {
          errors[i] = e.what();
        }
      });
    }
    for (std::thread& t : processes) t.join();
    for (const std::string& error : errors) EXPECT_EQ(error, "");
  }
}

TEST(StorePostgresTest, ReconnectsAfterTheServerRestarts) {
  PgCluster* cluster = nullptr;
  try {
    cluster = &PgCluster::Shared();
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  std::unique_ptr<scores::Store> store = OpenStore(cluster->NewDatabase());
  store->Migrate();
  scores::Player player;
  ASSERT_TRUE(store->AddPlayer("ann", "ann", "h", player));

  cluster->Restart();

  // The pooled connection is broken now; the call must not fail for it.
  scores::Player found;
  EXPECT_TRUE(store->FindPlayerBySecretHash("h", found));
  EXPECT_TRUE(store->AddPlayer("bob", "bob", "h2", found));
}

}  // namespace
}  // namespace scores_test
