#include "tls_test_server.h"

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace {
// A one-hour certificate for IP 127.0.0.1, signed by its own key.
X509* MakeCertificate(EVP_PKEY* key) {
  X509* certificate = X509_new();
  // Version field 2 means an X.509 v3 certificate, which is needed to carry the extension added
  // below.
  X509_set_version(certificate, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
  X509_gmtime_adj(X509_getm_notBefore(certificate), 0);
  X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
  X509_set_pubkey(certificate, key);
  X509_NAME* name = X509_get_subject_name(certificate);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  // The issuer is the same as the subject, and the certificate is signed below with the same key,
  // which makes it self-signed.
  X509_set_issuer_name(certificate, name);
  X509V3_CTX extension_context;
  X509V3_set_ctx_nodb(&extension_context);
  X509V3_set_ctx(&extension_context, certificate, certificate, nullptr, nullptr, 0);
  X509_EXTENSION* names =
      X509V3_EXT_conf_nid(nullptr, &extension_context, NID_subject_alt_name, "IP:127.0.0.1");
  // Clients match an IP address against the subject alternative names. When the extension cannot
  // be made, the certificate is still signed without it.
  if (names != nullptr) {
    X509_add_ext(certificate, names, -1);
    X509_EXTENSION_free(names);
  }
  if (X509_sign(certificate, key, EVP_sha256()) == 0) {
    X509_free(certificate);
    return nullptr;
  }
  return certificate;
}
}  // namespace

TlsTestServer::TlsTestServer(const std::string& body) : body_(body) {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  X509* certificate = key != nullptr ? MakeCertificate(key) : nullptr;
  SSL_CTX* context = SSL_CTX_new(TLS_server_method());
  // context_ is set only when every step succeeded, so IsReady reports false for any failure. The
  // context keeps its own references to the certificate and key, so the local ones are freed below
  // either way.
  if (certificate != nullptr && context != nullptr &&
      SSL_CTX_use_certificate(context, certificate) == 1 &&
      SSL_CTX_use_PrivateKey(context, key) == 1) {
    context_ = context;
    context = nullptr;
  }
  // After a successful handover this pointer is null, and the free does nothing.
  SSL_CTX_free(context);
  X509_free(certificate);
  EVP_PKEY_free(key);
}

TlsTestServer::~TlsTestServer() {
  Stop();
  SSL_CTX_free(context_);
}

std::string TlsTestServer::HttpsUrl(const std::string& path) const {
  return "https://127.0.0.1:" + std::to_string(port()) + path;
}

void TlsTestServer::Serve(int fd) {
  SSL* ssl = SSL_new(context_);
  SSL_set_fd(ssl, fd);
  // Only a completed handshake counts, so a client that rejects the certificate leaves the counter
  // at its old value.
  if (SSL_accept(ssl) == 1) {
    ++handshakes_;
    char buffer[4096];
    // One read of up to 4096 bytes. The request is not parsed, so every path gets the same reply.
    SSL_read(ssl, buffer, sizeof(buffer));
    const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body_.size()) +
                              "\r\nConnection: close\r\n\r\n" + body_;
    SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
    SSL_shutdown(ssl);
  }
  SSL_free(ssl);
}
