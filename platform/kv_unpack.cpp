/*
 * Extracts a zip archive in two phases. PlanArchive first checks every entry, refusing links and
 * unsafe names, and splits each name into a folder chain and a file name; nothing is written
 * unless all entries pass. Then, for each plan, OpenFolders walks or creates the chain below the
 * destination through descriptors without following links, and ExtractFile copies the entry's data
 * into a file opened relative to that folder. A running byte total shared across entries enforces
 * the size limit. Fd and the unique_ptr closers release descriptors and libzip handles on every
 * early return.
 */
#include <platform/kv_unpack.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace {

// One entry to extract: the folders leading to it and, for a file, its name.
struct PlannedEntry {
  zip_uint64_t index = 0;
  std::vector<std::string> folders;
  // A folder entry's name ends with "/", so only its folders are made.
  std::string file;  // empty for a folder entry
};

// Owns one descriptor. It is move-only and closes the descriptor when destroyed or assigned over.
class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      Reset();
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  ~Fd() { Reset(); }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  void Reset() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }
  int fd_;
};

struct ArchiveCloser {
  // zip_discard closes the archive without writing anything back.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

struct EntryCloser {
  void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using EntryFile = std::unique_ptr<zip_file_t, EntryCloser>;

bool IsSymbolicLink(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
    return true;  // unreadable attributes: refuse rather than guess
  // Unix stores its mode bits in the high 16 bits of the external attributes; entries from other
  // systems are never taken as links.
  return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

// Splits a "/"-separated entry name into a plan; false when the name is unsafe.
bool PlanEntry(const std::string& name, zip_uint64_t index, PlannedEntry& plan) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
  std::vector<std::string> parts;
  size_t start = 0;
  // The <= bound also handles the empty part after a final "/". Empty and "." parts are dropped,
  // so "a//./b/c.xhtml" plans folders a, b and file c.xhtml, while "a/b/" plans folders a, b and
  // no file.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  plan.index = index;
  if (name.back() != '/' && !parts.empty()) {
    plan.file = parts.back();
    parts.pop_back();
  }
  plan.folders = std::move(parts);
  return true;
}

bool PlanArchive(zip_t* archive, std::uint64_t max_entries, std::vector<PlannedEntry>& plans) {
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  // A negative count is libzip's error; the limit is checked before any name is read.
  if (count < 0 || static_cast<std::uint64_t>(count) > max_entries) return false;
  for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
    const char* name = zip_get_name(archive, i, 0);
    PlannedEntry plan;
    if (name == nullptr || IsSymbolicLink(archive, i) || !PlanEntry(name, i, plan)) return false;
    plans.push_back(std::move(plan));
  }
  return true;
}

// Opens (making as needed) the folder chain below root without following links.
Fd OpenFolders(int root, const std::vector<std::string>& folders) {
  // A duplicate of root, so reassigning current never closes the caller's root.
  Fd current(fcntl(root, F_DUPFD_CLOEXEC, 0));
  for (const std::string& folder : folders) {
    if (!current.valid()) break;
    // EEXIST is accepted because earlier entries share folders. The openat below then fails if the
    // name is a link or not a folder.
    if (mkdirat(current.get(), folder.c_str(), 0755) != 0 && errno != EEXIST) return Fd();
    current =
        Fd(openat(current.get(), folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  return current;
}

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      // An interrupted write is retried, and a partial write advances through the buffer.
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Copies one entry's data; counts the bytes really produced, not the declared size.
bool ExtractFile(zip_t* archive, const PlannedEntry& plan, int folder, std::uint64_t max_bytes,
                 std::uint64_t& total) {
  EntryFile entry(zip_fopen_index(archive, plan.index, 0));
  if (!entry) return false;
  Fd out(openat(folder, plan.file.c_str(),
                O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
  struct stat info {};
  if (!out.valid() || fstat(out.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    const zip_int64_t got = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (got < 0) return false;
    if (got == 0) break;
    // The total spans all entries and is checked before this chunk is written: with a limit of 100
    // and 90 already written, a chunk of 20 gives 110 and fails without being written.
    total += static_cast<std::uint64_t>(got);
    if (total > max_bytes) return false;
    if (!WriteAll(out.get(), buffer.data(), static_cast<size_t>(got))) return false;
  }
  // release() stops the closer from closing the entry a second time, so zip_fclose's own result
  // can decide success.
  return zip_fclose(entry.release()) == 0;
}

}  // namespace

int UnzipWithLimits(const char* zip_path, const char* dest_folder, std::uint64_t max_bytes,
                    std::uint64_t max_entries) {
  if (zip_path == nullptr || dest_folder == nullptr) return 1;
  int error = 0;
  Archive archive(zip_open(zip_path, ZIP_RDONLY, &error));
  if (!archive) return 1;
  // An empty file opens as an archive without entries; it is no book.
  if (zip_get_num_entries(archive.get(), 0) <= 0) return 1;

  // Every name is checked before the first byte is written.
  std::vector<PlannedEntry> plans;
  if (!PlanArchive(archive.get(), max_entries, plans)) return 1;

  // The destination is opened once; every folder and file is then reached relative to this
  // descriptor.
  Fd root(open(dest_folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!root.valid()) return 1;
  std::uint64_t total = 0;
  for (const PlannedEntry& plan : plans) {
    Fd folder = OpenFolders(root.get(), plan.folders);
    // A failure returns at once, and files already extracted stay in place.
    if (!folder.valid()) return 1;
    if (!plan.file.empty() && !ExtractFile(archive.get(), plan, folder.get(), max_bytes, total))
      return 1;
  }
  return 0;
}

int KV_UnzipFileFromDir(const char* zip_path, const char* dest_folder) {
  return UnzipWithLimits(zip_path, dest_folder, kUnzipMaxBytes, kUnzipMaxEntries);
}
