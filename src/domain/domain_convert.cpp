/*
 * Turns chosen files and folders into file-list rows and reports batch results, on worker threads
 * started through TaskThread. Each thread callback takes ownership of its TaskContext and passes
 * the argument on. AddFiles and AddFolder take their wxString, and the conversion path receives a
 * ConvertRowMap. Results reach the window only as queued events: EVT_FILES_ADDED carries a heap
 * row array, EVT_GRID_CELL_RENDER carries a cell state or a percentage, and EVT_CONVERT_FINISHED
 * carries a count. With no window set, every event and row array is deleted instead. The
 * translated status texts are built on the calling thread and published as an immutable shared
 * object. Workers hold their own reference, so a re-translation never changes texts in use.
 */
#include <domain/domain_convert.h>

#include <cstdint>
#include <memory>

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>
#include <wx/window.h>

#include <common/custom_event_types.h>
#include <common/file_util.h>
#include <common/task_context.h>
#include <domain/value_table.h>

namespace {
// GetFilterDescription takes the text before the first '|'; the pattern follows it.
const char kFilter[] = "EPUB files(*.epub)|*.epub";
// A semicolon on each side makes IsSupportedExt match whole extensions only: "epub" matches, "pub"
// does not. The match is case-sensitive.
const char kSupportedExts[] = ";epub;";

// A file manager's order: by name, letter case aside and numbers by their value
// ("book2" before "book10"); names equal that way by their exact text.
int CompareBookPaths(const wxString& first, const wxString& second) {
  // Only names are compared, so one name in two folders compares as equal. "book2" comes before
  // "Book10", and "Book" before "book" by the exact comparison.
  const wxString first_name = first.AfterLast('/');
  const wxString second_name = second.AfterLast('/');
  const int natural = wxCmpNaturalGeneric(first_name, second_name);
  return natural != 0 ? natural : first_name.Cmp(second_name);
}

// Owning the context deletes it on every way out of a thread callback.
std::unique_ptr<TaskContext> TakeContext(void* context) {
  return std::unique_ptr<TaskContext>(static_cast<TaskContext*>(context));
}
}  // namespace

DomainConvert::DomainConvert() { TranslateTexts(); }

DomainConvert::~DomainConvert() {}

void DomainConvert::TranslateTexts() {
  // A new object is built and swapped in atomically; a worker that loaded the old one keeps it
  // alive.
  auto texts = std::make_shared<TaskTexts>();
  texts->begin = wxGetTranslation("Begin");
  texts->finish = wxGetTranslation("Finish");
  texts->not_converted = wxGetTranslation("Not Converted");
  std::atomic_store(&texts_, std::shared_ptr<const TaskTexts>(std::move(texts)));
}

std::shared_ptr<const DomainConvert::TaskTexts> DomainConvert::GetTexts() const {
  return std::atomic_load(&texts_);
}

// Returns a heap array the caller owns. The output type is read once, so every row of one call
// shares it.
FileRowInfoArray* DomainConvert::ParseFiles(const wxString& joined) {
  const std::shared_ptr<const TaskTexts> texts = GetTexts();
  const wxString output_type = TheValueTable.Get(VALUE_OUTPUT_TYPE);
  auto* rows = new FileRowInfoArray;
  wxStringTokenizer tokens(joined, "|");
  while (tokens.HasMoreTokens()) {
    const wxString path = tokens.GetNextToken();
    FileRowInfo row;
    row.ask_ = 0;
    row.accept_ = true;
    row.path_ = path;
    const wxFileName name(path);
    // A path that cannot be sized counts as empty, never as the toolkit's invalid size
    // (which would show as "4.0GB").
    const wxULongLong size = name.GetSize();
    // 0 rather than wxInvalidSize; CheckRow then marks the row with ask_.
    row.size_ = size == wxInvalidSize ? 0 : size.GetValue();
    // Fills FILE_ROW_CELL_COUNT empty cells, so each cell index below is valid.
    row.cells_.Add(wxString(), FILE_ROW_CELL_COUNT);
    row.cells_[CELL_FILE_NAME] = name.GetFullName();
    row.cells_[CELL_SIZE] = FileUtil::FormatSize(row.size_);
    row.cells_[CELL_OUTPUT_TYPE] = output_type;
    row.cells_[CELL_OUTPUT_NAME] = name.GetName();
    row.cells_[CELL_STATUS] = texts->not_converted;
    row.cells_[CELL_SOURCE_PATH] = path;
    row.cells_[CELL_SOURCE_DIR] = name.GetPath(wxPATH_GET_VOLUME);
    CheckRow(row);
    rows->Add(row);
  }
  return rows;
}

