/*
 * Builds the main frame's themed menu bar from three static tables of ids and untranslated labels,
 * with a Language submenu of check items inside the Help menu. Each menu command becomes an
 * observer notification, a browser or folder launch, a modal dialog, or an event queued to the top
 * window. Task begin and end notifications disable and re-enable the commands in kTaskCommands.
 * The three wxMenu objects belong to this window: the destructor deletes them and Relabel replaces
 * them after a language change. Relabel keeps each command's enabled state and waits for idle
 * while a menu is being tracked.
 */
#include <window/tm_menu_bar.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/app.h>
#include <wx/intl.h>

#include <common/app_util.h>
#include <common/custom_event_types.h>
#include <common/file_util.h>
#include <common/launcher.h>
#include <common/theme_names.h>
#include <domain/domain_option.h>
#include <domain/domain_product.h>
#include <domain/http_client.h>
#include <domain/skin_layout.h>
#include <platform/path_util.h>
#include <window/about_dialog.h>
#include <window/base/popup_menu_gtk.h>
#include <window/base/rk_menu_bar.h>
#include <window/gvu_progress_dialog.h>
#include <window/menu_ids.h>
#include <window/notify_code.h>

namespace {

// A separator's place in the menu tables.
constexpr int ID_SEPARATOR = -1;

// A table row: a command id and its untranslated label, or ID_SEPARATOR with a null label.
struct MenuItem {
  int id;
  const char* label;
};

// Only a web page is handed to the browser: an empty address would open "http://",
// and any other text from the option file is no page to open.
void OpenWebPage(const wxString& url, const char* what) {
  // The check runs on the address's UTF-8 bytes.
  if (IsWebAddress(std::string(url.utf8_str().data()))) {
    Launcher::OpenUrl(url);
    return;
  }
  // A refused address is only logged, so the menu command does nothing visible.
  FileUtil::WriteLog(
      wxString::Format("Menu: the %s address \"%s\" is no http or https address; "
                       "nothing is opened\n",
                       what, url));
}

const MenuItem kFileItems[] = {
    {ID_ADD_FILES, wxTRANSLATE("Add File(s)...")},
    {ID_ADD_FOLDER, wxTRANSLATE("Add Folder...")},
    {ID_SEPARATOR, nullptr},
    {ID_OPEN_LOG_FOLDER, wxTRANSLATE("Open log file directory")},
    {ID_SEPARATOR, nullptr},
    {wxID_EXIT, wxTRANSLATE("Exit")},
};

const MenuItem kEditItems[] = {
    {ID_DELETE, wxTRANSLATE("Delete")},
    {ID_CLEAR_ALL, wxTRANSLATE("Clear All")},
    {ID_SEPARATOR, nullptr},
    {ID_SELECT_ALL, wxTRANSLATE("Select All")},
    {ID_SELECT_INVERT, wxTRANSLATE("Select Invert")},
    {ID_SEPARATOR, nullptr},
    {ID_PREFERENCE, wxTRANSLATE("Preference")},
};

// The Language submenu stands after the first Help item.
const MenuItem kHelpItems[] = {
    {ID_HELP, wxTRANSLATE("Help")},
    {ID_SEPARATOR, nullptr},
    {ID_SUPPORT, wxTRANSLATE("Support")},
    {ID_SEPARATOR, nullptr},
    {ID_CHECK_UPDATE, wxTRANSLATE("Check for Update")},
    {ID_SEPARATOR, nullptr},
    {wxID_ABOUT, wxTRANSLATE("About")},
};

// The commands that are disabled while a task runs.
const int kTaskCommands[] = {ID_ADD_FILES,  ID_ADD_FOLDER,    ID_DELETE,    ID_CLEAR_ALL,
                             ID_SELECT_ALL, ID_SELECT_INVERT, ID_PREFERENCE};

// Appends items[first, last), so a table can be split, as the Help table is around the Language
// submenu. Each label is translated when this runs, which is why a rebuild after a catalogue
// switch shows the new language.
template <size_t N>
void AppendItems(wxMenu* menu, const MenuItem (&items)[N], size_t first = 0, size_t last = N) {
  for (size_t i = first; i < last; ++i) {
    if (items[i].id == ID_SEPARATOR) {
      menu->AppendSeparator();
    } else {
      PopupMenuGtk::DropAccelerators(
          menu->Append(items[i].id, wxGetTranslation(items[i].label), wxString()));
    }
  }
}

}  // namespace

