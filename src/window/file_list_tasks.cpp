/*
 * Tracks the single task the file list may run and starts it on a TaskThread whose context carries
 * the converter and a heap argument. Begin marks the kind as running, a Start call launches the
 * worker, and End clears the kind and the batch rows when the completion event arrives. Book paths
 * travel as one string, each followed by "|". The last folder is kept in the domain config when
 * one exists, and in the value table otherwise.
 */
#include <window/file_list_tasks.h>

#include <algorithm>

#include <wx/filefn.h>
#include <wx/utils.h>

#include <common/file_util.h>
#include <common/task_context.h>
#include <common/task_thread.h>
#include <domain/convert_state.h>
#include <domain/domain_config.h>
#include <domain/domain_convert.h>
#include <domain/value_table.h>
#include <platform/path_util.h>

// --- Books ---

wxString FileListTasks::CaseBlindWildcard(const wxString& filter) {
  // "Description|pattern|Description|pattern": the descriptions stay as they are.
  const wxArrayString parts = wxSplit(filter, '|', '\0');
  // Even indexes are descriptions, odd ones are patterns: "Books|*.epub" splits into "Books" and
  // "*.epub", and the pattern becomes "*.[eE][pP][uU][bB]" because "*" and "." have no case and
  // stay as they are.
  wxString wildcard;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) wildcard += "|";
    if (i % 2 == 0) {
      wildcard += parts[i];
      continue;
    }
    for (const wxUniChar c : parts[i]) {
      const wxString lower = wxString(c).Lower();
      const wxString upper = wxString(c).Upper();
      wildcard += lower != upper ? "[" + lower + upper + "]" : wxString(c);
    }
  }
  return wildcard;
}

wxString FileListTasks::LowerExtension(const wxString& path) {
  const wxString name = path.AfterLast('/');
  // For "/a/b.tar.GZ" the name is "b.tar.GZ", which gives "gz"; a dot only in a folder name, as in
  // "/a.b/c", gives an empty result.
  return name.Contains(".") ? name.AfterLast('.').Lower() : wxString();
}

bool FileListTasks::IsAcceptedBook(const wxString& path) const {
  return converter_ != nullptr && DomainConvert::IsJoinablePath(path) &&
         converter_->IsSupportedExt(LowerExtension(path));
}

void FileListTasks::SortOutChosenFiles(const wxArrayString& paths, wxString* accepted,
                                       wxString* refused) const {
  for (const wxString& path : paths) {
    if (IsAcceptedBook(path)) *accepted += path + "|";
    else *refused += FileUtil::GetFullName(path) + "\n";
  }
}

// --- Folders ---

wxString FileListTasks::LastConvertDir() {
  return TheDomainConfig != nullptr ? TheDomainConfig->GetLastConvertDir()
                                    : TheValueTable[VALUE_LAST_CONVERT_DIR];
}

void FileListTasks::RecordLastConvertDir(const wxString& dir) {
  if (dir.empty()) return;
  if (TheDomainConfig != nullptr) TheDomainConfig->SetLastConvertDir(dir);
  else TheValueTable[VALUE_LAST_CONVERT_DIR] = dir;
}

wxString FileListTasks::FolderDialogStart() {
  const wxString remembered = LastConvertDir();
  return !remembered.empty() && wxDirExists(remembered) ? remembered : wxGetHomeDir();
}

// --- The one task ---

bool FileListTasks::IsInBatch(int row) const {
  // Relies on StartConversion having left batch_rows_ sorted and unique, which binary_search
  // needs.
  return IsConverting() && std::binary_search(batch_rows_.begin(), batch_rows_.end(), row);
}

bool FileListTasks::IsMergeWanted() {
  // Both value-table entries must parse to a nonzero number.
  return wxAtoi(TheValueTable[VALUE_MERGE_AVAILABLE]) != 0 &&
         wxAtoi(TheValueTable[VALUE_MERGE]) != 0;
}

void FileListTasks::Begin(TaskKind kind) {
  if (kind == TASK_CONVERTING) TheConvertState = CONVERT_RUNNING;
  task_ = kind;
  converter_->TranslateTexts();
}

void FileListTasks::StartAddFiles(const wxString& paths) {
  // Only the folder of the first path is recorded, even when the books come from several folders;
  // the thread gets its own new copy of the list.
  RecordLastConvertDir(PathUtil::FolderOf(paths.BeforeFirst('|')));
  StartTask(AddFilesThreadRun, AddFilesThreadStartFailed, new wxString(paths));
}

void FileListTasks::StartAddFolder(const wxString& folder) {
  RecordLastConvertDir(folder);
  StartTask(AddFolderThreadRun, AddFolderThreadStartFailed, new wxString(folder));
}

void FileListTasks::StartConversion(const std::vector<BatchRow>& rows) {
  ConvertRowMap* map = MakeRowMap(rows);
  batch_rows_.clear();
  for (const BatchRow& row : rows) batch_rows_.push_back(row.row);
  std::sort(batch_rows_.begin(), batch_rows_.end());
  // Sorted and deduplicated for IsInBatch; the row map built above keeps the later texts of a
  // repeated row.
  batch_rows_.erase(std::unique(batch_rows_.begin(), batch_rows_.end()), batch_rows_.end());
  StartTask(ConvertThreadRun, ConvertThreadStartFailed, map);
}

bool FileListTasks::End(TaskKind kind) {
  // A mismatched kind or TASK_NONE leaves the running task untouched, so a stray completion event
  // cannot end another task.
  if (task_ != kind || kind == TASK_NONE) return false;
  task_ = TASK_NONE;
  batch_rows_.clear();
  return true;
}

ConvertRowMap* FileListTasks::MakeRowMap(const std::vector<BatchRow>& rows) {
  auto* map = new ConvertRowMap(kConvertRowMapSizeHint);
  for (const BatchRow& row : rows) {
    // When a row repeats, its earlier array is deleted before the later texts take its place.
    wxArrayString*& entry = (*map)[row.row];
    delete entry;
    entry = new wxArrayString(row.cells);
  }
  return map;
}

void FileListTasks::StartTask(void (*run)(void*), void (*start_failed)(void*), void* argument) {
  // The context pairs the converter with the argument; run receives it on the worker thread, or
  // start_failed receives it if the thread cannot start.
  auto* context = new TaskContext;
  context->converter_ = converter_;
  context->argument_ = argument;
  (new TaskThread(context, run, nullptr, nullptr, start_failed))->Start();
}
