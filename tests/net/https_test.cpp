// https through the runtime's sockets, against a loopback mbedTLS server whose certificates come from the
// tests' own authority, which SSL_CERT_FILE names: whole exchanges, each refused certificate with its
// message, a server that fails or stalls the handshake, a reply many times the receive buffer, and a
// socket whose receive and send are in flight at once and which a close ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "host/platform/platform.h"
#include "net_test_util.h"
#include "support/test_os.h"
#include "support/test_server.h"
#include "support/test_sockets.h"
#include "tls_fixture.h"

namespace {

using tlstest::TestPki;
using tlstest::TlsServer;

std::string Utf8(const String& s) {
  std::string out(size_t(s.Length()) * 3, '\0');
  out.resize(size_t(s.ToUtf8(&out[0])));
  return out;
}

std::string Text(const String& s) {
  char buf[512];
  return s.ToCString(buf, sizeof buf);
}

class Https : public ::testing::Test {
 protected:
  // The trust store is read once per process, at the first TLS connect: SSL_CERT_FILE must name the
  // tests' authority before any test connects.
  static void SetUpTestSuite() {
    dir_ = vxtest::MakeTempDir("vx-https");
    ASSERT_FALSE(dir_.empty());
    ASSERT_TRUE(vxtest::WriteWholeFile(dir_ + "/authority.pem", TestPki().authority));
    host_SetEnvironment("SSL_CERT_FILE", (dir_ + "/authority.pem").c_str());
  }
  static void TearDownTestSuite() { vxtest::RemoveTree(dir_); }

  // Sends a request and pumps until it completes (at most 5 s).
  static c_HttpRequest* Request(HttpRecorder* target, const std::string& url, const char* body = nullptr,
                                int timeout = 3000) {
    c_HttpRequest* req = (new c_HttpRequest)->m_new2(String(body ? "POST" : "GET"), String(url.c_str()), target);
    req->m_Timeout = timeout;
    if (body) {
      req->p_Send2(String(body), String("text/plain"), String("ascii"));
    } else {
      req->p_Send();
    }
    PumpUntil([&] { return target->calls > 0; });
    return req;
  }

  static std::string Url(const char* host, int port, const char* path = "/") {
    return std::string("https://") + host + ":" + std::to_string(port) + path;
  }

  // Why a GET to a server of the tests' authority fails when the system's authorities are the trusted ones.
  static std::string ReasonWithTheSystemsAuthorities() {
    host_SetEnvironment("SSL_CERT_FILE", nullptr);
    TlsServer server(TestPki().good, TlsServer::kServe, "HTTP/1.0 200 OK\r\n\r\n");
    HttpRecorder* target = new HttpRecorder;
    return Text(Request(target, Url("localhost", server.Port()))->m_Error);
  }

