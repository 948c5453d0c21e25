/*
 * Prepares the process for GUI tests: image and zip handlers are installed once, the program's
 * root is set through an executable path, and the documents folder named by XDG_DOCUMENTS_DIR is
 * created.
 */
#include "test_installation.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <common/app_util.h>

void InstallThemeHandlers() {
  // The static flag keeps the handlers from being added twice in one process.
  static bool installed = false;
  if (installed) return;
  wxInitAllImageHandlers();
  wxFileSystem::AddHandler(new wxArchiveFSHandler);
  installed = true;
}

void UseInstallationAt(const wxString& root) {
  AppUtil::SetExePathForTesting(root + "/bin/quillbox");
}

void UseStagedInstallation() { UseInstallationAt(wxString(QBX_STAGE_DIR)); }

void CreateDocumentsFolder() {
  wxString documents;
  if (wxGetEnv("XDG_DOCUMENTS_DIR", &documents))
    wxFileName::Mkdir(documents, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
}
