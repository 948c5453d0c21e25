// An HTTPS server with a self-signed certificate for 127.0.0.1, made at start: no
// client that checks certificates may accept it. A request that gets through anyway
// is answered with an update document.
#pragma once

#include <atomic>
#include <string>

#include "loopback_server.h"

struct ssl_ctx_st;

class TlsTestServer : public LoopbackServer {
 public:
  // The document a request would receive.
  explicit TlsTestServer(const std::string& body);
  ~TlsTestServer() override;

  // False when no certificate could be made.
  bool IsReady() const { return context_ != nullptr; }
  int Handshakes() const { return handshakes_.load(); }
  std::string HttpsUrl(const std::string& path) const;

 protected:
  void Serve(int fd) override;

 private:
  ssl_ctx_st* context_ = nullptr;
  std::string body_;
  std::atomic<int> handshakes_{0};
};
