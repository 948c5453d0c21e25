/*
 * Keeps scripted replies per path under a lock. Serve takes the path from the request line and
 * records it. It then writes the stored reply, or a 404, or holds the connection silent when
 * never_answer is set.
 */
#include "http_test_server.h"

void HttpTestServer::SetReply(const std::string& path, const HttpTestReply& reply) {
  std::lock_guard<std::mutex> hold(lock_);
  replies_[path] = reply;
}

void HttpTestServer::SetRedirect(const std::string& path, const std::string& location) {
  HttpTestReply reply;
  reply.status = 302;
  // Extra headers are raw lines, so the Location line carries its own CRLF.
  reply.headers = "Location: " + location + "\r\n";
  reply.body = "<html><body>Moved</body></html>";
  SetReply(path, reply);
}

std::vector<std::string> HttpTestServer::Requests() const {
  std::lock_guard<std::mutex> hold(lock_);
  return requests_;
}

std::string HttpTestServer::Document(const std::string& name, const std::string& version) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<update>\n  <product name=\"" + name +
         "\" version=\"" + version + "\"/>\n</update>\n";
}

void HttpTestServer::Serve(int fd) {
  std::string head;
  if (!ReadHead(fd, &head, nullptr)) return;
  // "GET /path HTTP/1.1"
  const size_t begin = head.find(' ') + 1;
  const std::string path = head.substr(begin, head.find(' ', begin) - begin);
  HttpTestReply reply;
  reply.status = 404;
  reply.body = "<html><body>Not found</body></html>";
  {
    std::lock_guard<std::mutex> hold(lock_);
    requests_.push_back(path);
    const auto found = replies_.find(path);
    if (found != replies_.end()) reply = found->second;
  }
  if (reply.never_answer) {
    HoldUntilStopped(fd);
    return;
  }
  // Content-Length comes from the body's size, and the extra header lines go between Connection:
  // close and the blank line.
  WriteAll(fd, "HTTP/1.1 " + std::to_string(reply.status) +
                   " Scripted\r\nContent-Length: " + std::to_string(reply.body.size()) +
                   "\r\nConnection: close\r\n" + reply.headers + "\r\n" + reply.body);
}
