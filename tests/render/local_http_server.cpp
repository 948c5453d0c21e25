#include "local_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

LocalHttpServer::LocalHttpServer(std::string body) : body_(std::move(body)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port zero in the address lets bind choose a free port, which getsockname then reads back.
  socklen_t length = sizeof address;
  if (listener_ < 0 ||
      bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      pipe2(wake_, O_CLOEXEC) != 0) {
    // On any failure no thread starts, so the destructor joins nothing.
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread(&LocalHttpServer::Serve, this);
}

LocalHttpServer::~LocalHttpServer() {
  if (thread_.joinable()) {
    const char stop = 's';
    (void)!write(wake_[1], &stop, 1);
    thread_.join();
  }
  // Held sockets are closed only after the thread has stopped.
  for (int fd : held_) close(fd);
  for (int fd : {listener_, wake_[0], wake_[1]}) {
    if (fd >= 0) close(fd);
  }
}

std::string LocalHttpServer::Url() const {
  return port_ == 0 ? std::string() : "http://127.0.0.1:" + std::to_string(port_);
}

void LocalHttpServer::Serve() {
  for (;;) {
    pollfd entries[] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    // A failed poll, such as an interrupted one, is simply retried.
    if (poll(entries, 2, -1) < 0) continue;
    if (entries[1].revents != 0) return;
    const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    ++connections_;
    if (body_.empty()) {
      held_.push_back(client);  // accepted, never answered
      continue;
    }
    char request[4096];
    (void)!recv(client, request, sizeof request, 0);
    const std::string answer = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: " +
                               std::to_string(body_.size()) + "\r\n\r\n" + body_;
    (void)!send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
    close(client);
  }
}
