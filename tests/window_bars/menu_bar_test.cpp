// The menu bar panel on a plain frame with the theme the build stages: items to
// notifications and actions, the commands switched off while a task runs, the Language
// submenu's check mark, relabelling in every language, and a relabel asked for while a
// menu is tracked (driven by real input) waiting for the tracking to end.
#include <algorithm>
#include <atomic>
#include <clocale>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/accel.h>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/weakref.h>

#include <common/app_util.h>
#include <common/custom_event_types.h>
#include <common/file_util.h>
#include <common/product_info.h>
#include <common/string_util.h>
#include <common/theme_names.h>
#include <domain/domain_option.h>
#include <domain/language_setting.h>
#include <domain/language_util.h>
#include <domain/skin_layout.h>
#include <window/base/rk_menu_bar.h>
#include <window/base/rk_menu_button.h>
#include <window/menu_ids.h>
#include <window/notify_code.h>
#include <window/tm_menu_bar.h>

#include "bars_fixture.h"
#include "driven_input.h"
#include "launcher_recorder.h"
#include "modal_dialog_recorder.h"
#include "temp_folder.h"
#include "test_files_wx.h"
#include "x_input.h"

namespace {

// The commands a task switches off, and the items that always stay on.
const int kTaskCommands[] = {ID_ADD_FILES,  ID_ADD_FOLDER,    ID_DELETE,    ID_CLEAR_ALL,
                             ID_SELECT_ALL, ID_SELECT_INVERT, ID_PREFERENCE};
const int kAlwaysOn[] = {ID_OPEN_LOG_FOLDER,
                         wxID_EXIT,
                         ID_HELP,
                         ID_SUPPORT,
                         ID_CHECK_UPDATE,
                         wxID_ABOUT,
                         kLanguageChineseSimplified,
                         kLanguageChineseTraditional,
                         kLanguageEnglish,
                         kLanguageFrench,
                         kLanguageGerman,
                         kLanguageItalian,
                         kLanguageJapanese};

// "File" in each language, as the catalogues give it.
const std::map<int, const char*> kFileTitles = {
    {kLanguageChineseSimplified, "文件"}, {kLanguageChineseTraditional, "檔案"},
    {kLanguageGerman, "Datei"},           {kLanguageEnglish, "File"},
    {kLanguageFrench, "Fichier"},         {kLanguageItalian, "File"},
    {kLanguageJapanese, "ファイル"},
};

bool SameImage(const wxBitmap& a, const wxBitmap& b) {
  if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize()) return false;
  const wxImage x = a.ConvertToImage(), y = b.ConvertToImage();
  return std::equal(x.GetData(), x.GetData() + 3 * x.GetWidth() * x.GetHeight(), y.GetData());
}

class MenuBarPanelTest : public BarsTest {
 protected:
  void SetUp() override {
    BarsTest::SetUp();
    UseStageTheme();
    LanguageUtil::SetLanguage(kLanguageEnglish, nullptr);
    option_ = std::make_unique<DomainOption>(GetProductOptionPath());
    option_->Load();
    TheDomainOption = option_.get();
  }
  void TearDown() override {
    TheDomainOption = nullptr;
    LanguageUtil::SetLanguage(kLanguageEnglish, nullptr);
    BarsTest::TearDown();
  }

  // A menu bar panel built as the main frame builds it: SetLanguage, then Create with id
  // 2002 on the root panel over the strip (x, y, W - x, height) of "/face/menubar". The
  // top window records the language changes queued to it.
  TmMenuBar* MakeMenuBar(int language = kLanguageEnglish) {
    TmPieceWindow* root = MakeRoot();
    frame_->Bind(EVT_LANGUAGE_CHANGED, [this](wxCommandEvent& event) {
      changes_.emplace_back(event.GetId(), event.GetInt());
    });
    auto* bar = new TmMenuBar;
    bar->SetLanguage(language);
    EXPECT_TRUE(bar->Create(CutStrip(root, ThemeLayout::kMenuBar, false), root, 2002,
                            StripPosition(ThemeLayout::kMenuBar, false)));
    bar->Attach(&recorder_);
    Settle();
    return bar;
  }

