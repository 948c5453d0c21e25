#include "common/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <wx/dir.h>
#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "atomic_file.h"
#include "common/string_util.h"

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
  if (stat(ToFsPath(path).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return static_cast<int64_t>(info.st_size);
}

wxString FileUtil::GetFullName(const wxString& path) { return wxFileName(path).GetFullName(); }

bool FileUtil::FileExists(const wxString& path) { return !path.empty() && wxFile::Exists(path); }

bool FileUtil::PathExists(const wxString& path) {
  if (path.empty()) return false;
  return wxFile::Exists(path) || wxDir::Exists(path);
}

wxString FileUtil::FormatSize(uint64_t bytes) {
  const double count = static_cast<double>(bytes);
  const double kb = count / 1024;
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
  wxLogNull quiet;
  wxDir dir(folder);
  if (!dir.IsOpened()) return;
  wxString name;
  for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES); more;
       more = dir.GetNext(&name)) {
    if (ExtensionOf(name).Lower() == wanted) list.Add(folder + "/" + name);
  }
}

bool FileUtil::WriteFileAtomic(const wxString& path, const std::string& bytes) {
  return AtomicFile::Write(ToFsPath(path), bytes, 0600);
}

bool FileUtil::ReadFile(const wxString& path, std::string& bytes) {
  const int fd = open(ToFsPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[8192];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) != 0) {
    if (n < 0) {
      if (errno == EINTR) continue;
      close(fd);
      return false;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return true;
}
