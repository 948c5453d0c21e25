/*
 * Gives the engine library's path: a path set by SetEngineLibraryPath wins, otherwise the
 * program's folder joined with the fixed name.
 */
#include <domain/engine_location.h>

#include <common/app_util.h>

const wxString EngineLibraryName = "KV_QBX.1.0.0.so";

namespace {
wxString engine_path_override;
}  // namespace

wxString GetEngineLibraryPath() {
  if (!engine_path_override.empty()) return engine_path_override;
  return AppUtil::GetExeDir() + "/" + EngineLibraryName;
}

void SetEngineLibraryPath(const wxString& path) { engine_path_override = path; }
