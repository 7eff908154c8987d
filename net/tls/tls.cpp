// TLS client sessions with mbedTLS (net/tls/tls.h): the steps of one session, how a refused certificate is
// told to the player, and the configuration every session shares.
#include "net/tls/tls.h"

#include <mbedtls/ctr_drbg.h>
#include <mbedtls/entropy.h>
#include <mbedtls/oid.h>  // Required for: MBEDTLS_X509_EXT_SUBJECT_ALT_NAME

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/platform/platform.h"  // Required for: host_GetEnvironment(), host_OpenFile()

namespace {

// A dotted IPv4 address ("127.0.0.1": four decimal numbers up to 255) into its four bytes.
bool ParseAddress(const char* text, unsigned char out[4]) {
  const char* p = text;
  for (int part = 0; part < 4; ++part) {
    if (part > 0 && *p++ != '.') return false;
    int value = 0, digits = 0;
    while (*p >= '0' && *p <= '9' && digits < 3) {
      value = value * 10 + (*p++ - '0');
      ++digits;
    }
    if (digits == 0 || value > 255) return false;
    out[part] = static_cast<unsigned char>(value);
  }
  return *p == 0;
}

// What the sessions share. Never freed: sessions may be in use on worker threads until the process ends.
struct Shared {
  mbedtls_ssl_config config;
  mbedtls_x509_crt roots;
  mbedtls_entropy_context entropy;
  mbedtls_ctr_drbg_context drbg;
  std::mutex drbgLock;  // sessions on different sockets draw from one generator
  int failure = kConnectOk;
};

int Random(void* shared, unsigned char* out, size_t size) {
  Shared* s = static_cast<Shared*>(shared);
  std::lock_guard<std::mutex> hold(s->drbgLock);
  return mbedtls_ctr_drbg_random(&s->drbg, out, size);
}

int CountCertificates(const mbedtls_x509_crt* chain) {
  int n = 0;
  for (const mbedtls_x509_crt* c = chain; c && c->version != 0; c = c->next) ++n;
  return n;
}

// A whole file with the terminating 0 mbedTLS's PEM parser wants; false when it cannot be read.
bool ReadPem(FILE* in, std::vector<unsigned char>* pem) {
  unsigned char block[16384];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, in)) > 0) pem->insert(pem->end(), block, block + n);
  bool failed = std::ferror(in) != 0;
  std::fclose(in);
  pem->push_back(0);
  return !failed;
}

// SSL_CERT_FILE, when set, replaces the system's store: it is how a private authority is trusted, or one
// server pinned.
int LoadRoots(mbedtls_x509_crt* roots) {
  std::string path;
  if (host_GetEnvironment("SSL_CERT_FILE", path) && !path.empty()) {
    std::vector<unsigned char> pem;
    FILE* in = host_OpenFile(path, "rb");
    if (!in || !ReadPem(in, &pem)) return kConnectTlsBadCertFile;
    // Certificates that do not parse are left out; the others still count.
    mbedtls_x509_crt_parse(roots, pem.data(), pem.size());
    return CountCertificates(roots) > 0 ? kConnectOk : kConnectTlsBadCertFile;
  }
  rt_tls_LoadSystemRoots(roots);
  return CountCertificates(roots) > 0 ? kConnectOk : kConnectTlsNoTrustStore;
}

Shared* MakeShared() {
  Shared* s = new Shared;
  mbedtls_ssl_config_init(&s->config);
  mbedtls_x509_crt_init(&s->roots);
  mbedtls_entropy_init(&s->entropy);
  mbedtls_ctr_drbg_init(&s->drbg);
  static const unsigned char kPersonalisation[] = "vextrallis tls client";
  if (mbedtls_ctr_drbg_seed(&s->drbg, mbedtls_entropy_func, &s->entropy, kPersonalisation,
                            sizeof kPersonalisation - 1) != 0 ||
      mbedtls_ssl_config_defaults(&s->config, MBEDTLS_SSL_IS_CLIENT, MBEDTLS_SSL_TRANSPORT_STREAM,
                                  MBEDTLS_SSL_PRESET_DEFAULT) != 0) {
    s->failure = kConnectTlsUnavailable;
    return s;
  }
  s->failure = LoadRoots(&s->roots);
  // The chain to a trusted root, the validity dates and the name are all checked; any fault ends the
  // handshake.
  mbedtls_ssl_conf_authmode(&s->config, MBEDTLS_SSL_VERIFY_REQUIRED);
  mbedtls_ssl_conf_ca_chain(&s->config, &s->roots, nullptr);
  mbedtls_ssl_conf_rng(&s->config, Random, s);
  mbedtls_ssl_conf_min_version(&s->config, MBEDTLS_SSL_MAJOR_VERSION_3, MBEDTLS_SSL_MINOR_VERSION_3);
  return s;
}

}  // namespace

const mbedtls_ssl_config* rt_tls_SharedConfig(int* failure) {
  // Made on the first connect that wants TLS, on its worker thread; the initialisation of a local static
  // is done once even when two workers get here at the same time.
  static Shared* shared = MakeShared();
  *failure = shared->failure;
  return shared->failure == kConnectOk ? &shared->config : nullptr;
}

RtTls::RtTls(const char* host) {
  mbedtls_ssl_init(&ssl_);
  // A longer name than any DNS name (253) is left empty, and the session refuses to start.
  if (host && std::strlen(host) < sizeof host_) std::strcpy(host_, host);
  hostIsAddress_ = ParseAddress(host_, address_);
}

