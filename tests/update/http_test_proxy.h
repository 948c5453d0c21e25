// A small HTTP proxy for the update check's tests. A CONNECT to 127.0.0.1 is
// tunnelled to the target; a plain request (absolute address, as sent through a proxy
// named by the environment) gets a document of the proxy's own. With a login
// required, a request without the right Proxy-Authorization: Basic gets 407.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "loopback_server.h"

class HttpTestProxy : public LoopbackServer {
 public:
  struct Request {
    std::string method;
    std::string target;
    std::string authorization;  // the Proxy-Authorization value, or empty
  };

  ~HttpTestProxy() override { Stop(); }

  void RequireLogin(const std::string& user, const std::string& password);
  // The body a plain (non-CONNECT) request receives.
  void SetOwnBody(const std::string& body);
  std::vector<Request> Requests() const;

  // "Basic " and the base64 of user:password.
  static std::string BasicAuthorization(const std::string& user, const std::string& password);

 protected:
  void Serve(int fd) override;

 private:
  void Tunnel(int client, const std::string& target, const std::string& rest);

  mutable std::mutex lock_;
  std::string expected_authorization_;
  std::string own_body_;
  std::vector<Request> requests_;
};
