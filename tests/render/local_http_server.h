// A small HTTP server on 127.0.0.1 for the network tests: it counts every connection it
// accepts and either answers each request with a fixed page or never answers at all.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
 public:
  // An empty body: connections are accepted and held without an answer.
  explicit LocalHttpServer(std::string body);
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  // "http://127.0.0.1:<port>"; empty when the server could not start.
  std::string Url() const;
  int Connections() const { return connections_.load(); }

 private:
  void Serve();

  std::string body_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<int> connections_{0};
  std::vector<int> held_;
  std::thread thread_;
};
