// The API on a real server: limits that only exist with sockets (slow clients, body framing), and the
// path a request with a body takes through the server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "api_fixture.h"
#include "server/verify/replay.h"

namespace {

using Clock = std::chrono::steady_clock;
using scores_test::LiveServer;

// The connect result is only an EXPECT, so after a refusal the caller still gets the descriptor
// and carries on; callers close it themselves.
int Connect(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  return fd;
}

// Sends `head` at once, then one byte of `drip` every 200 ms (well inside the per-receive timeout)
// until the server ends the connection; returns the seconds that took.
double TrickleUntilCut(int port, const std::string& head, const std::string& drip) {
  const int fd = Connect(port);
  const auto start = Clock::now();
  // MSG_NOSIGNAL makes a send to a connection the server has closed return an error instead of
  // raising SIGPIPE in the test process.
  send(fd, head.data(), head.size(), MSG_NOSIGNAL);
  for (size_t i = 0; i < drip.size(); ++i) {
    // A failed send means the server has cut the connection, which ends the loop long before all
    // of drip is sent.
    if (send(fd, &drip[i], 1, MSG_NOSIGNAL) != 1) break;
    pollfd p{fd, POLLIN, 0};
    // This poll is also the pacing between bytes. Any reply is drained, and recv returning 0 or an
    // error means the server closed.
    if (poll(&p, 1, 200) > 0) {
      char buf[512];
      if (recv(fd, buf, sizeof buf, 0) <= 0) break;
    }
  }
  close(fd);
  // Timed from before the head is sent, so the result is the whole life of the connection.
  return std::chrono::duration<double>(Clock::now() - start).count();
}

class ApiServerTest : public scores_test::ApiTest {
 protected:
  void SetUp() override {
    ApiTest::SetUp();
    options_.threads = 3;
    Remake();
  }
};

TEST_F(ApiServerTest, TricklingClientsAreCutOffWhileOthersAreServed) {
  scores::ConnectionLimits limits;
  // Two seconds for a whole request. 200 bytes at one per 200 ms would take about 40 s, so only
  // this limit can end either trickle, and each is expected to end between 1.8 and 4 s.
  limits.requestSeconds = 2;
  LiveServer server(*api_, limits);
  const std::string slowHeaders(200, 'x');
  auto headers = std::async(std::launch::async, [&] {
    return TrickleUntilCut(server.port(), "GET / HTTP/1.1\r\nHost: t\r\nX-Slow: ", slowHeaders);
  });
  auto body = std::async(std::launch::async, [&] {
    return TrickleUntilCut(server.port(),
                           "POST /api/v1/players HTTP/1.1\r\nHost: t\r\nContent-Type: application/json\r\n"
                           "Content-Length: 200\r\n\r\n",
                           std::string(200, ' '));
  });
  // Gives both trickling clients time to connect and start before the health check, so it is asked
  // while they hold their connections.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  httplib::Client client(server.url());
  const auto asked = Clock::now();
  const auto res = client.Get("/healthz");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  // Under a second means the health check did not wait for a trickler to be cut at about two
  // seconds.
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - asked).count(), 1.0);
  for (auto* f : {&headers, &body}) {
    const double took = f->get();
    EXPECT_GE(took, 1.8);
    EXPECT_LT(took, 4.0) << "a trickling client kept its connection";
  }
}

