#include <platform/kv_tool.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Removes every entry of the folder open at fd that is not a folder; the names of its
// folders go to folders. False when something could not be listed or removed.
bool RemoveFilesIn(int fd, std::vector<std::string>& folders) {
  const int copy = fcntl(fd, F_DUPFD_CLOEXEC, 0);
  DIR* listing = copy < 0 ? nullptr : fdopendir(copy);
  if (listing == nullptr) {
    if (copy >= 0) close(copy);
    return false;
  }
  bool ok = true;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) ok = false;
    else if (S_ISDIR(info.st_mode)) folders.push_back(name);
    else if (unlinkat(fd, name.c_str(), 0) != 0) ok = false;
  }
  closedir(listing);
  return ok;
}

// Empties the folder open at top. Only one folder is held open at a time (the way back
// up goes through "..", checked against the folder we came from): a book can nest
// folders far deeper than a process may hold descriptors or a path may be long.
bool EmptyFolder(int top) {
  struct Level {
    std::string name;                  // in its parent
    struct stat parent;                // the parent we came from
    std::vector<std::string> folders;  // still to empty and remove
  };
  int current = fcntl(top, F_DUPFD_CLOEXEC, 0);
  if (current < 0) return false;
  std::vector<Level> levels(1);
  bool ok = RemoveFilesIn(current, levels.back().folders);
  for (;;) {
    if (!levels.back().folders.empty()) {
      Level next;
      next.name = levels.back().folders.back();
      levels.back().folders.pop_back();
      const int child =
          openat(current, next.name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (child < 0 || fstat(current, &next.parent) != 0) {
        if (child >= 0) close(child);
        ok = false;
        continue;
      }
      close(current);
      current = child;
      ok = RemoveFilesIn(current, next.folders) && ok;
      levels.push_back(std::move(next));
      continue;
    }
    if (levels.size() == 1) break;
    const int parent = openat(current, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat seen {};
    const Level& done = levels.back();
    if (parent < 0 || fstat(parent, &seen) != 0 || seen.st_dev != done.parent.st_dev ||
        seen.st_ino != done.parent.st_ino) {
      if (parent >= 0) close(parent);
      close(current);
      return false;  // moved away under us: stop rather than delete somewhere else
    }
    close(current);
    current = parent;
    if (unlinkat(current, done.name.c_str(), AT_REMOVEDIR) != 0) ok = false;
    levels.pop_back();
  }
  close(current);
  return ok;
}

}  // namespace

FILE* KVfopen(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return nullptr;
  return std::fopen(path, mode);
}

int KVMkdir(const char* path) {
  if (path == nullptr || *path == '\0') return -1;
  std::error_code ec;
  fs::create_directory(fs::u8path(path), ec);
  return ec ? -1 : 0;
}

int KVDeleteDir(const char* path) {
  if (path == nullptr || *path == '\0') return -1;
  // Without its final "/" a link to a folder is the link, not the folder.
  std::string target = path;
  while (target.size() > 1 && target.back() == '/') target.pop_back();
  struct stat info {};
  if (lstat(target.c_str(), &info) != 0) return errno == ENOENT ? 0 : -1;
  if (!S_ISDIR(info.st_mode)) return unlink(target.c_str()) == 0 ? 0 : -1;
  // Never follows symbolic links out of the tree.
  const int fd = open(target.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  const bool emptied = EmptyFolder(fd);
  close(fd);
  return emptied && rmdir(target.c_str()) == 0 ? 0 : -1;
}

int KVIsFileExists(const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  std::error_code ec;
  return fs::is_regular_file(fs::u8path(path), ec) ? 1 : 0;
}

int KVIsFileOrDirExists(const char* path) {
  if (path == nullptr || *path == '\0') return 0;
  std::error_code ec;
  return fs::exists(fs::u8path(path), ec) ? 1 : 0;
}
