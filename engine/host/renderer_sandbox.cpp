#include <engine/host/renderer_sandbox.h>

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

#if defined(__x86_64__)
constexpr unsigned kNativeArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kNativeArch = AUDIT_ARCH_AARCH64;
#else
#error "the renderer's socket filter needs this architecture's audit number"
#endif

#ifndef __NR_io_uring_setup
#define __NR_io_uring_setup 425
#endif

constexpr unsigned kArchOffset = offsetof(struct seccomp_data, arch);
constexpr unsigned kNumberOffset = offsetof(struct seccomp_data, nr);

constexpr unsigned Refuse(int error) {
  return SECCOMP_RET_ERRNO | (unsigned(error) & SECCOMP_RET_DATA);
}

// socket() of every family fails with EACCES: the renderer works on its inherited channel
// and socketpair() alone, so neither a network request nor a local service (the name
// service cache, the resolver daemon, mDNS, D-Bus, which would look up a book's host
// names for it) can be reached. io_uring, which can make sockets of its own, is not
// there. Calls of a foreign architecture (or the x32 numbering) are refused outright.
const sock_filter kSocketFilter[] = {
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArchOffset),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kNativeArch, 1, 0),
    BPF_STMT(BPF_RET | BPF_K, Refuse(EPERM)),
    BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kNumberOffset),
#if defined(__x86_64__)
    BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1),  // __X32_SYSCALL_BIT
    BPF_STMT(BPF_RET | BPF_K, Refuse(EPERM)),
#endif
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_io_uring_setup, 0, 1),
    BPF_STMT(BPF_RET | BPF_K, Refuse(ENOSYS)),
    BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 1),
    BPF_STMT(BPF_RET | BPF_K, Refuse(EACCES)),
    BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
};

}  // namespace

RendererSandbox::RendererSandbox(std::uint64_t address_space_bytes, bool network_namespace)
    : address_space_bytes_(address_space_bytes), network_namespace_(network_namespace) {
  std::snprintf(uid_map_, sizeof uid_map_, "%u %u 1\n", unsigned(geteuid()), unsigned(geteuid()));
  std::snprintf(gid_map_, sizeof gid_map_, "%u %u 1\n", unsigned(getegid()), unsigned(getegid()));
}

bool RendererSandbox::WriteProcFile(const char* path, const char* text) noexcept {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const size_t length = std::strlen(text);
  const bool written = write(fd, text, length) == static_cast<ssize_t>(length);
  close(fd);
  return written;
}

bool RendererSandbox::EnterNetworkNamespace() const noexcept {
  if (unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) {
    // Without the maps the renderer would run as the overflow user; file access is
    // decided by its real ids either way.
    WriteProcFile("/proc/self/setgroups", "deny");
    WriteProcFile("/proc/self/uid_map", uid_map_);
    WriteProcFile("/proc/self/gid_map", gid_map_);
    return true;
  }
  // A privileged caller on a system without user namespaces.
  return unshare(CLONE_NEWNET) == 0;
}

bool RendererSandbox::RefuseNewSockets() noexcept {
  sock_fprog program{};
  program.len = static_cast<unsigned short>(sizeof kSocketFilter / sizeof kSocketFilter[0]);
  program.filter = const_cast<sock_filter*>(kSocketFilter);
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
         prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

bool RendererSandbox::Enter(pid_t caller) const noexcept {
  // The namespace where the kernel gives one; the filter always.
  if (network_namespace_) EnterNetworkNamespace();
  if (!RefuseNewSockets()) return false;
  // Set after the namespace: the renderer ends with the thread that started it, even when
  // that process is killed; a caller already gone leaves nobody to read the reports.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL, 0, 0, 0) != 0 || getppid() != caller) return false;
  const rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  rlimit space{};
  if (getrlimit(RLIMIT_AS, &space) == 0) {
    const rlim_t wanted = static_cast<rlim_t>(address_space_bytes_);
    if (space.rlim_max == RLIM_INFINITY || wanted < space.rlim_max) space.rlim_max = wanted;
    space.rlim_cur = space.rlim_max;
    if (setrlimit(RLIMIT_AS, &space) != 0) return false;
  }
  return true;
}
