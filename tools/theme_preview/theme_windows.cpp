/*
 * Makes the program's own main window and About box appear as an installation at a given root
 * would show them. The constructor points the program's executable path at the root, creates the
 * global config and option objects, and loads the theme layout. The destructor destroys both
 * windows and then frees those globals and resets the path. Each Show call replaces the window
 * shown before. ShowMainWindow stores and loads the language before building, so the window is
 * created in it. Settle pumps pending events so windows lay out and paint.
 */
#include "theme_windows.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/utils.h>

#include <common/app_util.h>
#include <common/product_info.h>
#include <domain/domain_config.h>
#include <domain/domain_option.h>
#include <domain/language_setting.h>
#include <domain/skin_layout.h>
#include <domain/skin_layout_reader.h>
#include <main_app.h>
#include <window/about_dialog.h>
#include <window/main_frame_quillbox.h>

namespace {
// Destroyed, never closed: closing the main window ends the process. A window the toolkit
// never made is deleted.
template <typename Window>
void DestroyWindow(Window*& window) {
  if (!window) return;
  if (window->GetHandle()) {
    window->Destroy();
  } else {
    delete window;
  }
  window = nullptr;
  ThemeWindows::Settle();
}

void InstallHandlersOnce() {
  // The flag keeps a second instance from adding the archive handler again.
  static bool installed = false;
  if (installed) return;
  wxInitAllImageHandlers();
  wxFileSystem::AddHandler(new wxArchiveFSHandler);
  installed = true;
}
}  // namespace

ThemeWindows::ThemeWindows(const wxString& root) {
  InstallHandlersOnce();
  // The program as if installed in the root: its options, theme and catalogues.
  AppUtil::SetExePathForTesting(root + "/bin/quillbox");
  const wxString documents = GetDocumentsDir();
  // The documents folder is created with all missing parents under the current HOME.
  if (!documents.empty()) wxFileName::Mkdir(documents, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  TheDomainConfig = new DomainConfig(GetSettingsFilePath());
  TheDomainOption = new DomainOption(GetProductOptionPath());
  TheDomainOption->Load();
  TheSkinLayout->clear();
  // Ready only when the layout reader reports 0.
  ready_ = SkinLayoutReader::Load(GetSkinLayoutFilePath()) == 0;
}

ThemeWindows::~ThemeWindows() {
  // The windows go first; the globals they were built from are freed after them.
  DestroyAboutBox();
  DestroyMainWindow();
  delete TheDomainOption;
  TheDomainOption = nullptr;
  delete TheDomainConfig;
  TheDomainConfig = nullptr;
  TheSkinLayout->clear();
  AppUtil::SetExePathForTesting(wxString());
}

int ThemeWindows::LanguageNumber(const std::string& code) {
  if (code == "en") return kLanguageEnglish;
  for (const LanguageChoice& choice : kLanguageChoices) {
    if (code == choice.code) return choice.number;
  }
  return -1;
}

MainFrameQUILLBOX* ThemeWindows::ShowMainWindow(int language, const wxPoint& at) {
  DestroyMainWindow();
  // As the program starts: the stored language made current, the window built in it.
  WriteLanguageSetting(language);
  MainApp::LoadLanguage();
  main_ = new MainFrameQUILLBOX;
  if (!main_->Create(MainFrameQUILLBOX::kFrameId, GetProductName())) {
    DestroyMainWindow();
    return nullptr;
  }
  wxTheApp->SetTopWindow(main_);
  main_->Move(at);
  main_->Show(true);
  Settle();
  return main_;
}

AboutDialog* ThemeWindows::ShowAboutBox(const wxPoint& at) {
  DestroyAboutBox();
  about_ = new AboutDialog;
  if (!about_->CreateFromTheme(nullptr)) {
    DestroyAboutBox();
    return nullptr;
  }
  about_->Move(at);
  about_->Show(true);
  Settle();
  return about_;
}

void ThemeWindows::Settle() {
  // Ten yields 10 ms apart, then one idle pass, give pending layout and paint events time to run.
  for (int i = 0; i < 10; ++i) {
    wxYield();
    wxMilliSleep(10);
  }
  wxTheApp->ProcessIdle();
}

void ThemeWindows::DestroyMainWindow() { DestroyWindow(main_); }

void ThemeWindows::DestroyAboutBox() { DestroyWindow(about_); }
