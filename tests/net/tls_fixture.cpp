// The tests' certificate authorities (mbedTLS's certificate writer) and the loopback TLS server.
#include "tls_fixture.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/oid.h>
#include <mbedtls/pk.h>
#include <mbedtls/ssl.h>
#include <mbedtls/x509_crt.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>

#include "support/test_sockets.h"

namespace tlstest {

namespace {

// Seeds a CTR-DRBG from mbedTLS's entropy source; one instance signs and generates keys in
// MakePki, and each served connection makes its own for its handshake. A failed seed throws, so no
// key or handshake ever draws from an unseeded generator.
struct Random {
  mbedtls_entropy_context entropy;
  mbedtls_ctr_drbg_context drbg;
  Random() {
    mbedtls_entropy_init(&entropy);
    mbedtls_ctr_drbg_init(&drbg);
    if (mbedtls_ctr_drbg_seed(&drbg, mbedtls_entropy_func, &entropy, nullptr, 0) != 0) {
      throw std::runtime_error("the test's random generator could not be seeded");
    }
  }
  ~Random() {
    mbedtls_ctr_drbg_free(&drbg);
    mbedtls_entropy_free(&entropy);
  }
};

// Turns any nonzero mbedTLS return into an exception that names the step and carries the code,
// e.g. "set_serial failed: " followed by the number.
void Check(int rc, const char* what) {
  if (rc != 0) throw std::runtime_error(std::string(what) + " failed: " + std::to_string(rc));
}

// A new P-256 key.
struct Key {
  mbedtls_pk_context pk;
  explicit Key(Random& random) {
    mbedtls_pk_init(&pk);
    Check(mbedtls_pk_setup(&pk, mbedtls_pk_info_from_type(MBEDTLS_PK_ECKEY)), "pk_setup");
    Check(mbedtls_ecp_gen_key(MBEDTLS_ECP_DP_SECP256R1, mbedtls_pk_ec(pk), mbedtls_ctr_drbg_random, &random.drbg),
          "ecp_gen_key");
  }
  ~Key() { mbedtls_pk_free(&pk); }
  // mbedtls_pk_write_key_pem leaves a NUL-terminated PEM in `out`, so the string built from the
  // pointer ends at that terminator; a PEM that does not fit in 2048 bytes makes Check throw.
  std::string Pem() {
    unsigned char out[2048];
    Check(mbedtls_pk_write_key_pem(&pk, out, sizeof out), "pk_write_key_pem");
    return reinterpret_cast<const char*>(out);
  }
};

// The subjectAltName extension's value: dNSName entries ([2]) and, when `address` is set, 127.0.0.1 as
// an iPAddress entry ([7]).
std::string AltNames(const std::string& dnsName, bool address) {
  std::string names;
  names += char(0x82);
  names += char(dnsName.size());
  names += dnsName;
  if (address) names += std::string("\x87\x04\x7f\x00\x00\x01", 6);
  // Wraps the entries in a SEQUENCE. Each length is written as a single byte, so this holds only
  // while it stays under 128. With "localhost" and the address, the entries take 2 + 9 + 6 = 17
  // bytes and the whole value 19.
  return std::string(1, char(0x30)) + char(names.size()) + names;
}

// For a self-signed certificate, subjectKey and issuerKey are the same key; otherwise issuerKey
// signs. The validity strings follow mbedTLS's YYYYMMDDhhmmss form.
struct CertificateOrder {
  const char* subject;
  const char* issuer;
  Key* subjectKey;
  Key* issuerKey;
  int serial;
  const char* notBefore;
  const char* notAfter;
  bool authority;
  std::string altNames;  // empty: none
};

// Fills a version-3 writer, signs it with the issuer's key using SHA-256, and returns the PEM; the
// first failing step throws through Check.
std::string Certificate(const CertificateOrder& order, Random& random) {
  mbedtls_x509write_cert crt;
  mbedtls_x509write_crt_init(&crt);
  mbedtls_mpi serial;
  mbedtls_mpi_init(&serial);
  mbedtls_x509write_crt_set_version(&crt, MBEDTLS_X509_CRT_VERSION_3);
  mbedtls_x509write_crt_set_md_alg(&crt, MBEDTLS_MD_SHA256);
  mbedtls_x509write_crt_set_subject_key(&crt, &order.subjectKey->pk);
  mbedtls_x509write_crt_set_issuer_key(&crt, &order.issuerKey->pk);
  Check(mbedtls_x509write_crt_set_subject_name(&crt, order.subject), "set_subject_name");
  Check(mbedtls_x509write_crt_set_issuer_name(&crt, order.issuer), "set_issuer_name");
  Check(mbedtls_mpi_lset(&serial, order.serial), "mpi_lset");
  Check(mbedtls_x509write_crt_set_serial(&crt, &serial), "set_serial");
  Check(mbedtls_x509write_crt_set_validity(&crt, order.notBefore, order.notAfter), "set_validity");
  // Only an authority gets the CA flag and the certificate-signing key usage; -1 sets no
  // path-length limit.
  Check(mbedtls_x509write_crt_set_basic_constraints(&crt, order.authority ? 1 : 0, -1), "set_basic_constraints");
  if (order.authority) {
    Check(mbedtls_x509write_crt_set_key_usage(&crt, MBEDTLS_X509_KU_KEY_CERT_SIGN | MBEDTLS_X509_KU_CRL_SIGN),
          "set_key_usage");
  }
  // An empty `altNames` leaves the extension out; the extension is added as not critical.
  if (!order.altNames.empty()) {
    Check(mbedtls_x509write_crt_set_extension(
              &crt, MBEDTLS_OID_SUBJECT_ALT_NAME, MBEDTLS_OID_SIZE(MBEDTLS_OID_SUBJECT_ALT_NAME), 0,
              reinterpret_cast<const unsigned char*>(order.altNames.data()), order.altNames.size()),
          "set_extension");
  }
  unsigned char out[4096];
  // The random generator is passed because the ECDSA signature needs fresh randomness. The result
  // is NUL-terminated, as in Key::Pem.
  Check(mbedtls_x509write_crt_pem(&crt, out, sizeof out, mbedtls_ctr_drbg_random, &random.drbg), "crt_pem");
  mbedtls_mpi_free(&serial);
  mbedtls_x509write_crt_free(&crt);
  return reinterpret_cast<const char*>(out);
}

Pki MakePki() {
  Random random;
  Key authorityKey(random), strangerKey(random), serverKey(random);
  const char* authority = "CN=Vextrallis Test Authority,O=Vextrallis tests";
  const char* stranger = "CN=Stranger Authority,O=Nobody";
  const char* server = "CN=Vextrallis Test Server,O=Vextrallis tests";
  const std::string local = AltNames("localhost", true);
  Pki pki;
  pki.authority = Certificate(
      {authority, authority, &authorityKey, &authorityKey, 1, "20200101000000", "20491231235959", true, ""}, random);
  const std::string key = serverKey.Pem();
  pki.good = {Certificate({server, authority, &serverKey, &authorityKey, 2, "20200101000000", "20491231235959",
                           false, local}, random), key};
  pki.otherName = {Certificate({server, authority, &serverKey, &authorityKey, 3, "20200101000000",
                                "20491231235959", false, AltNames("other.example", false)}, random), key};
  pki.expired = {Certificate({server, authority, &serverKey, &authorityKey, 4, "20000101000000", "20001231235959",
                              false, local}, random), key};
  pki.stranger = {Certificate({server, stranger, &serverKey, &strangerKey, 5, "20200101000000", "20491231235959",
                               false, local}, random), key};
  return pki;
}

// The server's raw calls on its blocking socket; a read waits at most 5 s.
int ServerSend(void* fd, const unsigned char* bytes, size_t count) {
  // Any send error becomes MBEDTLS_ERR_SSL_INTERNAL_ERROR, since mbedTLS treats every negative
  // return as fatal.
  int n = vxtest::Send(*static_cast<int*>(fd), std::string(reinterpret_cast<const char*>(bytes), count));
  return n < 0 ? MBEDTLS_ERR_SSL_INTERNAL_ERROR : n;
}

int ServerReceive(void* fd, unsigned char* bytes, size_t count) {
  int s = *static_cast<int*>(fd);
  // A client that sends nothing for 5 s ends the read or handshake with MBEDTLS_ERR_SSL_TIMEOUT. A
  // zero from Receive passes through, and mbedTLS takes it as the peer closing.
  if (!vxtest::WaitReadable(s, 5000)) return MBEDTLS_ERR_SSL_TIMEOUT;
  int n = vxtest::Receive(s, bytes, int(count));
  return n < 0 ? MBEDTLS_ERR_SSL_INTERNAL_ERROR : n;
}

// Reads the request header and the body its Content-Length announces.
std::string ReadRequest(mbedtls_ssl_context* ssl) {
  std::string request;
  unsigned char buf[4096];
  // `want` stays npos until the blank line is seen, then becomes the header length + 4 + the
  // Content-Length. For example, a blank line at 60 with "Content-Length: 6" gives 70. Without
  // that header before the blank line, the body counts as 0.
  size_t want = std::string::npos;
  while (request.size() < want) {
    int n = mbedtls_ssl_read(ssl, buf, sizeof buf);
    if (n <= 0) break;
    request.append(reinterpret_cast<const char*>(buf), size_t(n));
    size_t headerEnd = request.find("\r\n\r\n");
    if (want == std::string::npos && headerEnd != std::string::npos) {
      size_t at = request.find("Content-Length: ");
      size_t body = at != std::string::npos && at < headerEnd ? size_t(atoi(request.c_str() + at + 16)) : 0;
      want = headerEnd + 4 + body;
    }
  }
  return request;
}

// mbedtls_ssl_write may take only part of the buffer, so the loop goes on from where it stopped.
// Any return of zero or less ends it with false.
bool WriteAll(mbedtls_ssl_context* ssl, const std::string& bytes) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    int n = mbedtls_ssl_write(ssl, reinterpret_cast<const unsigned char*>(bytes.data()) + sent, bytes.size() - sent);
    if (n <= 0) return false;
    sent += size_t(n);
  }
  return true;
}

}  // namespace

