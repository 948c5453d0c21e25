#include "http_test_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/base64.h>

void HttpTestProxy::RequireLogin(const std::string& user, const std::string& password) {
  std::lock_guard<std::mutex> hold(lock_);
  // An empty expected value means no login is required.
  expected_authorization_ = BasicAuthorization(user, password);
}

void HttpTestProxy::SetOwnBody(const std::string& body) {
  std::lock_guard<std::mutex> hold(lock_);
  own_body_ = body;
}

std::vector<HttpTestProxy::Request> HttpTestProxy::Requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

std::string HttpTestProxy::BasicAuthorization(const std::string& user,
                                              const std::string& password) {
  // For user "a" and password "b" this gives "Basic YTpi", the base64 of "a:b".
  const std::string login = user + ":" + password;
  return "Basic " + std::string(wxBase64Encode(login.data(), login.size()).utf8_str().data());
}

void HttpTestProxy::Serve(int fd) {
  std::string head;
  std::string rest;
  if (!ReadHead(fd, &head, &rest)) return;
  Request request;
  const size_t space = head.find(' ');
  // The request line is "METHOD target HTTP/1.1": method is the text before the first space, and
  // target is the text between the first and second spaces.
  request.method = head.substr(0, space);
  request.target = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
  request.authorization = HeaderValue(head, "Proxy-Authorization");
  std::string expected;
  std::string own_body;
  {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.push_back(request);
    // Settings are copied while locked so the reply can be written without holding the lock.
    expected = expected_authorization_;
    own_body = own_body_;
  }
  if (!expected.empty() && request.authorization != expected) {
    WriteAll(fd,
             "HTTP/1.1 407 Proxy Authentication Required\r\n"
             "Proxy-Authenticate: Basic realm=\"test\"\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  if (request.method == "CONNECT") {
    // rest holds bytes the client sent right after the CONNECT head; they belong to the tunnelled
    // stream and are forwarded to the server first.
    Tunnel(fd, request.target, rest);
    return;
  }
  WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(own_body.size()) +
                   "\r\nConnection: close\r\n\r\n" + own_body);
}

void HttpTestProxy::Tunnel(int client, const std::string& target, const std::string& rest) {
  const std::string prefix = "127.0.0.1:";
  if (target.compare(0, prefix.size(), prefix) != 0) {
    WriteAll(client, "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(std::stoi(target.substr(prefix.size()))));
  const int server = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    close(server);
    WriteAll(client, "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n");
    return;
  }
  WriteAll(client, "HTTP/1.1 200 Connection established\r\n\r\n");
  if (!rest.empty()) WriteAll(server, rest);
  const int fds[2] = {client, server};
  char buffer[8192];
  int ready;
  // WaitEither gives the index of the readable side, and its bytes go to the other side. The relay
  // runs until either end closes, a write fails or the server stops; the connection thread closes
  // the client fd afterwards.
  while ((ready = WaitEither(client, server)) >= 0) {
    const ssize_t got = read(fds[ready], buffer, sizeof(buffer));
    if (got <= 0 || !WriteAll(fds[1 - ready], std::string(buffer, static_cast<size_t>(got)))) break;
  }
  close(server);
}
