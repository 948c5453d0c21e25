#include <engine/renderer/report_channel.h>

#include <sys/socket.h>

#include <cerrno>

bool ReportChannel::Send(const std::string& line) {
  const std::string text = line + "\n";
  size_t sent = 0;
  while (sent < text.size()) {
    // No SIGPIPE: an engine that went away simply ends the rendering.
    const ssize_t n = send(fd_, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    sent += static_cast<size_t>(n);
  }
  return true;
}
