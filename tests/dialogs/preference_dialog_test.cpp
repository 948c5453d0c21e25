// The Preferences dialog as the main frame opens it, answered by a modal-dialog hook:
// what Save stores, what Reset puts back, the permission boxes, the checks of typed
// texts, and the proxy page.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>
#include <wx/xml/xml.h>

#include <common/app_util.h>
#include <common/product_info.h>
#include <domain/domain_config.h>
#include <domain/domain_option.h>
#include <window/preference_dialog.h>
#include <window/setting_buttons.h>
#include <window/setting_page.h>
#include <window/setting_proxy.h>

#include "dialog_test_support.h"
#include "modal_dialog_recorder.h"
#include "test_catalogue.h"
#include "test_files_wx.h"

namespace {

// The page's controls in the order the page makes them.
struct PageControls {
  // Relies on the page creating its controls in a fixed order; the counts are checked first, and
  // at() stops the test with an exception if a list is shorter.
  explicit PageControls(SettingPage* page) {
    spins = ChildrenOf<wxSpinCtrl>(page);
    const auto texts = ChildrenOf<wxTextCtrl>(page);
    const auto boxes = ChildrenOf<wxCheckBox>(page);
    EXPECT_EQ(spins.size(), 6u);
    EXPECT_EQ(texts.size(), 3u);
    EXPECT_EQ(boxes.size(), 3u);
    author = texts.at(0);
    owner = texts.at(1);
    user = texts.at(2);
    copy = boxes.at(0);
    print = boxes.at(1);
    edit = boxes.at(2);
  }
  // Types into the first numbers.size() fields only, so the fields after them keep whatever text
  // they already held.
  void TypeNumbers(const std::vector<const char*>& numbers) const {
    for (size_t i = 0; i < numbers.size(); ++i) TypeInto(spins[i], numbers[i]);
  }
  // Each field's text with a trailing space, for example "595 842 40 40 40 40 ".
  std::string Numbers() const {
    std::string shown;
    for (wxSpinCtrl* spin : spins) shown += spin->GetTextValue().ToStdString() + " ";
    return shown;
  }
  // The three boxes are always switched together, so the check insists that they agree before
  // returning one of them.
  bool PermissionsEnabled() const {
    EXPECT_EQ(copy->IsEnabled(), print->IsEnabled());
    EXPECT_EQ(copy->IsEnabled(), edit->IsEnabled());
    return copy->IsEnabled();
  }