RtTls::~RtTls() { mbedtls_ssl_free(&ssl_); }

bool RtTls::Start(void* context, RawSend send, RawReceive receive) {
  std::lock_guard<std::mutex> hold(lock_);
  failure_ = kConnectTlsFailed;
  if (started_ || !host_[0]) return false;
  int shared = kConnectOk;
  const mbedtls_ssl_config* config = rt_tls_SharedConfig(&shared);
  if (!config) {
    failure_ = shared;
    return false;
  }
  if (mbedtls_ssl_setup(&ssl_, config) != 0) return false;
  // An address is checked by VerifyAddress; it is not a server name (SNI carries names only).
  if (hostIsAddress_) {
    mbedtls_ssl_set_verify(&ssl_, VerifyAddress, this);
  } else if (mbedtls_ssl_set_hostname(&ssl_, host_) != 0) {
    return false;
  }
  mbedtls_ssl_set_bio(&ssl_, context, send, receive, nullptr);
  started_ = true;
  failure_ = kConnectOk;
  return true;
}

int RtTls::Handshake() {
  std::lock_guard<std::mutex> hold(lock_);
  if (!started_) return kTlsFailed;
  int rc = mbedtls_ssl_handshake(&ssl_);
  if (rc == 0) {
    handshaken_ = true;
    return 0;
  }
  if (rc == MBEDTLS_ERR_SSL_WANT_READ) return kTlsWantRead;
  if (rc == MBEDTLS_ERR_SSL_WANT_WRITE) return kTlsWantWrite;
  failure_ = rc == MBEDTLS_ERR_X509_CERT_VERIFY_FAILED ? FailureOfFlags(mbedtls_ssl_get_verify_result(&ssl_))
                                                      : kConnectTlsFailed;
  return kTlsFailed;
}

int RtTls::Read(unsigned char* bytes, int count) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!handshaken_) return kTlsFailed;
  if (count <= 0) return 0;
  int rc = mbedtls_ssl_read(&ssl_, bytes, size_t(count));
  if (rc >= 0) return rc;
  switch (rc) {
    case MBEDTLS_ERR_SSL_WANT_READ:
      return kTlsWantRead;
    case MBEDTLS_ERR_SSL_WANT_WRITE:
      return kTlsWantWrite;
    // A server that closes the connection without close_notify ends the reply as one that sends it:
    // HTTP/1.0 replies end with the connection, and many servers skip the alert.
    case MBEDTLS_ERR_SSL_PEER_CLOSE_NOTIFY:
    case MBEDTLS_ERR_SSL_CONN_EOF:
      return 0;
    default:
      return kTlsFailed;
  }
}

int RtTls::Write(const unsigned char* bytes, int count) {
  std::lock_guard<std::mutex> hold(lock_);
  if (!handshaken_ || notified_) return kTlsFailed;
  if (count <= 0) return 0;
  // After WANT_WRITE mbedTLS holds the record it made and must be called again with the same bytes,
  // which the caller's loop does (it moves on only by what a call reports written).
  int rc = mbedtls_ssl_write(&ssl_, bytes, size_t(count));
  if (rc >= 0) return rc;
  if (rc == MBEDTLS_ERR_SSL_WANT_READ) return kTlsWantRead;
  if (rc == MBEDTLS_ERR_SSL_WANT_WRITE) return kTlsWantWrite;
  return kTlsFailed;
}

void RtTls::CloseNotify() {
  std::lock_guard<std::mutex> hold(lock_);
  if (!handshaken_ || notified_) return;
  notified_ = true;
  // Non-blocking: when the socket cannot take the alert now, it is not sent.
  mbedtls_ssl_close_notify(&ssl_);
}

int RtTls::VerifyAddress(void* self, mbedtls_x509_crt* certificate, int depth, uint32_t* flags) {
  if (depth != 0) return 0;
  const RtTls* tls = static_cast<const RtTls*>(self);
  bool found = false;
  if (certificate->ext_types & MBEDTLS_X509_EXT_SUBJECT_ALT_NAME) {
    // mbedTLS keeps every subjectAltName entry as it came: an iPAddress is [7] with the address's bytes.
    for (const mbedtls_x509_sequence* name = &certificate->subject_alt_names; name; name = name->next) {
      if (name->buf.tag == (MBEDTLS_ASN1_CONTEXT_SPECIFIC | MBEDTLS_X509_SAN_IP_ADDRESS) && name->buf.len == 4 &&
          std::memcmp(name->buf.p, tls->address_, 4) == 0) {
        found = true;
      }
    }
  }
  if (!found) *flags |= MBEDTLS_X509_BADCERT_CN_MISMATCH;
  return 0;
}

int RtTls::FailureOfFlags(uint32_t flags) {
  // The most telling fault first: without a trusted authority nothing else about the certificate counts.
  if (flags & MBEDTLS_X509_BADCERT_NOT_TRUSTED) return kConnectTlsUnknownAuthority;
  if (flags & MBEDTLS_X509_BADCERT_CN_MISMATCH) return kConnectTlsWrongName;
  if (flags & MBEDTLS_X509_BADCERT_EXPIRED) return kConnectTlsExpired;
  if (flags & MBEDTLS_X509_BADCERT_FUTURE) return kConnectTlsNotYetValid;
  return kConnectTlsRefused;
}