  // A command as the menu sends it: from the menu bar control, up to the panel.
  static void Choose(TmMenuBar* bar, int id) {
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(bar->GetMenuControl());
    bar->GetMenuControl()->GetEventHandler()->ProcessEvent(command);
  }

  static wxMenuItem* Item(TmMenuBar* bar, int id) {
    for (wxMenu* menu : {bar->GetFileMenu(), bar->GetEditMenu(), bar->GetHelpMenu()}) {
      if (wxMenuItem* item = menu->FindItem(id)) return item;
    }
    return nullptr;
  }

  static std::vector<int> CheckedLanguages(TmMenuBar* bar) {
    std::vector<int> checked;
    for (const LanguageChoice& choice : kLanguageChoices) {
      wxMenuItem* item = Item(bar, choice.number);
      EXPECT_TRUE(item && item->IsCheckable()) << choice.number;
      if (item && item->IsChecked()) checked.push_back(choice.number);
    }
    return checked;
  }

  static void ExpectCommandsEnabled(TmMenuBar* bar, bool enabled) {
    for (int id : kTaskCommands) EXPECT_EQ(Item(bar, id)->IsEnabled(), enabled) << id;
    for (int id : kAlwaysOn) EXPECT_TRUE(Item(bar, id)->IsEnabled()) << id;
  }

  // The File title shows the label: its face equals one composed with that label.
  static bool FileTitleReads(TmMenuBar* bar, const wxString& label) {
    RKMenuBar* control = bar->GetMenuControl();
    RkMenuButton* title = control->FindTitle(TmMenuBar::FILE_TITLE_ID);
    if (!title) return false;
    wxMenu menu;
    auto* reference =
        new RkMenuButton(&menu, label, control->GetBackground(), bar, 999,
                         GetSkinColour(ThemeLayout::kMenuTextNormalColour),
                         GetSkinColour(ThemeLayout::kMenuTextCurrentColour), wxPoint(0, 0));
    reference->Hide();
    const bool same = SameImage(title->GetBitmap(RkMenuButton::BITMAP_NORMAL),
                                reference->GetBitmap(RkMenuButton::BITMAP_NORMAL));
    reference->Destroy();
    return same;
  }

  std::unique_ptr<DomainOption> option_;
  Recorder recorder_;
  LauncherRecorder launcher_;
  std::vector<std::pair<int, int>> changes_;  // (event id, language)
};

