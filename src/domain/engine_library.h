// The conversion engine of one book: the library loaded by its full path, its two
// entry points looked up, released when the object goes. Loading by full path from
// the program's own folder (never through the library search path) means no other
// library of that name can be slipped in.
#pragma once

#include <wx/dynlib.h>
#include <wx/string.h>

#include "qbx_service.h"

// The engine's file name, beside the program.
extern const wxString EngineLibraryName;

// The program's folder + "/" + EngineLibraryName, unless another path was set.
wxString GetEngineLibraryPath();
// Lets tests use an engine anywhere; the empty text restores the default. Set it
// only while no conversion runs.
void SetEngineLibraryPath(const wxString& path);

class EngineLibrary {
 public:
  EngineLibrary() {}
  EngineLibrary(const EngineLibrary&) = delete;
  EngineLibrary& operator=(const EngineLibrary&) = delete;

  // Loads the library and finds CreateQboxService and FreeQboxService. False, with
  // the reason in why, when the file or an entry point cannot be had.
  bool Load(const wxString& path, wxString* why);

  // A new service record, or null. Only after a successful Load.
  QboxService* CreateService() const;
  void FreeService(QboxService* service) const;

 private:
  wxDynamicLibrary library_;
  CreateQboxServiceFunction create_ = nullptr;
  FreeQboxServiceFunction free_ = nullptr;
};