  std::vector<wxSpinCtrl*> spins;  // width, height, top, bottom, left, right
  wxTextCtrl* author;
  wxTextCtrl* owner;
  wxTextCtrl* user;
  wxCheckBox* copy;
  wxCheckBox* print;
  wxCheckBox* edit;
};

struct ProxyControls {
  // The first text control is the address, then the port, the user and the password; the choice is
  // the proxy type.
  explicit ProxyControls(SettingProxy* page) {
    const auto texts = ChildrenOf<wxTextCtrl>(page);
    EXPECT_EQ(texts.size(), 4u);
    type = ChildrenOf<wxChoice>(page).at(0);
    address = texts.at(0);
    port = texts.at(1);
    user = texts.at(2);
    password = texts.at(3);
  }
  wxChoice* type;
  wxTextCtrl* address;
  wxTextCtrl* port;
  wxTextCtrl* user;
  wxTextCtrl* password;
};

class PreferenceTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { wxInitAllImageHandlers(); }
  // The user page file is removed whether it is a file or a directory, because the unwritable-file
  // test leaves a directory at that path.
  void SetUp() override {
    UseStagedInstallation();
    wxFileName::Mkdir(GetDocumentsDir(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const wxString user_page = GetPageFilePath(true);
    if (wxDirExists(user_page)) wxFileName::Rmdir(user_page);
    if (wxFileExists(user_page)) wxRemoveFile(user_page);
    TheDomainOption = new DomainOption(GetProductOptionPath());
    TheDomainOption->Load();
    TheDomainConfig = new DomainConfig(GetSettingsFilePath());
  }
  void TearDown() override {
    delete TheDomainOption;
    TheDomainOption = nullptr;
    delete TheDomainConfig;
    TheDomainConfig = nullptr;
    AppUtil::SetExePathForTesting(wxString());
  }

  // Opens Preferences as the main frame does and lets `act` work on its two pages while
  // it is up; closing it answers the modal loop.
  void OpenPreferences(const std::function<void(SettingProxy*, SettingPage*)>& act) {
    // The recorder answers the next modal dialog by running this lambda instead of showing it, and
    // the lambda returns Cancel. act is captured by reference, and the lambda runs inside
    // ShowPreferences while act is still alive.
    recorder_.QueueResponder([&act](wxDialog* dialog) {
      auto* preferences = dynamic_cast<PreferenceDialog*>(dialog);
      EXPECT_NE(preferences, nullptr);
      if (!preferences) return int(wxID_CANCEL);
      wxNotebook* notebook = preferences->GetNotebook();
      EXPECT_EQ(notebook->GetPageCount(), 2u);
      // The proxy page is page 0 and is selected on opening; the page settings are page 1.
      EXPECT_EQ(notebook->GetSelection(), 0);
      act(dynamic_cast<SettingProxy*>(notebook->GetPage(0)),
          dynamic_cast<SettingPage*>(notebook->GetPage(1)));
      return int(wxID_CANCEL);
    });
    EXPECT_EQ(PreferenceDialog::ShowPreferences(), wxID_CANCEL);
  }

  // Stores a page setting as an earlier run would have.
  static void Store(const PageSetting& setting) {
    TheDomainOption->SetPageSetting(setting);
    ASSERT_TRUE(TheDomainOption->SavePageSetting());
  }

  // A separate DomainOption reads the file back from disk, so the check covers what Save wrote and
  // not the global's in-memory copy.
  static PageSetting ReadBack() {
    DomainOption fresh(GetProductOptionPath());
    fresh.Load();
    return fresh.GetPageSetting();
  }

  static std::string UserPageFile() { return ReadFile(GetPageFilePath(true)); }

  // The messages shown after the Preferences dialog itself.
  std::vector<RecordedDialog> Messages() const {
    std::vector<RecordedDialog> messages;
    for (const RecordedDialog& dialog : recorder_.dialogs()) {
      if (dialog.class_name != "PreferenceDialog") messages.push_back(dialog);
    }
    return messages;
  }

  ModalDialogRecorder recorder_;
};

TEST_F(PreferenceTest, SaveWritesWhatAFreshReaderGetsBack) {
  PageSetting stored = TheDomainOption->GetPageSetting();
  stored.author_ = wxString::FromUTF8("Zoë");
  stored.owner_password_ = "Owner";
  stored.user_password_ = "User";
  // Permissions are stored as "allowed" while the boxes show "not allowed", so allow_copy_ = 0
  // shows as a checked Copy box.
  stored.allow_copy_ = 0;
  Store(stored);

  OpenPreferences([](SettingProxy*, SettingPage* page) {
    PageControls controls(page);
    // The stored width is unchanged from the shipped A4 595 x 842 with 40 on every side.
    EXPECT_EQ(controls.Numbers(), "595 842 40 40 40 40 ");
    // As the main frame opens it: page size and margins only.
    for (wxSpinCtrl* spin : controls.spins) EXPECT_TRUE(spin->IsEnabled());
    EXPECT_FALSE(controls.author->IsEnabled());
    EXPECT_FALSE(controls.owner->IsEnabled());
    EXPECT_FALSE(controls.user->IsEnabled());
    EXPECT_FALSE(controls.PermissionsEnabled());
    EXPECT_EQ(controls.author->GetValue(), wxString::FromUTF8("Zoë"));
    EXPECT_TRUE(controls.copy->GetValue());
    EXPECT_FALSE(controls.print->GetValue());

    controls.TypeNumbers({"612", "792", "36", "0", "18", "72"});
    ClickButton(page, ID_PAGE_SAVE);
  });

  EXPECT_TRUE(Messages().empty());
  const PageSetting read = ReadBack();
  EXPECT_EQ(read.width_, 612);
  EXPECT_EQ(read.height_, 792);
  EXPECT_EQ(read.top_, 36);
  EXPECT_EQ(read.bottom_, 0);
  EXPECT_EQ(read.left_, 18);
  EXPECT_EQ(read.right_, 72);
  // What was shown but could not be edited is stored as it was.
  EXPECT_EQ(read.author_, wxString::FromUTF8("Zoë"));
  EXPECT_EQ(read.owner_password_, "Owner");
  EXPECT_EQ(read.user_password_, "User");
  EXPECT_EQ(read.allow_copy_, 0);
  EXPECT_EQ(read.allow_print_, 1);
  EXPECT_EQ(read.allow_edit_, 1);
  // The page file stores numbers with two decimals, so 612 is written as "612.00".
  EXPECT_NE(UserPageFile().find("width=\"612.00\""), std::string::npos) << UserPageFile();
}

TEST_F(PreferenceTest, ResetThenSaveStoresA4AndNothingElse) {
  PageSetting stored = TheDomainOption->GetPageSetting();
  stored.width_ = 300;
  stored.author_ = "Author";
  stored.owner_password_ = "Owner";
  stored.user_password_ = "User";
  stored.allow_copy_ = stored.allow_print_ = stored.allow_edit_ = 0;
  Store(stored);

  OpenPreferences([](SettingProxy*, SettingPage* page) {
    PageControls controls(page);
    // An empty width and an out-of-range height, left unsaved, which Reset has to override.
    controls.TypeNumbers({"", "5000"});
    ClickButton(page, ID_PAGE_RESET);
    // Reset gives 595 x 841, not the 842 found in the shipped file.
    EXPECT_EQ(controls.Numbers(), "595 841 40 40 40 40 ");
    EXPECT_EQ(controls.author->GetValue() + controls.owner->GetValue() + controls.user->GetValue(),
              "");
    EXPECT_FALSE(controls.copy->GetValue() || controls.print->GetValue() ||
                 controls.edit->GetValue());
    EXPECT_FALSE(controls.PermissionsEnabled());
    ClickButton(page, ID_PAGE_SAVE);
  });

  EXPECT_TRUE(Messages().empty());
  wxXmlDocument document;
  ASSERT_TRUE(document.Load(GetPageFilePath(true)));
  // The root's first child holds size, margin and security as its first three children, in that
  // order.
  const wxXmlNode* size = document.GetRoot()->GetChildren()->GetChildren();
  const wxXmlNode* margin = size->GetNext();
  const wxXmlNode* security = margin->GetNext();
  EXPECT_EQ(size->GetAttribute("width"), "595.00");
  EXPECT_EQ(size->GetAttribute("height"), "841.00");
  for (const char* side : {"up", "down", "left", "right"}) {
    EXPECT_EQ(margin->GetAttribute(side), "40.00") << side;
  }
  for (const char* text : {"author", "owner", "user"}) {
    // The "missing" default tells an empty attribute apart from an absent one: each text attribute
    // must be present and empty.
    EXPECT_EQ(security->GetAttribute(text, "missing"), "") << text;
  }
  for (const char* permission : {"copy", "print", "edit"}) {
    EXPECT_EQ(security->GetAttribute(permission), "0") << permission;
  }
}

TEST_F(PreferenceTest, OwnerPasswordSwitchesThePermissionBoxes) {
  OpenPreferences([](SettingProxy*, SettingPage* page) {
    PageControls controls(page);
    // The fields become editable here; the boxes still follow whether an owner password is
    // present.
    page->EnableSecurity(true);
    EXPECT_TRUE(controls.owner->IsEnabled());
    EXPECT_FALSE(controls.PermissionsEnabled()) << "no owner password stored";
    // A single character is enough to switch the boxes on.
    controls.owner->SetValue("s");
    EXPECT_TRUE(controls.PermissionsEnabled());
    controls.owner->SetValue("se");
    EXPECT_TRUE(controls.PermissionsEnabled());
    controls.owner->SetValue(wxString());
    EXPECT_FALSE(controls.PermissionsEnabled());
    controls.owner->SetValue("again");
    EXPECT_TRUE(controls.PermissionsEnabled());
    // Reset empties the owner password, so the boxes go off again.
    ClickButton(page, ID_PAGE_RESET);
    EXPECT_FALSE(controls.PermissionsEnabled());
  });

  PageSetting stored = TheDomainOption->GetPageSetting();
  stored.owner_password_ = "Owner";
  Store(stored);
  // With an owner password stored, the boxes stay off until security is made editable, then follow
  // the field.
  OpenPreferences([](SettingProxy*, SettingPage* page) {
    PageControls controls(page);
    EXPECT_FALSE(controls.PermissionsEnabled()) << "security is not editable as opened";
    page->EnableSecurity(true);
    EXPECT_TRUE(controls.PermissionsEnabled());
    controls.owner->SetValue(wxString());
    EXPECT_FALSE(controls.PermissionsEnabled());
  });
}

// A stored user password without an owner password must not block every Save while the
// user cannot touch the passwords; once they can, the tips guide them.
TEST_F(PreferenceTest, PasswordTipsOnlyWhileThePasswordsCanBeEdited) {
  PageSetting stored = TheDomainOption->GetPageSetting();
  stored.user_password_ = "User";
  Store(stored);

  OpenPreferences([](SettingProxy*, SettingPage* page) {
    PageControls controls(page);
    // Only the width changes; Save passes although the stored user password has no owner password,
    // because the password fields are not editable.
    TypeInto(controls.spins[0], "600");
    ClickButton(page, ID_PAGE_SAVE);
  });
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(ReadBack().width_, 600);
  EXPECT_EQ(ReadBack().user_password_, "User");

  OpenPreferences([this](SettingProxy*, SettingPage* page) {
    PageControls controls(page);
    page->EnableSecurity(true);
    TypeInto(controls.spins[0], "610");
    ClickButton(page, ID_PAGE_SAVE);
    // ASSERT inside the lambda leaves only the lambda; the test's later checks still run.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].message,
              "Tip: if you set user password, you must also set owner password.");
    // The password tips use the toolkit's default caption, whereas the number messages use the
    // product name.
    EXPECT_EQ(Messages()[0].title, wxMessageBoxCaptionStr);
    // The refused Save wrote nothing, so the file still holds the 600 saved earlier.
    EXPECT_EQ(ReadBack().width_, 600) << "nothing stored";

    controls.owner->SetValue("Secret");
    controls.user->SetValue("Secret");
    ClickButton(page, ID_PAGE_SAVE);
    ASSERT_EQ(Messages().size(), 2u);
    EXPECT_EQ(Messages()[1].message, "Tip: User password must not be the same as owner password.");

    controls.user->SetValue("secret");
    ClickButton(page, ID_PAGE_SAVE);
    EXPECT_EQ(Messages().size(), 2u) << "letter case makes them different";
  });
  const PageSetting read = ReadBack();
  EXPECT_EQ(read.width_, 610);
  EXPECT_EQ(read.owner_password_, "Secret");
  EXPECT_EQ(read.user_password_, "secret");
}

// GTK commits a spin field's text when it loses the focus: an empty field becomes the
// minimum and numbers outside the range are clamped. Save must judge what was typed.
// (The field itself refuses letters, blanks and decimal points.)
TEST_F(PreferenceTest, SaveJudgesTheTypedTextNotWhatTheFieldMadeOfIt) {
  // The page file as it stands before any attempt; every refused Save must leave it byte for byte
  // the same.
  const std::string before = UserPageFile();
  const struct {
    std::vector<const char*> numbers;
    const char* message;
  } cases[] = {
      {{""}, "Width must be a whole number from 72 to 2380."},
      {{"-"}, "Width must be a whole number from 72 to 2380."},
      {{"595", "5000"}, "Height must be a whole number from 72 to 3364."},
      {{"71", "842"}, "Width must be a whole number from 72 to 2380."},
      {{"595", "842", "842"}, "Top margin must be a whole number from 0 to 841."},
      {{"595", "842", "40", "40", "-3"}, "Left margin must be a whole number from 0 to 595."},
      {{"595", "172", "51", "50", "40", "40"},
       "Top value add Bottom value can not bigger than 100."},
      {{"172", "172", "51", "50", "51", "50"},
       "Top value add Bottom value can not bigger than 100."},
      {{"172", "842", "40", "40", "50", "51"},
       "Left value add Right value can not bigger than 100."},
  };
  OpenPreferences([&](SettingProxy*, SettingPage* page) {
    PageControls controls(page);
    for (const auto& c : cases) {
      SCOPED_TRACE(c.message);
      // Cleared for each case, so a count of 1 means this Save raised exactly one message.
      recorder_.Clear();
      controls.TypeNumbers(c.numbers);
      for (size_t i = 0; i < c.numbers.size(); ++i) {
        // The field still shows the raw text, since TypeInto's commit has not replaced it in the
        // entry.
        EXPECT_EQ(controls.spins[i]->GetTextValue(), c.numbers[i]) << "the field keeps the text";
      }
      ClickButton(page, ID_PAGE_SAVE);
      ASSERT_EQ(recorder_.count(), 1);
      EXPECT_EQ(recorder_.LastMessage(), c.message);
      EXPECT_EQ(recorder_.dialogs()[0].title, GetProductName());
      EXPECT_EQ(UserPageFile(), before) << "nothing stored";
      // The global's width is unchanged, so a refused Save applies nothing even in memory.
      EXPECT_EQ(TheDomainOption->GetPageSetting().width_, 595);
    }
    // Corrected, the arrows work from the last good value and Save stores it.
    recorder_.Clear();
    controls.TypeNumbers({"600", "800", "40", "40", "40", "40"});
    // GetValue returns the committed 600, so the arrow step gives 601 and not a step from some
    // earlier bad text.
    controls.spins[0]->SetValue(controls.spins[0]->GetValue() + 1);
    EXPECT_EQ(controls.spins[0]->GetTextValue(), "601");
    ClickButton(page, ID_PAGE_SAVE);
    EXPECT_EQ(recorder_.count(), 0);
  });
  EXPECT_EQ(ReadBack().width_, 601);
  EXPECT_EQ(ReadBack().height_, 800);
}

TEST_F(PreferenceTest, UnwritablePageFileIsReportedAndTheValuesStayInEffect) {
  // A directory at the file's path makes the write fail.
  wxRemoveFile(GetPageFilePath(true));
  ASSERT_TRUE(wxFileName::Mkdir(GetPageFilePath(true)));
  OpenPreferences([](SettingProxy*, SettingPage* page) {
    TypeInto(PageControls(page).spins[0], "700");
    ClickButton(page, ID_PAGE_SAVE);
  });
  const auto messages = Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message,
            "The page settings could not be saved to " + GetPageFilePath(true) + ".");
  EXPECT_EQ(messages[0].title, GetProductName());
  // The new width is in effect in memory although it could not be written.
  EXPECT_EQ(TheDomainOption->GetPageSetting().width_, 700);
}

