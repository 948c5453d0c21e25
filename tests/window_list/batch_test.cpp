// A whole batch through the scripted stand-in engine, with the list and the output panel
// wired as in the main window: while it runs, a drop is refused and the commands that
// would start a task or change the rows do nothing; afterwards every row shows its own
// book's outcome.
#include <gtest/gtest.h>

#include <wx/filename.h>

#include <domain/convert_state.h>
#include <domain/engine_location.h>
#include <window/dnd_file.h>
#include <window/menu_ids.h>
#include <window/notify_code.h>

#include "list_test_support.h"

namespace {

using Codes = std::vector<int>;

class BatchTest : public ListFixture {
 protected:
  bool UsesTheme() const override { return true; }

  void SetUp() override {
    ListFixture::SetUp();
    SetEngineLibraryPath(QBX_FAKE_ENGINE);
    converter_.pass_through = true;
  }

  void TearDown() override {
    WriteFile(go_, "");  // a failed test must not leave the engine waiting
    ListFixture::TearDown();
  }

  wxString go_;  // the stand-in engine waits for this file

  // A notification as the tool bar or the menu bar sends it.
  void SendFromBar(int code) {
    GvuSubject bar;
    bar.Attach(list_);
    bar.SetCode(code);
    bar.Notify(nullptr);
  }

  static void Click(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
  }