void DomainConvert::CheckRow(FileRowInfo& row) {
  // Marks each empty file, including one whose size could not be read.
  if (row.size_ == 0) row.ask_ = 1;
}

wxString DomainConvert::GetOutputExt() { return ".pdf"; }

wxString DomainConvert::GetFilter() {
  static const wxString filter = kFilter;
  return filter;
}

wxArrayString DomainConvert::GetWildcards() {
  wxArrayString wildcards;
  wildcards.Add("*.epub");
  return wildcards;
}

bool DomainConvert::IsSupportedExt(const wxString& ext) {
  return wxString(kSupportedExts).Contains(";" + ext + ";");
}

int DomainConvert::Convert(void*) { return 0; }

void DomainConvert::AddFolder(wxString* folder) {
  // Takes ownership of the folder string, which the starting side allocated.
  const std::unique_ptr<wxString> owned(folder);
  wxString joined;
  const int found = CollectFiles(GetWildcards(), *owned, joined);
  // When nothing is found, rows stay null and the event's int is 0.
  QueueFilesAdded(found != 0 ? ParseFiles(joined) : nullptr);
}

void DomainConvert::AddFiles(wxString* joined) {
  const std::unique_ptr<wxString> owned(joined);
  QueueFilesAdded(ParseFiles(*owned));
}

// The window owns the rows carried as client data. With no window they are freed here and
// QueueToWindow drops the event.
void DomainConvert::QueueFilesAdded(FileRowInfoArray* rows) {
  auto* event = new wxCommandEvent(EVT_FILES_ADDED, WindowId());
  event->SetInt(rows != nullptr ? 1 : 0);
  event->SetClientData(rows);
  if (window_ == nullptr) delete rows;
  QueueToWindow(event);
}

void DomainConvert::QueueConvertFinished(int count) {
  auto* event = new wxCommandEvent(EVT_CONVERT_FINISHED, WindowId());
  event->SetInt(count);
  QueueToWindow(event);
}

int DomainConvert::CollectFiles(const wxArrayString& wildcards, const wxString& folder,
                                wxString& joined) {
  int count = 0;
  for (const wxString& wildcard : wildcards) {
    wxArrayString listed;
    FileUtil::ListFilesByExt(folder, listed, wildcard);
    wxArrayString paths;
    for (const wxString& path : listed)
      if (IsJoinablePath(path)) paths.Add(path);
    // The folder's own order is no order at all; rows and conversion follow this one.
    paths.Sort(CompareBookPaths);
    // Counts only files kept after filtering: "a|b.epub" is left out because '|' separates paths
    // in joined.
    count += static_cast<int>(paths.size());
    AppendJoinedPaths(paths, joined);
  }
  return count;
}

// Each path ends with '|', so two paths give "p1|p2|".
void DomainConvert::AppendJoinedPaths(const wxArrayString& paths, wxString& joined) {
  // "\" is an ordinary file-name character here, so paths are kept as they are.
  for (const wxString& path : paths) joined += path + "|";
}

void DomainConvert::PostRowStatus(int row, int column, int state) {
  auto* event = new PnGridCellRenderCommandEvent(EVT_GRID_CELL_RENDER, WindowId());
  event->SetRow(row);
  event->SetCol(column);
  event->SetState(state);
  QueueToWindow(event);
}

