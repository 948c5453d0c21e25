// The output panel, built from the theme of the build tree and wired to the file list as
// the main window wires them: its state through every notification sequence, Start and
// Stop, the radio buttons, Browse and Open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <gtk/gtk.h>

#include <wx/dirdlg.h>
#include <wx/filename.h>

#include <common/product_info.h>

#include <domain/convert_state.h>
#include <domain/language_setting.h>
#include <domain/language_util.h>
#include <domain/value_table.h>
#include <window/notify_code.h>

#include "list_test_support.h"
#include "test_catalogue.h"

namespace {

using Names = std::vector<std::string>;

// Builds the themed layout, the only path on which output_ exists, so every test here depends on
// UsesTheme returning true.
class OutputWindowTest : public ListFixture {
 protected:
  bool UsesTheme() const override { return true; }

  void SetUp() override {
    ListFixture::SetUp();
    // Attached after ListFixture::SetUp, so the panel notifies both the list and sent_. sent_
    // therefore sees only the panel's codes, while codes_ sees the list's.
    output_->Attach(&sent_);
  }

  // Notifications as the file list sends them.
  void Send(const std::vector<int>& codes) {
    // A fresh subject with only the panel attached stands in for the list. The codes reach the
    // panel in order, each with a null argument, while neither the real list nor codes_ sees them.
    GvuSubject list;
    list.Attach(output_);
    for (int code : codes) {
      list.SetCode(code);
      list.Notify(nullptr);
    }
  }

  // The command event goes to the button's own handler with the button as its event object, as a
  // real click would emit it, so it reaches the panel's handlers without the pointer.
  static void Click(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }

  // The skinned radio is driven by a left mouse press rather than a command event, so a press at
  // (2, 2), inside the control, is sent.
  static void ClickRadio(PnRadioButton* radio) {
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(radio);
    down.SetPosition(wxPoint(2, 2));
    radio->GetEventHandler()->ProcessEvent(down);
  }

  // Start shown, Start enabled, Stop shown, Stop enabled (also while hidden), radios
  // enabled, Browse enabled.
  std::string State() const {
    // Each flag gives its letter when on and '-' when off, six characters in a fixed order. For
    // example, idle is "Ss-trb": Start shown and enabled, Stop hidden but enabled, radios and
    // Browse enabled. IsThisEnabled reads each window's own flag, which is why a hidden Stop can
    // still report 't'.
    auto flag = [](bool on, char c) { return on ? c : '-'; };
    return {flag(output_->GetStartButton()->IsShown(), 'S'),
            flag(output_->GetStartButton()->IsThisEnabled(), 's'),
            flag(output_->GetStopButton()->IsShown(), 'T'),
            flag(output_->GetStopButton()->IsThisEnabled(), 't'),
            flag(output_->GetSourceRadio()->IsThisEnabled() &&
                     output_->GetCustomRadio()->IsThisEnabled(),
                 'r'),
            flag(output_->GetBrowseButton()->IsThisEnabled(), 'b')};
  }