TEST_F(MenuBarPanelTest, ItemsSendTheirNotificationsToTheObservers) {
  TmMenuBar* bar = MakeMenuBar();
  const struct {
    int id;
    int code;
  } cases[] = {
      {ID_ADD_FILES, NOTIFY_ADD_FILES},    {ID_ADD_FOLDER, NOTIFY_ADD_FOLDER},
      {ID_DELETE, NOTIFY_DELETE_SELECTED}, {ID_CLEAR_ALL, NOTIFY_CLEAR_ALL},
      {ID_SELECT_ALL, NOTIFY_SELECT_ALL},  {ID_SELECT_INVERT, NOTIFY_SELECT_INVERT},
      {ID_PREFERENCE, NOTIFY_PREFERENCE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    recorder_.codes.clear();
    recorder_.arguments.clear();
    Choose(bar, c.id);
    EXPECT_EQ(recorder_.codes, std::vector<int>{c.code});
    EXPECT_EQ(recorder_.arguments, std::vector<void*>{nullptr});
  }
  // Every other item notifies nobody.
  ModalDialogRecorder dialogs;
  recorder_.codes.clear();
  for (int id : kAlwaysOn) Choose(bar, id);
  Settle();
  EXPECT_TRUE(recorder_.codes.empty());
}

TEST_F(MenuBarPanelTest, OtherItemsOpenWhatTheyName) {
  TmMenuBar* bar = MakeMenuBar();
  ModalDialogRecorder dialogs;

  // The log folder of a first run is made, then opened.
  const wxString log_folder = GetUserDir() + "/Log";
  if (wxDirExists(log_folder)) wxFileName::Rmdir(log_folder, wxPATH_RMDIR_RECURSIVE);
  Choose(bar, ID_OPEN_LOG_FOLDER);
  EXPECT_TRUE(wxDirExists(log_folder));
  Choose(bar, ID_HELP);
  Choose(bar, ID_SUPPORT);
  EXPECT_EQ(launcher_.opened,
            (std::vector<wxString>{log_folder, option_->GetHelpUrl(), option_->GetSupportUrl()}));

  // The update check and the About box, modal, with their translated titles.
  LanguageUtil::SetLanguage(kLanguageGerman, nullptr);
  Choose(bar, ID_CHECK_UPDATE);
  Choose(bar, wxID_ABOUT);
  ASSERT_EQ(dialogs.count(), 2);
  EXPECT_EQ(dialogs.dialogs()[0].class_name, "GvuProgressDialog");
  EXPECT_EQ(dialogs.dialogs()[0].title, "Nach Updates suchen");
  EXPECT_EQ(dialogs.dialogs()[1].class_name, "AboutDialog");
  EXPECT_EQ(dialogs.dialogs()[1].title, wxString::FromUTF8("Über"));

  // Exit queues the close request to the top window.
  Choose(bar, wxID_EXIT);
  EXPECT_EQ(frame_->closes_, 0) << "closed inside the menu command";
  Settle();
  EXPECT_EQ(frame_->closes_, 1);
}

// Help and Support hand the browser only a web page. An empty address (which the
// browser would take as "http://") or any other text opens nothing and leaves a line
// in the log naming it.
TEST_F(MenuBarPanelTest, HelpAndSupportOpenOnlyWebPages) {
  TmMenuBar* bar = MakeMenuBar();
  const TempFolder folder("qbx-option");
  const struct {
    const char* what;
    const char* help;
    const char* support;
    bool opens;
  } cases[] = {
      {"empty", "", "", false},
      {"scheme alone", "http://", "https:///support/", false},
      {"no scheme", "www.example.org/help/", "example.org", false},
      {"other schemes", "file:///etc/passwd", "ftp://example.org/support/", false},
      {"a command", "xterm -e sh", "javascript:alert(1)", false},
      {"web pages", "HTTP://example.org/help/", "https://example.org/support/?lang=de", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string option_file = folder.Write(
        "option.cfg", std::string("<option><web><help>") + c.help + "</help><r/><support>" +
                          c.support + "</support></web></option>");
    DomainOption option(wxString::FromUTF8(option_file));
    option.Load();
    ASSERT_EQ(option.GetHelpUrl(), wxString::FromUTF8(c.help));
    TheDomainOption = &option;
    launcher_.opened.clear();
    const std::string log_before = ReadLog();
    Choose(bar, ID_HELP);
    Choose(bar, ID_SUPPORT);
    TheDomainOption = option_.get();
    const std::string logged = ReadLog().substr(log_before.size());
    if (c.opens) {
      EXPECT_EQ(launcher_.opened, (std::vector<wxString>{c.help, c.support}));
      EXPECT_EQ(logged, "");
    } else {
      EXPECT_TRUE(launcher_.opened.empty());
      for (const auto& [what, url] :
           {std::pair<std::string, std::string>{"help", c.help}, {"support", c.support}}) {
        EXPECT_NE(logged.find("the " + what + " address \"" + url + "\" is no http or https"),
                  std::string::npos)
            << logged;
      }
    }
  }
}

// Between a begin code and its end code the file and edit commands are off; the log
// folder, Exit and the whole Help menu never are.
// The popup menus of the skinned bar take no accelerator keys, so no item may show one:
// GTK gives its stock items theirs (Exit would show Ctrl+Q). Ids and labels stay.
TEST_F(MenuBarPanelTest, NoItemShowsAnAccelerator) {
  TmMenuBar* bar = MakeMenuBar();
  std::function<void(wxMenu*)> expect_none = [&](wxMenu* menu) {
    for (wxMenuItem* item : menu->GetMenuItems()) {
      if (item->IsSeparator()) continue;
      SCOPED_TRACE(item->GetItemLabelText().utf8_string());
      EXPECT_EQ(std::unique_ptr<wxAcceleratorEntry>(item->GetAccel()), nullptr);
      EXPECT_FALSE(item->GetItemLabel().Contains("\t"));
      GList* closures = gtk_widget_list_accel_closures(item->GetMenuItem());
      EXPECT_EQ(g_list_length(closures), 0u);
      g_list_free(closures);
      if (item->IsSubMenu()) expect_none(item->GetSubMenu());
    }
  };
  for (wxMenu* menu : {bar->GetFileMenu(), bar->GetEditMenu(), bar->GetHelpMenu()})
    expect_none(menu);
  ASSERT_NE(Item(bar, wxID_EXIT), nullptr);
  EXPECT_EQ(Item(bar, wxID_EXIT)->GetItemLabel(), "Exit");

  LanguageUtil::SetLanguage(kLanguageGerman, nullptr);
  bar->Relabel();
  Settle();
  for (wxMenu* menu : {bar->GetFileMenu(), bar->GetEditMenu(), bar->GetHelpMenu()})
    expect_none(menu);
  ASSERT_NE(Item(bar, wxID_EXIT), nullptr);
  EXPECT_EQ(Item(bar, wxID_EXIT)->GetItemLabel(), "Beenden");
}

TEST_F(MenuBarPanelTest, BeginAndEndCodesSwitchTheFileAndEditCommands) {
  TmMenuBar* bar = MakeMenuBar();
  GvuSubject list;
  list.Attach(bar);
  const struct {
    int code;
    bool enabled;  // the task commands afterwards
  } steps[] = {
      {NOTIFY_CONVERT_BEGIN, false},    {NOTIFY_SHOW_STOP_BUTTON, false},
      {NOTIFY_ADD_END, true},           {NOTIFY_ADD_BEGIN, false},
      {NOTIFY_ROW_ADDING, false},       {NOTIFY_CONVERT_END, true},
      {NOTIFY_SHOW_START_BUTTON, true}, {NOTIFY_ADD_BEGIN, false},
      {NOTIFY_ADD_END, true},
  };
  ExpectCommandsEnabled(bar, true);
  for (const auto& step : steps) {
    SCOPED_TRACE(step.code);
    list.SetCode(step.code);
    list.Notify(nullptr);
    ExpectCommandsEnabled(bar, step.enabled);
  }
}

TEST_F(MenuBarPanelTest, RelabelKeepsDisabledCommandsAndOneCheckMark) {
  TmMenuBar* bar = MakeMenuBar(kLanguageGerman);
  EXPECT_EQ(CheckedLanguages(bar), std::vector<int>{kLanguageGerman});
  bar->EnableMenus(false);
  const wxWeakRef<wxMenu> old_file = bar->GetFileMenu();
  const wxWeakRef<wxMenu> old_help = bar->GetHelpMenu();

  LanguageUtil::SetLanguage(kLanguageGerman, nullptr);
  bar->Relabel();
  EXPECT_FALSE(old_file) << "the replaced menus are freed";
  EXPECT_FALSE(old_help);
  ExpectCommandsEnabled(bar, false);
  EXPECT_EQ(CheckedLanguages(bar), std::vector<int>{kLanguageGerman});
  EXPECT_EQ(Item(bar, ID_ADD_FILES)->GetItemLabelText(),
            wxString::FromUTF8("Dateien hinzufügen..."));
  EXPECT_TRUE(FileTitleReads(bar, "Datei"));
  EXPECT_EQ(bar->GetMenuControl()->GetTitles().size(), 3u);
  // The language names stay as written, in their own script, also under the C locale
  // (where a narrow literal with other than ASCII characters would become empty).
  const std::string ctype = std::setlocale(LC_CTYPE, nullptr);
  std::setlocale(LC_CTYPE, "C");
  bar->Relabel();
  std::setlocale(LC_CTYPE, ctype.c_str());
  for (const LanguageChoice& choice : kLanguageChoices) {
    const wxString name = Item(bar, choice.number)->GetItemLabelText();
    EXPECT_FALSE(name.empty()) << choice.number;
    EXPECT_EQ(name, wxString::FromUTF8(choice.name)) << choice.number;
  }

  bar->EnableMenus(true);
  bar->Relabel();
  ExpectCommandsEnabled(bar, true);
}

// A stored number that is none of the seven checks English (the toolkit would assert on
// a missing menu id otherwise).
TEST_F(MenuBarPanelTest, UnknownLanguageNumberChecksEnglish) {
  for (int stored : {999, 0, 57}) {
    SCOPED_TRACE(stored);
    TmMenuBar* bar = MakeMenuBar(stored);
    EXPECT_EQ(CheckedLanguages(bar), std::vector<int>{kLanguageEnglish});
    bar->Relabel();
    EXPECT_EQ(CheckedLanguages(bar), std::vector<int>{kLanguageEnglish});
    CloseFrame();
  }
}

// Choosing a language moves the check mark and queues the change to the top window,
// which handles it after the command has returned; the language in use counts too.
TEST_F(MenuBarPanelTest, LanguageItemQueuesTheChangeToTheTopWindow) {
  TmMenuBar* bar = MakeMenuBar();
  for (int language : {kLanguageFrench, kLanguageFrench, kLanguageJapanese}) {
    SCOPED_TRACE(language);
    changes_.clear();
    Choose(bar, language);
    EXPECT_TRUE(changes_.empty()) << "handled inside the menu command";
    EXPECT_EQ(bar->GetLanguage(), language);
    EXPECT_EQ(CheckedLanguages(bar), std::vector<int>{language});
    Settle();
    EXPECT_EQ(changes_, (std::vector<std::pair<int, int>>{{frame_->GetId(), language}}));
  }
}

TEST_F(MenuBarPanelTest, SwitchingThroughAllSevenLanguagesRelabelsTheTitles) {
  TmMenuBar* bar = MakeMenuBar();
  const std::string locale = std::setlocale(LC_ALL, nullptr);
  for (const LanguageChoice& choice : kLanguageChoices) {
    SCOPED_TRACE(choice.number);
    LanguageUtil::SetLanguage(choice.number, nullptr);
    Choose(bar, choice.number);
    bar->Relabel();
    EXPECT_TRUE(FileTitleReads(bar, wxString::FromUTF8(kFileTitles.at(choice.number))));
    EXPECT_EQ(CheckedLanguages(bar), std::vector<int>{choice.number});
    // The titles are measured again and the control follows their widths.
    int width = 0;
    for (RkMenuButton* title : bar->GetMenuControl()->GetTitles()) width += title->GetSize().x;
    EXPECT_EQ(bar->GetMenuControl()->GetSize().x, width);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), locale);
  }
  LanguageUtil::SetLanguage(kLanguageEnglish, nullptr);
  bar->Relabel();
  EXPECT_TRUE(FileTitleReads(bar, "File"));
  EXPECT_FALSE(FileTitleReads(bar, "Datei"));

  // Numbers written to files keep their decimal point after the switches.
  LanguageUtil::SetLanguage(kLanguageGerman, nullptr);
  PageSetting page = option_->GetPageSetting();
  page.width_ = 612.5f;
  option_->SetPageSetting(page);
  ASSERT_TRUE(option_->SavePageSetting());
  const std::string saved = ReadFile(GetPageFilePath(true));
  EXPECT_NE(saved.find("width=\"612.50\""), std::string::npos) << saved;
  EXPECT_EQ(FileUtil::FormatSize(1536), "1.5KB");
}

