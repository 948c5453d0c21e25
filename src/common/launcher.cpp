/*
 * Routes both path and address opening through one stored handler when one is set, and otherwise
 * to wxWidgets' default application or browser.
 */
#include <common/launcher.h>

#include <wx/utils.h>

namespace {
Launcher::Handler& CurrentHandler() {
  static Launcher::Handler handler;
  return handler;
}
}  // namespace

bool Launcher::OpenPath(const wxString& path) {
  if (CurrentHandler()) return CurrentHandler()(path);
  return wxLaunchDefaultApplication(path);
}

bool Launcher::OpenUrl(const wxString& url) {
  if (CurrentHandler()) return CurrentHandler()(url);
  return wxLaunchDefaultBrowser(url);
}

void Launcher::SetHandler(Handler handler) { CurrentHandler() = std::move(handler); }
