// What outlives the store object: reopening, a database made before the last columns were added, several
// processes migrating at once, a database server restart; and the URLs OpenStore refuses.
#include <gtest/gtest.h>

#include <thread>

#include "server/storage/pg_connection.h"
#include "server/storage/sqlite_connection.h"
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
  // This notice on session "s" comes back later in the claim's filedNotices.
  store_->AddFiledNotice("s", 42.5);
  const int64_t verified = Submit(session, "a");
  const int64_t leased = Submit(session, "b");
  Claim claim;
  ASSERT_TRUE(store_->ClaimNext("w1", 100, 50, claim));
  scores::Verdict verdict;
  verdict.verified = true;
  verdict.runs = {{2, 700, 9, 3}};
  ASSERT_TRUE(store_->Finish(verified, "w1", verdict, 101));
  // The first claim took the first submission, which is now verified, so this one takes the second
  // and holds it from time 102.
  ASSERT_TRUE(store_->ClaimNext("w1", 102, 50, claim));

  store_.reset();
  // Open migrates a database that is already migrated.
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
  // The leased submission still counts as queued; the verified one does not.
  EXPECT_EQ(store_->QueuedCount(), 1);

  // The lease held before the reopen still holds, and the new ids continue after the old ones.
  EXPECT_FALSE(store_->ClaimNext("w2", 110, 50, claim));
  ASSERT_TRUE(store_->ClaimNext("w2", 153, 50, claim));
  EXPECT_EQ(claim.submission, leased);
  EXPECT_EQ(claim.filedNotices, std::vector<double>{42.5});
  EXPECT_GT(Submit(session, "c"), leased);
}

TEST_P(StoreDurabilityTest, ADatabaseFromBeforeGameIdentitiesGainsTheirColumns) {
  // A database as the server made it before it kept the game and the replaying build: their columns
  // dropped again, with a verdict stored meanwhile.
  const scores::Session session = NewSession(NewPlayer("ann"), "s");
  const int64_t before = Submit(session, "a");
  const int64_t after = Submit(session, "b");
  Claim claim;
  ASSERT_TRUE(store_->ClaimNext("w", 100, 50, claim));
  scores::Verdict old;
  old.verified = true;
  old.build = "b1";
  old.runs = {{2, 700, 9, 3}};
  ASSERT_TRUE(store_->Finish(before, "w", old, 101));
  store_.reset();
  // Dropping these columns turns the migrated database back into one without them, keeping the
  // verdict stored before.
  for (const char* drop : {"ALTER TABLE submissions DROP COLUMN game", "ALTER TABLE submissions DROP COLUMN replay_build"}) {
    if (GetParam() == StoreEngine::kSqlite) {
      // A direct connection to the database file, not through the store.
      scores::SqliteConnection(dir_ + "/scores.db").Exec(drop);
    } else {
      scores::PgConnection(url_).Exec(drop);
    }
  }

  store_ = Open();
  scores::Submission s;
  ASSERT_TRUE(store_->GetSubmission(before, s));
  EXPECT_EQ(s.build, "b1");
  // Rows from before the columns existed read back the game and the replaying build as empty.
  EXPECT_EQ(s.game, "");
  EXPECT_EQ(s.replayBuild, "");
  ASSERT_TRUE(store_->ClaimNext("w", 102, 50, claim));
  scores::Verdict verdict;
  verdict.verified = true;
  verdict.build = "windows";
  verdict.game = "1.4.0 logic 2 data 0123456789abcdef";
  verdict.replayBuild = "linux";
  verdict.runs = {{3, 800, 12, 4}};
  ASSERT_TRUE(store_->Finish(after, "w", verdict, 103));
  ASSERT_TRUE(store_->GetSubmission(after, s));
  EXPECT_EQ(s.build, "windows");
  EXPECT_EQ(s.game, verdict.game);
  EXPECT_EQ(s.replayBuild, "linux");
  ASSERT_EQ(s.runs.size(), 1u);
  scores::RunPage page;
  ASSERT_TRUE(store_->GetRun(s.runs[0].run, page));
  EXPECT_EQ(page.build, "windows");
  EXPECT_EQ(page.game, verdict.game);
  EXPECT_EQ(page.replayBuild, "linux");
  // The third migration on this database must leave the stored values untouched.
  store_ = Open();  // and migrating once more changes nothing
  ASSERT_TRUE(store_->GetSubmission(after, s));
  EXPECT_EQ(s.replayBuild, "linux");
}

VX_STORE_TEST_ON_BOTH_ENGINES(StoreDurabilityTest);

TEST(StoreOpenTest, RefusesWhatItCannotOpen) {
  // Refused are an unknown scheme, an empty URL, sqlite with no path, a path in a missing folder,
  // an upper-case scheme, and a PostgreSQL socket that does not exist.
  for (const std::string url : {"mysql://localhost/db", "", "sqlite:", "sqlite:/nonexistent-folder/x/scores.db",
                                "SQLITE:/tmp/x.db", "postgresql:///db?host=/nonexistent-folder/socket"}) {
    EXPECT_THROW(OpenStore(url), StoreError) << url;
  }
}

TEST(StorePostgresTest, ProcessesStartingTogetherMigrateOnce) {
  PgCluster* cluster = nullptr;
  try {
    // Shared throws when no cluster can be had; that becomes a failure instead of a skip.
    cluster = &PgCluster::Shared();
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  for (int round = 0; round < 3; ++round) {
    const std::string url = cluster->NewDatabase();
    std::vector<std::string> errors(4);
    std::vector<std::thread> processes;
    for (size_t i = 0; i < errors.size(); ++i) {
      // Four threads, each opening and migrating the same new database at once; three rounds on
      // fresh databases, and no thread may report an error.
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

  // The restart leaves the store's pooled connection broken.
  cluster->Restart();

  // The pooled connection is broken now; the call must not fail for it.
  scores::Player found;
  EXPECT_TRUE(store->FindPlayerBySecretHash("h", found));
  // Writes also succeed after the restart, not only reads.
  EXPECT_TRUE(store->AddPlayer("bob", "bob", "h2", found));
}

}  // namespace
}  // namespace scores_test
