/*
 * Wraps POSIX and wxWidgets file calls. Paths become file-system bytes through ToFsPath before any
 * POSIX call. Whole and leading reads share ReadRegularFile, which refuses anything but a regular
 * file, and atomic writes go through AtomicFile.
 */
#include <common/file_util.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <common/string_util.h>
#include <platform/atomic_file.h>

namespace {

std::string ToFsPath(const wxString& path) { return std::string(path.fn_str()); }

// The extension as the listing compares it: after the last ".", or the whole name.
wxString ExtensionOf(const wxString& name) {
  const int dot = name.Find('.', true);
  return dot == wxNOT_FOUND ? name : name.Mid(dot + 1);
}
}  // namespace

int FileUtil::MakeDir(const wxString& path, int mode) {
  return mkdir(ToFsPath(path).c_str(), static_cast<mode_t>(mode)) == 0 ? 0 : -1;
}

bool FileUtil::RemoveDir(const wxString& path, int flags) {
  wxLogNull quiet;
  return wxDir::Remove(path, flags);
}

int64_t FileUtil::GetFileSize(const wxString& path) {
  struct stat info;
  // A folder, FIFO or device also gives -1, not its st_size.
  if (stat(ToFsPath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}

wxString FileUtil::GetFullName(const wxString& path) { return wxFileName(path).GetFullName(); }

bool FileUtil::FileExists(const wxString& path) { return !path.empty() && wxFile::Exists(path); }

bool FileUtil::PathExists(const wxString& path) {
  if (path.empty()) return false;
  return wxFile::Exists(path) || wxDir::Exists(path);
}

bool FileUtil::KeepAside(const wxString& path, const wxString& holds) {
  struct stat info;
  // lstat looks at a link itself, so the link is moved aside rather than its target; a missing
  // path counts as nothing standing there.
  if (lstat(ToFsPath(path).c_str(), &info) != 0) return errno == ENOENT;
  const wxString aside = path + ".bad";
  if (rename(ToFsPath(path).c_str(), ToFsPath(aside).c_str()) != 0) return false;
  WriteLog(path + " cannot be read as " + holds + "; kept as " + aside + "\n");
  return true;
}

bool FileUtil::IsSameOrInside(const wxString& path, const wxString& folder) {
  const auto resolve = [](const wxString& text, std::string& resolved) {
    char* real = realpath(ToFsPath(text).c_str(), nullptr);
    if (real == nullptr) return false;
    resolved = real;
    std::free(real);
    return true;
  };
  std::string inner;
  std::string outer;
  if (!resolve(path, inner) || !resolve(folder, outer)) return false;
  // The trailing "/" keeps folder "/a/b" from matching "/a/bc": outer is "/a/b/", and "/a/bc"
  // differs in its fifth character. A path equal to the folder matches once "/" is added to inner.
  if (outer.back() != '/') outer += '/';
  return inner + "/" == outer || inner.compare(0, outer.size(), outer) == 0;
}

wxString FileUtil::FormatSize(uint64_t bytes) {
  const double count = static_cast<double>(bytes);
  const double kb = count / 1024;
  // Each step divides by 1024 and stops at the first unit whose value is below 1024: 1536 bytes
  // gives kb 1.5 and mb about 0.0015, so "1.5KB".
  if (kb < 1) return StringUtil::FormatFixed(count, 1) + "B";
  const double mb = kb / 1024;
  if (mb < 1) return StringUtil::FormatFixed(kb, 1) + "KB";
  const double gb = mb / 1024;
  if (gb < 1) return StringUtil::FormatFixed(mb, 1) + "MB";
  return StringUtil::FormatFixed(gb, 1) + "GB";
}

void FileUtil::ListFilesByExt(const wxString& folder, wxArrayString& list,
                              const wxString& wildcard) {
  const wxString wanted = ExtensionOf(wildcard);
  // Silences the toolkit's error report for a folder that cannot be opened; such a folder adds
  // nothing to list.
  wxLogNull quiet;
  wxDir dir(folder);
  if (!dir.IsOpened()) return;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
       more = dir.GetNext(&name)) {
    // Only the file's extension is lower-cased: with wildcard "*.epub", "Book.EPUB" matches.
    if (ExtensionOf(name).Lower() == wanted) list.Add(folder + "/" + name);
  }
}

bool FileUtil::WriteFileAtomic(const wxString& path, const std::string& bytes) {
  return AtomicFile::Write(ToFsPath(path), bytes, 0600, AtomicFile::Existing::kReplace,
                           AtomicFile::Link::kWriteThrough);
}

namespace {
// Reads at most limit bytes of a regular file into bytes; whole is set when the file
// ended within them. A FIFO, device or socket is never opened for reading: opening a
// FIFO waits for a writer and a device may never end.
bool ReadRegularFile(const std::string& path, size_t limit, std::string& bytes, bool& whole) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // O_NONBLOCK covers a FIFO put in place after the stat; O_NOCTTY keeps a terminal from becoming
  // the controlling one.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return false;
  // Swapped for something else between the two looks: read nothing.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return false;
  }
  bytes.clear();
  whole = false;
  char buffer[8192];
  // One byte past the limit tells a file that is longer.
  while (bytes.size() <= limit) {
    // At most limit + 1 bytes are read in all. With limit 10, an 11-byte file fills 11 bytes and
    // leaves the loop with whole false; a 10-byte file asks for one more byte, meets end of file
    // and sets whole.
    const size_t want = std::min(sizeof buffer, limit + 1 - bytes.size());
    const ssize_t n = read(fd, buffer, want);
    if (n < 0) {
      // A read interrupted by a signal is retried instead of failing.
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    if (n == 0) {
      whole = true;
      break;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  if (bytes.size() > limit) bytes.resize(limit);
  return true;
}
}  // namespace

bool FileUtil::ReadFile(const wxString& path, std::string& bytes, size_t max_bytes) {
  bool whole = false;
  // A longer file fails here even though its first max_bytes were read.
  if (ReadRegularFile(ToFsPath(path), max_bytes, bytes, whole) && whole) return true;
  bytes.clear();
  return false;
}

bool FileUtil::ReadFileStart(const wxString& path, std::string& bytes, size_t count) {
  bool whole = false;
  // A file longer than count still succeeds, cut to count bytes.
  if (ReadRegularFile(ToFsPath(path), count, bytes, whole)) return true;
  bytes.clear();
  return false;
}
