#include <main_app.h>

#include <glib-unix.h>

#include <csignal>
#include <cstdio>

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include <common/file_util.h>
#include <common/product_info.h>
#include <domain/domain_config.h>
#include <domain/domain_option.h>
#include <domain/http_client.h>
#include <domain/language_setting.h>
#include <domain/language_util.h>
#include <domain/skin_layout_reader.h>
#include <window/main_frame.h>
#include <window/main_frame_quillbox.h>
#include <window/text_language.h>
#include <window/theme_check.h>

namespace {
const char kMainFrameClass[] = "MainFrameQUILLBOX";
constexpr int kClosingSignals[] = {SIGTERM, SIGHUP, SIGINT};

// A hang-up or interrupt ignored by whoever started the program (nohup, a background
// job) stays ignored; a terminate request is always honoured.
bool KeepsInheritedIgnore(int signal) {
  if (signal == SIGTERM) return false;
  struct sigaction current = {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

// The per-user folders are made one level at a time below the Documents folder, which
// an account that never ran a desktop session lacks: without it nothing would be saved.
void MakeDocumentsDir() {
  const wxString documents = GetDocumentsDir();
  if (documents.empty() || wxFileName::DirExists(documents)) return;
  wxLogNull quiet;  // no toolkit error box: the log and the settings report their own
  if (!wxFileName::Mkdir(documents, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL)) {
    fprintf(stderr, "Cannot create the Documents folder %s\n",
            static_cast<const char*>(documents.utf8_str()));
  }
}

// A dispatch of the main loop on the GUI thread: GLib's own handler only marks the
// signal and wakes the loop, safely from any thread.
gboolean OnClosingSignal(gpointer) {
  if (wxTheApp != nullptr) {
    if (wxWindow* top = wxTheApp->GetTopWindow()) top->Close(true);
  }
  return G_SOURCE_CONTINUE;
}

MainFrame* NoFrame(const wxString& log_line) {
  FileUtil::WriteLog(log_line);
  wxMessageBox(wxGetTranslation("The main window cannot be created.") + "\n\n" +
                   wxGetTranslation("Please reinstall the program."),
               GetProductName(), wxOK | wxICON_ERROR);
  return nullptr;
}
}  // namespace

bool MainApp::OnInit() {
  // The program takes no options, so the toolkit's command-line parsing is not run.
  MakeDocumentsDir();
  // Before any thread exists: the update check's transfers rely on it.
  if (!HttpGlobalInit()) FileUtil::WriteLog("Start-up: libcurl could not be initialised\n");
  TheDomainConfig = new DomainConfig(GetSettingsFilePath());
  TheDomainOption = new DomainOption(GetProductOptionPath());
  TheDomainOption->Load();

  wxFileSystem::AddHandler(new wxArchiveFSHandler);
  wxInitAllImageHandlers();

  if (!LoadLanguageAndTheme()) return false;

  MainFrame* frame = MakeMainFrame(kMainFrameClass, MainFrameQUILLBOX::kFrameId, GetProductName());
  if (!frame) return false;
  SetTopWindow(frame);
  frame->Show(true);
  RouteClosingSignals();
  return true;
}

bool MainApp::LoadLanguageAndTheme() {
  // A message about the theme comes before the main window and must already speak the
  // user's language.
  LoadLanguage();
  SkinLayoutReader::Load(GetSkinLayoutFilePath());
  if (ThemeCheck::Verify()) return true;
  FileUtil::WriteLog("Start-up: the theme is damaged; the program ends\n");
  return false;
}

void MainApp::LoadLanguage() {
  const int language = ReadLanguageSetting();
  LanguageUtil::SetLanguage(language, nullptr);
  TextLanguage::Apply(language);
}

int MainApp::OnExit() {
  delete TheDomainConfig;  // saves
  TheDomainConfig = nullptr;
  delete TheDomainOption;
  TheDomainOption = nullptr;
  return 0;
}

MainFrame* MainApp::MakeMainFrame(const wxString& class_name, int id, const wxString& title) {
  wxObject* object = wxCreateDynamicObject(class_name);
  auto* frame = wxDynamicCast(object, MainFrame);
  if (!frame) {
    delete object;
    return NoFrame("Start-up: there is no main window class " + class_name + "\n");
  }
  if (!frame->Create(id, title)) {
    // A frame the toolkit made goes through Destroy; a half-made object is deleted.
    if (frame->GetHandle()) {
      frame->Destroy();
    } else {
      delete frame;
    }
    return NoFrame("Start-up: the main window " + class_name + " could not be built\n");
  }
  return frame;
}

std::vector<int> MainApp::ClosingSignalsToRoute() {
  std::vector<int> signals;
  for (int signal : kClosingSignals) {
    if (!KeepsInheritedIgnore(signal)) signals.push_back(signal);
  }
  return signals;
}

void MainApp::RouteClosingSignals() {
  for (int signal : ClosingSignalsToRoute()) g_unix_signal_add(signal, OnClosingSignal, nullptr);
}