// Real pointer and key input from a script thread while the GUI thread runs the menus.
class MenuBarTrackingTest : public MenuBarPanelTest {
 protected:
  void SetUp() override {
    MenuBarPanelTest::SetUp();
    bar_ = MakeMenuBar();
    bar_->GetMenuControl()->Bind(wxEVT_MENU_OPEN, [this](wxMenuEvent& event) {
      event.Skip();
      if (event.GetMenu() == bar_->GetFileMenu() || event.GetMenu() == bar_->GetHelpMenu())
        log_.Add("open");
    });
  }

  wxPoint TitleCentre(int id) const {
    RkMenuButton* title = bar_->GetMenuControl()->FindTitle(id);
    return title->ClientToScreen(wxPoint(title->GetSize().x / 2, title->GetSize().y / 2));
  }

  // Runs the script; the probe runs on the GUI thread, inside the menus' loops too, and
  // logs "end" once a tracking has ended.
  void Drive(const std::function<void(XInput&)>& script, const std::function<void()>& probe) {
    const wxPoint file = TitleCentre(TmMenuBar::FILE_TITLE_ID);
    RunDriven(
        [&] {
          XInput input;
          ASSERT_TRUE(input.ok());
          input.MoveTo(file.x + 300, file.y + 250);
          script(input);
          for (int i = 0; i < 5 && tracking_; ++i) {
            input.Key(XK_Escape);
            log_.WaitFor("end", 0, 1000);
          }
        },
        [&] {
          const bool tracking = bar_->GetMenuControl()->IsTracking();
          if (tracking_ && !tracking) log_.Add("end");
          tracking_ = tracking;
          probe();
        });
  }

