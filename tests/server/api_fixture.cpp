/*
 * Sets up each API test with a fresh SQLite store in its own temporary folder and an Api whose
 * clock is the fixture's clock_ field. Tests drive the Api by calling Handle directly with
 * hand-built requests. Register, NewSession and Upload go through the real routes. Verify then
 * claims the queued submission straight from the store and finishes it as verified, and AddRun
 * chains all four into one ranked run. LiveServer instead mounts an Api on a real listening server
 * that runs on a background thread.
 */
#include "api_fixture.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace scores_test {

// Binding first fixes the port before listening starts on the thread. The loop then waits up to 5
// s (500 × 10 ms) until the server runs, so a test can connect at once.
LiveServer::LiveServer(scores::Api& api, scores::ConnectionLimits limits) : server_(limits) {
  api.Mount(server_);
  port_ = server_.bind_to_any_port("127.0.0.1");
  EXPECT_GT(port_, 0);
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  for (int i = 0; i < 500 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

LiveServer::~LiveServer() {
  // stop makes listen_after_bind return, which is what lets the join end.
  server_.stop();
  thread_.join();
}

void ApiTest::SetUp() {
  char tmpl[] = "/tmp/vx-api-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  dir_ = tmpl;
  store_ = scores::OpenStore("sqlite:" + dir_ + "/scores.db");
  store_->Migrate();
  // The lambda reads clock_ through this, so a test moves the Api's time just by changing clock_.
  options_.now = [this] { return clock_; };
  options_.logRequests = false;
  Remake();
}

void ApiTest::TearDown() {
  // The Api goes before the store it was built over.
  api_.reset();
  store_.reset();
  std::filesystem::remove_all(dir_);
}

// The wake callback only counts its calls in wakes_, so tests can check how often the Api invoked
// it.
void ApiTest::Remake() { api_ = std::make_unique<scores::Api>(*store_, options_, [this] { ++wakes_; }); }

httplib::Response ApiTest::Call(const std::string& method, const std::string& path, const std::string& body,
                                const httplib::Headers& headers) {
  httplib::Request req;
  req.method = method;
  // Splits the query off as a server would. For example, "/api/v1/scores?difficulty=1" routes on
  // "/api/v1/scores" with difficulty in params.
  const size_t q = path.find('?');
  req.path = path.substr(0, q);
  if (q != std::string::npos) {
    httplib::detail::parse_query_text(path.substr(q + 1), req.params);
  }
  req.body = body;
  req.headers = headers;
  httplib::Response res;
  api_->Handle(req, res);
  return res;
}

nlohmann::json ApiTest::Json(const httplib::Response& res) {
  EXPECT_EQ(res.get_header_value("Content-Type"), "application/json");
  // With exceptions off, a bad body yields a discarded value instead of throwing. The test's
  // checks then fail without aborting it.
  return nlohmann::json::parse(res.body, nullptr, false);
}

httplib::Headers ApiTest::Bearer(const std::string& secret) { return {{"Authorization", "Bearer " + secret}}; }

Registered ApiTest::Register(const std::string& name) {
  const auto res = Call("POST", "/api/v1/players", nlohmann::json{{"name", name}}.dump(),
                        {{"Content-Type", "application/json"}});
  EXPECT_EQ(res.status, 201) << res.body;
  const auto j = Json(res);
  // Missing fields default to id 0 and an empty secret, so a failed registration still returns a
  // Registered.
  return {j.value("player", int64_t(0)), j.value("secret", std::string())};
}

std::string ApiTest::NewSession(const Registered& player) {
  const auto res = Call("POST", "/api/v1/sessions", "", Bearer(player.secret));
  EXPECT_EQ(res.status, 201) << res.body;
  return Json(res).value("session", std::string());
}

httplib::Response ApiTest::Upload(const Registered& player, const std::string& session, const std::string& body,
                                  const std::string& encoding) {
  auto headers = Bearer(player.secret);
  headers.emplace("Content-Type", "application/octet-stream");
  if (!encoding.empty()) headers.emplace("Content-Encoding", encoding);
  return Call("POST", "/api/v1/sessions/" + session + "/journal", body, headers);
}

int64_t ApiTest::Verify(int64_t submission, int difficulty, int64_t score, double seconds) {
  scores::Claim claim;
  // The next submission claimed must be the given one for the test's expectations to hold.
  EXPECT_TRUE(store_->ClaimNext("test", clock_, 60, claim));
  EXPECT_EQ(claim.submission, submission);
  scores::Verdict v;
  v.verified = true;
  v.build = "vx-test-build";
  v.frames = 1234;
  v.hash = "0123456789abcdef";
  // The verdict holds one run with the given difficulty, score and seconds, and 600 as its third
  // field.
  v.runs.push_back({difficulty, score, 600, seconds});
  EXPECT_TRUE(store_->Finish(submission, "test", v, clock_));
  scores::Submission sub;
  EXPECT_TRUE(store_->GetSubmission(submission, sub));
  // Returns 0 when the store kept no run for the submission.
  return sub.runs.empty() ? 0 : sub.runs[0].run;
}

int64_t ApiTest::AddRun(const std::string& name, int difficulty, int64_t score, double seconds) {
  const Registered p = Register(name);
  // Journal bodies are numbered ("journal 1", "journal 2", …) so no two uploads carry the same
  // content.
  const auto res = Upload(p, NewSession(p), "journal " + std::to_string(++journals_));
  EXPECT_EQ(res.status, 202) << res.body;
  return Verify(Json(res).value("submission", int64_t(0)), difficulty, score, seconds);
}

}  // namespace scores_test

namespace scores_test {

int64_t ApiTest::AddStoredRun(const std::string& name, int difficulty, int64_t score, double seconds) {
  // The same counter makes the player's secret, hash, session id, token and journal digest unique
  // per call.
  const std::string n = std::to_string(++journals_);
  scores::Player player;
  EXPECT_TRUE(store_->AddPlayer(name, "stored " + n, "hash " + n, player));
  scores::Session session;
  session.id = "session" + n;
  session.player = player.id;
  session.token = "token" + n;
  store_->AddSession(session);
  int64_t id = 0;
  EXPECT_TRUE(store_->AddSubmission(session.id, player.id, "sha " + n, "journal", clock_, id));
  return Verify(id, difficulty, score, seconds);
}

}  // namespace scores_test
