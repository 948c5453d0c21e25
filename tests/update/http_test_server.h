// A small HTTP/1.1 server for the update check's tests: each path has a scripted
// reply (a status, extra header lines, a body), or never answers at all. Unknown
// paths answer 404. Every request's path is recorded.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "loopback_server.h"

struct HttpTestReply {
  int status = 200;
  std::string headers;  // extra lines, each ending in "\r\n"
  std::string body;
  bool never_answer = false;  // reads the request and keeps the connection silent
};

class HttpTestServer : public LoopbackServer {
 public:
  ~HttpTestServer() override { Stop(); }

  void SetReply(const std::string& path, const HttpTestReply& reply);
  // A 302 to location.
  void SetRedirect(const std::string& path, const std::string& location);
  // The paths requested so far, in order.
  std::vector<std::string> Requests() const;

  // An update document listing one product.
  static std::string Document(const std::string& name, const std::string& version);

 protected:
  void Serve(int fd) override;

 private:
  mutable std::mutex lock_;
  std::map<std::string, HttpTestReply> replies_;
  std::vector<std::string> requests_;
};
