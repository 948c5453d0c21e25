// Shared by the conversion-domain tests: a plain event handler standing in for the
// file list, and a fixture with a scratch folder, the value table and page settings
// a batch reads, and helpers that run tasks on real worker threads.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

#include <common/custom_event_types.h>
#include <domain/domain_convert_quillbox.h>
#include <domain/file_row_info.h>

#include "temp_folder.h"
#include "test_files_wx.h"

struct RowEvent {
  int row;
  int col;
  int state;
  int percent;  // for RENDER_PROGRESS
};

// Records every event the domain queues, in arrival order.
class EventRecorder : public wxEvtHandler {
 public:
  EventRecorder();

  std::vector<RowEvent> row_events;
  std::vector<int> finished;  // counts of EVT_CONVERT_FINISHED
  // Integer and rows of each EVT_FILES_ADDED (null rows when none came).
  std::vector<std::pair<int, std::unique_ptr<FileRowInfoArray>>> added;

  // The events of one row: percentages of progress events, or -state for the others
  // (-2 stopped, -3 failed).
  std::vector<int> Of(int row) const;
  // The rows of all events, in arrival order, each listed once.
  std::vector<int> RowOrder() const;

 private:
  void OnRowEvent(PnGridCellRenderCommandEvent& event);
  void OnFinished(wxCommandEvent& event);
  void OnFilesAdded(wxCommandEvent& event);
};

class DomainFixture : public testing::Test {
 protected:
  using Rows = std::vector<std::pair<int, wxArrayString>>;

  void SetUp() override;
  void TearDown() override;

  // Path under the scratch folder.
  wxString Temp(const wxString& relative) const { return base_ + "/" + relative; }
  static bool Exists(const wxString& path);

  // The seven cells of a book's row as the file list hands them over.
  static wxArrayString Cells(const wxString& source, const wxString& output_name);

  // Starts a conversion of the rows on a worker thread.
  void StartBatch(const Rows& rows);
  // Pumps events until the next EVT_CONVERT_FINISHED; its count (-1 when none came).
  int WaitFinished();
  int RunBatch(const Rows& rows) {
    StartBatch(rows);
    return WaitFinished();
  }
  void StartAddTask(void (*run)(void*), const wxString& argument);
  // Pumps queued events until done() holds; false when it did not within a minute.
  bool WaitUntil(const std::function<bool()>& done);

  // Log text written from now on is "new".
  void MarkLog();
  // What the daily log gained since the test started (or MarkLog).
  std::string NewLogText() const;
  // Its lines without the time prefix ("# HH:MM:SS ") and line ends.
  std::vector<std::string> NewLogLines() const;

  TempFolder folder_{"qbx-domain"};
  wxString base_;
  wxString output_dir_;
  EventRecorder recorder_;
  DomainConvertQUILLBOX converter_;

 private:
  size_t log_start_ = 0;
};
