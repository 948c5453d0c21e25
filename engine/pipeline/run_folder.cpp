#include <engine/pipeline/run_folder.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

#include <engine/pipeline/engine_util.h>
#include <platform/folder_listing.h>
#include <platform/kv_tool.h>

namespace {
constexpr size_t kTimestampLength = 17;  // MakeTimestampName: date and time to the millisecond
constexpr int kMaxAttempts = 1000;

int OpenFolder(int at, const char* name) {
  return openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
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
  const int base_fd = OpenFolder(AT_FDCWD, base_.c_str());
  if (base_fd < 0) return false;
  // Clearing out and making one's own folder happen under the base's lock: a folder is
  // never seen between being made and being locked.
  while (flock(base_fd, LOCK_EX) != 0 && errno == EINTR) {
  }
  RemoveAbandoned(base_fd);
  const bool made = MakeOwn(base_fd);
  close(base_fd);  // lets go of the base's lock
  return made;
}

bool RunFolder::IsRunFolderName(const std::string& name) {
  // The time stamp, and the attempt number MakeOwn adds after a "-".
  const size_t dash = name.find('-');
  const std::string stamp = name.substr(0, dash);
  const std::string attempt = dash == std::string::npos ? "1" : name.substr(dash + 1);
  const auto digits = [](const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
  };
  return stamp.size() == kTimestampLength && digits(stamp) && digits(attempt) &&
         attempt.size() <= 3 && attempt.front() != '0';
}

void RunFolder::RemoveAbandoned(int base_fd) const {
  // Only the run folders conversions made: the base may be, or hold, a folder the user
  // chose for other files (the output folder).
  for (const std::string& name : FolderListing::NamesIn(base_fd)) {
    if (!IsRunFolderName(name)) continue;
    struct stat info {};
    if (fstatat(base_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(info.st_mode))
      continue;
    const int fd = OpenFolder(base_fd, name.c_str());
    if (fd < 0) continue;
    // Held by a running conversion (or not lockable here): left alone.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) KVDeleteDir((base_ + name).c_str());
    close(fd);
  }
}

bool RunFolder::MakeOwn(int base_fd) {
  const std::string stamp = MakeTimestampName();
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    // Two conversions may start within one millisecond.
    const std::string name = attempt == 0 ? stamp : stamp + "-" + std::to_string(attempt);
    if (mkdirat(base_fd, name.c_str(), 0777) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    lock_fd_ = OpenFolder(base_fd, name.c_str());
    if (lock_fd_ < 0) {
      unlinkat(base_fd, name.c_str(), AT_REMOVEDIR);
      return false;
    }
    // Where the file system cannot lock, the others cannot lock it either and leave it.
    flock(lock_fd_, LOCK_EX | LOCK_NB);
    path_ = base_ + name + "/";
    return true;
  }
  return false;
}