  static std::string dir_;
};

std::string Https::dir_;

TEST_F(Https, GetAndPostGoThroughTls) {
  struct Case {
    const char* host;  // a name checked against the certificate's DNS entry, or an address against its IP entry
    const char* body;  // null: GET
    const char* request;
  };
  const Case cases[] = {
      {"127.0.0.1", nullptr, "GET /scores?top=10 HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n"},
      {"localhost", nullptr, "GET /scores?top=10 HTTP/1.0\r\nHost: localhost\r\n\r\n"},
      {"localhost", "run=42",
       "POST /scores?top=10 HTTP/1.0\r\nHost: localhost\r\nContent-Type: text/plain\r\nContent-Length: 6\r\n\r\n"
       "run=42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.host) + (c.body ? " POST" : " GET"));
    TlsServer server(TestPki().good, TlsServer::kServe, "HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\nfirst: ada");
    HttpRecorder* target = new HttpRecorder;
    c_HttpRequest* req = Request(target, Url(c.host, server.Port(), "/scores?top=10"), c.body);
    ASSERT_EQ(target->calls, 1);
    EXPECT_EQ(req->p_Status(), 200);
    EXPECT_EQ(Utf8(req->p_ResponseText()), "first: ada");
    EXPECT_EQ(Text(req->m_Error), "");
    ASSERT_TRUE(server.WaitDone());
    EXPECT_EQ(server.HandshakeResult(), 0);
    EXPECT_EQ(server.Request(), c.request);
    PumpFor(20);
    EXPECT_EQ(target->calls, 1);
  }
}

TEST_F(Https, RefusedCertificatesEndTheRequestWithTheirReason) {
  struct Case {
    const tlstest::Credential& credential;
    const char* host;
    const char* error;
  };
  const Case cases[] = {
      {TestPki().otherName, "localhost", "certificate refused: wrong name (expected localhost)"},
      // An address is checked against the certificate's IP entries only.
      {TestPki().otherName, "127.0.0.1", "certificate refused: wrong name (expected 127.0.0.1)"},
      {TestPki().expired, "127.0.0.1", "certificate refused: expired"},
      {TestPki().stranger, "localhost", "certificate refused: unknown authority"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    TlsServer server(c.credential, TlsServer::kServe, "HTTP/1.0 200 OK\r\n\r\nsecret");
    HttpRecorder* target = new HttpRecorder;
    c_HttpRequest* req = Request(target, Url(c.host, server.Port()));
    ASSERT_EQ(target->calls, 1);
    EXPECT_EQ(req->p_Status(), -1);
    EXPECT_EQ(Utf8(req->p_ResponseText()), "");
    EXPECT_EQ(Text(req->m_Error), c.error);
    ASSERT_TRUE(server.WaitDone());
    EXPECT_NE(server.HandshakeResult(), 0);
    EXPECT_EQ(server.Request(), "");  // nothing was sent to a server that was not believed
  }
}

TEST_F(Https, AConnectionThatFailsOrStallsEndsTheRequestInTime) {
  const int freePort = vxtest::FreeLoopbackPort();
  {
    SCOPED_TRACE("nothing listening");
    HttpRecorder* target = new HttpRecorder;
    c_HttpRequest* req = Request(target, Url("127.0.0.1", freePort));
    ASSERT_EQ(target->calls, 1);
    EXPECT_EQ(req->p_Status(), -1);
    EXPECT_EQ(Text(req->m_Error), "cannot reach 127.0.0.1:" + std::to_string(freePort));
  }
  {
    SCOPED_TRACE("closed in the handshake");
    TlsServer server(TestPki().good, TlsServer::kCloseInHandshake);
    HttpRecorder* target = new HttpRecorder;
    c_HttpRequest* req = Request(target, Url("127.0.0.1", server.Port()));
    ASSERT_EQ(target->calls, 1);
    EXPECT_EQ(req->p_Status(), -1);
    EXPECT_EQ(Text(req->m_Error), "TLS handshake failed");
  }
  {
    SCOPED_TRACE("never answers the handshake");
    TestServer server({Hold()}, false);
    HttpRecorder* target = new HttpRecorder;
    auto start = std::chrono::steady_clock::now();
    c_HttpRequest* req = Request(target, Url("127.0.0.1", server.Port()), nullptr, 400);
    auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(target->calls, 1);
    EXPECT_EQ(req->p_Status(), -1);
    EXPECT_EQ(Text(req->m_Error), "TLS handshake timed out");
    EXPECT_GE(took, std::chrono::milliseconds(350));
    server.Stop();
  }
}

TEST_F(Https, AReplyLargerThanTheReceiveBufferArrivesWhole) {
  // Many TLS records and receives; two-byte characters fall across their edges.
  std::string body;
  for (int i = 0; body.size() < size_t(12 * c_HttpRequest::kReceiveBufferSize); ++i) {
    body += std::to_string(i) + (i % 7 == 0 ? "\xC3\xA9" : "-");
  }
  TlsServer server(TestPki().good, TlsServer::kServe, "HTTP/1.0 200 OK\r\n\r\n" + body);
  HttpRecorder* target = new HttpRecorder;
  c_HttpRequest* req = Request(target, Url("localhost", server.Port()));
  ASSERT_EQ(target->calls, 1);
  EXPECT_EQ(req->p_Status(), 200);
  EXPECT_TRUE(Utf8(req->p_ResponseText()) == body) << "got " << req->p_ResponseText().Length() << " units";
}

TEST_F(Https, WithoutSslCertFileTheSystemsAuthoritiesAreTrusted) {
  // The store is read at a process's first TLS connect: a process of its own, without SSL_CERT_FILE
  // then. The system's store is there and read, and does not hold the tests' authority.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        vxtest::StdoutToStderr();
        std::printf("reason: %s\n", ReasonWithTheSystemsAuthorities().c_str());
        std::fflush(stdout);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "reason: certificate refused: unknown authority");
}

TEST_F(Https, HttpsAddressesGoToPort443UnlessTheyNameAPort) {
  struct Case {
    const char* url;
    int port;
  };
  const Case cases[] = {{"https://scores.example/board", 443}, {"HTTPS://scores.example", 443},
                        {"https://scores.example:8443/", 8443}, {"http://scores.example/", 80}};
  for (const Case& c : cases) {
    c_HttpRequest* req = (new c_HttpRequest)->m_new2(String("GET"), String(c.url), nullptr);
    EXPECT_EQ(req->m_Url->p_Port(), c.port) << c.url;
    EXPECT_EQ(Text(req->m_Url->p_Domain()), "scores.example") << c.url;
  }
}

struct SocketRecorder : Object, c_IOnConnectComplete, c_IOnSendComplete, c_IOnReceiveComplete {
  int connects = 0, sends = 0, receives = 0;
  bool connected = false;
  int sent = 0, received = 0;
  int p_OnConnectComplete(bool ok, c_Socket*) override {
    ++connects;
    connected = ok;
    return 0;
  }
  int p_OnSendComplete(c_DataBuffer*, int, int count, c_Socket*) override {
    ++sends;
    sent = count;
    return 0;
  }
  int p_OnReceiveComplete(c_DataBuffer*, int, int count, c_Socket*) override {
    ++receives;
    received = count;
    return 0;
  }
};

TEST_F(Https, AWaitingReceiveLetsTheSendThroughAndACloseEndsIt) {
  TlsServer server(TestPki().good, TlsServer::kEcho);
  c_Socket* s = (new c_Socket)->m_new(String("stream"));
  s->p_SetTimeout(10000);
  s->p_UseTls(String("127.0.0.1"));
  SocketRecorder* r = new SocketRecorder;
  s->p_ConnectAsync(String("127.0.0.1"), server.Port(), r);
  ASSERT_TRUE(PumpUntil([&] { return r->connects == 1; }));
  ASSERT_TRUE(r->connected) << Text(s->m_Error);
  EXPECT_EQ(Text(s->m_Error), "");

  // The receive waits for bytes the server sends only once the send has reached it.
  c_DataBuffer* in = (new c_DataBuffer)->m_new(64);
  c_DataBuffer* out = (new c_DataBuffer)->m_new(8);
  out->p_PokeString(0, String("ping"), String("ascii"));
  s->p_ReceiveAsync(in, 0, 64, r);
  PumpFor(100);
  EXPECT_EQ(r->receives, 0);
  s->p_SendAsync(out, 0, 4, r);
  ASSERT_TRUE(PumpUntil([&] { return r->receives == 1; }));
  EXPECT_EQ(r->sends, 1);
  EXPECT_EQ(r->sent, 4);
  ASSERT_EQ(r->received, 4);
  EXPECT_EQ(Text(in->p_PeekString(0, 4, String("ascii"))), "ping");

  // A receive waiting on a silent server is ended by the close at once, far inside the timeout, and the
  // server is told the session ends.
  s->p_ReceiveAsync(in, 0, 64, r);
  PumpFor(100);
  EXPECT_EQ(r->receives, 1);
  auto start = std::chrono::steady_clock::now();
  s->p_Close();
  ASSERT_TRUE(PumpUntil([&] { return r->receives == 2; }, 3000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_LE(r->received, 0);
  ASSERT_TRUE(server.WaitDone());
  EXPECT_TRUE(server.SawCloseNotify());
}

}  // namespace