wxBEGIN_EVENT_TABLE(TmMenuBar, TmPieceWindow)
  EVT_MENU(ID_ADD_FILES, TmMenuBar::OnAddFiles)
  EVT_MENU(ID_ADD_FOLDER, TmMenuBar::OnAddFolder)
  EVT_MENU(ID_OPEN_LOG_FOLDER, TmMenuBar::OnOpenLogFolder)
  EVT_MENU(wxID_EXIT, TmMenuBar::OnExit)
  EVT_MENU(ID_DELETE, TmMenuBar::OnDelete)
  EVT_MENU(ID_CLEAR_ALL, TmMenuBar::OnClearAll)
  EVT_MENU(ID_SELECT_ALL, TmMenuBar::OnSelectAll)
  EVT_MENU(ID_SELECT_INVERT, TmMenuBar::OnSelectInvert)
  EVT_MENU(ID_PREFERENCE, TmMenuBar::OnPreference)
  EVT_MENU(ID_HELP, TmMenuBar::OnHelp)
  EVT_MENU(ID_SUPPORT, TmMenuBar::OnSupport)
  EVT_MENU(ID_CHECK_UPDATE, TmMenuBar::OnCheckUpdate)
  EVT_MENU(kLanguageEnglish, TmMenuBar::OnLanguage)
  EVT_MENU(kLanguageJapanese, TmMenuBar::OnLanguage)
  EVT_MENU(kLanguageFrench, TmMenuBar::OnLanguage)
  EVT_MENU(kLanguageItalian, TmMenuBar::OnLanguage)
  EVT_MENU(kLanguageGerman, TmMenuBar::OnLanguage)
  EVT_MENU(kLanguageChineseSimplified, TmMenuBar::OnLanguage)
  EVT_MENU(kLanguageChineseTraditional, TmMenuBar::OnLanguage)
  EVT_MENU(wxID_ABOUT, TmMenuBar::OnAbout)
  EVT_IDLE(TmMenuBar::OnIdle)
wxEND_EVENT_TABLE()

TmMenuBar::~TmMenuBar() {
  // The three menus belong to this window and are freed with it.
  delete file_menu_;
  delete edit_menu_;
  delete help_menu_;
}

void TmMenuBar::SetLanguage(int language) {
  // A number that is not offered falls back to English, so the check mark lands on an item that
  // exists in the submenu.
  language_ = IsOfferedLanguage(language) ? language : kLanguageEnglish;
}

bool TmMenuBar::Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
                       long style) {
  // The window takes the background's size; without a background, wx picks a default.
  const wxSize size = background ? background->GetSize() : wxDefaultSize;
  if (!TmPieceWindow::Create(parent, background, id, pos, size, style, wxPanelNameStr)) {
    return false;
  }
  menu_control_ = new RKMenuBar;
  // The menu control draws on the same background and starts at the window's top-left corner.
  menu_control_->Create(GetBackground(), this, wxID_ANY, wxPoint(0, 0),
                        wxTAB_TRAVERSAL | wxBORDER_NONE);
  BuildMenus();
  return true;
}

