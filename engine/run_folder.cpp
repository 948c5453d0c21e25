#include "run_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include "engine_util.h"
#include "kv_tool.h"

namespace {
int OpenFolder(int at, const char* name) {
  return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::vector<std::string> EntryNames(int fd) {
  std::vector<std::string> names;
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* listing = copy < 0 ? nullptr : fdopendir(copy);
  if (listing == nullptr) {
    if (copy >= 0) close(copy);
    return names;
  }
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(listing);
  return names;
}
}  // namespace

RunFolder::RunFolder(std::string base) : base_(std::move(base)) {}

RunFolder::~RunFolder() {
  if (lock_fd_ < 0) return;
  KVDeleteDir(path_.c_str());
  close(lock_fd_);  // the lock goes with the last descriptor
}

bool RunFolder::Claim() {
  KVMkdir(base_.c_str());
  const int baseFd = OpenFolder(AT_FDCWD, base_.c_str());
  if (baseFd < 0) return false;
  // Clearing out and making one's own folder happen under the base's lock: a folder is
  // never seen between being made and being locked.
  while (flock(baseFd, LOCK_EX) != 0 && errno == EINTR) {
  }
  RemoveAbandoned(baseFd);
  const bool made = MakeOwn(baseFd);
  close(baseFd);  // lets go of the base's lock
  return made;
}

void RunFolder::RemoveAbandoned(int baseFd) const {
  for (const std::string& name : EntryNames(baseFd)) {
    struct stat info {};
    if (fstatat(baseFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(info.st_mode)) {
      unlinkat(baseFd, name.c_str(), 0);
      continue;
    }
    const int fd = OpenFolder(baseFd, name.c_str());
    if (fd < 0) continue;
    // Held by a running conversion (or not lockable here): left alone.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) KVDeleteDir((base_ + name).c_str());
    close(fd);
  }
}

bool RunFolder::MakeOwn(int baseFd) {
  const std::string stamp = MakeTimestampName();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    // Two conversions may start within one millisecond.
    const std::string name = attempt == 0 ? stamp : stamp + "-" + std::to_string(attempt);
    if (mkdirat(baseFd, name.c_str(), 0777) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    lock_fd_ = OpenFolder(baseFd, name.c_str());
    if (lock_fd_ < 0) {
      unlinkat(baseFd, name.c_str(), AT_REMOVEDIR);
      return false;
    }
    // Where the file system cannot lock, the others cannot lock it either and leave it.
    flock(lock_fd_, LOCK_EX | LOCK_NB);
    path_ = base_ + name + "/";
    return true;
  }
  return false;
}
