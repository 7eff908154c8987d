// The system's trusted authorities on Linux, in /etc/ssl/certs: Debian's bundle of them all, or the folder
// of single certificates when there is no bundle.
#include "net/tls/tls.h"

void rt_tls_LoadSystemRoots(mbedtls_x509_crt* chain) {
  if (mbedtls_x509_crt_parse_file(chain, "/etc/ssl/certs/ca-certificates.crt") < 0) {
    mbedtls_x509_crt_parse_path(chain, "/etc/ssl/certs");
  }
}
