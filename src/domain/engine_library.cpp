#include "domain/engine_library.h"

#include <dlfcn.h>

#include "common/app_util.h"

const wxString EngineLibraryName = "KV_QBX.1.0.0.so";

namespace {
wxString engine_path_override;

// The loader's own words for the last failure on this thread.
wxString LoaderError() {
  const char* text = dlerror();
  return text != nullptr ? wxString::FromUTF8(text) : wxString("unknown error");
}
}  // namespace

wxString GetEngineLibraryPath() {
  if (!engine_path_override.empty()) return engine_path_override;
  return AppUtil::GetExeDir() + "/" + EngineLibraryName;
}

void SetEngineLibraryPath(const wxString& path) { engine_path_override = path; }

bool EngineLibrary::Load(const wxString& path, wxString* why) {
  dlerror();
  // The raw calls log nothing: a worker must not raise the toolkit's log dialogs.
  const wxDllType handle = wxDynamicLibrary::RawLoad(path, wxDL_VERBATIM | wxDL_NOW);
  if (handle == nullptr) {
    // The loader's text names the path.
    *why = "cannot load the engine: " + LoaderError();
    return false;
  }
  library_.Attach(handle);
  create_ = reinterpret_cast<CreateQboxServiceFunction>(
      wxDynamicLibrary::RawGetSymbol(handle, "CreateQboxService"));
  free_ = reinterpret_cast<FreeQboxServiceFunction>(
      wxDynamicLibrary::RawGetSymbol(handle, "FreeQboxService"));
  if (create_ == nullptr || free_ == nullptr) {
    *why = "the engine " + path + " lacks " +
           (create_ == nullptr ? "CreateQboxService" : "FreeQboxService");
    return false;
  }
  return true;
}

QboxService* EngineLibrary::CreateService() const {
  return create_ != nullptr ? create_() : nullptr;
}

void EngineLibrary::FreeService(QboxService* service) const {
  if (free_ != nullptr && service != nullptr) free_(service);
}
