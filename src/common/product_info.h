// Product identity and the full path of every file the program reads or writes.
// Nothing is cached: every call rebuilds its path, and per-user folders are created
// again on every request. Paths use "/" and have no trailing separator unless noted.
#pragma once

#include <wx/string.h>

// Shell folder id of the user's Documents folder (AppUtil::GetShellFolder).
constexpr int kDocumentsFolderId = 5;

// The product's facts (product_facts.h, generated from the project).
wxString GetProductCode();  // "QUILLBOX"
wxString GetMakerName();    // "Kestrova"
wxString GetProductName();  // "Kestrova Quillbox"
wxString GetVersion();      // "2.1.33"

// The user's Documents folder (XDG), or the empty text.
wxString GetDocumentsDir();

// Documents/<maker><suffix>/<product name>, both levels created (failures ignored).
wxString MakeUserDir(const wxString& suffix);
// The same rule under any Documents folder.
wxString MakeUserDirUnder(const wxString& documents_dir, const wxString& suffix);

wxString GetUserDir();           // Documents/Kestrova files/Kestrova Quillbox
wxString GetDefaultOutputDir();  // Documents/Kestrova/Kestrova Quillbox

// user folder/qbx_temp_dir: the engine's work folder, under the folder the conversion
// hands the engine (GetUserDir).
wxString GetWorkDir();
wxString GetLanguageFilePath();   // user folder/language.txt
wxString GetSettingsFilePath();   // user folder/QUILLBOX.cfg
wxString GetProductOptionPath();  // root/option.cfg
// true: the user's copy of page.xml; false: the installation's default.
wxString GetPageFilePath(bool user_copy);
wxString GetSkinLayoutFilePath();  // root/Themes/face.xml
wxString GetThemesDir();           // root/Themes/ (ends in "/")
wxString GetTemplateDir();         // root/Template/ (ends in "/")
