// The strip of the main window that holds the menus: a skinned panel carrying one
// skinned menu bar with the titles File, Edit and Help; the Language submenu is part of
// Help. Commands become panel notifications for the file list and the main frame, open
// the log folder, the help and support pages, the update check and the About box, or
// queue the language change to the top window. The file and edit commands are disabled
// while files are added or converted.
#pragma once

#include <wx/bitmap.h>
#include <wx/menu.h>

#include <domain/language_setting.h>
#include <window/base/tm_piece_window.h>

class RKMenuBar;

class TmMenuBar : public TmPieceWindow {
 public:
  // Title ids; the item ids are those of the menu tables, and each Language item's id is
  // the language number it selects.
  enum { FILE_TITLE_ID = 246, EDIT_TITLE_ID = 247, HELP_TITLE_ID = 248 };

  // The panel base only: call SetLanguage, then Create.
  TmMenuBar() = default;
  ~TmMenuBar() override;

  // The language whose item is checked; before Create. A number that is none of the
  // seven checks English.
  void SetLanguage(int language);
  int GetLanguage() const { return language_; }

  // False when the panel cannot be created; then nothing else is made. The panel owns
  // the background, which is also the menu bar's image.
  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxPoint& pos,
              long style = wxTAB_TRAVERSAL | wxBORDER_NONE);

  // Makes the three menus in the current language and appends their titles.
  void BuildMenus();
  // Rebuilds the menus in the current language, keeping each command's enabled state
  // and the check mark. While a menu is tracked it waits until the tracking has ended
  // (a title's click handler is on the stack); the replaced menus are freed once the
  // new titles exist.
  void Relabel();
  // Enables or disables Add File(s)..., Add Folder... and the whole Edit menu. Open log
  // file directory, Exit and Help are never disabled.
  void EnableMenus(bool enable);

  using TmPieceWindow::Update;
  void Update(GvuSubject* subject, void* argument) override;

  RKMenuBar* GetMenuControl() const { return menu_control_; }
  wxMenu* GetFileMenu() const { return file_menu_; }
  wxMenu* GetEditMenu() const { return edit_menu_; }
  wxMenu* GetHelpMenu() const { return help_menu_; }

 private:
  wxMenu* NewLanguageMenu() const;
  // The item of a command id in the current menus, or null.
  wxMenuItem* FindCommand(int id) const;
  void CheckLanguage();
  void Send(int code);

  void OnAddFiles(wxCommandEvent& event);
  void OnAddFolder(wxCommandEvent& event);
  void OnOpenLogFolder(wxCommandEvent& event);
  void OnExit(wxCommandEvent& event);
  void OnDelete(wxCommandEvent& event);
  void OnClearAll(wxCommandEvent& event);
  void OnSelectAll(wxCommandEvent& event);
  void OnSelectInvert(wxCommandEvent& event);
  void OnPreference(wxCommandEvent& event);
  void OnHelp(wxCommandEvent& event);
  void OnSupport(wxCommandEvent& event);
  void OnCheckUpdate(wxCommandEvent& event);
  void OnLanguage(wxCommandEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnIdle(wxIdleEvent& event);

  RKMenuBar* menu_control_ = nullptr;
  wxMenu* file_menu_ = nullptr;
  wxMenu* edit_menu_ = nullptr;
  wxMenu* help_menu_ = nullptr;
  int language_ = kLanguageEnglish;
  bool relabel_pending_ = false;

  wxDECLARE_EVENT_TABLE();
};
