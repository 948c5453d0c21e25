/*
 * Listens on a loopback address with one accept thread and one thread per connection. Each
 * connection thread calls the subclass's Serve and then closes its fd. Every blocking wait polls a
 * stop pipe beside its socket, so one byte written by Stop wakes them all. Stop joins the accept
 * thread before the connection threads, so none is added while they are being joined.
 */
#include "loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

LoopbackServer::LoopbackServer() {
  // A failed pipe leaves both ends at -1, and the destructor skips closing them.
  if (pipe(stop_pipe_) != 0) stop_pipe_[0] = stop_pipe_[1] = -1;
}

LoopbackServer::~LoopbackServer() {
  Stop();
  if (stop_pipe_[0] >= 0) close(stop_pipe_[0]);
  if (stop_pipe_[1] >= 0) close(stop_pipe_[1]);
}

bool LoopbackServer::Start(const char* address) {
  sockaddr_storage storage = {};
  socklen_t length = 0;
  const bool v6 = std::strchr(address, ':') != nullptr;
  if (v6) {
    auto* in6 = reinterpret_cast<sockaddr_in6*>(&storage);
    in6->sin6_family = AF_INET6;
    if (inet_pton(AF_INET6, address, &in6->sin6_addr) != 1) return false;
    length = sizeof(sockaddr_in6);
  } else {
    auto* in4 = reinterpret_cast<sockaddr_in*>(&storage);
    in4->sin_family = AF_INET;
    if (inet_pton(AF_INET, address, &in4->sin_addr) != 1) return false;
    // The port in the zeroed storage is 0, so bind picks an ephemeral port and getsockname reads
    // it back.
    length = sizeof(sockaddr_in);
  }
  listen_fd_ = socket(v6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) return false;
  if (bind(listen_fd_, reinterpret_cast<sockaddr*>(&storage), length) != 0 ||
      listen(listen_fd_, 16) != 0 ||
      getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
    close(listen_fd_);
    listen_fd_ = -1;
    return false;
  }
  port_ = ntohs(v6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                   : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  acceptor_ = std::thread(&LoopbackServer::AcceptLoop, this);
  return true;
}

void LoopbackServer::Stop() {
  // exchange lets only the first call act, so the subclass destructor and this destructor can both
  // call Stop.
  if (stopped_.exchange(true)) return;
  if (stop_pipe_[1] >= 0) {
    // The byte is never read, so the pipe stays readable and every later wait also sees the stop.
    const char byte = 0;
    (void)!write(stop_pipe_[1], &byte, 1);
  }
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::thread> connections;
  {
    std::lock_guard<std::mutex> hold(lock_);
    connections.swap(connections_);
  }
  for (std::thread& connection : connections) connection.join();
  if (listen_fd_ >= 0) close(listen_fd_);
  listen_fd_ = -1;
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackServer::UnusedPort() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  close(fd);  // bound but never listening: the port refuses connections until reused
  return ntohs(address.sin_port);
}

void LoopbackServer::AcceptLoop() {
  while (WaitReadable(listen_fd_)) {
    const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    // A failed accept is retried; the loop ends only when the wait reports a stop or a poll error.
    if (fd < 0) continue;
    std::lock_guard<std::mutex> hold(lock_);
    connections_.emplace_back([this, fd] {
      Serve(fd);
      close(fd);
    });
  }
}

bool LoopbackServer::WaitReadable(int fd) const {
  pollfd fds[2] = {{fd, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
  while (true) {
    if (poll(fds, 2, -1) < 0) return false;
    // The stop pipe is checked first, so a stop wins even when fd is readable too. A hang-up or
    // error on fd also counts as readable, and the read that follows then returns 0 or fails.
    if (fds[1].revents != 0) return false;
    if (fds[0].revents != 0) return true;
  }
}

int LoopbackServer::WaitEither(int first, int second) const {
  pollfd fds[3] = {{first, POLLIN, 0}, {second, POLLIN, 0}, {stop_pipe_[0], POLLIN, 0}};
  while (true) {
    if (poll(fds, 3, -1) < 0 || fds[2].revents != 0) return -1;
    if (fds[0].revents != 0) return 0;
    if (fds[1].revents != 0) return 1;
  }
}

bool LoopbackServer::ReadHead(int fd, std::string* head, std::string* rest) const {
  std::string data;
  char buffer[4096];
  size_t end;
  while ((end = data.find("\r\n\r\n")) == std::string::npos) {
    if (!WaitReadable(fd)) return false;
    const ssize_t got = read(fd, buffer, sizeof(buffer));
    if (got <= 0) return false;
    data.append(buffer, static_cast<size_t>(got));
  }
  *head = data.substr(0, end + 4);
  if (rest != nullptr) *rest = data.substr(end + 4);
  return true;
}

bool LoopbackServer::WriteAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    // MSG_NOSIGNAL turns a send to a closed peer into an error return instead of SIGPIPE, and
    // short sends are resumed from done.
    const ssize_t wrote = send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

std::string LoopbackServer::HeaderValue(const std::string& head, const std::string& name) {
  auto lower = [](std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
  };
  // Searching a lowercased copy for CRLF, name and colon matches only the start of a header line,
  // never the request line. Offsets carry over to head because lowercasing keeps the length.
  const std::string wanted = "\r\n" + lower(name) + ":";
  const std::string lowered = lower(head);
  const size_t at = lowered.find(wanted);
  if (at == std::string::npos) return std::string();
  size_t begin = at + wanted.size();
  while (begin < head.size() && head[begin] == ' ') ++begin;
  return head.substr(begin, head.find("\r\n", begin) - begin);
}

void LoopbackServer::HoldUntilStopped(int fd) const {
  char buffer[256];
  while (WaitReadable(fd)) {
    // Incoming data is discarded until the peer closes or the server stops.
    if (read(fd, buffer, sizeof(buffer)) <= 0) return;
  }
}