  CodeRecorder sent_;  // what the panel sends
};

// The folder text comes from the VALUE_OUTPUT_DIR that ListFixture set, and the custom radio from
// VALUE_SAVE_IN_SOURCE_DIR "0". The merge box is hidden because SetUp called ShowMerge(false). The
// Start bitmap must match the button's size.
TEST_F(OutputWindowTest, StartsIdleWithTheSavedFolder) {
  EXPECT_EQ(output_->GetFolderText()->GetValue(), Temp("out"));
  EXPECT_TRUE(output_->GetCustomRadio()->IsChecked());
  EXPECT_FALSE(output_->GetSourceRadio()->IsChecked());
  EXPECT_TRUE(output_->GetFolderText()->IsThisEnabled());
  EXPECT_EQ(State(), "Ss-trb");
  EXPECT_FALSE(output_->GetMergeBox()->IsShown());
  EXPECT_EQ(TheValueTable[VALUE_MERGE], "0");
  EXPECT_EQ(TheValueTable[VALUE_MERGE_AVAILABLE], "0");
  // The labels keep their blanks.
  EXPECT_EQ(output_->GetStartButton()->GetLabel(), "Start ");
  EXPECT_EQ(output_->GetStopButton()->GetLabel(), "Stop  ");
  EXPECT_EQ(output_->GetSourceRadio()->GetLabel(), "Save target file(s) in source folder");
  const wxBitmap start = output_->GetStartBitmap();
  ASSERT_TRUE(start.IsOk());
  EXPECT_EQ(start.GetSize(), output_->GetStartButton()->GetSize());
}

// The catalogue is active only inside the block. Once it ends, Relabel must return the English
// label and the original width, so the labels and Start's size are recomputed on each call.
TEST_F(OutputWindowTest, RelabelTakesTheCurrentLanguage) {
  const int start_width = output_->GetStartButton()->GetSize().x;
  {
    TestCatalogue german(Temp("lang"), {{"Start ", "Konvertieren "},
                                        {"Customize", "Eigener Ordner"},
                                        {"Output Folder", "Zielordner"}});
    ASSERT_TRUE(german.IsActive());
    output_->Relabel();
    EXPECT_EQ(output_->GetStartButton()->GetLabel(), "Konvertieren ");
    EXPECT_EQ(output_->GetCustomRadio()->GetLabel(), "Eigener Ordner");
    EXPECT_GT(output_->GetStartButton()->GetSize().x, start_width);
    // Start still ends 20 pixels before the panel's right edge.
    EXPECT_EQ(output_->GetStartButton()->GetRect().GetRight() + 1 + 20, output_->GetSize().x);
  }
  output_->Relabel();
  EXPECT_EQ(output_->GetStartButton()->GetLabel(), "Start ");
  EXPECT_EQ(output_->GetStartButton()->GetSize().x, start_width);
}

// Each of the six controls must lie inside the panel, and each of the 15 pairs must not intersect.
TEST_F(OutputWindowTest, ControlsSitInsideThePanelWithoutOverlapping) {
  const wxRect panel(output_->GetSize());
  const std::vector<wxWindow*> controls = {output_->GetSourceRadio(), output_->GetCustomRadio(),
                                           output_->GetFolderText(),  output_->GetBrowseButton(),
                                           output_->GetOpenButton(),  output_->GetStartButton()};
  for (size_t i = 0; i < controls.size(); ++i) {
    const wxRect rect = controls[i]->GetRect();
    EXPECT_TRUE(panel.Contains(rect)) << i;
    for (size_t j = i + 1; j < controls.size(); ++j)
      EXPECT_FALSE(rect.Intersects(controls[j]->GetRect())) << i << " " << j;
  }
  // Stop takes Start's place: the same top and the same right edge.
  const wxRect start = output_->GetStartButton()->GetRect();
  const wxRect stop = output_->GetStopButton()->GetRect();
  EXPECT_EQ(stop.y, start.y);
  EXPECT_EQ(stop.GetRight(), start.GetRight());
  const wxRect custom = output_->GetCustomRadio()->GetRect();
  const wxRect field = output_->GetFolderText()->GetRect();
  // wxRect::GetRight is the last pixel inside, so right + 1 + 10 means a 10-pixel gap: the radio,
  // the field and Browse are spaced 10 pixels apart.
  EXPECT_EQ(field.x, custom.GetRight() + 1 + 10);
  EXPECT_EQ(field.GetRight() + 1 + 10, output_->GetBrowseButton()->GetPosition().x);
}

// Start and Stop share their place, not their width: in every language the one shown
// ends where the layout ends Start, inside the panel and clear of every other control.
TEST_F(OutputWindowTest, StartAndStopFitThePanelInEveryLanguage) {
  const wxRect panel(output_->GetClientSize());
  for (const LanguageChoice& language : kLanguageChoices) {
    SCOPED_TRACE(language.code);
    // Every non-English language must translate Stop. A missing catalogue would otherwise pass the
    // layout checks using the short English labels.
    LanguageUtil::SetLanguage(language.number, nullptr);
    output_->Relabel();
    if (language.number != kLanguageEnglish) {
      EXPECT_NE(output_->GetStopButton()->GetLabel(), "Stop  ") << "no catalogue";
    }
    // Stop is shown first, then Start, so both are checked in each language. Only shown children
    // are compared pairwise, since the hidden button of the two shares the other's place.
    for (int code : {NOTIFY_SHOW_STOP_BUTTON, NOTIFY_SHOW_START_BUTTON}) {
      Send({code});
      PnWordButton* shown =
          code == NOTIFY_SHOW_START_BUTTON ? output_->GetStartButton() : output_->GetStopButton();
      SCOPED_TRACE(Utf8(shown->GetLabel()));
      ASSERT_TRUE(shown->IsShown());
      EXPECT_EQ(shown->GetRect().GetRight() + 1 + 20, panel.width);
      std::vector<wxWindow*> controls;
      for (wxWindow* child : output_->GetChildren()) {
        if (child->IsShown()) controls.push_back(child);
      }
      for (size_t i = 0; i < controls.size(); ++i) {
        const wxRect rect = controls[i]->GetRect();
        EXPECT_TRUE(panel.Contains(rect)) << Utf8(controls[i]->GetLabel());
        for (size_t j = i + 1; j < controls.size(); ++j) {
          EXPECT_FALSE(rect.Intersects(controls[j]->GetRect()))
              << Utf8(controls[i]->GetLabel()) << " / " << Utf8(controls[j]->GetLabel());
        }
      }
      // Only the Italian Stop layout is saved for a person to look at. The result is not checked,
      // so a failed capture does not fail the test.
      if (language.number == kLanguageItalian && code == NOTIFY_SHOW_STOP_BUTTON) {
        SaveScreenshot(wxString(QBX_TEST_OUTPUT_DIR) + "/output_panel_stop_it.png");
      }
    }
  }
  // Restores English so that later tests in the process see the English labels.
  LanguageUtil::SetLanguage(kLanguageEnglish, nullptr);
  output_->Relabel();
}

// The field narrows as the labels beside it grow (German, Italian): a long path keeps
// its end in view, the folder's own name, and the tooltip gives the whole path.
TEST_F(OutputWindowTest, ALongOutputFolderShowsItsEnd) {
  const wxString folder =
      Temp("a rather long folder name/another long folder name/Kestrova Quillbox");
  ASSERT_TRUE(wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL));
  wxTextCtrl* field = output_->GetFolderText();
  GtkEntry* entry = GTK_ENTRY(field->GetHandle());
  // Pixels of the text left of the field's start and right of its end.
  const auto hidden = [&]() -> std::pair<int, int> {
    // Pumps first so GTK has laid out and scrolled the entry after the change. scroll-offset is
    // the number of pixels cut off on the left. The text width minus the offset minus the visible
    // width is what remains past the right edge: text 500, offset 200 and visible 300 give 0, the
    // end just in view.
    Pump();
    int offset = 0;
    g_object_get(entry, "scroll-offset", &offset, nullptr);
    int text_width = 0;
    pango_layout_get_pixel_size(gtk_entry_get_layout(entry), &text_width, nullptr);
    GdkRectangle area = {};
    gtk_entry_get_text_area(entry, &area);
    return {offset, text_width - offset - area.width};
  };
  // Chosen once before the loop; each Relabel must keep the value and the tooltip and leave the
  // end of the path in view.
  output_->ChooseOutputFolder(folder);
  for (const int language : {kLanguageGerman, kLanguageItalian, kLanguageEnglish}) {
    SCOPED_TRACE(language);
    LanguageUtil::SetLanguage(language, nullptr);
    output_->Relabel();
    EXPECT_EQ(field->GetValue(), folder);
    EXPECT_EQ(field->GetToolTipText(), folder);
    const auto [left, right] = hidden();
    // left > 0 in every language, English included, shows the path is wider than the field;
    // otherwise the check on the right side would prove nothing.
    EXPECT_GT(left, 0) << "the path fits: the test shows nothing";
    EXPECT_LE(right, 0) << "the end of the path is cut off";
    if (language == kLanguageGerman) {
      SaveScreenshot(wxString(QBX_TEST_OUTPUT_DIR) + "/output_panel_long_folder_de.png");
    }
  }
  // A short path shows whole, from its start.
  output_->ChooseOutputFolder(Temp("out"));
  EXPECT_EQ(hidden().first, 0);
  EXPECT_EQ(field->GetToolTipText(), Temp("out"));
}

