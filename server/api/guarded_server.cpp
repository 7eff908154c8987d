#include "server/api/guarded_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

namespace scores {
namespace {

thread_local bool t_closeAfterResponse = false;
thread_local double t_requestStart = 0;

double Seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void AddressOf(int (*get)(int, sockaddr*, socklen_t*), int sock, std::string& ip, int& port) {
  sockaddr_storage addr{};
  socklen_t len = sizeof addr;
  ip.clear();
  port = 0;
  if (get(sock, reinterpret_cast<sockaddr*>(&addr), &len) != 0) return;
  char buf[INET6_ADDRSTRLEN] = {};
  if (addr.ss_family == AF_INET) {
    const auto* a = reinterpret_cast<const sockaddr_in*>(&addr);
    inet_ntop(AF_INET, &a->sin_addr, buf, sizeof buf);
    port = ntohs(a->sin_port);
  } else if (addr.ss_family == AF_INET6) {
    const auto* a = reinterpret_cast<const sockaddr_in6*>(&addr);
    inet_ntop(AF_INET6, &a->sin6_addr, buf, sizeof buf);
    port = ntohs(a->sin6_port);
  }
  ip = buf;
}

// A socket stream whose every wait ends at the earlier of the per-call timeout and the deadline of
// the request (reading) or response (writing) in progress. Reads are buffered: the request line and
// headers are read a byte at a time.
class DeadlineStream final : public httplib::Stream {
 public:
  DeadlineStream(socket_t sock, const ConnectionLimits& limits, double readTimeout, double writeTimeout)
      : m_sock(sock), m_limits(limits), m_readTimeout(readTimeout), m_writeTimeout(writeTimeout) {}

  void BeginRequest() {
    m_readStart = Seconds();
    m_received = 0;
    m_writeStart = 0;
    m_sent = 0;
  }
  bool Buffered() const { return m_pos < m_end; }
  // A receive ran out of time or failed: the request was answered (400) from what had arrived, and the
  // rest of its bytes must not be taken for another request.
  bool ReadFailed() const { return m_readFailed; }

  bool is_readable() const override { return Buffered() || Wait(POLLIN, ReadDeadline(), m_readTimeout); }
  bool is_writable() const override { return Wait(POLLOUT, WriteDeadline(), m_writeTimeout); }

  ssize_t read(char* ptr, size_t size) override {
    if (!Buffered()) {
      if (!Wait(POLLIN, ReadDeadline(), m_readTimeout)) {
        m_readFailed = true;
        return -1;
      }
      ssize_t n;
      do {
        n = recv(m_sock, m_buf, sizeof m_buf, 0);
      } while (n < 0 && errno == EINTR);
      if (n <= 0) {
        m_readFailed = true;
        return n < 0 ? -1 : 0;
      }
      m_received += size_t(n);
      m_pos = 0;
      m_end = size_t(n);
    }
    const size_t n = std::min(size, m_end - m_pos);
    std::memcpy(ptr, m_buf + m_pos, n);
    m_pos += n;
    return ssize_t(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (m_writeStart == 0) m_writeStart = Seconds();
    if (!Wait(POLLOUT, WriteDeadline(), m_writeTimeout)) return -1;
    ssize_t n;
    do {
      n = send(m_sock, ptr, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n > 0) m_sent += size_t(n);
    return n;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    AddressOf(getpeername, m_sock, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    AddressOf(getsockname, m_sock, ip, port);
  }
  socket_t socket() const override { return m_sock; }

 private:
  double ReadDeadline() const {
    return m_readStart + std::min(m_limits.requestSeconds + double(m_received) / m_limits.bytesPerSecond,
                                  m_limits.maxRequestSeconds);
  }
  double WriteDeadline() const {
    const double start = m_writeStart ? m_writeStart : Seconds();
    return start + std::min(m_limits.responseSeconds + double(m_sent) / m_limits.bytesPerSecond,
                            m_limits.maxResponseSeconds);
  }
  bool Wait(short events, double deadline, double timeout) const {
    for (;;) {
      const double left = std::min(deadline - Seconds(), timeout);
      if (left <= 0) return false;
      pollfd p{m_sock, events, 0};
      const int rc = poll(&p, 1, int(left * 1000) + 1);
      if (rc < 0 && errno == EINTR) continue;
      return rc > 0;
    }
  }

  socket_t m_sock;
  const ConnectionLimits& m_limits;
  double m_readTimeout, m_writeTimeout;
  double m_readStart = 0, m_writeStart = 0;
  size_t m_received = 0, m_sent = 0;
  char m_buf[16384];
  size_t m_pos = 0, m_end = 0;
  bool m_readFailed = false;
};

}  // namespace

void CloseConnectionAfterResponse() { t_closeAfterResponse = true; }

void MarkRequestStart() {
  if (t_requestStart == 0) t_requestStart = Seconds();
}

double TakeRequestMilliseconds() {
  const double ms = t_requestStart ? (Seconds() - t_requestStart) * 1000 : 0;
  t_requestStart = 0;
  return ms;
}

bool GuardedServer::process_and_close_socket(socket_t sock) {
  try {
    DeadlineStream strm(sock, m_limits, double(read_timeout_sec_) + read_timeout_usec_ / 1e6,
                        double(write_timeout_sec_) + write_timeout_usec_ / 1e6);
    for (size_t left = keep_alive_max_count_; left > 0 && svr_sock_ != INVALID_SOCKET; --left) {
      // Between requests the connection may idle for the keep-alive time; the wait is sliced so that a
      // stopping server does not wait for idle connections.
      bool ready = strm.Buffered();
      for (double idleEnd = Seconds() + double(keep_alive_timeout_sec_);
           !ready && svr_sock_ != INVALID_SOCKET && Seconds() < idleEnd;) {
        pollfd p{sock, POLLIN, 0};
        ready = poll(&p, 1, 100) > 0;
      }
      if (!ready) break;
      strm.BeginRequest();
      t_closeAfterResponse = false;
      t_requestStart = 0;
      MarkRequestStart();
      bool closed = false;
      if (!process_request(strm, left == 1, closed, nullptr) || closed || t_closeAfterResponse ||
          strm.ReadFailed())
        break;
    }
  } catch (...) {
    // A failure of one connection (out of memory reading it) ends that connection only.
  }
  t_closeAfterResponse = false;
  t_requestStart = 0;
  shutdown(sock, SHUT_RDWR);
  close(sock);
  return true;
}

}  // namespace scores
