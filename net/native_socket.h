// The native socket layer: an operating-system socket handle and an IPv4 address. What every platform
// shares (the address, the users of a descriptor, the send loop) is in net/native_socket.cpp; the system
// calls themselves are in net/posix_socket.cpp (BSD sockets) and net/win32_socket.cpp (WinSock).
// Open and Close run on the main thread; Connect, Send and Receive on the worker threads of the queues.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>

#include "runtime/runtime.h"

// Protocol codes of c_Socket.
enum { kProtocolStream = 1, kProtocolServer = 2, kProtocolDatagram = 3 };

// Why a connect failed, for the player's message (c_Socket::m_Error).
enum {
  kConnectOk = 0,
  kConnectUnreachable,           // no address for the host, or the TCP connect failed
  kConnectTlsFailed,             // the TLS handshake failed (the server closed, or spoke no TLS)
  kConnectTlsTimedOut,           // the handshake took longer than the socket's timeout
  kConnectTlsWrongName,          // the certificate is not for the host
  kConnectTlsExpired,            // the certificate (or one above it) has expired
  kConnectTlsNotYetValid,        // the certificate (or one above it) is not valid yet
  kConnectTlsUnknownAuthority,   // no trusted authority vouches for the certificate
  kConnectTlsRefused,            // the certificate is unusable in another way (revoked, weak, misused)
  kConnectTlsNoTrustStore,       // the system has no trusted authorities that could be read
  kConnectTlsBadCertFile,        // SSL_CERT_FILE names a file without readable certificates
  kConnectTlsUnavailable,        // the random generator could not be seeded
};

class RtTls;

class RtSocketAddress : public gc_object {
 public:
  // Both in network byte order, as the socket calls take them.
  uint32_t ip = 0;
  uint16_t port = 0;

  // Port, address 0.0.0.0, then an IPv4 lookup of `host` (8-bit text, may be empty).
  // False when the host is empty or does not resolve (the address then stays 0.0.0.0).
  bool Set(const char* host, int port);

 private:
  // The system's IPv4 lookup of a non-empty host name: its first address, in network byte order. `out` is
  // left alone when the name does not resolve.
  static bool LookupNative(const char* host, uint32_t& out);
};

class RtSocket : public gc_object {
 public:
  int handle = -1;  // -1 when closed; the main thread's view
  int protocol = 0;

  ~RtSocket() override;

  // The one-time set-up of the socket library (nothing on POSIX systems; WinSock's start on Windows).
  static void InitSockets();
  // Creates the socket for a protocol code (TCP with TCP_NODELAY, or UDP); false on failure.
  bool Open(int protocolCode);
  // Limits how long one connect, send or receive may block (milliseconds; 0 for no limit).
  void SetTimeout(int milliseconds);
  // Before the connect (main thread): the TCP connect is followed by a TLS handshake that checks the
  // server's certificate for `host`, and Send and Receive then go through the session (net/tls/tls.h).
  void UseTls(const char* host);
  // Shuts the connection down, which wakes a worker blocked on it, and closes the handle once no worker
  // is still using it, so the number cannot be reused under a worker's feet. A TLS session that was
  // established first tells the server it ends, without waiting.
  void Close();

  // Worker side. Each returns the system call's result (negative on failure, also once closed).
  int Connect(const RtSocketAddress& address);
  // Sends all `count` bytes unless the connection fails; the bytes sent, or -1 when none could be.
  int Send(const unsigned char* bytes, int count);
  int Receive(unsigned char* bytes, int count);
  // Why the last Connect failed (a kConnect code; the connect worker's own view).
  int ConnectFailure() const { return connectFailure_; }

 private:
  // The descriptor itself stays fixed from Open until the last user releases it.
  int fd_ = -1;
  // Users in flight times 2, plus 1 once closed; the descriptor is closed when this reaches exactly 1.
  std::atomic<int> users_{0};
  // The TLS session UseTls asked for, or null; the timeout in milliseconds for its waits.
  RtTls* tls_ = nullptr;
  std::atomic<int> timeout_{0};
  int connectFailure_ = kConnectOk;
  int Acquire();
  void Release();
  bool Closed() const { return (users_.load(std::memory_order_acquire) & 1) != 0; }

  // The TLS half (net/tls/tls_socket.cpp), on a descriptor the worker has acquired. The handshake makes the
  // descriptor non-blocking; every wait then happens outside the session's lock, in slices short enough
  // to see a Close at once, and within the timeout.
  int TlsHandshake(int fd);
  int TlsSend(int fd, const unsigned char* bytes, int count);
  int TlsReceive(int fd, unsigned char* bytes, int count);
  // Waits for `fd` to become readable (or writable) until `deadlineMs` (a steady clock reading in
  // milliseconds, or 0 for none): 1 ready, 0 timed out, -1 closed or failed.
  int WaitReady(int fd, bool forWrite, long long deadlineMs);
  long long DeadlineMs() const;
  static int TlsSendRaw(void* self, const unsigned char* bytes, size_t count);
  static int TlsReceiveRaw(void* self, unsigned char* bytes, size_t count);
  // The platform's calls on a descriptor, used by the shared code. Connect, send and receive are one
  // system call each (tried again when a signal interrupted it) with its result: negative on failure,
  // else what a BSD socket call returns.
  static void ShutdownNative(int fd);
  static void CloseNative(int fd);
  static int ConnectNative(int fd, uint32_t ip, uint16_t port);
  static int SendNative(int fd, const unsigned char* bytes, int count);
  static int ReceiveNative(int fd, unsigned char* bytes, int count);
  // Whether the last failed send or receive of this thread only found the non-blocking socket not ready.
  static bool WouldBlockNative();
  // Makes sends and receives on `fd` return at once instead of waiting; false on failure.
  static bool SetNonBlockingNative(int fd);
  // Waits up to `ms` for `fd` to become readable (or writable): 1 ready (or in error, which the next call
  // reports), 0 not yet, -1 failed.
  static int WaitNative(int fd, bool forWrite, int ms);
};