TEST_F(PreferenceTest, ProxyPageStoresWhatWasTypedAndNeverShowsCredentialsAgain) {
  OpenPreferences([](SettingProxy* proxy, SettingPage*) {
    ProxyControls controls(proxy);
    EXPECT_EQ(controls.type->GetCount(), 1u);
    EXPECT_EQ(controls.type->GetStringSelection(), "HTTP");
    EXPECT_TRUE(controls.password->HasFlag(wxTE_PASSWORD));
    EXPECT_EQ(controls.address->GetValue() + controls.port->GetValue(), "");
    // Blanks and a port that is not a number are stored exactly as typed, with no check.
    controls.address->SetValue(" proxy.example.org ");
    controls.port->SetValue("80 80x");
    controls.user->SetValue("bob");
    controls.password->SetValue(wxString::FromUTF8("pässword"));
    ClickButton(proxy, ID_PAGE_SAVE);
  });
  ProxySetting saved = TheDomainConfig->GetProxySetting();
  EXPECT_EQ(saved.type_, "");
  EXPECT_EQ(saved.address_, " proxy.example.org ");
  EXPECT_EQ(saved.port_, "80 80x");
  EXPECT_EQ(saved.user_, "bob");
  EXPECT_EQ(saved.password_, wxString::FromUTF8("pässword"));
  EXPECT_TRUE(Messages().empty());

  // Reopened: address and port as saved, the credentials empty; saving again without
  // retyping them stores them empty.
  OpenPreferences([](SettingProxy* proxy, SettingPage*) {
    ProxyControls controls(proxy);
    EXPECT_EQ(controls.address->GetValue(), " proxy.example.org ");
    EXPECT_EQ(controls.port->GetValue(), "80 80x");
    // The user name and password are not filled back in when the page is reopened.
    EXPECT_EQ(controls.user->GetValue(), "");
    EXPECT_EQ(controls.password->GetValue(), "");
    ClickButton(proxy, ID_PAGE_SAVE);
  });
  saved = TheDomainConfig->GetProxySetting();
  EXPECT_EQ(saved.address_, " proxy.example.org ");
  EXPECT_EQ(saved.user_ + saved.password_, "");

  // Reset without Save changes nothing; Reset then Save empties everything.
  OpenPreferences([](SettingProxy* proxy, SettingPage*) {
    ClickButton(proxy, ID_PAGE_RESET);
    ProxyControls controls(proxy);
    EXPECT_EQ(controls.address->GetValue() + controls.port->GetValue(), "");
    EXPECT_EQ(controls.type->GetStringSelection(), "HTTP");
  });
  // Reset alone only clears the fields; closing without Save leaves the stored port.
  EXPECT_EQ(TheDomainConfig->GetProxySetting().port_, "80 80x");
  OpenPreferences([](SettingProxy* proxy, SettingPage*) {
    ClickButton(proxy, ID_PAGE_RESET);
    ClickButton(proxy, ID_PAGE_SAVE);
  });
  saved = TheDomainConfig->GetProxySetting();
  EXPECT_EQ(saved.address_ + saved.port_ + saved.user_ + saved.password_, "");
}

