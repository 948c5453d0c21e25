// Shared by the file-list tests: the list built on a plain frame the way the main frame
// builds it, a converter that can record the batches it is handed, a recorder of panel
// notifications, dialogs answered by a hook, a launcher that opens nothing, and a
// scratch folder of books.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/menu.h>

#include <domain/domain_convert_quillbox.h>
#include <window/base/gvu_observer.h>
#include <window/base/tm_grid_cell_renderer.h>
#include <window/output_window.h>
#include <window/select_window.h>

#include "launcher_recorder.h"
#include "modal_dialog_recorder.h"
#include "temp_folder.h"
#include "test_files_wx.h"

// Records every notification code it is sent, with an optional reaction.
class CodeRecorder : public GvuObserver {
 public:
  void Update(GvuSubject* subject, void* argument) override;

  std::vector<int> codes;
  std::function<void(int code, void* argument)> react;
};

// The conversion a batch would run, recorded: row -> cell texts. With pass_through the
// real conversion follows.
class RecordingConverter : public DomainConvertQUILLBOX {
 public:
  int Convert(void* row_map) override;

  std::map<int, std::vector<std::string>> LastBatch();
  bool pass_through = false;

 private:
  std::mutex mutex_;
  std::map<int, std::vector<std::string>> last_batch_;
};

// The list with its context menu recorded instead of shown.
class TestList : public SelectWindow {
 public:
  std::vector<std::vector<std::string>> menus;  // item labels of each menu shown

 protected:
  void PopupContextMenu(wxMenu& menu, const wxPoint& pos) override;
};

// Points the program at the theme of the build tree (loaded once per process).
void UseBuiltTheme();

class ListFixture : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // With the theme, the frame is built as the main window lays it out: the root panel
  // on "image/screen1.png", the list and the output panel cut from it and wired to each
  // other; without, the list alone on a plain background.
  virtual bool UsesTheme() const { return false; }

  // A path under the scratch folder.
  wxString Temp(const wxString& relative) const { return base_ + "/" + relative; }
  // A book file under the scratch folder; its full path.
  wxString Book(const wxString& relative, const std::string& bytes = "book");

  // The rows of these books appended as an add task would (no task runs).
  void AddRowsOf(const std::vector<wxString>& paths);
  // Starts the add task for the books and waits until their rows are in.
  void AddByTask(const std::vector<wxString>& paths);

  // Lets queued events (task results, CallAfter) run.
  static void Pump();
  // Pumps until done() holds; false when it did not within 30 s.
  static bool WaitUntil(const std::function<bool()>& done);
  bool WaitIdle() {
    return WaitUntil([this] { return !list_->IsTaskRunning(); });
  }

  int Rows() const { return list_->GetGrid()->GetNumberRows(); }
  wxString Cell(int row, int col) const { return list_->GetGrid()->GetCellValue(row, col); }
  // The status renderer of a row.
  TmGridCellRenderer* Status(int row) const;
  // The file names of the rows, in order.
  std::vector<std::string> FileNames() const;
  void SelectRows(const std::vector<int>& rows);
  // Sends a key press to the grid window, as the keyboard would.
  bool PressKey(int key_code, bool control = false);
  // Saves what the screen shows of the frame's client area as a PNG (for a person to
  // look at); false when it could not be taken.
  bool SaveScreenshot(const wxString& path);
  // The messages of the dialogs shown so far.
  std::vector<std::string> Messages() const;

  TempFolder folder_{"qbx-list"};
  wxString base_;
  wxFrame* frame_ = nullptr;
  TestList* list_ = nullptr;
  OutputWindow* output_ = nullptr;  // with the theme only
  RecordingConverter converter_;
  CodeRecorder codes_;
  ModalDialogRecorder dialogs_;
  LauncherRecorder launcher_;  // what the launcher was asked to open
};

std::string Utf8(const wxString& text);