  void Click(XInput& input, int title) {
    const wxPoint centre = TitleCentre(title);
    input.MoveTo(centre.x, centre.y);
    input.Click();
  }

  TmMenuBar* bar_ = nullptr;
  EventLog log_;
  std::atomic<bool> tracking_{false};
};

// A relabel asked for while a menu is open (a language change handled inside the
// popup's loop) waits: the titles and menus in use stay until the tracking has ended,
// then the new ones are built with the commands' states kept and the old menus freed.
TEST_F(MenuBarTrackingTest, RelabelWhileAMenuIsOpenWaitsForTheTrackingToEnd) {
  const wxWeakRef<wxMenu> old_file = bar_->GetFileMenu();
  const std::vector<RkMenuButton*> old_titles = bar_->GetMenuControl()->GetTitles();
  bool asked = false;
  bool kept_while_tracking = false;
  Drive(
      [&](XInput& input) {
        Click(input, TmMenuBar::FILE_TITLE_ID);
        ASSERT_TRUE(log_.WaitFor("relabel asked")) << log_.Since(0);
        input.Key(XK_Escape);
        EXPECT_TRUE(log_.WaitFor("end")) << log_.Since(0);
      },
      [&] {
        if (asked || log_.Size() == 0 || !tracking_) return;  // until the menu is open
        asked = true;
        LanguageUtil::SetLanguage(kLanguageGerman, nullptr);
        bar_->EnableMenus(false);
        bar_->Relabel();
        kept_while_tracking = old_file && bar_->GetFileMenu() == old_file.get() &&
                              bar_->GetMenuControl()->GetTitles() == old_titles &&
                              !bar_->GetMenuControl()->IsRebuildPending();
        log_.Add("relabel asked");
      });
  EXPECT_TRUE(asked);
  EXPECT_TRUE(kept_while_tracking) << "relabelled inside the tracking";
  Settle();
  EXPECT_FALSE(old_file) << "the replaced menus are freed once the tracking has ended";
  EXPECT_TRUE(FileTitleReads(bar_, "Datei"));
  ExpectCommandsEnabled(bar_, false);
  EXPECT_EQ(CheckedLanguages(bar_), std::vector<int>{kLanguageEnglish});
}

