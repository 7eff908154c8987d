// The system's trusted authorities on Windows: every certificate of its store of trusted roots ("ROOT"),
// each parsed as DER.
#include <windows.h>
#include <wincrypt.h>

#include "net/tls/tls.h"

void rt_tls_LoadSystemRoots(mbedtls_x509_crt* chain) {
  HCERTSTORE store = CertOpenSystemStoreW(0, L"ROOT");
  if (!store) return;
  // Each call frees the context it is given; the last one (null) ends the walk with nothing left held.
  for (PCCERT_CONTEXT c = CertEnumCertificatesInStore(store, nullptr); c;
       c = CertEnumCertificatesInStore(store, c)) {
    // A certificate mbedTLS cannot read is left out; the others still count.
    if (c->dwCertEncodingType & X509_ASN_ENCODING) {
      mbedtls_x509_crt_parse_der(chain, c->pbCertEncoded, c->cbCertEncoded);
    }
  }
  CertCloseStore(store, 0);
}
