// The sandbox a renderer starts in, seen from inside by a probe started in its place: its
// own network namespace where the kernel allows one, no new socket of any family either
// way (so no local service resolves a book's host names for it), an address-space
// ceiling, no core files, death with its caller.
#include <engine/host/renderer_sandbox.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include <engine/host/renderer_process.h>

#include "local_http_server.h"
#include "temp_folder.h"

namespace {
constexpr std::uint64_t kCeiling = std::uint64_t(2) << 30;

// A local service standing in for the name service cache: a listening socket in a folder
// of the test's own, counting the connections waiting on it.
class FakeLocalService {
 public:
  FakeLocalService() : path_(folder_ / "socket") {
    listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path_.copy(address.sun_path, sizeof address.sun_path - 1);
    if (listener_ < 0 ||
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 8) != 0)
      ADD_FAILURE() << "no local service at " << path_;
  }
  ~FakeLocalService() {
    if (listener_ >= 0) close(listener_);
  }
  const std::string& path() const { return path_; }
  int Connections() const {
    int count = 0;
    for (int fd; (fd = accept(listener_, nullptr, nullptr)) >= 0; ++count) close(fd);
    return count;
  }

 private:
  TempFolder folder_;
  std::string path_;
  int listener_ = -1;
};

// The process's next report line. False at the end of the reports, on a read error, or
// when no line came within timeout_seconds (the process is then killed).
bool ReadLine(RendererProcess& process, std::string* line, int timeout_seconds) {
  while (!process.NextLine(line)) {
    pollfd entry{process.channel(), POLLIN, 0};
    int ready;
    do {
      ready = poll(&entry, 1, timeout_seconds * 1000);
    } while (ready < 0 && errno == EINTR);
    if (ready <= 0) {
      process.Kill();
      return false;
    }
    if (process.Receive() != RendererProcess::Reception::kMore) return false;
  }
  return true;
}

std::map<std::string, std::string> Probe(bool network_namespace, const std::string& port,
                                         const std::string& local_service) {
  RendererProcess probe(
      QBX_SANDBOX_PROBE, RendererSandbox(kCeiling, network_namespace),
      {"XDG_CACHE_HOME=/probe/cache", "QBX_PROBE_PORT=" + port, "QBX_PROBE_LOCAL=" + local_service},
      "/");
  std::map<std::string, std::string> found;
  std::string line;
  if (!probe.Start() || !probe.SendJob("", 10) || !ReadLine(probe, &line, 10)) return found;
  std::istringstream fields(line);
  std::string field;
  while (fields >> field) {
    const size_t equals = field.find('=');
    if (equals != std::string::npos) found[field.substr(0, equals)] = field.substr(equals + 1);
  }
  EXPECT_TRUE(probe.Wait());
  return found;
}

std::string OwnNetworkNamespace() {
  struct stat info {};
  return stat("/proc/self/ns/net", &info) == 0 ? std::to_string(info.st_ino) : "";
}

// Whether this kernel lets this user make a network namespace (as the sandbox tries).
bool NamespacesAllowed() {
  const pid_t child = fork();
  if (child == 0) {
    _exit(unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 || unshare(CLONE_NEWNET) == 0 ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What both ways have in common: the channel works, and no new socket can be made, of
// any family, so neither a network address nor a local service is reached.
void ExpectCommonConfinement(const std::map<std::string, std::string>& probe) {
  EXPECT_EQ(probe.at("as"), std::to_string(kCeiling));
  EXPECT_EQ(probe.at("core"), "0");
  EXPECT_EQ(probe.at("pdeathsig"), std::to_string(SIGKILL));
  EXPECT_EQ(probe.at("cwd"), "/");
  EXPECT_EQ(probe.at("cache"), "/probe/cache");
  const std::string refused = std::to_string(EACCES);
  for (const char* socket_kind : {"inet", "inet6", "unix", "netlink", "connect", "local"})
    EXPECT_EQ(probe.at(socket_kind), refused) << socket_kind;
  EXPECT_EQ(probe.at("socketpair"), "ok");
}
}  // namespace

TEST(RendererSandbox, OwnNetworkNamespaceAndNoNewSockets) {
  if (!NamespacesAllowed()) GTEST_SKIP() << "this kernel refuses network namespaces here";
  LocalHttpServer server("up");
  FakeLocalService name_service;
  const std::string port = server.Url().substr(server.Url().rfind(':') + 1);
  const std::map<std::string, std::string> probe = Probe(true, port, name_service.path());
  ASSERT_FALSE(probe.empty());
  EXPECT_NE(probe.at("netns"), OwnNetworkNamespace());
  ExpectCommonConfinement(probe);
  EXPECT_EQ(server.Connections(), 0);
  EXPECT_EQ(name_service.Connections(), 0);
}

TEST(RendererSandbox, WithoutANamespaceNoNewSocketsEither) {
  LocalHttpServer server("up");
  FakeLocalService name_service;
  const std::string port = server.Url().substr(server.Url().rfind(':') + 1);
  const std::map<std::string, std::string> probe = Probe(false, port, name_service.path());
  ASSERT_FALSE(probe.empty());
  EXPECT_EQ(probe.at("netns"), OwnNetworkNamespace());
  ExpectCommonConfinement(probe);
  EXPECT_EQ(server.Connections(), 0);
  EXPECT_EQ(name_service.Connections(), 0);
}

namespace {
// In the process that starts renderers: where the host program's own handler reports
// that it ran in another process.
pid_t storm_caller = 0;
int storm_reports = -1;

void OnStormSignal(int) {
  if (getpid() != storm_caller) (void)!write(storm_reports, "x", 1);
}

// Starts renderers (here /bin/true) in a process group of their own while SIGUSR1, which
// the caller handles, is sent to the whole group without a pause. The number of times
// the caller's handler ran in a child, at most 100.
int StartRenderersUnderSignals() {
  int reports[2];
  if (setpgid(0, 0) != 0 || pipe2(reports, O_NONBLOCK | O_CLOEXEC) != 0) return 101;
  storm_caller = getpid();
  storm_reports = reports[1];
  struct sigaction handler {};
  handler.sa_handler = &OnStormSignal;
  handler.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &handler, nullptr);
  std::atomic<bool> stop{false};
  std::thread sender([&stop] {
    sigset_t own;
    sigemptyset(&own);
    sigaddset(&own, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &own, nullptr);
    while (!stop) {
      kill(0, SIGUSR1);
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
  });
  for (int i = 0; i < 40; ++i) {
    RendererProcess renderer("/bin/true", RendererSandbox(kCeiling, i % 2 == 0), {}, "/");
    if (renderer.Start()) renderer.Wait();
  }
  stop = true;
  sender.join();
  char seen[100];
  const ssize_t count = read(reports[0], seen, sizeof seen);
  return count > 0 ? static_cast<int>(count) : 0;
}
}  // namespace

// A signal that comes while a renderer is being started never runs the caller's handler
// (the host program's) in the forked child: the child holds every signal until its
// handlers are back to their defaults.
TEST(RendererProcess, CallersSignalHandlersNeverRunInTheChild) {
  const pid_t storm = fork();
  ASSERT_GE(storm, 0);
  if (storm == 0) _exit(StartRenderersUnderSignals());
  int status = 0;
  ASSERT_EQ(waitpid(storm, &status, 0), storm);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "times the caller's handler ran in a child";
}
