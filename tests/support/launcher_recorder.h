// Takes the launcher's place for the life of a test: every address or folder the program
// would open is recorded instead of opened.
#pragma once

#include <vector>

#include <wx/string.h>

struct LauncherRecorder {
  LauncherRecorder();
  ~LauncherRecorder();
  LauncherRecorder(const LauncherRecorder&) = delete;
  LauncherRecorder& operator=(const LauncherRecorder&) = delete;

  std::vector<wxString> opened;
};
