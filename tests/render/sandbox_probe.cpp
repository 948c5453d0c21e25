// Started by the sandbox tests in the renderer's place: reports on its channel (fd 3)
// what the sandbox left it, one "name=value" line, then waits for the channel to close.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string SocketResult(int family, int type = SOCK_STREAM) {
  const int fd = socket(family, type, 0);
  if (fd < 0) return std::to_string(errno);
  close(fd);
  return "ok";
}

std::string SocketPairResult() {
  int ends[2];
  if (socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0) return std::to_string(errno);
  close(ends[0]);
  close(ends[1]);
  return "ok";
}

// Connects to the local socket QBX_PROBE_LOCAL names, as glibc asks the name service
// cache (or the resolver daemon, or D-Bus) about a host.
std::string LocalConnectResult() {
  const char* path = std::getenv("QBX_PROBE_LOCAL");
  if (path == nullptr) return "none";
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return std::to_string(errno);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
  const int result = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  const std::string text = result == 0 ? "ok" : std::to_string(errno);
  close(fd);
  return text;
}

// Connects to 127.0.0.1 at the port QBX_PROBE_PORT names.
std::string ConnectResult() {
  const char* port = std::getenv("QBX_PROBE_PORT");
  if (port == nullptr) return "none";
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return std::to_string(errno);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(std::atoi(port)));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int result = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  const std::string text = result == 0 ? "ok" : std::to_string(errno);
  close(fd);
  return text;
}

std::string Limit(int resource) {
  rlimit limit{};
  getrlimit(resource, &limit);
  return limit.rlim_cur == RLIM_INFINITY ? "unlimited" : std::to_string(limit.rlim_cur);
}

std::string NetworkNamespace() {
  struct stat info {};
  return stat("/proc/self/ns/net", &info) == 0 ? std::to_string(info.st_ino) : "?";
}
}  // namespace

int main() {
  int death_signal = 0;
  prctl(PR_GET_PDEATHSIG, &death_signal);
  char folder[4096] = "";
  const char* cache = std::getenv("XDG_CACHE_HOME");
  const std::string line =
      "netns=" + NetworkNamespace() + " inet=" + SocketResult(AF_INET) +
      " inet6=" + SocketResult(AF_INET6) + " unix=" + SocketResult(AF_UNIX) +
      " netlink=" + SocketResult(AF_NETLINK, SOCK_RAW) + " socketpair=" + SocketPairResult() +
      " connect=" + ConnectResult() + " local=" + LocalConnectResult() + " as=" + Limit(RLIMIT_AS) +
      " core=" + Limit(RLIMIT_CORE) + " pdeathsig=" + std::to_string(death_signal) +
      " cwd=" + (getcwd(folder, sizeof folder) ? folder : "?") + " cache=" + (cache ? cache : "") +
      "\n";
  (void)!write(3, line.data(), line.size());
  char rest[64];
  while (read(3, rest, sizeof rest) > 0) {
  }
  return 0;
}