// Shown for real, in English and in a longer language: every control of both pages lies
// inside the dialog. The screenshots are kept beside the test for a look.
// Escape closes the dialog as its close box does, whichever page or field has the focus.
TEST_F(PreferenceTest, EscapeClosesTheDialogAsItsCloseBoxDoes) {
  int close_box = 0;
  // wxID_NONE has the recorder show the dialog for real; closing it with Close acts as its close
  // box does, and the return value is the reference for the Escape runs.
  recorder_.QueueResponder([](wxDialog* dialog) {
    dialog->CallAfter([dialog] { dialog->Close(); });
    return int(wxID_NONE);  // shown for real
  });
  close_box = PreferenceDialog::ShowPreferences();
  EXPECT_EQ(close_box, wxID_CANCEL);
  for (int page : {0, 1}) {
    SCOPED_TRACE(page);
    // Selects the page before it is shown, then focuses the page's first text field once the loop
    // is running.
    recorder_.QueueResponder([page](wxDialog* dialog) {
      auto* preferences = dynamic_cast<PreferenceDialog*>(dialog);
      preferences->GetNotebook()->SetSelection(page);
      dialog->CallAfter([preferences, page] {
        wxWindow* field = ChildrenOf<wxTextCtrl>(preferences->GetNotebook()->GetPage(page)).at(0);
        field->SetFocus();
      });
      return int(wxID_NONE);
    });
    // Escape must give the same return code as the close box, whichever page is selected.
    EXPECT_EQ(ShowAndPressEscape([] { return PreferenceDialog::ShowPreferences(); }), close_box);
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PreferenceTest, EveryControlFitsInTheDialog) {
  // Kept outside the loop so the German catalogue stays active through the whole "de" pass.
  std::unique_ptr<TestCatalogue> german;
  for (const char* language : {"en", "de"}) {
    SCOPED_TRACE(language);
    if (std::string(language) == "de") {
      german = std::make_unique<TestCatalogue>(
          wxGetHomeDir() + "/catalogue",
          TestCatalogue::Entries{
              {"Proxy Setting", "Proxy-Einstellungen"},
              {"Page Setting", "Seiteneinstellungen"},
              {"Page Size(A4 Default)", "Seitengröße (Standard A4)"},
              {"Document Margins(pixels)", "Dokumentränder (Pixel)"},
              {"Document Description", "Dokumentbeschreibung"},
              {"Document Security", "Dokumentsicherheit"},
              {"Width:", "Breite:"},
              {"Height:", "Höhe:"},
              {"Pixels", "Pixel"},
              {"Top:", "Oben:"},
              {"Bottom:", "Unten:"},
              {"Left:", "Links:"},
              {"Right:", "Rechts:"},
              {"Author:", "Autor:"},
              {"Owner Password:", "Besitzerkennwort:"},
              {"User Password:", "Benutzerkennwort:"},
              {"Permission(not allowed):", "Berechtigungen (nicht erlaubt):"},
              {"Copy", "Kopieren"},
              {"Print", "Drucken"},
              {"Edit", "Bearbeiten"},
              {"Save", "Speichern"},
              {"Reset", "Zurücksetzen"},
              {"Proxy type:", "Proxy-Typ:"},
              {"Proxy Address:", "Proxy-Adresse:"},
              {"Proxy Port:", "Proxy-Port:"},
              {"User Name:", "Benutzername:"},
              {"Password:", "Kennwort:"},
          });
      ASSERT_TRUE(german->IsActive());
    }
    OpenPreferences([&](SettingProxy* proxy, SettingPage*) {
      // The proxy page's top-level parent is the Preferences dialog, which is shown non-modally
      // here while the recorder keeps the modal call waiting.
      auto* preferences = dynamic_cast<PreferenceDialog*>(wxGetTopLevelParent(proxy));
      ASSERT_NE(preferences, nullptr);
      wxDialog* dialog = preferences;
      dialog->Show();
      wxNotebook* notebook = preferences->GetNotebook();
      for (size_t index = 0; index < notebook->GetPageCount(); ++index) {
        notebook->SetSelection(index);
        wxWindow* page = notebook->GetPage(index);
        // Waits until the selected page is actually on the screen, then pumps events for another
        // 300 ms so the layout can settle.
        ASSERT_TRUE(WaitUntil([&] { return page->IsShownOnScreen(); }));
        WaitUntil([] { return false; }, 300);
        // The dialog's client area in screen coordinates, which the page must lie within.
        const wxRect client(dialog->ClientToScreen(wxPoint(0, 0)), dialog->GetClientSize());
        const wxRect page_rect = page->GetScreenRect();
        EXPECT_TRUE(client.Contains(page_rect));
        for (wxWindow* child : page->GetChildren()) {
          const wxRect rect = child->GetScreenRect();
          // A width of zero would mean a control that was laid out to nothing.
          EXPECT_GT(rect.width, 0);
          EXPECT_TRUE(page_rect.Contains(rect))
              << child->GetClassInfo()->GetClassName() << " " << child->GetLabel();
        }
        // One screenshot per language and page, for example preferences-de-1.png.
        GrabScreen(dialog->GetScreenRect())
            .SaveFile(wxString::Format("preferences-%s-%zu.png", language, index),
                      wxBITMAP_TYPE_PNG);
      }
      // Hidden again before the lambda returns Cancel to the modal call.
      dialog->Hide();
    });
  }
}

}  // namespace
