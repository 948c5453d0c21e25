// The panels of the built main window telling one another what to do: a tool bar click
// reaches the file list (and the frame, which ignores it), the file list's begin and end
// codes disable and enable the other panels' commands, and Preferences reaches the frame.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <window/menu_ids.h>
#include <window/notify_code.h>
#include <window/output_window.h>
#include <window/select_window.h>
#include <window/tm_menu_bar.h>
#include <window/tm_tool_bar.h>

#include "control_test_support.h"
#include "main_frame_fixture.h"
#include "modal_dialog_recorder.h"

using testing::HasSubstr;

namespace {

class NotificationsTest : public MainFrameTest {
 protected:
  void SetUp() override {
    MainFrameTest::SetUp();
    ASSERT_TRUE(BuildFrame());
    list_ = static_cast<SelectWindow*>(Panel(2006));
    output_ = static_cast<OutputWindow*>(Panel(2007));
    tool_bar_ = static_cast<TmToolBar*>(Panel(2003));
    menu_bar_ = static_cast<TmMenuBar*>(Panel(2002));
  }

  // A menu command as the menu bar control sends it up to the panel.
  void Choose(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(menu_bar_);
    menu_bar_->GetEventHandler()->ProcessEvent(event);
    Settle();
  }

  void AddRows(int count) {
    for (int i = 0; i < count; ++i) {
      wxArrayString cells;
      for (const char* text :
           {"book.epub", "1.0KB", "0", "book", " ", "/books/book.epub", "/books"}) {
        cells.Add(text);
      }
      list_->AppendRow(cells);
    }
  }
  int Rows() const { return list_->GetGrid()->GetNumberRows(); }

  static void Click(wxWindow* button) {
    SendMouse(button, wxEVT_LEFT_DOWN, 3, 3);
    SendMouse(button, wxEVT_LEFT_UP, 3, 3);
  }
  wxWindow* ToolButton(int id) const { return tool_bar_->FindWindow(id); }

  void SendFromList(int code) {
    list_->SetCode(code);
    list_->Notify(nullptr);
  }

  SelectWindow* list_ = nullptr;
  OutputWindow* output_ = nullptr;
  TmToolBar* tool_bar_ = nullptr;
  TmMenuBar* menu_bar_ = nullptr;
};

TEST_F(NotificationsTest, ToolBarClicksReachTheFileListAndNothingElse) {
  const struct {
    int button;
    const char* dialog;  // what the file list opens
    int answer;
    int rows_after;  // of three rows, the second selected
  } clicks[] = {
      {1, "wxFileDialog", wxID_CANCEL, 3},
      {2, "wxDirDialog", wxID_CANCEL, 3},
      {3, "wxMessageDialog", wxID_OK, 2},  // asks, then deletes the selected row
      {4, "wxMessageDialog", wxID_OK, 0},  // asks, then clears the list
  };
  for (const auto& click : clicks) {
    SCOPED_TRACE(click.button);
    list_->DeleteAllRows();
    AddRows(3);
    list_->SelectRow(1);
    ModalDialogRecorder dialogs;
    dialogs.QueueAnswer(click.answer);
    ASSERT_TRUE(ToolButton(click.button));
    Click(ToolButton(click.button));
    Settle();
    // One dialog: the file list's. The frame, notified after it, opened nothing.
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.dialogs()[0].class_name, click.dialog);
    EXPECT_EQ(Rows(), click.rows_after);
  }
}

