/*
 * Gives each storage test a fresh database of the engine chosen by the test parameter, plus
 * shortcuts that fill it. SetUp makes either a new SQLite file in a new temporary directory or a
 * new database on the shared PostgreSQL cluster, records its URL, then opens and migrates store_
 * through Open. Tests call Open again to get another store on the same database. TearDown releases
 * store_ before it deletes the directory.
 */
#include "storage_fixture.h"

#include <cstdlib>
#include <filesystem>

#include "support_pg_cluster.h"

namespace scores_test {

void StoreTest::SetUp() {
  if (GetParam() == StoreEngine::kSqlite) {
    // mkdtemp rewrites the XXXXXX in place, so the template has to be a writable array and not a
    // string literal.
    char dir[] = "/tmp/vx-store.XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    dir_ = dir;
    url_ = "sqlite:" + dir_ + "/scores.db";
  } else {
    // No PostgreSQL is a failure, not a skip: the engine would go untested unnoticed.
    try {
      url_ = PgCluster::Shared().NewDatabase();
    } catch (const std::exception& e) {
      FAIL() << e.what();
    }
  }
  // Runs only after url_ is set, for either engine; a failed PostgreSQL setup has already returned
  // from SetUp through FAIL.
  store_ = Open();
}

void StoreTest::TearDown() {
  store_.reset();
  // dir_ stays empty for PostgreSQL, so only the SQLite temporary directory is removed, and only
  // after store_ has let go of the file.
  if (!dir_.empty()) std::filesystem::remove_all(dir_);
}

std::unique_ptr<scores::Store> StoreTest::Open() {
  std::unique_ptr<scores::Store> store = scores::OpenStore(url_);
  // Every store a test gets is migrated, so reopening also runs the migration again on an existing
  // database.
  store->Migrate();
  return store;
}

scores::Player StoreTest::NewPlayer(const std::string& name) {
  scores::Player player;
  EXPECT_TRUE(store_->AddPlayer(name, name, "secret-of-" + name, player)) << name;
  return player;
}

scores::Session StoreTest::NewSession(const scores::Player& player, const std::string& id) {
  scores::Session session{id, player.id, "token-" + id, 500};
  store_->AddSession(session);
  return session;
}

int64_t StoreTest::Submit(const scores::Session& session, const std::string& sha, double at) {
  int64_t id = 0;
  // The stored journal is "gz:" plus the sha, so each submission's journal follows from its sha.
  EXPECT_TRUE(store_->AddSubmission(session.id, session.player, sha, "gz:" + sha, at, id)) << sha;
  return id;
}

std::string EngineName(const ::testing::TestParamInfo<StoreEngine>& info) {
  // The names become the suffix of each instantiated test, such as
  // Engines/StoreDurabilityTest.EverythingSurvivesReopening/Sqlite.
  return info.param == StoreEngine::kSqlite ? "Sqlite" : "Postgres";
}

}  // namespace scores_test
