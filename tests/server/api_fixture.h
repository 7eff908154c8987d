// The API tests' fixture: an Api over a fresh SQLite file with a fake clock, called with hand-built
// requests (no sockets), and shortcuts for players, sessions and verified runs.
#pragma once
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "server/api/api.h"
#include "server/api/guarded_server.h"
#include "server/storage/store.h"

namespace scores_test {

struct Registered {
  int64_t id = 0;
  std::string secret;
};

// The API mounted on a real server on 127.0.0.1 (a free port), stopped on destruction.
class LiveServer {
 public:
  LiveServer(scores::Api& api, scores::ConnectionLimits limits = {});
  ~LiveServer();
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  scores::GuardedServer server_;
  int port_ = 0;
  std::thread thread_;
};

class ApiTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Rebuilds the Api after a change to options_.
  void Remake();

  httplib::Response Call(const std::string& method, const std::string& path, const std::string& body = "",
                         const httplib::Headers& headers = {});
  static nlohmann::json Json(const httplib::Response& res);
  static httplib::Headers Bearer(const std::string& secret);

  Registered Register(const std::string& name);
  std::string NewSession(const Registered& player);
  httplib::Response Upload(const Registered& player, const std::string& session, const std::string& body,
                           const std::string& encoding = "");
  // Takes the queued submission `id` and finishes it as verified with one run; returns the run's id.
  int64_t Verify(int64_t submission, int difficulty, int64_t score, double seconds);
  // Registers `name`, uploads a journal and verifies it with one run; returns the run's id.
  int64_t AddRun(const std::string& name, int difficulty, int64_t score, double seconds);
  // The same with the player written straight to the store, for names registration would refuse.
  int64_t AddStoredRun(const std::string& name, int difficulty, int64_t score, double seconds);

  std::string dir_;
  std::unique_ptr<scores::Store> store_;
  scores::ApiOptions options_;
  std::unique_ptr<scores::Api> api_;
  double clock_ = 1800000000;  // 2027-01-15
  int wakes_ = 0;
  int journals_ = 0;
};

}  // namespace scores_test
