// The storage tests run every case against both engines: a fresh SQLite file, or a fresh database on the
// program's PostgreSQL cluster.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/storage/store.h"

namespace scores_test {

enum class StoreEngine { kSqlite, kPostgres };

class StoreTest : public ::testing::TestWithParam<StoreEngine> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Another store on the same database (a restart, or a second server process), migrated.
  std::unique_ptr<scores::Store> Open();

  // Setup shortcuts; each fails the test when the store refuses.
  scores::Player NewPlayer(const std::string& name);
  scores::Session NewSession(const scores::Player& player, const std::string& id);
  int64_t Submit(const scores::Session& session, const std::string& sha, double at = 1000);

  std::string url_;
  std::string dir_;
  std::unique_ptr<scores::Store> store_;
};

std::string EngineName(const ::testing::TestParamInfo<StoreEngine>& info);

}  // namespace scores_test

// Runs the TEST_Ps of `suite` (a subclass of StoreTest) on both engines.
#define VX_STORE_TEST_ON_BOTH_ENGINES(suite)                                                            \
  INSTANTIATE_TEST_SUITE_P(Engines, suite,                                                             \
                           ::testing::Values(::scores_test::StoreEngine::kSqlite,                      \
                                             ::scores_test::StoreEngine::kPostgres),                   \
                           ::scores_test::EngineName)
