// Where the program lives: the installation root found from the running executable,
// and opening a folder in the desktop's file manager.
#pragma once

#include <wx/string.h>

class AppUtil {
 public:
  virtual ~AppUtil() = default;

  // Folder of the running program file (from /proc/self/exe, never argv[0]).
  static wxString GetExeDir();
  // Installation root: the parent of the program's folder.
  static wxString GetAppRoot();
  // Opens the folder in the file manager through the one replaceable launcher.
  static void OpenFolder(const wxString& path);
  // Path of a well-known user folder (5: the Documents folder), or the empty text.
  static wxString GetShellFolder(int folder_id);

  // Lets tests stand the program file anywhere; the empty text restores the real one.
  static void SetExePathForTesting(const wxString& exe_path);
};
