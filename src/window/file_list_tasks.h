// The file list's work that shows nothing: which files are books, the folder its dialogs
// start in, the row map a conversion is handed, and the one task that may run at a time,
// started on the converter's worker thread and ended by its completion event. The file
// list shows the dialogs and sends the notifications around these calls.
#pragma once

#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include <domain/convert_row_map.h>

class DomainConvert;

class FileListTasks {
 public:
  enum TaskKind { TASK_NONE, TASK_ADDING, TASK_CONVERTING };

  // One row handed to a conversion: its number and its texts in column order.
  struct BatchRow {
    int row;
    wxArrayString cells;
  };

  // Not owned: it lives as long as the process.
  void SetConverter(DomainConvert* converter) { converter_ = converter; }
  DomainConvert* GetConverter() const { return converter_; }

  // --- Books ---
  // The wildcard given to the file dialog: the filter with each pattern made case-blind
  // ("*.epub" becomes "*.[eE][pP][uU][bB]"), since GTK's filter is not.
  static wxString CaseBlindWildcard(const wxString& filter);
  // The text after the last "." of a path's file name, lower-cased; empty without one.
  static wxString LowerExtension(const wxString& path);
  // A book the converter takes: a supported extension, and no "|" in the path.
  bool IsAcceptedBook(const wxString& path) const;
  // Sorts out the paths a file dialog returned: the books, each followed by "|", into
  // accepted; the file names of the others, each followed by "\n", into refused.
  void SortOutChosenFiles(const wxArrayString& paths, wxString* accepted, wxString* refused) const;

  // --- Folders ---
  // The folder the books were last added from.
  static wxString LastConvertDir();
  static void RecordLastConvertDir(const wxString& dir);
  // Where the folder dialog opens: the remembered folder, or the home folder when none
  // is remembered or it is gone. Without a start, GTK opens its Recent view, where no
  // folder can be chosen and a typed path is not taken.
  static wxString FolderDialogStart();

  // --- The one task ---
  bool IsTaskRunning() const { return task_ != TASK_NONE; }
  bool IsConverting() const { return task_ == TASK_CONVERTING; }
  // True while the running conversion was handed the row.
  bool IsInBatch(int row) const;
  // A task may start: none runs and there is a converter.
  bool CanStart() const { return !IsTaskRunning() && converter_ != nullptr; }
  // True when the merged file's name must be asked before a conversion.
  static bool IsMergeWanted();

  // Marks a task of that kind as running and gives the converter today's translations
  // (the worker must not look them up); a conversion also sets TheConvertState running.
  void Begin(TaskKind kind);
  // The worker of the task begun. Adding records the folder the books come from.
  void StartAddFiles(const wxString& paths);
  void StartAddFolder(const wxString& folder);
  void StartConversion(const std::vector<BatchRow>& rows);
  // Takes note of the end of a task of that kind; false when none was running (a
  // completion event the list did not ask for).
  bool End(TaskKind kind);

  // A new row map of the rows, made with the size hint every batch map has; a row listed
  // twice keeps the texts of its later occurrence.
  static ConvertRowMap* MakeRowMap(const std::vector<BatchRow>& rows);

 private:
  // Starts a task thread for the converter; one that cannot start still frees the task
  // and queues its completion event.
  void StartTask(void (*run)(void*), void (*start_failed)(void*), void* argument);

  DomainConvert* converter_ = nullptr;
  TaskKind task_ = TASK_NONE;
  // The rows the running conversion was handed, ascending; empty when none runs.
  std::vector<int> batch_rows_;
};
