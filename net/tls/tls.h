// TLS client sessions with mbedTLS: one RtTls per socket that asked for it, and the trust store and random
// generator every session shares. A session never touches the operating system itself: its owner gives it
// two raw calls (send and receive on a non-blocking descriptor) and does the waiting between its steps.
// Each step is one non-blocking mbedTLS call made under the session's lock, so the read and the write
// worker of a socket may both use the session while neither blocks the other.
#pragma once
#include <mbedtls/ssl.h>

#include <cstddef>
#include <mutex>

#include "net/native_socket.h"

class RtTls {
 public:
  // What a step asks of its caller when it could not finish: wait until the descriptor can be read or
  // written, then take the step again. kTlsFailed ends the session.
  enum { kTlsWantRead = -1, kTlsWantWrite = -2, kTlsFailed = -3 };
  // The raw calls: the bytes moved, or an mbedTLS code (MBEDTLS_ERR_SSL_WANT_READ, ..._WANT_WRITE,
  // ..._CONN_EOF, MBEDTLS_ERR_NET_SEND_FAILED / _RECV_FAILED).
  typedef int (*RawSend)(void* context, const unsigned char* bytes, size_t count);
  typedef int (*RawReceive)(void* context, unsigned char* bytes, size_t count);

  // `host` is the name the server's certificate must carry; a dotted IPv4 address is checked against
  // the certificate's IP address entries instead (and is not sent as the server name).
  explicit RtTls(const char* host);
  ~RtTls();
  RtTls(const RtTls&) = delete;
  RtTls& operator=(const RtTls&) = delete;

  // Worker: prepares the session over the raw calls (loading the shared trust store on first use).
  // False, with Failure() set, when that cannot be done.
  bool Start(void* context, RawSend send, RawReceive receive);
  // Worker: one handshake step; 0 once the handshake is over and the certificate accepted, else a kTls
  // code. On kTlsFailed, Failure() says why.
  int Handshake();
  // Workers: at most `count` bytes of application data; the bytes moved or a kTls code. Read gives 0
  // once the server has ended the session (close_notify or the connection's end).
  int Read(unsigned char* bytes, int count);
  int Write(const unsigned char* bytes, int count);
  // Any thread: tells the server the session ends (close_notify), without waiting; only after a
  // handshake that succeeded, and at most once.
  void CloseNotify();
  // The connect failure code (kConnect* of net/native_socket.h) of the last failed Start or Handshake;
  // read by the worker that took that step.
  int Failure() const { return failure_; }

 private:
  // Adds the name mismatch flag to the server's own certificate (depth 0) when it carries no IP
  // address entry equal to the host's: mbedTLS 2.28 compares only DNS names.
  static int VerifyAddress(void* self, mbedtls_x509_crt* certificate, int depth, uint32_t* flags);
  // The failure code that certificate verification flags stand for.
  static int FailureOfFlags(uint32_t flags);

  std::mutex lock_;  // held around each mbedTLS call on ssl_
  mbedtls_ssl_context ssl_;
  char host_[256] = {};
  bool hostIsAddress_ = false;
  unsigned char address_[4] = {};
  bool started_ = false;
  bool handshaken_ = false;
  bool notified_ = false;
  int failure_ = kConnectOk;
};

// The configuration all sessions share, made once on first use: the trusted authorities and a CTR-DRBG
// seeded from the system's entropy. Null, with `failure` set to a kConnect code, when it cannot be made.
const mbedtls_ssl_config* rt_tls_SharedConfig(int* failure);

// Adds the system's trusted root certificates to `chain` (those that parse), one implementation per
// platform (net/tls/posix_tls_store.cpp, net/tls/win32_tls_store.cpp). Not called when SSL_CERT_FILE names a file.
void rt_tls_LoadSystemRoots(mbedtls_x509_crt* chain);