TEST_F(ApiServerTest, BodiesTakeTheServersReadAndReachTheApi) {
  LiveServer server(*api_);
  httplib::Client client(server.url());
  const auto made = client.Post("/api/v1/players", R"({"name":"Wire"})", "application/json");
  ASSERT_TRUE(made);
  ASSERT_EQ(made->status, 201) << made->body;
  // The secret from the 201 response is the bearer token for the session and the upload that
  // follow.
  const std::string secret = nlohmann::json::parse(made->body)["secret"];
  const httplib::Headers auth{{"Authorization", "Bearer " + secret}};
  const auto session = client.Post("/api/v1/sessions", auth, "", "application/json");
  ASSERT_TRUE(session);
  const std::string id = nlohmann::json::parse(session->body)["session"];

  // A gzip body reaches the API compressed, and is stored as sent.
  const std::string gz = scores::Gzip("a journal sent compressed");
  httplib::Headers gzHeaders = auth;
  gzHeaders.emplace("Content-Encoding", "gzip");
  const auto up = client.Post(("/api/v1/sessions/" + id + "/journal").c_str(), gzHeaders, gz,
                              "application/octet-stream");
  ASSERT_TRUE(up);
  ASSERT_EQ(up->status, 202) << up->body;
  std::string stored;
  ASSERT_TRUE(store_->GetJournal(nlohmann::json::parse(up->body)["submission"], stored));
  // Equal to the gzip bytes as sent, so nothing decompressed the body on its way from the socket
  // to the store.
  EXPECT_EQ(stored, gz);

  // Routing errors of requests with bodies, and a path far longer than any route, are the API's JSON.
  const auto put = client.Put("/api/v1/players", "{}", "application/json");
  ASSERT_TRUE(put);
  EXPECT_EQ(put->status, 405);
  // A path of 8001 characters still gets the API's JSON 404 and not an error from the server
  // itself.
  const auto lost = client.Post(("/" + std::string(8000, 'a')).c_str(), "{}", "application/json");
  ASSERT_TRUE(lost);
  EXPECT_EQ(lost->status, 404);
  EXPECT_EQ(nlohmann::json::parse(lost->body).value("error", ""), "no such resource");
}

// Raw exchanges: the status line and body of the server's answer to bytes a client library would not send.
TEST_F(ApiServerTest, BodiesOfUnknownOrExcessiveLengthAreNotRead) {
  // With a 1000-byte limit, the declared 999999999 bytes are over it; Remake is needed for the
  // option to apply.
  options_.maxJournalBytes = 1000;
  Remake();
  LiveServer server(*api_);
  const struct {
    const char* label;
    std::string request;
    const char* status;
  } cases[] = {
      {"chunked", "POST /api/v1/players HTTP/1.1\r\nHost: t\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n",
       "HTTP/1.1 411"},
      {"too long", "POST /api/v1/players HTTP/1.1\r\nHost: t\r\nContent-Length: 999999999\r\n\r\n{", "HTTP/1.1 413"},
      {"bad length", "POST /api/v1/players HTTP/1.1\r\nHost: t\r\nContent-Length: 1x\r\n\r\n{", "HTTP/1.1 400"},
  };
  for (const auto& c : cases) {
    const int fd = Connect(server.port());
    send(fd, c.request.data(), c.request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buf[4096];
    // Reads until the server closes; if it waited for a body it will not read, this would block,
    // so each case also shows the connection is closed.
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, size_t(n));  // until closed
    close(fd);
    // Twelve characters covers exactly "HTTP/1.1 " and the three-digit status.
    EXPECT_EQ(answer.compare(0, 12, c.status), 0) << c.label << ": " << answer;
    EXPECT_NE(answer.find("{\"error\":"), std::string::npos) << c.label << ": " << answer;
  }
}

TEST_F(ApiServerTest, LogsOneLinePerRequest) {
  options_.logRequests = true;
  Remake();
  LiveServer server(*api_);
  httplib::Client client(server.url());
  testing::internal::CaptureStderr();
  ASSERT_TRUE(client.Get("/healthz"));
  ASSERT_TRUE(client.Get("/no%0Awhere"));
  // A short wait before the capture is read, so a log line written after the response reached the
  // client is still caught.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("GET /healthz 200 22 "), std::string::npos) << log;
  // The path is logged as sent, still percent-encoded, so the encoded newline cannot split the
  // entry into two lines.
  EXPECT_NE(log.find("GET /no%0Awhere 404 "), std::string::npos) << log;
  EXPECT_NE(log.find("ms\n"), std::string::npos) << log;
}

}  // namespace
