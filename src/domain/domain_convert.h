// The model behind the file list: which files the product takes, turning chosen
// files and folders into rows, and running a batch of conversions. Every result
// reaches the GUI as an event queued to one receiver, the file list.
//
// For the receiver: a row event (EVT_GRID_CELL_RENDER) may arrive for a row that
// is gone by then; the receiver ignores it.
#pragma once

#include <memory>

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

#include <domain/convert_row_map.h>
#include <domain/file_row_info.h>

class DomainConvert {
 public:
  // The texts tasks write into rows and the log, in the language of the moment
  // they were translated.
  struct TaskTexts {
    wxString begin;          // "Begin"
    wxString finish;         // "Finish"
    wxString not_converted;  // "Not Converted"
  };

  // Translates the task texts at once: make it on the GUI thread.
  DomainConvert();
  virtual ~DomainConvert();

  // One row per path of the "|"-joined text. Task threads.
  virtual FileRowInfoArray* ParseFiles(const wxString& joined);
  // Asks the file list to consult its observers for an empty file.
  virtual void CheckRow(FileRowInfo& row);
  virtual wxString GetOutputExt();
  // The open-dialog filter, built once.
  virtual wxString GetFilter();
  // The patterns a folder is listed with.
  virtual wxArrayString GetWildcards();
  // Extension without the dot, compared case-sensitively.
  virtual bool IsSupportedExt(const wxString& ext);
  // Converts the rows of a ConvertRowMap and frees it; the number of books converted.
  virtual int Convert(void* row_map);
  // Both take ownership of the heap string and queue EVT_FILES_ADDED.
  virtual void AddFolder(wxString* folder);
  virtual void AddFiles(wxString* joined);

  // The receiver of the queued events: a window (its event handler and id are
  // used) or, headless, any handler. Not owned; GUI thread, before any task.
  wxEvtHandler* GetWindow() const { return window_; }
  void SetWindow(wxEvtHandler* window) { window_ = window; }

  // Translates the task texts again, on the GUI thread: call it before starting a
  // task and after a language change. A running task keeps the texts it started with.
  void TranslateTexts();
  // The current task texts; any thread.
  std::shared_ptr<const TaskTexts> GetTexts() const;

  // False for a path holding "|", the separator of joined paths: such a file cannot
  // travel in a path list and is never listed.
  static bool IsJoinablePath(const wxString& path);
  // Lists the folder once per wildcard (no subfolders) and appends every path
  // found to joined (but those holding "|"), sorted by name as a file manager shows
  // them (letter case aside, numbers by value); how many were appended.
  int CollectFiles(const wxArrayString& wildcards, const wxString& folder, wxString& joined);
  // Appends each path followed by "|".
  void AppendJoinedPaths(const wxArrayString& paths, wxString& joined);
  // Queues a row event with that state.
  void PostRowStatus(int row, int column, int state);
  // Queues a RENDER_PROGRESS row event of done * 100 / total percent; 0.
  int PostProgress(int done, int total, int row, int column);
  // Daily log line: what [detail] [number].
  void Log(const wxString& what, const wxString& detail, int number);
  // The filter text before its first "|".
  wxString GetFilterDescription();
  // Deletes every row array, then the map.
  void FreeRowMap(ConvertRowMap* map);

 private:
  friend void ConvertThreadRun(void* context);
  friend void AddFilesThreadStartFailed(void* context);
  friend void AddFolderThreadStartFailed(void* context);
  friend void ConvertThreadStartFailed(void* context);

  // Queues the event to the receiver, or deletes it when there is none.
  void QueueToWindow(wxEvent* event);
  int WindowId() const;
  // Integer 1 and the rows, or integer 0 and no rows when rows is null.
  void QueueFilesAdded(FileRowInfoArray* rows);
  void QueueConvertFinished(int count);

  wxEvtHandler* window_ = nullptr;
  std::shared_ptr<const TaskTexts> texts_;
};

// Task bodies for TaskThread; the context is a TaskContext, deleted here.
void AddFilesThreadRun(void* context);
void AddFolderThreadRun(void* context);
void ConvertThreadRun(void* context);
// Start-failure callbacks of the same tasks, run on the creating thread: they free
// the context and its argument and still queue the completion event (no rows for
// an add task, 0 books for a conversion), so the receiver never waits forever.
void AddFilesThreadStartFailed(void* context);
void AddFolderThreadStartFailed(void* context);
void ConvertThreadStartFailed(void* context);
