// The sandbox a renderer starts in, seen from inside by a probe started in its place: its
// own network namespace where the kernel allows one, refused network sockets where not,
// an address-space ceiling, no core files, death with its caller.
#include "renderer_sandbox.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <sstream>
#include <string>

#include "local_http_server.h"
#include "renderer_process.h"

namespace {
constexpr std::uint64_t kCeiling = std::uint64_t(2) << 30;

std::map<std::string, std::string> Probe(bool networkNamespace, const std::string& port) {
  RendererProcess probe(QBX_SANDBOX_PROBE, RendererSandbox(kCeiling, networkNamespace),
                        {"XDG_CACHE_HOME=/probe/cache", "QBX_PROBE_PORT=" + port}, "/");
  std::map<std::string, std::string> found;
  std::string line;
  if (!probe.Start() || !probe.SendJob("", 10) || !probe.ReadLine(&line, 10)) return found;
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

void ExpectCommonConfinement(const std::map<std::string, std::string>& probe) {
  EXPECT_EQ(probe.at("as"), std::to_string(kCeiling));
  EXPECT_EQ(probe.at("core"), "0");
  EXPECT_EQ(probe.at("pdeathsig"), std::to_string(SIGKILL));
  EXPECT_EQ(probe.at("unix"), "ok");
  EXPECT_EQ(probe.at("cwd"), "/");
  EXPECT_EQ(probe.at("cache"), "/probe/cache");
}
}  // namespace

TEST(RendererSandbox, OwnNetworkNamespaceWithoutInterfaces) {
  if (!NamespacesAllowed()) GTEST_SKIP() << "this kernel refuses network namespaces here";
  LocalHttpServer server("up");
  const std::string port = server.Url().substr(server.Url().rfind(':') + 1);
  const std::map<std::string, std::string> probe = Probe(true, port);
  ASSERT_FALSE(probe.empty());
  EXPECT_NE(probe.at("netns"), OwnNetworkNamespace());
  // Sockets can be made, but there is nothing to reach: not even this machine's own
  // services, the namespace has no working interface.
  EXPECT_EQ(probe.at("inet"), "ok");
  EXPECT_EQ(probe.at("connect"), std::to_string(ENETUNREACH));
  EXPECT_EQ(server.Connections(), 0);
  ExpectCommonConfinement(probe);
}

TEST(RendererSandbox, WithoutANamespaceNetworkSocketsAreRefused) {
  LocalHttpServer server("up");
  const std::string port = server.Url().substr(server.Url().rfind(':') + 1);
  const std::map<std::string, std::string> probe = Probe(false, port);
  ASSERT_FALSE(probe.empty());
  EXPECT_EQ(probe.at("netns"), OwnNetworkNamespace());
  EXPECT_EQ(probe.at("inet"), std::to_string(EACCES));
  EXPECT_EQ(probe.at("inet6"), std::to_string(EACCES));
  EXPECT_EQ(probe.at("connect"), std::to_string(EACCES));
  EXPECT_EQ(server.Connections(), 0);
  ExpectCommonConfinement(probe);
}
