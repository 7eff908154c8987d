// Request bodies of bytes with headers of their own, and replies that end at their Content-Length: a body
// far larger than the socket's buffers arrives whole (also when a send times out part of the way), and a
// reply from a peer that keeps the connection open still ends the request, with its bytes exactly.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "net_test_util.h"
#include "support/test_sockets.h"

namespace {

std::string Utf8(const String& s) {
  std::string out(size_t(s.Length()) * 3, '\0');
  out.resize(size_t(s.ToUtf8(&out[0])));
  return out;
}

c_DataBuffer* Buffer(const std::string& bytes) {
  c_DataBuffer* buffer = (new c_DataBuffer)->m_new(int(bytes.size()));
  std::memcpy(buffer->data, bytes.data(), bytes.size());
  return buffer;
}

// Bytes that are not text, with no period a lost or repeated chunk could hide in.
std::string Noise(size_t n) {
  std::string out(n, '\0');
  uint32_t x = 12345;
  for (char& c : out) {
    x = x * 1664525u + 1013904223u;
    c = char(x >> 24);
  }
  return out;
}

// A peer on 127.0.0.1 for one connection: `serve(fd)` runs on its own thread; every wait in it is bounded.
class Peer {
 public:
  template <class Serve>
  explicit Peer(Serve serve) {
    listener_ = vxtest::ListenLoopback(&port_);
    thread_ = std::thread([this, serve] {
      int fd = vxtest::WaitReadable(listener_, 10000) ? vxtest::Accept(listener_) : -1;
      if (fd < 0) return;
      serve(fd);
      vxtest::CloseSocket(fd);
    });
  }
  ~Peer() {
    Join();
    vxtest::CloseSocket(listener_);
  }
  // Waits for the peer's end, after which what it recorded may be read.
  void Join() {
    if (thread_.joinable()) thread_.join();
  }
  String Url(const char* path) const { return String("http://127.0.0.1:") + String(port_) + String(path); }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

// Reads the request header and then its Content-Length bytes of body (or until 10 s pass).
std::string ReadRequest(int fd) {
  std::string request;
  char buf[65536];
  size_t want = std::string::npos;
  while (request.size() < want && vxtest::WaitReadable(fd, 10000)) {
    int n = vxtest::Receive(fd, buf, sizeof buf);
    if (n <= 0) break;
    request.append(buf, size_t(n));
    size_t end = request.find("\r\n\r\n");
    size_t at = request.find("Content-Length: ");
    if (want == std::string::npos && end != std::string::npos && at < end) {
      want = end + 4 + std::stoul(request.substr(at + 16));
    }
  }
  return request;
}

TEST(HttpBody, ABodyOfBytesGoesWholeWithItsHeadersAndAKeptOpenReplyEndsAtItsLength) {
  const std::string body = Noise(6 << 20);
  std::string request;
  Peer peer([&](int fd) {
    request = ReadRequest(fd);
    vxtest::Send(fd, "HTTP/1.1 202 Accepted\r\nContent-Type: application/json\r\nContent-Length: 16\r\n\r\n"
                     "{\"submission\":4}");
    // An HTTP/1.1 server may keep the connection for the next request: the request must not wait for it.
    char buf[64];
    for (int waited = 0; waited < 5000; waited += 20) {
      if (vxtest::WaitReadable(fd, 20) && vxtest::Receive(fd, buf, sizeof buf) <= 0) break;
    }
  });
  HttpRecorder* target = new HttpRecorder;
  c_HttpRequest* req = (new c_HttpRequest)->m_new2(String("POST"), peer.Url("/up"), target);
  req->p_AddHeader(String("Authorization: Bearer 00ff"));
  req->p_AddHeader(String("Content-Encoding: gzip"));
  req->p_SendBytes(Buffer(body + "tail not sent"), int(body.size()), String("application/x-vextrallis-journal"));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(PumpUntil([&] { return target->calls > 0; }, 10000));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  EXPECT_EQ(req->p_Status(), 202);
  EXPECT_EQ(req->p_ResponseBytes(), "{\"submission\":4}");
  EXPECT_EQ(Utf8(req->p_ResponseText()), "{\"submission\":4}");
  peer.Join();
  const std::string header =
      "POST /up HTTP/1.0\r\nHost: 127.0.0.1\r\nAuthorization: Bearer 00ff\r\nContent-Encoding: gzip\r\n"
      "Content-Type: application/x-vextrallis-journal\r\nContent-Length: " + std::to_string(body.size()) +
      "\r\n\r\n";
  ASSERT_EQ(request.size(), header.size() + body.size());
  EXPECT_EQ(request.substr(0, header.size()), header);
  EXPECT_TRUE(request.compare(header.size(), std::string::npos, body) == 0);
  PumpFor(30);
  EXPECT_EQ(target->calls, 1);
}

// Counts the send completions: a send that timed out part of the way is followed by another.
struct CountingRequest : c_HttpRequest {
  int sends = 0;
  int p_OnSendComplete(c_DataBuffer* data, int offset, int count, c_Socket* source) override {
    ++sends;
    return c_HttpRequest::p_OnSendComplete(data, offset, count, source);
  }
};

TEST(HttpBody, ASendThatTimesOutPartWayGoesOnWhereItStopped) {
  // The peer takes a first part of the body, then stops reading for 5 s: the sending worker's calls
  // (each bounded by the 2 s timeout) give up with part of the body sent, and the request sends the rest
  // once the peer reads again. Meanwhile the reply comes a byte at a time, so the receive never times out.
  // A send goes on through calls that time out part of the way and ends at the first that takes nothing,
  // one timeout later: the first send ends about two timeouts into the stall, and the next must see the
  // peer read again within its own. The stall lies midway (two and a half timeouts), so a slow machine or
  // a sanitizer moves neither edge past it.
#ifdef _WIN32
  GTEST_SKIP() << "a send that timed out leaves a WinSock socket in an undefined state";
#endif
  const std::string body = Noise(24 << 20);
  std::string request;
  Peer peer([&](int fd) {
    char buf[65536];
    while (request.size() < (1u << 20) && vxtest::WaitReadable(fd, 10000)) {
      int n = vxtest::Receive(fd, buf, sizeof buf);
      if (n <= 0) return;
      request.append(buf, size_t(n));
    }
    for (char c : std::string("HTTP/1.0 200 OK\r")) {
      vxtest::Send(fd, std::string(1, c));
      std::this_thread::sleep_for(std::chrono::milliseconds(5000 / 16));
    }
    // The rest of the body, with a header line that grows a byte each 200 ms meanwhile: reading it may
    // take a while on a slow machine, and the request's receive must not time out.
    vxtest::Send(fd, "\nX-Wait: ");
    auto dribbled = std::chrono::steady_clock::now();
    const auto until = dribbled + std::chrono::seconds(30);
    while (request.find("\r\n\r\n") + 4 + body.size() > request.size() && std::chrono::steady_clock::now() < until) {
      if (std::chrono::steady_clock::now() - dribbled > std::chrono::milliseconds(200)) {
        vxtest::Send(fd, "a");
        dribbled = std::chrono::steady_clock::now();
      }
      if (!vxtest::WaitReadable(fd, 50)) continue;
      int n = vxtest::Receive(fd, buf, sizeof buf);
      if (n <= 0) break;
      request.append(buf, size_t(n));
    }
    vxtest::Send(fd, "\r\n\r\nok");
  });
  CountingRequest* req = new CountingRequest;
  HttpRecorder* target = new HttpRecorder;
  req->m_new2(String("POST"), peer.Url("/"), target);
  req->m_Timeout = 2000;
  req->p_SendBytes(Buffer(body), int(body.size()), String());
  ASSERT_TRUE(PumpUntil([&] { return target->calls > 0; }, 40000));
  EXPECT_EQ(req->p_Status(), 200);
  EXPECT_EQ(Utf8(req->p_ResponseText()), "ok");
  EXPECT_GT(req->sends, 2);
  peer.Join();
  ASSERT_GT(request.size(), body.size());
  EXPECT_TRUE(request.compare(request.size() - body.size(), std::string::npos, body) == 0);
}

// Hands `response` to a request in two receives split at `cut`, as the socket would, without a close.
c_HttpRequest* Feed(const std::string& response, size_t cut, HttpRecorder* target) {
  c_HttpRequest* req = (new c_HttpRequest)->m_new2(String("GET"), String("http://h/"), target);
  c_DataBuffer* buf = req->m_ReceiveBuffer;
  req->p_OnConnectComplete(true, nullptr);
  for (const std::string& piece : {response.substr(0, cut), response.substr(cut)}) {
    if (req->m_Finished || piece.empty()) continue;
    const int offset = req->m_ReceiveOffset;
    std::memcpy(buf->data + offset, piece.data(), piece.size());
    req->p_OnReceiveComplete(buf, offset, int(piece.size()), nullptr);
  }
  return req;
}

TEST(HttpBody, TheReplyEndsAtItsContentLengthWithItsBytesExactlyWhereverItIsSplit) {
  // A name beyond the 16-bit range (4 UTF-8 bytes) and bytes after the body that are not part of it.
  const std::string body = "{\"name\":\"N\xF0\x9F\x9A\x80\xC3\xA9\"}";
  const std::string response = "HTTP/1.1 200 OK\r\ncontent-length:  " + std::to_string(body.size()) +
                               "\r\nConnection: keep-alive\r\n\r\n" + body + "HTTP/1.1 200 OK\r\n";
  for (size_t cut = 1; cut < response.size(); ++cut) {
    HttpRecorder* target = new HttpRecorder;
    c_HttpRequest* req = Feed(response, cut, target);
    ASSERT_EQ(target->calls, 1) << cut;
    ASSERT_EQ(req->p_Status(), 200) << cut;
    ASSERT_EQ(req->p_ResponseBytes(), body) << cut;
    ASSERT_EQ(req->m_BytesReceived, int(body.size())) << cut;
  }
  // Without a usable length the reply runs until the peer closes, as before.
  for (const char* length : {"", "Content-Length: -4\r\n", "Content-Length: 12x\r\n"}) {
    HttpRecorder* target = new HttpRecorder;
    c_HttpRequest* req = Feed(std::string("HTTP/1.1 200 OK\r\n") + length + "\r\nabc", 5, target);
    EXPECT_EQ(target->calls, 0) << length;
    req->p_OnReceiveComplete(req->m_ReceiveBuffer, req->m_ReceiveOffset, 0, nullptr);
    EXPECT_EQ(target->calls, 1) << length;
    EXPECT_EQ(req->p_ResponseBytes(), "abc") << length;
  }
}

}  // namespace
