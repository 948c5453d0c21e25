#include "small_tmpfs.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

std::string Why(const std::string& what) { return what + ": " + std::strerror(errno); }

bool WriteProcFile(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && written;
}

// Makes the process root of a user namespace of its own, mapped to its own user and group.
std::string EnterUserNamespace() {
  const uid_t uid = geteuid();
  const gid_t gid = getegid();
  // Only a process of one thread may enter a user namespace.
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return Why("no user namespace to mount in");
  if (!WriteProcFile("/proc/self/setgroups", "deny") ||
      !WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
      !WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
    return Why("cannot map the user into its namespace");
  return std::string();
}

// Leaves the system's mount namespace for one of the process's own, once per process.
std::string EnterOwnMountNamespace() {
  static const std::string reason = [] {
    if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0) {
      const std::string why = EnterUserNamespace();
      if (!why.empty()) return why;
    }
    // Mounts made from here on must not reach the system's namespace.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return Why("cannot keep mounts private");
    return std::string();
  }();
  return reason;
}

// Appends to fd in pieces down to one byte until the file system has no room left.
bool WriteUntilFull(int fd) {
  std::vector<char> zeros(size_t(64) << 10, '\0');
  for (size_t piece = zeros.size(); piece > 0;) {
    if (write(fd, zeros.data(), piece) >= 0) continue;
    if (errno == ENOSPC) piece /= 2;
    else if (errno != EINTR) return false;
  }
  return true;
}

}  // namespace

SmallTmpfs::SmallTmpfs(size_t bytes)
    : bytes_(bytes), folder_("qbx-tmpfs"), mount_point_(folder_ / "mnt") {}

SmallTmpfs::~SmallTmpfs() {
  if (mounted_) umount2(mount_point_.c_str(), MNT_DETACH);
}

std::string SmallTmpfs::Mount() {
  const std::string why = EnterOwnMountNamespace();
  if (!why.empty()) return why;
  std::filesystem::create_directory(mount_point_);
  const std::string options = "size=" + std::to_string(bytes_) + ",mode=0755";
  if (mount("tmpfs", mount_point_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0)
    return Why("cannot mount a tmpfs");
  mounted_ = true;
  return std::string();
}

bool SmallTmpfs::Fill() {
  const std::string filler = *this / kFillerName;
  const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = WriteUntilFull(fd);
  close(fd);
  struct statvfs info {};
  return written && statvfs(mount_point_.c_str(), &info) == 0 && info.f_bavail == 0;
}

void SmallTmpfs::Unfill() { std::remove((*this / kFillerName).c_str()); }
