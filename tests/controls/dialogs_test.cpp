// The conversion-mode dialog and the message dialog: layout, what they answer, and the
// message dialog's picture.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <common/app_util.h>
#include <common/image_util.h>
#include <window/base/tm_dialog.h>
#include <window/base/wb_message_dialog.h>

#include "control_test_support.h"
#include "test_installation.h"

namespace {

// How a test ends a modal dialog once it runs.
enum class Answer { Ok, Cancel, Escape, CloseBox };

// Ends the shown dialog from inside its modal loop the way a user would.
void AnswerWhenShown(wxDialog* dialog, Answer answer, int ok_id, int cancel_id) {
  // CallAfter queues the lambda, so it runs only once ShowModal has started the dialog's nested
  // loop; queuing must therefore come before ShowModal, which returns only when the dialog ends.
  wxTheApp->CallAfter([=] {
    ASSERT_TRUE(dialog->IsModal());
    switch (answer) {
      case Answer::Ok:
      case Answer::Cancel: {
        // Ok and Cancel deliver wxEVT_BUTTON to the button found by id, as a press would.
        wxWindow* button = dialog->FindWindow(answer == Answer::Ok ? ok_id : cancel_id);
        ASSERT_NE(button, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        break;
      }
      case Answer::Escape: {
        // Escape arrives as a char-hook event on the dialog itself, which wxDialog checks for
        // Escape to cancel.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(dialog);
        dialog->GetEventHandler()->ProcessEvent(key);
        break;
      }
      // Close sends a close event, as the window manager's close box does.
      case Answer::CloseBox: dialog->Close(); break;
    }
  });
}

// The two modes the TmDialog tests offer, compared as shown text.
wxArrayString Modes() {
  wxArrayString modes;
  modes.Add("Text Mode");
  modes.Add("Image Mode");
  return modes;
}

// Dialogs are locals of each test body, so they are destroyed before frame_ and its deleter.
class TmDialogTest : public testing::Test {
 protected:
  // The default 470 x 300 is the size the layout test measures against; the narrow test passes
  // smaller and larger sizes.
  std::unique_ptr<TmDialog> Make(const wxString& selection, const wxArrayString& modes,
                                 const wxSize& size = wxSize(470, 300)) {
    return std::make_unique<TmDialog>(frame_.get(), wxID_ANY, selection, modes, "Mode",
                                      wxDefaultPosition, size);
  }

  // Null when no child has ID_MODE or that child is not a wxComboBox.
  static wxComboBox* Combo(TmDialog* dialog) {
    return wxDynamicCast(dialog->FindWindow(TmDialog::ID_MODE), wxComboBox);
  }

  FramePtr frame_ = MakeFrame();
};

TEST_F(TmDialogTest, SelectionPicksTheModeShownFirst) {
  struct Case {
    const char* name;
    wxString selection;
    wxArrayString modes;
    wxString shown;
  };
  // An empty or unknown selection falls back to the first mode; with no modes the combo is empty
  // and GetMode gives an empty string. The don't-show box always starts cleared.
  const std::vector<Case> cases = {
      {"empty selection: the first mode", "", Modes(), "Text Mode"},
      {"a mode", "Image Mode", Modes(), "Image Mode"},
      {"no such mode: the first", "Scan Mode", Modes(), "Text Mode"},
      {"no modes: an empty choice", "Text Mode", wxArrayString(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dialog = Make(c.selection, c.modes);
    EXPECT_EQ(dialog->GetMode(), c.shown);
    // The combo lists exactly the given modes; an unknown selection adds none.
    EXPECT_EQ(Combo(dialog.get())->GetCount(), c.modes.size());
    EXPECT_FALSE(dialog->IsDontShowAgain());
  }
}

TEST_F(TmDialogTest, ControlsStandWhereTheQuestionLeavesRoom) {
  auto dialog = Make("", Modes());
  wxStaticText* question = nullptr;
  // The dialog's controls are children of its first child, not of the dialog itself, so the search
  // goes one level down.
  for (wxWindow* child : dialog->GetChildren().front()->GetChildren()) {
    auto* text = wxDynamicCast(child, wxStaticText);
    // Found by how its text starts; if several labels match, the last one wins.
    if (text && text->GetLabel().StartsWith("To convert PDF")) question = text;
  }
  ASSERT_NE(question, nullptr);
  const wxRect q = question->GetRect();
  EXPECT_EQ(q.GetPosition(), wxPoint(10, 20));
  // The combo sits 3 pixels right of the question and 5 higher: a 200-wide question at (10, 20)
  // puts it at (213, 15).
  EXPECT_EQ(Combo(dialog.get())->GetPosition(), wxPoint(q.x + q.width + 3, q.y - 5));
  EXPECT_EQ(Combo(dialog.get())->GetSize().y, 28);
  EXPECT_GE(Combo(dialog.get())->GetSize().x, 110);
  EXPECT_EQ(q.GetSize(), question->GetTextExtent(question->GetLabel())) << "sized to its font";
  // y lies 15 pixels below the question, and the checkbox and OK stand 120 and 140 below that: a
  // question 20 high gives y 55, the box at (10, 175) and OK at (362, 195).
  const int y = q.y + q.height + 15;
  EXPECT_EQ(dialog->FindWindow(TmDialog::ID_DONT_SHOW)->GetPosition(), wxPoint(10, y + 120));
  EXPECT_EQ(dialog->FindWindow(TmDialog::ID_OK)->GetPosition(), wxPoint(362, y + 140));
  EXPECT_EQ(question->GetFont().GetPointSize(), 12);
}

// A width too small for the descriptions is widened to fit them; a width that already fits is
// kept.
TEST_F(TmDialogTest, NarrowDialogGrowsToTheFirstDescription) {
  auto narrow = Make("", Modes(), wxSize(200, 300));
  wxRect description;
  wxRect label;
  for (wxWindow* child : narrow->GetChildren().front()->GetChildren()) {
    auto* text = wxDynamicCast(child, wxStaticText);
    if (text && text->GetLabel().StartsWith("All contents")) description = text->GetRect();
    if (text && text->GetLabel() == "Text Mode:") label = text->GetRect();
  }
  ASSERT_GT(description.width, 0);
  // The description follows its label, 70 pixels on or after the label where that is
  // wider; the dialog leaves 30 pixels right of it (its width + 110 at 70 on).
  EXPECT_EQ(description.y, label.y);
  // A label 50 wide gives x = 10 + max(70, 56) = 80; one 80 wide gives 10 + 86 = 96.
  EXPECT_EQ(description.x, 10 + std::max(70, label.width + 6));
  // GetRight is inclusive, hence the + 1 before the 30-pixel margin; the height of 300 stays as
  // given.
  EXPECT_EQ(narrow->GetSize(), wxSize(description.GetRight() + 1 + 30, 300));
  // 400 pixels past the description is wide enough, so both dimensions stay as passed.
  auto wide = Make("", Modes(), wxSize(description.GetRight() + 400, 280));
  EXPECT_EQ(wide->GetSize(), wxSize(description.GetRight() + 400, 280));
}

TEST_F(TmDialogTest, ReturnValues) {
  struct Case {
    const char* name;
    Answer answer;
    bool tick;
    int result;
  };
  // Only OK gives ID_OK; Escape and the close box both give wxID_CANCEL.
  const std::vector<Case> cases = {
      {"OK with the box ticked", Answer::Ok, true, TmDialog::ID_OK},
      {"OK", Answer::Ok, false, TmDialog::ID_OK},
      {"Escape", Answer::Escape, false, wxID_CANCEL},
      {"close box", Answer::CloseBox, false, wxID_CANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dialog = Make("Image Mode", Modes());
    // SetValue changes the box without a click event.
    if (c.tick)
      wxDynamicCast(dialog->FindWindow(TmDialog::ID_DONT_SHOW), wxCheckBox)->SetValue(true);
    AnswerWhenShown(dialog.get(), c.answer, TmDialog::ID_OK, wxID_CANCEL);
    // ShowModal blocks in the nested loop until the queued answer ends it; the checkbox and mode
    // are read afterwards, so they must survive the dialog ending.
    EXPECT_EQ(dialog->ShowModal(), c.result);
    EXPECT_EQ(dialog->IsDontShowAgain(), c.tick);
    EXPECT_EQ(dialog->GetMode(), "Image Mode");
  }
}

class WbMessageDialogTest : public testing::Test {
 protected:
  // Runs once, before any test of the suite.
  static void SetUpTestSuite() { InstallThemeHandlers(); }
  // The theme the build ships.
  void SetUp() override { UseStagedInstallation(); }
  // Resets the executable path used for testing to empty after each test, whichever installation
  // that test chose.
  void TearDown() override { AppUtil::SetExePathForTesting(wxString()); }

  // A null icon leaves the dialog to find its own picture; a non-null one is handed over to it.
  std::unique_ptr<WbMessageDialog> Make(wxBitmap* icon = nullptr) {
    return std::make_unique<WbMessageDialog>(frame_.get(), wxID_ANY, icon,
                                             "Replace the existing file?", "Question");
  }

  // Only direct children are searched, and the first wxStaticBitmap wins; null when there is none.
  static wxStaticBitmap* Picture(wxDialog* dialog) {
    for (wxWindow* child : dialog->GetChildren()) {
      if (auto* picture = wxDynamicCast(child, wxStaticBitmap)) return picture;
    }
    return nullptr;
  }

  FramePtr frame_ = MakeFrame();
};

TEST_F(WbMessageDialogTest, PictureIsTheGivenOneElseTheThemesElseNone) {
  int deleted = 0;
  {
    // A CountedBitmap, so destroying the dialog at the end of the block shows whether the dialog
    // deleted it: deleted must then be 1.
    auto given = Make(new CountedBitmap(SolidBitmap(24, 24, *wxRED), &deleted));
    ASSERT_NE(Picture(given.get()), nullptr);
    EXPECT_EQ(Picture(given.get())->GetBitmap().GetSize(), wxSize(24, 24));
  }
  EXPECT_EQ(deleted, 1) << "the dialog deletes the picture it took over";

  auto themed = Make();
  ASSERT_NE(themed->GetIcon(), nullptr);
  // Only the size is compared with the theme's information picture, not the pixels.
  const wxBitmap expected =
      ImageUtil::GetThemeBitmap("image/base/information.png", wxBITMAP_TYPE_PNG);
  ASSERT_TRUE(expected.IsOk());
  ASSERT_NE(Picture(themed.get()), nullptr);
  EXPECT_EQ(Picture(themed.get())->GetBitmap().GetSize(), expected.GetSize());

  // With the installation at a path that does not exist, no theme picture loads: the dialog then
  // has neither an icon nor a wxStaticBitmap, yet it still runs modally.
  UseInstallationAt("/nonexistent");
  auto bare = Make();
  EXPECT_EQ(bare->GetIcon(), nullptr);
  EXPECT_EQ(Picture(bare.get()), nullptr);
  AnswerWhenShown(bare.get(), Answer::Ok, WbMessageDialog::ID_OK, WbMessageDialog::ID_CANCEL);
  EXPECT_EQ(bare->ShowModal(), WbMessageDialog::ID_OK) << "shown without a picture";
}

TEST_F(WbMessageDialogTest, ButtonsSitRightUnderAFullWidthLine) {
  auto dialog = Make();
  // Shown and settled so the positions are final before they are read.
  dialog->Show();
  Settle();
  wxButton* ok = dialog->GetOkButton();
  wxButton* cancel = dialog->GetCancelButton();
  EXPECT_EQ(ok->GetLabel(), "ok");
  EXPECT_EQ(cancel->GetLabel(), "cancel");
  EXPECT_LT(ok->GetPosition().x, cancel->GetPosition().x) << "ok comes before cancel";
  const wxSize client = dialog->GetClientSize();
  // Cancel's right edge ends 5 pixels short of the client width: with a client 300 wide, GetRight
  // is 294.
  EXPECT_EQ(cancel->GetRect().GetRight() + 1 + 5, client.x) << "at the right edge";
  wxStaticLine* line = nullptr;
  // If there are several static lines, the last one is checked.
  for (wxWindow* child : dialog->GetChildren()) {
    if (auto* found = wxDynamicCast(child, wxStaticLine)) line = found;
  }
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetRect().x, 0);
  EXPECT_EQ(line->GetRect().width, client.x);
  EXPECT_LT(line->GetRect().y, ok->GetRect().y);

  // The size is taken before relabelling: the longer labels change the buttons' text but not the
  // dialog's size.
  const wxSize size = dialog->GetSize();
  dialog->SetButtonLabels("Replace", "Keep both");
  EXPECT_EQ(ok->GetLabel(), "Replace");
  EXPECT_EQ(cancel->GetLabel(), "Keep both");
  EXPECT_EQ(dialog->GetSize(), size) << "not fitted again";
  dialog->Hide();
}

TEST_F(WbMessageDialogTest, ReturnValues) {
  struct Case {
    const char* name;
    Answer answer;
    int result;
  };
  // Every answer but ok ends with the dialog's own ID_CANCEL, not wxID_CANCEL.
  const std::vector<Case> cases = {
      {"ok", Answer::Ok, WbMessageDialog::ID_OK},
      {"cancel", Answer::Cancel, WbMessageDialog::ID_CANCEL},
      {"Escape", Answer::Escape, WbMessageDialog::ID_CANCEL},
      {"close box", Answer::CloseBox, WbMessageDialog::ID_CANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto dialog = Make();
    AnswerWhenShown(dialog.get(), c.answer, WbMessageDialog::ID_OK, WbMessageDialog::ID_CANCEL);
    EXPECT_EQ(dialog->ShowModal(), c.result);
  }
}

}  // namespace