TEST_F(NotificationsTest, TaskCodesDisableAndEnableTheOtherPanelsCommands) {
  auto tool_buttons_enabled = [&] {
    std::vector<bool> states;
    for (int id = 1; id <= 4; ++id) states.push_back(ToolButton(id)->IsThisEnabled());
    return states;
  };
  auto menu_commands_enabled = [&] {
    std::vector<bool> states;
    for (int id : {ID_ADD_FILES, ID_ADD_FOLDER, ID_DELETE, ID_CLEAR_ALL, ID_SELECT_ALL,
                   ID_SELECT_INVERT, ID_PREFERENCE}) {
      states.push_back(menu_bar_->GetFileMenu()->FindItem(id)
                           ? menu_bar_->GetFileMenu()->IsEnabled(id)
                           : menu_bar_->GetEditMenu()->IsEnabled(id));
    }
    return states;
  };
  const std::vector<bool> all(4, true), none(4, false);
  const auto custom_checked = output_->GetCustomRadio()->IsChecked();
  const struct {
    int code;
    std::vector<bool> tool_bar;
    bool start, radios, browse;
  } steps[] = {
      {NOTIFY_ADD_BEGIN, none, false, false, custom_checked},
      {NOTIFY_ADD_END, all, true, true, custom_checked},
      {NOTIFY_CONVERT_BEGIN, none, true, false, false},
      {NOTIFY_CONVERT_END, all, true, true, custom_checked},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.code);
    SendFromList(step.code);
    EXPECT_EQ(tool_buttons_enabled(), step.tool_bar);
    EXPECT_EQ(menu_commands_enabled(), std::vector<bool>(7, step.tool_bar[0]));
    // Open log file directory and Exit stay.
    EXPECT_TRUE(menu_bar_->GetFileMenu()->IsEnabled(ID_OPEN_LOG_FOLDER));
    EXPECT_TRUE(menu_bar_->GetFileMenu()->IsEnabled(wxID_EXIT));
    EXPECT_EQ(output_->GetStartButton()->IsThisEnabled(), step.start);
    EXPECT_EQ(output_->GetSourceRadio()->IsThisEnabled(), step.radios);
    EXPECT_EQ(output_->GetCustomRadio()->IsThisEnabled(), step.radios);
    EXPECT_EQ(output_->GetBrowseButton()->IsThisEnabled(), step.browse);
    // The title bar observes the list too and ignores every code.
    EXPECT_TRUE(Panel(2001)->FindWindow(0)->IsThisEnabled());
    EXPECT_TRUE(Panel(2001)->FindWindow(1)->IsThisEnabled());
  }
}

TEST_F(NotificationsTest, StartAndStopSwapOnTheListsCodes) {
  SendFromList(NOTIFY_SHOW_STOP_BUTTON);
  EXPECT_FALSE(output_->GetStartButton()->IsShown());
  EXPECT_TRUE(output_->GetStopButton()->IsShown());
  SendFromList(NOTIFY_SHOW_START_BUTTON);
  EXPECT_TRUE(output_->GetStartButton()->IsShown());
  EXPECT_FALSE(output_->GetStopButton()->IsShown());
}

TEST_F(NotificationsTest, OnlyThePreferenceCodeOpensADialogInTheFrame) {
  ModalDialogRecorder dialogs;
  // Every code the frame may receive: only 22 makes it act.
  for (int code : {1, 2, 3, 4, 5, 6, 7, 8, 10, 14, 17, 18, 21}) {
    frame_->SetCode(code);
    frame_->Update(frame_, nullptr);
  }
  EXPECT_EQ(dialogs.count(), 0);
  // Edit > Preference: the file list ignores it, the frame opens the dialog.
  dialogs.QueueAnswer(wxID_CANCEL);
  Choose(ID_PREFERENCE);
  ASSERT_EQ(dialogs.count(), 1);
  EXPECT_EQ(dialogs.dialogs()[0].class_name, "PreferenceDialog");
  EXPECT_EQ(dialogs.dialogs()[0].title, "Preference");
}

TEST_F(NotificationsTest, MenuCommandsReachTheFileList) {
  const struct {
    int id;
    int rows_after;  // of three rows, the second selected
    int selected_after;
  } commands[] = {
      {ID_SELECT_ALL, 3, 3},
      {ID_SELECT_INVERT, 3, 2},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.id);
    list_->DeleteAllRows();
    AddRows(3);
    list_->SelectRow(1);
    Choose(command.id);
    EXPECT_EQ(Rows(), command.rows_after);
    EXPECT_EQ(static_cast<int>(list_->GetSelectedRows().size()), command.selected_after);
  }
  ModalDialogRecorder dialogs;
  dialogs.QueueAnswer(wxID_CANCEL);
  Choose(ID_ADD_FILES);
  ASSERT_EQ(dialogs.count(), 1);
  EXPECT_EQ(dialogs.dialogs()[0].class_name, "wxFileDialog");
}

}  // namespace