int DomainConvert::PostProgress(int done, int total, int row, int column) {
  if (total == 0) return 0;  // no meaningful share
  auto* event = new PnGridCellRenderCommandEvent(EVT_GRID_CELL_RENDER, WindowId());
  event->SetRow(row);
  event->SetCol(column);
  event->SetState(RENDER_PROGRESS);
  // Widened to 64 bits because done * 100 can exceed int. 3 of 8 gives 37.
  event->SetInt(static_cast<int>(static_cast<int64_t>(done) * 100 / total));
  QueueToWindow(event);
  return 0;
}

void DomainConvert::Log(const wxString& what, const wxString& detail, int number) {
  // Writes lines of the form "Begin [] [0]".
  FileUtil::WriteLog(what + " [" + detail + "] [" + wxString::Format("%d", number) + "]\n");
}

bool DomainConvert::IsJoinablePath(const wxString& path) { return !path.Contains("|"); }

wxString DomainConvert::GetFilterDescription() { return GetFilter().BeforeFirst('|'); }

void DomainConvert::FreeRowMap(ConvertRowMap* map) {
  if (map == nullptr) return;
  // Frees each row's array, then the map; null is accepted.
  for (auto& entry : *map) delete entry.second;
  delete map;
}

int DomainConvert::WindowId() const {
  // window_ may be any event handler; only a window has an id, otherwise wxID_ANY.
  const wxWindow* window = dynamic_cast<wxWindow*>(window_);
  return window != nullptr ? window->GetId() : wxID_ANY;
}

void DomainConvert::QueueToWindow(wxEvent* event) {
  if (window_ == nullptr) {
    delete event;
    return;
  }
  wxWindow* window = dynamic_cast<wxWindow*>(window_);
  // QueueEvent takes ownership of the event and may be called from a worker thread; a window's
  // handler is its top pushed one.
  wxEvtHandler* target = window != nullptr ? window->GetEventHandler() : window_;
  target->QueueEvent(event);
}

void AddFilesThreadRun(void* context) {
  const std::unique_ptr<TaskContext> task = TakeContext(context);
  // The wxString passes to AddFiles, which deletes it.
  task->converter_->AddFiles(static_cast<wxString*>(task->argument_));
}

void AddFolderThreadRun(void* context) {
  const std::unique_ptr<TaskContext> task = TakeContext(context);
  task->converter_->AddFolder(static_cast<wxString*>(task->argument_));
}

void ConvertThreadRun(void* context) {
  std::unique_ptr<TaskContext> task = TakeContext(context);
  DomainConvert* converter = task->converter_;
  const std::shared_ptr<const DomainConvert::TaskTexts> texts = converter->GetTexts();
  converter->Log(texts->begin, wxString(), 0);
  const int count = converter->Convert(task->argument_);
  converter->Log(texts->finish, wxString(), 0);
  // After this reset only the converter is still used, and the context never owned it.
  task.reset();
  converter->QueueConvertFinished(count);
}

void AddFilesThreadStartFailed(void* context) {
  const std::unique_ptr<TaskContext> task = TakeContext(context);
  delete static_cast<wxString*>(task->argument_);
  // A failed start still queues an empty, non-null row array, so the window gets its event with
  // int 1.
  task->converter_->QueueFilesAdded(new FileRowInfoArray);
}

// The folder task's argument is also a wxString, so the cleanup is the same.
void AddFolderThreadStartFailed(void* context) { AddFilesThreadStartFailed(context); }

void ConvertThreadStartFailed(void* context) {
  const std::unique_ptr<TaskContext> task = TakeContext(context);
  task->converter_->FreeRowMap(static_cast<ConvertRowMap*>(task->argument_));
  // Frees the batch map the task would have received and reports 0 books.
  task->converter_->QueueConvertFinished(0);
}