// Each case returns to idle, clicks its radio, sends its codes and compares State. "adding during
// a conversion" gives "--T---": only Stop shown, and it is disabled. With the source radio
// checked, Browse stays off after a conversion ("Ss-tr-"). Padding to six characters with '-'
// covers a shorter expected string.
TEST_F(OutputWindowTest, EachNotificationSequence) {
  const struct {
    const char* name;
    bool source_checked;
    std::vector<int> codes;
    const char* state;
  } cases[] = {
      {"idle", false, {}, "Ss-trb"},
      {"converting", false, {NOTIFY_SHOW_STOP_BUTTON, NOTIFY_CONVERT_BEGIN}, "-sTt--"},
      {"converted",
       false,
       {NOTIFY_SHOW_STOP_BUTTON, NOTIFY_CONVERT_BEGIN, NOTIFY_SHOW_START_BUTTON,
        NOTIFY_CONVERT_END},
       "Ss-trb"},
      {"converted with source folders",
       true,
       {NOTIFY_SHOW_STOP_BUTTON, NOTIFY_CONVERT_BEGIN, NOTIFY_SHOW_START_BUTTON,
        NOTIFY_CONVERT_END},
       "Ss-tr-"},
      {"adding", false, {NOTIFY_ADD_BEGIN}, "S----b"},
      {"added", false, {NOTIFY_ADD_BEGIN, NOTIFY_ADD_END}, "Ss-trb"},
      {"adding during a conversion",
       false,
       {NOTIFY_SHOW_STOP_BUTTON, NOTIFY_CONVERT_BEGIN, NOTIFY_ADD_BEGIN},
       "--T---"},
      {"add begins and ends during a conversion: nothing is re-enabled",
       false,
       {NOTIFY_SHOW_STOP_BUTTON, NOTIFY_CONVERT_BEGIN, NOTIFY_ADD_BEGIN, NOTIFY_ADD_END},
       "-sTt--"},
      {"codes it does not know",
       false,
       {NOTIFY_CONVERT_ALL, NOTIFY_DELETE_SELECTED, NOTIFY_PREFERENCE, 99},
       "Ss-trb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The three ending codes return the panel to idle whatever the previous case left.
    Send({NOTIFY_SHOW_START_BUTTON, NOTIFY_CONVERT_END, NOTIFY_ADD_END});  // back to idle
    ClickRadio(c.source_checked ? output_->GetSourceRadio() : output_->GetCustomRadio());
    Send(c.codes);
    std::string expected = c.state;
    expected.resize(6, '-');
    EXPECT_EQ(State(), expected);
  }
  // None of these sequences makes the panel send anything.
  EXPECT_TRUE(sent_.codes.empty());
}

// Stop moves TheConvertState to CONVERT_STOP_REQUESTED and disables itself. Neither an add nor the
// conversion's end enables Stop again ("Ss--rb"); only the next NOTIFY_CONVERT_BEGIN does.
TEST_F(OutputWindowTest, StopAsksOnceAndStartComesBackAtTheEnd) {
  TheConvertState = CONVERT_RUNNING;
  Send({NOTIFY_SHOW_STOP_BUTTON, NOTIFY_CONVERT_BEGIN});
  Click(output_->GetStopButton());
  EXPECT_EQ(TheConvertState.load(), CONVERT_STOP_REQUESTED);
  EXPECT_EQ(State(), "-sT---");
  // An add meanwhile does not give Stop back.
  Send({NOTIFY_ADD_BEGIN, NOTIFY_ADD_END});
  EXPECT_EQ(State(), "-sT---");
  Send({NOTIFY_SHOW_START_BUTTON, NOTIFY_CONVERT_END});
  EXPECT_EQ(State(), "Ss--rb");
  // The next batch shows an enabled Stop again.
  Send({NOTIFY_SHOW_STOP_BUTTON, NOTIFY_CONVERT_BEGIN});
  EXPECT_EQ(State(), "-sTt--");
  EXPECT_TRUE(sent_.codes.empty());
}

// On an empty list Start still sends NOTIFY_CONVERT_ALL, but the list starts no task. With two
// rows the converter receives both, and the list's end notifications bring the panel back to idle.
TEST_F(OutputWindowTest, StartConvertsEveryRowOfTheList) {
  Click(output_->GetStartButton());
  EXPECT_EQ(sent_.codes, std::vector<int>{NOTIFY_CONVERT_ALL});
  EXPECT_FALSE(list_->IsTaskRunning());  // an empty list converts nothing
  AddRowsOf({Book("a.epub"), Book("b.epub")});
  Click(output_->GetStartButton());
  EXPECT_EQ(State(), "-sTt--");
  ASSERT_TRUE(WaitIdle());
  EXPECT_EQ(converter_.LastBatch().size(), 2u);
  EXPECT_EQ(State(), "Ss-trb");
}

// The source radio writes "1" to VALUE_SAVE_IN_SOURCE_DIR and disables the field and Browse; the
// custom radio writes "0" and enables them. NOTIFY_USE_CUSTOM_FOLDER from the list forces the
// custom side.
TEST_F(OutputWindowTest, TheRadioButtonsChooseWhereFilesGo) {
  ClickRadio(output_->GetSourceRadio());
  EXPECT_TRUE(output_->GetSourceRadio()->IsChecked());
  EXPECT_FALSE(output_->GetCustomRadio()->IsChecked());
  EXPECT_EQ(TheValueTable[VALUE_SAVE_IN_SOURCE_DIR], "1");
  EXPECT_FALSE(output_->GetBrowseButton()->IsThisEnabled());
  EXPECT_FALSE(output_->GetFolderText()->IsThisEnabled());

  ClickRadio(output_->GetCustomRadio());
  EXPECT_TRUE(output_->GetCustomRadio()->IsChecked());
  EXPECT_EQ(TheValueTable[VALUE_SAVE_IN_SOURCE_DIR], "0");
  EXPECT_TRUE(output_->GetBrowseButton()->IsThisEnabled());
  EXPECT_TRUE(output_->GetFolderText()->IsThisEnabled());

  // The list asks for the chosen folder (before a merged conversion).
  ClickRadio(output_->GetSourceRadio());
  Send({NOTIFY_USE_CUSTOM_FOLDER});
  EXPECT_TRUE(output_->GetCustomRadio()->IsChecked());
  EXPECT_FALSE(output_->GetSourceRadio()->IsChecked());
  EXPECT_EQ(TheValueTable[VALUE_SAVE_IN_SOURCE_DIR], "0");
  EXPECT_TRUE(output_->GetBrowseButton()->IsThisEnabled());
  EXPECT_TRUE(output_->GetFolderText()->IsThisEnabled());
}

// Cancelling the folder dialog leaves the field as it was. ChooseOutputFolder takes a chosen path.
TEST_F(OutputWindowTest, BrowseTakesOnlyAWritableFolder) {
  dialogs_.QueueResponder([&](wxDialog* dialog) {
    auto* folders = dynamic_cast<wxDirDialog*>(dialog);
    EXPECT_NE(folders, nullptr);
    if (folders != nullptr) {
      EXPECT_EQ(folders->GetMessage(), "Select a output folder");
    }
    return int(wxID_CANCEL);
  });
  Click(output_->GetBrowseButton());
  EXPECT_EQ(dialogs_.count(), 1);
  EXPECT_EQ(output_->GetFolderText()->GetValue(), Temp("out"));

  wxFileName::Mkdir(Temp("chosen"), 0777, wxPATH_MKDIR_FULL);
  output_->ChooseOutputFolder(Temp("chosen"));
  EXPECT_EQ(output_->GetFolderText()->GetValue(), Temp("chosen"));
  EXPECT_EQ(TheValueTable[VALUE_OUTPUT_DIR], Temp("chosen"));

  wxFileName::Mkdir(Temp("locked"), 0555, wxPATH_MKDIR_FULL);
  std::vector<wxString> refused = {Temp("missing"), Book("a-file.txt")};
  // Root can write to a 0555 folder, so that case is refused only when it really is unwritable. A
  // missing path and a plain file are always refused, and neither the value table nor the field
  // changes.
  if (!wxIsWritable(Temp("locked"))) refused.push_back(Temp("locked"));  // not as root
  for (const wxString& folder : refused) {
    SCOPED_TRACE(Utf8(folder));
    dialogs_.Clear();
    output_->ChooseOutputFolder(folder);
    EXPECT_EQ(Messages(), Names{"The folder is unwritable, please choose another one!"});
    EXPECT_EQ(TheValueTable[VALUE_OUTPUT_DIR], Temp("chosen"));
    EXPECT_EQ(output_->GetFolderText()->GetValue(), Temp("chosen"));
  }
}

// The conversions' work folder, and every folder inside it however it is named, is no
// output folder; its neighbours are.
TEST_F(OutputWindowTest, BrowseRefusesTheWorkFolder) {
  // The third argument 1 overwrites any existing value.
  setenv("XDG_DOCUMENTS_DIR", Temp("Documents").utf8_str(), 1);
  const wxString work = GetWorkDir();
  ASSERT_TRUE(wxFileName::Mkdir(work + "/inner/deeper", 0777, wxPATH_MKDIR_FULL));
  ASSERT_EQ(symlink(work.utf8_str(), Temp("link-to-work").utf8_str()), 0);
  output_->ChooseOutputFolder(Temp("out"));
  // A trailing slash, nested folders, a ".." that stays inside, a symlink and a path through that
  // symlink must all be refused, so the check has to resolve paths rather than compare their text.
  for (const wxString& folder :
       {work, work + "/", work + "/inner", work + "/inner/deeper", work + "/inner/..",
        Temp("link-to-work"), Temp("link-to-work/inner")}) {
    SCOPED_TRACE(Utf8(folder));
    dialogs_.Clear();
    output_->ChooseOutputFolder(folder);
    EXPECT_EQ(
        Messages(),
        Names{"This folder is for the program's temporary files, please choose another one!"});
    EXPECT_EQ(TheValueTable[VALUE_OUTPUT_DIR], Temp("out"));
    EXPECT_EQ(output_->GetFolderText()->GetValue(), Temp("out"));
  }
  // The user folder itself, its Log folder and the documents folder must be accepted, each with no
  // message.
  for (const wxString& folder : {GetUserDir(), GetUserDir() + "/Log", Temp("Documents")}) {
    SCOPED_TRACE(Utf8(folder));
    wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
    dialogs_.Clear();
    output_->ChooseOutputFolder(folder);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(TheValueTable[VALUE_OUTPUT_DIR], folder);
  }
  unsetenv("XDG_DOCUMENTS_DIR");
}

// With the custom folder, Open hands the field's text to the launcher. A file, a missing path and
// an empty field each give a single "doesn't exist" message with no icon (style & wxICON_MASK
// equals wxICON_NONE). With the source radio, the panel sends NOTIFY_OPEN_SOURCE_FOLDER instead,
// and the list opens the folder of the lowest selected row: row 0, "one", out of {1, 0}.
TEST_F(OutputWindowTest, OpenShowsAFolderOnly) {
  Click(output_->GetOpenButton());
  EXPECT_EQ(launcher_.opened, std::vector<wxString>{Temp("out")});

  // A file where the folder was, or nothing at all: the folder does not exist.
  for (const wxString& text : {Book("not-a-folder.pdf"), Temp("gone"), wxString()}) {
    SCOPED_TRACE(Utf8(text));
    launcher_.opened.clear();
    dialogs_.Clear();
    output_->GetFolderText()->SetValue(text);
    Click(output_->GetOpenButton());
    EXPECT_TRUE(launcher_.opened.empty());
    ASSERT_EQ(dialogs_.count(), 1);
    EXPECT_EQ(Utf8(dialogs_.dialogs()[0].message), "Output directory doesn't exist.");
    EXPECT_EQ(dialogs_.dialogs()[0].style & wxICON_MASK, wxICON_NONE);
  }

  // With each book's own folder, the list opens the lowest selected row's folder.
  AddRowsOf({Book("one/a.epub"), Book("two/b.epub")});
  ClickRadio(output_->GetSourceRadio());
  dialogs_.Clear();
  Click(output_->GetOpenButton());
  EXPECT_EQ(sent_.codes, std::vector<int>{NOTIFY_OPEN_SOURCE_FOLDER});
  EXPECT_EQ(Messages(), Names{"No item selected!"});
  SelectRows({1, 0});
  launcher_.opened.clear();
  Click(output_->GetOpenButton());
  EXPECT_EQ(launcher_.opened, std::vector<wxString>{Temp("one")});
}

// SetMergeAvailable writes "0" or "1" to VALUE_MERGE_AVAILABLE. Checking the box writes
// VALUE_MERGE "1" and forces the custom radio with VALUE_SAVE_IN_SOURCE_DIR "0"; unchecking writes
// VALUE_MERGE "0". Availability is turned off again at the end.
TEST_F(OutputWindowTest, TheMergeBoxIsNeverOffered) {
  output_->SetMergeAvailable(false);
  EXPECT_FALSE(output_->GetMergeBox()->IsThisEnabled());
  EXPECT_EQ(TheValueTable[VALUE_MERGE_AVAILABLE], "0");
  output_->SetMergeAvailable(true);
  EXPECT_EQ(TheValueTable[VALUE_MERGE_AVAILABLE], "1");
  // Checking it asks for the chosen folder.
  ClickRadio(output_->GetSourceRadio());
  wxCommandEvent checked(EVT_PN_CHECK_BOX_CLICKED, output_->GetMergeBox()->GetId());
  checked.SetInt(1);
  output_->GetMergeBox()->GetEventHandler()->ProcessEvent(checked);
  EXPECT_EQ(TheValueTable[VALUE_MERGE], "1");
  EXPECT_TRUE(output_->GetCustomRadio()->IsChecked());
  EXPECT_EQ(TheValueTable[VALUE_SAVE_IN_SOURCE_DIR], "0");
  checked.SetInt(0);
  output_->GetMergeBox()->GetEventHandler()->ProcessEvent(checked);
  EXPECT_EQ(TheValueTable[VALUE_MERGE], "0");
  output_->SetMergeAvailable(false);
}

}  // namespace