void TmMenuBar::BuildMenus() {
  const wxColour normal = GetSkinColour(ThemeLayout::kMenuTextNormalColour);
  const wxColour current = GetSkinColour(ThemeLayout::kMenuTextCurrentColour);

  file_menu_ = new wxMenu;
  AppendItems(file_menu_, kFileItems);
  menu_control_->Append(FILE_TITLE_ID, file_menu_, wxGetTranslation("File"), normal, current);

  edit_menu_ = new wxMenu;
  AppendItems(edit_menu_, kEditItems);
  menu_control_->Append(EDIT_TITLE_ID, edit_menu_, wxGetTranslation("Edit"), normal, current);

  help_menu_ = new wxMenu;
  // Only item 0 (Help) goes before the submenu; the rest, from index 1, follow it.
  AppendItems(help_menu_, kHelpItems, 0, 1);
  help_menu_->AppendSubMenu(NewLanguageMenu(), wxGetTranslation("Language"), wxString());
  AppendItems(help_menu_, kHelpItems, 1);
  menu_control_->Append(HELP_TITLE_ID, help_menu_, wxGetTranslation("Help"), normal, current);
}

wxMenu* TmMenuBar::NewLanguageMenu() const {
  auto* menu = new wxMenu;
  // The names are shown as written, in their own script.
  for (const LanguageChoice& choice : kLanguageChoices) {
    menu->AppendCheckItem(choice.number, wxString::FromUTF8(choice.name), wxString());
  }
  // Built checked at language_ each time, so a rebuilt menu already shows the current choice.
  menu->Check(language_, true);
  return menu;
}

// Exactly one check mark, at language_: GTK toggles a check item when it is chosen.
void TmMenuBar::CheckLanguage() {
  for (const LanguageChoice& choice : kLanguageChoices) {
    // help_menu_ finds items inside its Language submenu, so every offered number is set
    // explicitly, which clears any item GTK toggled on.
    help_menu_->Check(choice.number, choice.number == language_);
  }
}

wxMenuItem* TmMenuBar::FindCommand(int id) const {
  for (wxMenu* menu : {file_menu_, edit_menu_, help_menu_}) {
    // Searches the three top menus in turn and returns the first item with the id; a menu not yet
    // built is skipped.
    if (wxMenuItem* item = menu ? menu->FindItem(id) : nullptr) return item;
  }
  return nullptr;
}

void TmMenuBar::Relabel() {
  if (!menu_control_) return;  // never created
  // A menu that is being tracked is not replaced while the user has it open.
  if (menu_control_->IsTracking()) {
    relabel_pending_ = true;  // OnIdle relabels once the tracking has ended
    return;
  }
  relabel_pending_ = false;
  // The enabled states are read before the rebuild, because BuildMenus makes fresh items. During a
  // conversion, for example, the seven task commands stay disabled across a language switch.
  std::vector<std::pair<int, bool>> states;
  for (int id : kTaskCommands) {
    if (wxMenuItem* item = FindCommand(id)) states.emplace_back(id, item->IsEnabled());
  }
  // Freed at the end, once the new titles exist.
  const std::unique_ptr<wxMenu> old_menus[] = {std::unique_ptr<wxMenu>(file_menu_),
                                               std::unique_ptr<wxMenu>(edit_menu_),
                                               std::unique_ptr<wxMenu>(help_menu_)};
  // Clear drops the old titles from the control before BuildMenus appends new ones with the
  // current translation.
  menu_control_->Clear();
  BuildMenus();
  for (const auto& [id, enabled] : states) FindCommand(id)->Enable(enabled);
  // Passing false skips erasing the background before the repaint.
  Refresh(false);
}

void TmMenuBar::OnIdle(wxIdleEvent& event) {
  // Skipped first, so other idle handlers still run.
  event.Skip();
  if (relabel_pending_ && !menu_control_->IsTracking()) Relabel();
}

void TmMenuBar::EnableMenus(bool enable) {
  for (int id : kTaskCommands) {
    if (wxMenuItem* item = FindCommand(id)) item->Enable(enable);
  }
}