  void ChooseMenu(int id) {
    wxCommandEvent chosen(wxEVT_MENU, id);
    list_->GetEventHandler()->ProcessEvent(chosen);
  }
};

TEST_F(BatchTest, WhileABatchRunsTheListStaysAsItIs) {
  const wxString go = go_ = Temp("go");
  const std::string wait = "wait " + Utf8(go) + "\n";
  AddByTask({Book("books/a.epub", "progress 5\n" + wait + "progress 33\nprogress 100\n"),
             Book("books/b.epub", "progress 5\nstatus 5\n"),
             Book("books/c.epub", "progress 5\nprogress 77\n")});
  const wxString late = Book("books/late.epub", "progress 100\n");
  codes_.codes.clear();
  dialogs_.Clear();

  // Start on the output panel.
  Click(output_->GetStartButton());
  ASSERT_TRUE(list_->IsConverting());
  ASSERT_TRUE(WaitUntil([this] { return Status(0)->GetText() == "5%"; }));

  // A drop is refused, without a message.
  auto* target = dynamic_cast<DnDFile*>(list_->GetGrid()->GetGridWindow()->GetDropTarget());
  ASSERT_NE(target, nullptr);
  EXPECT_TRUE(target->RefusesDrops());
  EXPECT_EQ(target->OnDragOver(5, 5, wxDragCopy), wxDragNone);
  EXPECT_FALSE(target->OnDropFiles(5, 5, wxArrayString(1, &late)));
  // Start, Delete, Clear All, Convert Selected and adding do nothing.
  SelectRows({1});
  Click(output_->GetStartButton());
  SendFromBar(NOTIFY_DELETE_SELECTED);
  SendFromBar(NOTIFY_CLEAR_ALL);
  SendFromBar(NOTIFY_ADD_FILES);
  SendFromBar(NOTIFY_ADD_FOLDER);
  ChooseMenu(MENU_DELETE);
  ChooseMenu(MENU_CONVERT_SELECTED);
  list_->StartAddTask(late + "|");
  PressKey(WXK_DELETE);
  Pump();
  EXPECT_EQ(dialogs_.count(), 0);
  EXPECT_EQ(Rows(), 3);
  EXPECT_EQ(codes_.codes, (Codes{NOTIFY_SHOW_STOP_BUTTON, NOTIFY_CONVERT_BEGIN}));
  EXPECT_TRUE(list_->IsConverting());
  EXPECT_EQ(TheConvertState.load(), CONVERT_RUNNING);
  EXPECT_FALSE(output_->GetStartButton()->IsShown());
  EXPECT_TRUE(output_->GetStopButton()->IsShown());
  EXPECT_FALSE(output_->GetCustomRadio()->IsThisEnabled());
  EXPECT_FALSE(output_->GetBrowseButton()->IsThisEnabled());

  WriteFile(go, "");
  ASSERT_TRUE(WaitIdle());
  Pump();
  EXPECT_EQ(codes_.codes, (Codes{NOTIFY_SHOW_STOP_BUTTON, NOTIFY_CONVERT_BEGIN,
                                 NOTIFY_SHOW_START_BUTTON, NOTIFY_CONVERT_END}));
  // Every report landed on its own row.
  EXPECT_EQ(Status(0)->GetText(), "100%");
  EXPECT_EQ(Status(0)->percent_, 100);
  EXPECT_EQ(Status(1)->GetText(), "Failed");
  EXPECT_EQ(Status(1)->percent_, 5);
  EXPECT_EQ(Status(2)->GetText(), "77%");
  EXPECT_EQ(Status(2)->percent_, 77);
  EXPECT_TRUE(wxFileExists(Temp("out/a.pdf")));
  EXPECT_FALSE(wxFileExists(Temp("out/b.pdf")));
  EXPECT_TRUE(wxFileExists(Temp("out/c.pdf")));
  EXPECT_FALSE(wxFileExists(Temp("out/late.pdf")));
  // Idle again: Start is back, and the list takes drops and commands.
  EXPECT_TRUE(output_->GetStartButton()->IsShown());
  EXPECT_TRUE(output_->GetCustomRadio()->IsThisEnabled());
  EXPECT_FALSE(target->RefusesDrops());
  SaveScreenshot(wxString(QBX_TEST_OUTPUT_DIR) + "/file_list_after_batch.png");
  SelectRows({1});
  SendFromBar(NOTIFY_DELETE_SELECTED);
  EXPECT_EQ(Rows(), 2);
}

// The batch uses the names and types it started with: while it runs, its rows' Output
// Name and Output Type cells open no editor; the other rows' cells do.
TEST_F(BatchTest, TheRowsOfARunningBatchCannotBeEdited) {
  const wxString go = go_ = Temp("go");
  AddByTask({Book("books/a.epub", "progress 5\nwait " + Utf8(go) + "\n"),
             Book("books/b.epub", "progress 5\n")});
  WbGrid* grid = list_->GetGrid();
  const auto opens = [&](int row, int col) {
    grid->SetGridCursor(row, col);
    grid->EnableCellEditControl();
    const bool shown = grid->IsCellEditControlShown();
    grid->DisableCellEditControl();
    return shown;
  };
  SelectRows({0});
  ChooseMenu(MENU_CONVERT_SELECTED);  // row 0 alone
  ASSERT_TRUE(list_->IsConverting());
  EXPECT_FALSE(opens(0, 3));
  EXPECT_FALSE(opens(0, 2));
  EXPECT_TRUE(opens(1, 3));
  EXPECT_TRUE(opens(1, 2));
  WriteFile(go, "");
  ASSERT_TRUE(WaitIdle());
  EXPECT_TRUE(opens(0, 3));
  EXPECT_TRUE(opens(0, 2));
  EXPECT_EQ(Cell(0, 3), "a");
}

TEST_F(BatchTest, StopEndsTheBatchAfterTheBookInProgress) {
  const wxString go = go_ = Temp("go");
  AddByTask({Book("books/a.epub", "progress 5\nwait " + Utf8(go) + "\nprogress 50\n"),
             Book("books/b.epub", "progress 5\n")});
  Click(output_->GetStartButton());
  ASSERT_TRUE(WaitUntil([this] { return Status(0)->GetText() == "5%"; }));
  Click(output_->GetStopButton());
  EXPECT_FALSE(output_->GetStopButton()->IsThisEnabled());
  WriteFile(go, "");
  ASSERT_TRUE(WaitIdle());
  Pump();
  // The first book ran to its end unreported; its PDF was published, so it shows as
  // finished. The book after it was never started.
  EXPECT_TRUE(wxFileExists(Temp("out/a.pdf")));
  EXPECT_EQ(Status(0)->GetText(), "100%");
  EXPECT_EQ(Status(0)->percent_, 100);
  EXPECT_EQ(Status(1)->GetText(), "Not Converted");
  EXPECT_EQ(Status(1)->percent_, 0);
  EXPECT_TRUE(output_->GetStartButton()->IsShown());
  EXPECT_EQ(TheConvertState.load(), CONVERT_STOP_REQUESTED);
}

}  // namespace
