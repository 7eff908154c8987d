// RtSocket's TLS half: the handshake that follows the TCP connect, and sends and receives through the
// session (net/tls/tls.h). From the handshake on the descriptor is non-blocking: a session step that cannot go
// on returns at once, and the worker waits for the descriptor outside the session's lock, so a receive
// waiting for the reply never holds up the send on the other worker. The waits come in short slices that
// end early once Close has shut the socket, and together stay within the socket's timeout.
#include <mbedtls/net_sockets.h>  // Required for: MBEDTLS_ERR_NET_SEND_FAILED, MBEDTLS_ERR_NET_RECV_FAILED

#include <chrono>
#include <climits>

#include "net/native_socket.h"
#include "net/tls/tls.h"

namespace {

// How long one wait may go without looking whether the socket was closed. A shutdown wakes a poll at
// once on POSIX systems, but not a select on Windows.
constexpr int kWaitSliceMs = 50;

long long NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

void RtSocket::UseTls(const char* host) {
  if (!tls_) tls_ = new RtTls(host);
}

long long RtSocket::DeadlineMs() const {
  int timeout = timeout_.load(std::memory_order_relaxed);
  return timeout > 0 ? NowMs() + timeout : 0;
}

int RtSocket::WaitReady(int fd, bool forWrite, long long deadlineMs) {
  for (;;) {
    if (Closed()) return -1;
    int slice = kWaitSliceMs;
    if (deadlineMs > 0) {
      long long left = deadlineMs - NowMs();
      if (left <= 0) return 0;
      if (left < slice) slice = int(left);
    }
    int rc = WaitNative(fd, forWrite, slice);
    if (rc != 0) return Closed() ? -1 : rc;
  }
}

int RtSocket::TlsHandshake(int fd) {
  if (!SetNonBlockingNative(fd)) {
    connectFailure_ = kConnectTlsFailed;
    return -1;
  }
  if (!tls_->Start(this, TlsSendRaw, TlsReceiveRaw)) {
    connectFailure_ = tls_->Failure();
    return -1;
  }
  // The whole handshake within one timeout.
  const long long deadline = DeadlineMs();
  for (;;) {
    int step = tls_->Handshake();
    if (step == 0) return 0;
    if (step == RtTls::kTlsFailed) {
      connectFailure_ = tls_->Failure();
      return -1;
    }
    int ready = WaitReady(fd, step == RtTls::kTlsWantWrite, deadline);
    if (ready <= 0) {
      connectFailure_ = ready == 0 ? kConnectTlsTimedOut : kConnectTlsFailed;
      return -1;
    }
  }
}

int RtSocket::TlsSend(int fd, const unsigned char* bytes, int count) {
  int sent = 0;
  // The timeout bounds each wait for the connection to take more, as it bounds each blocking send.
  long long deadline = DeadlineMs();
  while (sent < count) {
    int n = tls_->Write(bytes + sent, count - sent);
    if (n > 0) {
      sent += n;
      deadline = DeadlineMs();
      continue;
    }
    if (n == 0 || n == RtTls::kTlsFailed) break;
    if (WaitReady(fd, n == RtTls::kTlsWantWrite, deadline) <= 0) break;
  }
  return sent > 0 || count == 0 ? sent : -1;
}

int RtSocket::TlsReceive(int fd, unsigned char* bytes, int count) {
  const long long deadline = DeadlineMs();
  for (;;) {
    int n = tls_->Read(bytes, count);
    if (n >= 0) return n;
    if (n == RtTls::kTlsFailed) return -1;
    if (WaitReady(fd, n == RtTls::kTlsWantWrite, deadline) <= 0) return -1;
  }
}

// The descriptor is fixed from Open until the last user lets go, and every caller holds a use of it (a
// worker) or owns the close (the main thread's close_notify, before it lets go).
int RtSocket::TlsSendRaw(void* self, const unsigned char* bytes, size_t count) {
  int n = SendNative(static_cast<RtSocket*>(self)->fd_, bytes, count > INT_MAX ? INT_MAX : int(count));
  if (n >= 0) return n;
  return WouldBlockNative() ? MBEDTLS_ERR_SSL_WANT_WRITE : MBEDTLS_ERR_NET_SEND_FAILED;
}

int RtSocket::TlsReceiveRaw(void* self, unsigned char* bytes, size_t count) {
  int n = ReceiveNative(static_cast<RtSocket*>(self)->fd_, bytes, count > INT_MAX ? INT_MAX : int(count));
  // 0: the server closed the connection, which mbedTLS reports as such.
  if (n >= 0) return n;
  return WouldBlockNative() ? MBEDTLS_ERR_SSL_WANT_READ : MBEDTLS_ERR_NET_RECV_FAILED;
}
