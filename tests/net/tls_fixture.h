// The https tests' own certificate authorities and a loopback TLS server, both made with mbedTLS in the
// test process: nothing comes from the network or the system's trust store.
#pragma once
#include <atomic>
#include <string>
#include <thread>

namespace tlstest {

// A certificate and its private key, in PEM.
struct Credential {
  std::string certificate;
  std::string key;
};

// Made once per process, with ECDSA P-256 keys (quick to make, also under the sanitizers and Wine).
struct Pki {
  std::string authority;  // the authority the tests trust (SSL_CERT_FILE names a file holding it)
  Credential good;        // localhost and 127.0.0.1, valid 2020-2049
  Credential otherName;   // other.example only
  Credential expired;     // localhost and 127.0.0.1, valid in 2000 only
  Credential stranger;    // localhost and 127.0.0.1, from an authority nobody trusts
};
const Pki& TestPki();

// A TLS server on 127.0.0.1, at a port the system picks, for one connection on a thread of its own.
// Every wait of the server is bounded (5 s), so a client that goes wrong cannot hang a test.
class TlsServer {
 public:
  enum Mode {
    kServe,             // the handshake, the request (header, and body by Content-Length), the reply, the end
    kEcho,              // the handshake, then every byte read is sent back until the client ends the session
    kCloseInHandshake,  // reads the client's first bytes and closes the connection
  };
  TlsServer(const Credential& credential, Mode mode, std::string reply = std::string());
  ~TlsServer();  // stops waiting for a connection, and joins

  int Port() const { return port_; }
  // Waits (up to 5 s) until the server is done with its connection; false when it is not.
  bool WaitDone();
  // After WaitDone: the request bytes read (kServe), mbedTLS's result of the handshake (0 when it
  // succeeded), and whether the client ended the session with close_notify (kEcho).
  const std::string& Request() const { return request_; }
  int HandshakeResult() const { return handshake_; }
  bool SawCloseNotify() const { return sawCloseNotify_; }

 private:
  void Serve();

  Credential credential_;
  Mode mode_;
  std::string reply_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> done_{false};
  std::string request_;
  int handshake_ = 1;
  bool sawCloseNotify_ = false;
  std::thread thread_;
};

}  // namespace tlstest
