/*
 * Finds the program's folders and the user's Documents folder. GetExeDir takes the test override
 * when it is set, else the target of /proc/self/exe, and GetAppRoot goes one folder higher.
 * GetShellFolder tries, in order, the XDG_DOCUMENTS_DIR variable, the XDG_DOCUMENTS_DIR line of
 * user-dirs.dirs and HOME plus "/Documents", taking the first usable result.
 */
#include <common/app_util.h>

#include <unistd.h>

#include <string>
#include <vector>

#include <wx/utils.h>

#include <common/file_util.h>
#include <common/launcher.h>
#include <common/product_info.h>
#include <platform/path_util.h>

namespace {
wxString& ExePathOverride() {
  static wxString path;
  return path;
}

wxString ReadExePath() {
  std::vector<char> buffer(4096);
  for (;;) {
    // readlink adds no terminating zero and cuts a long target without an error, so a result that
    // fills the buffer may be cut; the buffer doubles (4096, 8192, ...) until the target fits with
    // room to spare.
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return wxString();
    if (static_cast<size_t>(n) < buffer.size()) return wxString::FromUTF8(buffer.data(), n);
    buffer.resize(buffer.size() * 2);
  }
}

wxString HomeDir() {
  wxString home;
  wxGetEnv("HOME", &home);
  return home;
}

wxString ConfigHome() {
  wxString config;
  if (wxGetEnv("XDG_CONFIG_HOME", &config) && !config.empty()) return config;
  return HomeDir() + "/.config";
}

// XDG_DOCUMENTS_DIR from user-dirs.dirs: "$HOME/sub" or an absolute path. Read
// quietly: many systems have no such file, and every per-user path comes here, on
// the GUI thread and the workers alike.
wxString DocumentsFromUserDirsFile() {
  std::string bytes;
  if (!FileUtil::ReadFile(ConfigHome() + "/user-dirs.dirs", bytes)) return wxString();
  const wxString content = wxString::FromUTF8(bytes.data(), bytes.size());
  wxString value;
  for (const wxString& raw : wxSplit(content, '\n', '\0')) {
    wxString line = raw;
    line.Trim(false).Trim(true);
    // The text after the prefix lands in value only on a match, so the last XDG_DOCUMENTS_DIR line
    // wins; its surrounding quotes are then stripped.
    if (!line.StartsWith("XDG_DOCUMENTS_DIR=", &value)) continue;
    if (value.size() >= 2 && value.StartsWith("\"") && value.EndsWith("\""))
      value = value.Mid(1, value.size() - 2);
  }
  // "$HOME/Docs" becomes HOME + "/Docs"; whatever is still relative, or empty, is refused.
  if (value.StartsWith("$HOME")) value = HomeDir() + value.Mid(5);
  if (!value.StartsWith("/")) return wxString();
  return value;
}
}  // namespace

wxString AppUtil::GetExeDir() {
  const wxString& exe = ExePathOverride().empty() ? ReadExePath() : ExePathOverride();
  return PathUtil::FolderOf(exe);
}

wxString AppUtil::GetAppRoot() { return PathUtil::FolderOf(GetExeDir()); }

void AppUtil::OpenFolder(const wxString& path) { Launcher::OpenPath(path); }

wxString AppUtil::GetShellFolder(int folder_id) {
  if (folder_id != kDocumentsFolderId) return wxString();
  wxString documents;
  if (wxGetEnv("XDG_DOCUMENTS_DIR", &documents) && documents.StartsWith("/")) return documents;
  documents = DocumentsFromUserDirsFile();
  if (!documents.empty()) return documents;
  const wxString home = HomeDir();
  return home.empty() ? wxString() : home + "/Documents";
}

void AppUtil::SetExePathForTesting(const wxString& exe_path) { ExePathOverride() = exe_path; }