// Help > Language > Deutsch with the keyboard, and a top window that does what the main
// frame does with the change: the menus come back in German with Deutsch checked.
TEST_F(MenuBarTrackingTest, ChoosingALanguageInTheMenuRelabelsAfterTheCommand) {
  frame_->Bind(EVT_LANGUAGE_CHANGED, [this](wxCommandEvent& event) {
    event.Skip();
    log_.Add(bar_->GetMenuControl()->IsTracking() ? "change while tracking" : "change");
    LanguageUtil::SetLanguage(event.GetInt(), nullptr);
    bar_->Relabel();
  });
  Drive(
      [&](XInput& input) {
        Click(input, TmMenuBar::HELP_TITLE_ID);
        ASSERT_TRUE(log_.WaitFor("open")) << log_.Since(0);
        // Help, Language; into the submenu: Chinese (simplified), (traditional), Deutsch.
        for (unsigned long key : {XK_Down, XK_Down, XK_Right, XK_Down, XK_Down, XK_Return})
          input.Key(key);
        EXPECT_TRUE(log_.WaitUntil([](const std::vector<std::string>& entries) {
          return std::find(entries.begin(), entries.end(), "end") != entries.end() &&
                 entries.back() != "open";
        })) << log_.Since(0);
      },
      [] {});
  Settle();
  ASSERT_EQ(changes_, (std::vector<std::pair<int, int>>{{frame_->GetId(), kLanguageGerman}}))
      << log_.Since(0);
  EXPECT_TRUE(FileTitleReads(bar_, "Datei"));
  EXPECT_EQ(CheckedLanguages(bar_), std::vector<int>{kLanguageGerman});
  EXPECT_EQ(Item(bar_, ID_ADD_FILES)->GetItemLabelText(),
            wxString::FromUTF8("Dateien hinzufügen..."));
}

}  // namespace
