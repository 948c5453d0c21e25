// The one place where the program hands a folder or a web address to the desktop
// (file manager, browser). Tests replace the handler so nothing is ever opened.
#pragma once

#include <functional>

#include <wx/string.h>

class Launcher {
 public:
  using Handler = std::function<bool(const wxString& target)>;

  // Opens a local folder or file (xdg-open, the path as one argument, no shell).
  static bool OpenPath(const wxString& path);
  // Opens a web address in the default browser.
  static bool OpenUrl(const wxString& url);

  // Replaces both openers; an empty handler restores the desktop's.
  static void SetHandler(Handler handler);
};