// A function-local static, so the keys and certificates are made once per process, on the first
// call. Every test therefore sees the same authority in the SSL_CERT_FILE file as the servers use.
const Pki& TestPki() {
  static const Pki pki = MakePki();
  return pki;
}

TlsServer::TlsServer(const Credential& credential, Mode mode, std::string reply)
    : credential_(credential), mode_(mode), reply_(std::move(reply)) {
  // The listener exists before the constructor returns, so Port() is usable at once, before the
  // thread reaches accept.
  listener_ = vxtest::ListenLoopback(&port_);
  thread_ = std::thread([this] { Serve(); });
}

TlsServer::~TlsServer() {
  // Setting stop_ lets an accept loop that nobody connects to give up within one 50 ms wait. The
  // listener is closed only after the thread is done with it.
  stop_ = true;
  thread_.join();
  vxtest::CloseSocket(listener_);
}

bool TlsServer::WaitDone() {
  // Polls every millisecond for about 5 s and reports whether Serve has finished.
  for (int i = 0; i < 5000 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done_;
}

void TlsServer::Serve() {
  int fd = -1;
  // Accepts in 50 ms slices, up to 10 s, checking stop_ between them.
  for (int waited = 0; fd < 0 && waited < 10000 && !stop_; waited += 50) {
    if (vxtest::WaitReadable(listener_, 50)) fd = vxtest::Accept(listener_);
  }
  // Reads the client's first bytes without any TLS and then closes, so the client's handshake
  // meets a closed connection.
  if (fd >= 0 && mode_ == kCloseInHandshake) {
    char hello[512];
    if (vxtest::WaitReadable(fd, 5000)) vxtest::Receive(fd, hello, sizeof hello);
  } else if (fd >= 0) {
    Random random;
    mbedtls_x509_crt certificate;
    mbedtls_pk_context key;
    mbedtls_ssl_config config;
    mbedtls_ssl_context ssl;
    mbedtls_x509_crt_init(&certificate);
    mbedtls_pk_init(&key);
    mbedtls_ssl_config_init(&config);
    mbedtls_ssl_init(&ssl);
    const Credential& c = credential_;
    // The lengths include the terminating NUL, which mbedTLS needs in order to parse PEM input.
    if (mbedtls_x509_crt_parse(&certificate, reinterpret_cast<const unsigned char*>(c.certificate.c_str()),
                               c.certificate.size() + 1) == 0 &&
        mbedtls_pk_parse_key(&key, reinterpret_cast<const unsigned char*>(c.key.c_str()), c.key.size() + 1,
                             nullptr, 0) == 0 &&
        mbedtls_ssl_config_defaults(&config, MBEDTLS_SSL_IS_SERVER, MBEDTLS_SSL_TRANSPORT_STREAM,
                                    MBEDTLS_SSL_PRESET_DEFAULT) == 0) {
      mbedtls_ssl_conf_rng(&config, mbedtls_ctr_drbg_random, &random.drbg);
      mbedtls_ssl_conf_own_cert(&config, &certificate, &key);
      if (mbedtls_ssl_setup(&ssl, &config) == 0) {
        // The callbacks get the address of the local `fd`, which outlives `ssl`. No
        // receive-with-timeout callback is set, so ServerReceive's 5 s wait bounds each read.
        mbedtls_ssl_set_bio(&ssl, &fd, ServerSend, ServerReceive, nullptr);
        handshake_ = mbedtls_ssl_handshake(&ssl);
      }
    }
    if (handshake_ == 0 && mode_ == kServe) {
      request_ = ReadRequest(&ssl);
      // close_notify is sent only when the whole reply has gone.
      if (WriteAll(&ssl, reply_)) mbedtls_ssl_close_notify(&ssl);
    } else if (handshake_ == 0) {
      unsigned char buf[4096];
      int n;
      while ((n = mbedtls_ssl_read(&ssl, buf, sizeof buf)) > 0) {
        if (!WriteAll(&ssl, std::string(reinterpret_cast<const char*>(buf), size_t(n)))) break;
      }
      // True only when the echo loop ended because the client sent close_notify, not on an error
      // or a bare close.
      sawCloseNotify_ = n == MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY;
    }
    mbedtls_ssl_free(&ssl);
    mbedtls_ssl_config_free(&config);
    mbedtls_pk_free(&key);
    mbedtls_x509_crt_free(&certificate);
  }
  vxtest::CloseSocket(fd);
  // Set last, after the socket is closed, so once WaitDone returns true, request_, handshake_ and
  // sawCloseNotify_ hold their final values.
  done_ = true;
}

}  // namespace tlstest
