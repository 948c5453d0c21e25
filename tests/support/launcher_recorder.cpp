/*
 * Installs a launcher handler that records each target and reports success, and removes it on
 * destruction.
 */
#include "launcher_recorder.h"

#include <common/launcher.h>

LauncherRecorder::LauncherRecorder() {
  Launcher::SetHandler([this](const wxString& target) {
    opened.push_back(target);
    return true;
  });
}

LauncherRecorder::~LauncherRecorder() { Launcher::SetHandler(nullptr); }