void TmMenuBar::Update(GvuSubject* subject, void*) {
  // Begin and end codes for both adding and converting share one switch; every other code is
  // ignored.
  switch (subject->GetCode()) {
    case NOTIFY_CONVERT_BEGIN:
    case NOTIFY_ADD_BEGIN: EnableMenus(false); break;
    case NOTIFY_CONVERT_END:
    case NOTIFY_ADD_END: EnableMenus(true); break;
    default: break;
  }
}

void TmMenuBar::Send(int code) {
  // The code is set before Notify, so the observers can read it through GetCode during the
  // notification.
  SetCode(code);
  Notify(nullptr);
}

void TmMenuBar::OnAddFiles(wxCommandEvent&) { Send(NOTIFY_ADD_FILES); }
void TmMenuBar::OnAddFolder(wxCommandEvent&) { Send(NOTIFY_ADD_FOLDER); }
void TmMenuBar::OnDelete(wxCommandEvent&) { Send(NOTIFY_DELETE_SELECTED); }
void TmMenuBar::OnClearAll(wxCommandEvent&) { Send(NOTIFY_CLEAR_ALL); }
void TmMenuBar::OnSelectAll(wxCommandEvent&) { Send(NOTIFY_SELECT_ALL); }
void TmMenuBar::OnSelectInvert(wxCommandEvent&) { Send(NOTIFY_SELECT_INVERT); }
void TmMenuBar::OnPreference(wxCommandEvent&) { Send(NOTIFY_PREFERENCE); }

void TmMenuBar::OnOpenLogFolder(wxCommandEvent&) {
  // Today's log path creates the "Log" folder when it is missing.
  AppUtil::OpenFolder(PathUtil::FolderOf(FileUtil::GetLogFilePath()));
}

void TmMenuBar::OnExit(wxCommandEvent&) {
  wxWindow* top = wxTheApp->GetTopWindow();
  if (!top) return;
  // Queued: the close handler ends the process, never inside the menu command.
  auto* close = new wxCloseEvent(wxEVT_CLOSE_WINDOW, 0);
  close->SetEventObject(top);
  top->GetEventHandler()->QueueEvent(close);
}

void TmMenuBar::OnHelp(wxCommandEvent&) {
  OpenWebPage(TheDomainOption ? TheDomainOption->GetHelpUrl() : wxString(), "help");
}

void TmMenuBar::OnSupport(wxCommandEvent&) {
  OpenWebPage(DomainProduct::GetSupportUrl(), "support");
}

void TmMenuBar::OnCheckUpdate(wxCommandEvent&) {
  // Modal, so the call returns once the dialog closes; a dialog that cannot be created is skipped
  // without a message.
  GvuProgressDialog dialog;
  if (!dialog.Create(wxTheApp->GetTopWindow(), wxID_ANY, wxGetTranslation("Check for Update"),
                     wxDefaultPosition, wxSize(400, 170))) {
    return;
  }
  dialog.Centre(wxBOTH);
  dialog.ShowModal();
}

void TmMenuBar::OnAbout(wxCommandEvent&) {
  AboutDialog dialog;
  // A box that cannot be made does not open.
  dialog.CreateFromTheme(nullptr);
  dialog.ShowModal();
}

void TmMenuBar::OnLanguage(wxCommandEvent& event) {
  // A language item's menu id is its language number, so the id is stored as it is.
  language_ = event.GetId();
  // The check marks change at once, before the main frame has handled the change.
  CheckLanguage();
  wxWindow* top = wxTheApp->GetTopWindow();
  if (!top) return;
  // Queued: the main frame saves the choice, switches the catalogue and relabels from the
  // event loop, after this menu command has returned.
  auto* change = new wxCommandEvent(EVT_LANGUAGE_CHANGED, top->GetId());
  change->SetInt(language_);
  change->SetEventObject(top);
  top->GetEventHandler()->QueueEvent(change);
}
