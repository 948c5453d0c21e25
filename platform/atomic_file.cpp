#include <platform/atomic_file.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <vector>

#include <platform/folder_listing.h>
#include <platform/path_util.h>

namespace {
constexpr int kNameAttempts = 100;
constexpr int kMaxLinkHops = 40;  // as the kernel follows at most
constexpr char kTemporaryPrefix[] = ".qbx-";
constexpr char kTemporarySuffix[] = ".tmp";
constexpr size_t kTemporaryRandomLength = 10;
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A hidden name that no image or book walk takes for one of its files.
std::string TemporaryName() {
  thread_local std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string name = kTemporaryPrefix;
  for (size_t i = 0; i < kTemporaryRandomLength; ++i) name += kLetters[pick(random)];
  return name + kTemporarySuffix;
}

void LockExclusive(int fd) {
  // A file system that cannot lock leaves the file unlocked; clean-ups cannot lock it
  // either and leave it alone.
  while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
}

// Unnamed files are given a name through their /proc/self/fd entry.
bool CanNameUnnamedFiles() {
  static const bool can = access("/proc/self/fd", X_OK) == 0;
  return can;
}

// The temporary file of one write: its descriptor, locked from before it has a name
// until the write is over, and its name while it has one. Whatever ends the write, the
// name goes and the descriptor is closed.
class Temporary {
 public:
  Temporary() = default;
  ~Temporary() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (!name_.empty()) unlink(name_.c_str());
    if (fd_ >= 0) close(fd_);
  }
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;

  // A new, empty file in folder with no name; false where the file system has none.
  bool CreateUnnamed(const std::string& folder, mode_t mode) {
    if (!CanNameUnnamedFiles()) return false;
    fd_ = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd_ < 0) return false;
    LockExclusive(fd_);
    return true;
  }

  // A new, empty file in folder under a hidden name.
  bool CreateNamed(const std::string& folder, mode_t mode) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      const std::string name = folder + "/" + TemporaryName();
      // O_EXCL: never an existing file, nor whatever a link of that name points at.
      const int fd = open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        return false;
      }
      LockExclusive(fd);
      // A clean-up may have taken it for a leftover between its making and its lock.
      struct stat info {};
      if (fstat(fd, &info) != 0 || info.st_nlink == 0) {
        close(fd);
        continue;
      }
      fd_ = fd;
      name_ = name;
      return true;
    }
    return false;
  }

  // A stream on the file for the writer; null when none could be made.
  FILE* OpenStream() {
    const int copy = fcntl(fd_, F_DUPFD_CLOEXEC, 0);  // the lock stays with fd_
    if (copy < 0) return nullptr;
    stream_ = fdopen(copy, "wb");
    if (stream_ == nullptr) close(copy);
    return stream_;
  }

  // Flushes, syncs when asked and closes the stream: false when the content is not all
  // in the file (on disk, when synced).
  bool Finish(AtomicFile::Sync sync) {
    FILE* stream = stream_;
    stream_ = nullptr;
    const bool flushed = std::fflush(stream) == 0 && std::ferror(stream) == 0 &&
                         (sync == AtomicFile::Sync::kNone || fsync(fileno(stream)) == 0);
    return std::fclose(stream) == 0 && flushed;
  }

  // Gives the file path's name: over a file there (kReplace), or only when there is
  // none (kKeep).
  bool Publish(const std::string& folder, const std::string& path, AtomicFile::Existing existing) {
    if (existing == AtomicFile::Existing::kKeep) {
      if (name_.empty()) return LinkUnnamed(path);
      return link(name_.c_str(), path.c_str()) == 0;
    }
    // A link cannot replace a file: an unnamed file gets a hidden name first, for the
    // moment until the rename.
    if (name_.empty() && !NameUnnamed(folder)) return false;
    if (std::rename(name_.c_str(), path.c_str()) != 0) return false;
    name_.clear();
    return true;
  }

 private:
  bool LinkUnnamed(const std::string& path) const {
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
  }

  bool NameUnnamed(const std::string& folder) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      const std::string name = folder + "/" + TemporaryName();
      if (LinkUnnamed(name)) {
        name_ = name;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  int fd_ = -1;
  std::string name_;
  FILE* stream_ = nullptr;
};

// The file a chain of symbolic links at path leads to (path itself when it is no link;
// a missing file at the end is made there). False for a loop or an unreadable link.
bool FollowLinks(const std::string& path, std::string* target) {
  std::string current = path;
  std::vector<char> buffer(4096);
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat info {};
    if (lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      *target = current;
      return true;
    }
    const ssize_t length = readlink(current.c_str(), buffer.data(), buffer.size());
    if (length < 0 || static_cast<size_t>(length) >= buffer.size()) return false;
    const std::string destination(buffer.data(), static_cast<size_t>(length));
    current =
        destination.front() == '/' ? destination : PathUtil::FolderOf(current) + "/" + destination;
  }
  return false;
}

// Removes one leftover of folder_fd, unless a running write holds it.
void RemoveWhenAbandoned(int folder_fd, const std::string& name) {
  const int fd =
      openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat held {};
  if (fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == geteuid() &&
      flock(fd, LOCK_EX | LOCK_NB) == 0) {
    // Still the file that was locked under that name (not renamed away meanwhile).
    struct stat now {};
    if (fstatat(folder_fd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_dev == held.st_dev && now.st_ino == held.st_ino)
      unlinkat(folder_fd, name.c_str(), 0);
  }
  close(fd);
}
}  // namespace

bool AtomicFile::Write(const std::string& path, const Writer& write, mode_t mode, Existing existing,
                       Link link, Sync sync) {
  if (path.empty()) return false;
  std::string target = path;
  if (link == Link::kWriteThrough && !FollowLinks(path, &target)) return false;
  const std::string folder = PathUtil::FolderOf(target);
  Temporary temporary;
  if (!temporary.CreateUnnamed(folder, mode) && !temporary.CreateNamed(folder, mode)) return false;
  FILE* stream = temporary.OpenStream();
  if (stream == nullptr) return false;
  const bool written = write(stream);
  return temporary.Finish(sync) && written && temporary.Publish(folder, target, existing);
}

bool AtomicFile::Write(const std::string& path, const std::string& bytes, mode_t mode,
                       Existing existing, Link link, Sync sync) {
  return Write(
      path,
      [&bytes](FILE* stream) {
        return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
      },
      mode, existing, link, sync);
}

bool AtomicFile::IsTemporaryName(const std::string& name) {
  const size_t prefix = sizeof kTemporaryPrefix - 1;
  const size_t suffix = sizeof kTemporarySuffix - 1;
  if (name.size() != prefix + kTemporaryRandomLength + suffix) return false;
  if (name.compare(0, prefix, kTemporaryPrefix) != 0) return false;
  if (name.compare(name.size() - suffix, suffix, kTemporarySuffix) != 0) return false;
  const std::string random = name.substr(prefix, kTemporaryRandomLength);
  return random.find_first_not_of(kLetters) == std::string::npos;
}

void AtomicFile::RemoveLeftovers(const std::string& folder) {
  const int folder_fd =
      open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return;
  for (const std::string& name : FolderListing::NamesIn(folder_fd)) {
    if (IsTemporaryName(name)) RemoveWhenAbandoned(folder_fd, name);
  }
  close(folder_fd);
}
