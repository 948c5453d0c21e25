// A server on a loopback address and an ephemeral port, run by the test itself: one
// thread accepts, one thread serves each connection. Subclasses answer in Serve and
// must call Stop in their destructor.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LoopbackServer {
 public:
  LoopbackServer();
  virtual ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Listens on address ("127.0.0.1" or "::1"); false when that is not possible.
  bool Start(const char* address = "127.0.0.1");
  // Ends every connection and joins every thread.
  void Stop();
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(const std::string& path) const;

  // A port on 127.0.0.1 that nothing listens on (connections are refused).
  static int UnusedPort();

 protected:
  virtual void Serve(int fd) = 0;

  // Waits until fd can be read; false when the server stops first.
  bool WaitReadable(int fd) const;
  // Waits until first or second can be read: 0 or 1, or -1 when the server stops first.
  int WaitEither(int first, int second) const;
  // Reads a request head up to its blank line; bytes after it go to rest.
  bool ReadHead(int fd, std::string* head, std::string* rest) const;
  static bool WriteAll(int fd, const std::string& data);
  // The value of a header (name in any letter case), or the empty text.
  static std::string HeaderValue(const std::string& head, const std::string& name);
  // Holds a connection open, answering nothing, until the server stops.
  void HoldUntilStopped(int fd) const;

 private:
  void AcceptLoop();

  int listen_fd_ = -1;
  int stop_pipe_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<bool> stopped_{false};
  std::thread acceptor_;
  std::mutex lock_;
  std::vector<std::thread> connections_;
};
