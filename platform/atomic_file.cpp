#include "atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "path_util.h"

namespace {
constexpr int kNameAttempts = 100;

// A hidden name that no image or book walk takes for one of its files.
std::string TemporaryName() {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<size_t> pick(0, sizeof kLetters - 2);
  std::string name = ".qbx-";
  for (int i = 0; i < 10; ++i) name += kLetters[pick(random)];
  return name + ".tmp";
}

// Closes stream and removes the temporary file behind it, whatever the writer did.
class TemporaryGuard {
 public:
  TemporaryGuard(FILE* stream, std::string path) : stream_(stream), path_(std::move(path)) {}
  ~TemporaryGuard() {
    if (stream_ != nullptr) std::fclose(stream_);
    if (!kept_) unlink(path_.c_str());
  }
  TemporaryGuard(const TemporaryGuard&) = delete;
  TemporaryGuard& operator=(const TemporaryGuard&) = delete;

  // False when buffered data could not be written.
  bool Close() {
    FILE* stream = stream_;
    stream_ = nullptr;
    return std::fclose(stream) == 0;
  }
  void Keep() { kept_ = true; }

 private:
  FILE* stream_;
  std::string path_;
  bool kept_ = false;
};
}  // namespace

int AtomicFile::CreateTemporary(const std::string& folder, mode_t mode, std::string* temp) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    *temp = folder + "/" + TemporaryName();
    // O_EXCL: never an existing file, nor whatever a link of that name points at.
    const int fd = open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

bool AtomicFile::Write(const std::string& path, const Writer& write, mode_t mode,
                       Existing existing) {
  if (path.empty()) return false;
  std::string temp;
  const int fd = CreateTemporary(PathUtil::FolderOf(path), mode, &temp);
  if (fd < 0) return false;
  FILE* stream = fdopen(fd, "wb");
  if (stream == nullptr) {
    close(fd);
    unlink(temp.c_str());
    return false;
  }
  TemporaryGuard guard(stream, temp);
  const bool written = write(stream) && std::fflush(stream) == 0 && std::ferror(stream) == 0 &&
                       fsync(fileno(stream)) == 0;
  if (!guard.Close() || !written) return false;
  if (existing == Existing::kKeep) return link(temp.c_str(), path.c_str()) == 0;
  if (std::rename(temp.c_str(), path.c_str()) != 0) return false;
  guard.Keep();
  return true;
}

bool AtomicFile::Write(const std::string& path, const std::string& bytes, mode_t mode,
                       Existing existing) {
  return Write(
      path,
      [&bytes](FILE* stream) {
        return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size();
      },
      mode, existing);
}
