/*
 * Lets the conversion-domain tests watch what the converter reports. EventRecorder binds three
 * custom event types and files each one into a vector in arrival order. DomainFixture::SetUp
 * builds a scratch folder, fills the global value table and page options, and points the converter
 * at the recorder. Tasks run on real TaskThread workers, but their events reach the recorder only
 * when the test thread pumps the queue, which WaitUntil does. TearDown resets the globals SetUp
 * touched so one test cannot leak into the next.
 */
#include "domain_test_support.h"

#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <sstream>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/utils.h>

#include <common/file_util.h>
#include <common/task_context.h>
#include <common/task_thread.h>
#include <domain/convert_state.h>
#include <domain/domain_option.h>
#include <domain/engine_location.h>
#include <domain/value_table.h>

// Binding here means any event queued to this handler is recorded once the test thread processes
// pending events.
EventRecorder::EventRecorder() {
  Bind(EVT_GRID_CELL_RENDER, &EventRecorder::OnRowEvent, this);
  Bind(EVT_CONVERT_FINISHED, &EventRecorder::OnFinished, this);
  Bind(EVT_FILES_ADDED, &EventRecorder::OnFilesAdded, this);
}

void EventRecorder::OnRowEvent(PnGridCellRenderCommandEvent& event) {
  row_events.push_back({event.GetRow(), event.GetCol(), event.GetState(), event.GetInt()});
}

void EventRecorder::OnFinished(wxCommandEvent& event) { finished.push_back(event.GetInt()); }

// The recorder takes ownership of the rows array carried as client data; a null pointer becomes an
// empty unique_ptr, which tests check for tasks that found nothing.
void EventRecorder::OnFilesAdded(wxCommandEvent& event) {
  added.emplace_back(event.GetInt(), std::unique_ptr<FileRowInfoArray>(
                                         static_cast<FileRowInfoArray*>(event.GetClientData())));
}

// Progress events add their percentage and other events add the negated state, so one vector can
// hold both; for example, 5, 33 and then a failure reads {5, 33, -3}.
std::vector<int> EventRecorder::Of(int row) const {
  std::vector<int> seen;
  for (const RowEvent& event : row_events)
    if (event.row == row)
      seen.push_back(event.state == RENDER_PROGRESS ? event.percent : -event.state);
  return seen;
}

// insert(...).second is true only the first time a row is seen, so each row appears once, at its
// first event.
std::vector<int> EventRecorder::RowOrder() const {
  std::vector<int> order;
  std::set<int> listed;
  for (const RowEvent& event : row_events)
    if (listed.insert(event.row).second) order.push_back(event.row);
  return order;
}

// base_ must be set before any Temp call, because Temp builds every path from it.
void DomainFixture::SetUp() {
  base_ = wxString::FromUTF8(folder_.path());
  // Per-user files (the log, the engine's work folder) go below a Documents folder
  // of the test's own.
  ASSERT_TRUE(wxFileName::Mkdir(Temp("Documents"), 0777, wxPATH_MKDIR_FULL));
  // The last argument 1 overwrites any value inherited from the environment, so per-user files
  // cannot land in a real Documents folder.
  setenv("XDG_DOCUMENTS_DIR", Temp("Documents").utf8_str(), 1);
  output_dir_ = Temp("out");
  ASSERT_TRUE(wxFileName::Mkdir(output_dir_, 0777, wxPATH_MKDIR_FULL));
  TheValueTable[VALUE_OUTPUT_DIR] = output_dir_;
  TheValueTable[VALUE_SAVE_IN_SOURCE_DIR] = "0";
  // The status column index is stored as decimal text, like the other table values.
  TheValueTable[VALUE_STATUS_COLUMN] = wxString::Format("%d", CELL_STATUS);
  TheValueTable[VALUE_OUTPUT_TYPE] = "0";
  TheDomainOption = new DomainOption(Temp("option.cfg"));  // the default page
  TheConvertState = CONVERT_RUNNING;
  converter_.SetWindow(&recorder_);
  MarkLog();
}

// log_start_ is the log's byte length at this moment; NewLogText returns only what was written
// after it.
void DomainFixture::MarkLog() { log_start_ = ReadFile(FileUtil::GetLogFilePath()).size(); }

// These globals outlive the fixture, so clearing them here keeps one test's engine path and
// options out of the next test.
void DomainFixture::TearDown() {
  SetEngineLibraryPath(wxString());
  delete TheDomainOption;
  TheDomainOption = nullptr;
}

// Success means only that something exists at the path, whether a file or a folder.
bool DomainFixture::Exists(const wxString& path) {
  struct stat info;
  return stat(path.utf8_str(), &info) == 0;
}

// The cells come in the file list's order: name, size text, output type, output name, status,
// source path and folder. The size is always "1.0KB" and the status a single space, whatever the
// real file holds.
wxArrayString DomainFixture::Cells(const wxString& source, const wxString& output_name) {
  const wxFileName name(source);
  wxArrayString cells;
  for (const wxString& text : {name.GetFullName(), wxString("1.0KB"), wxString("0"), output_name,
                               wxString(" "), source, name.GetPath()})
    cells.Add(text);
  return cells;
}

// Each row's cells are copied to the heap under their row number. If the thread cannot start,
// ConvertThreadStartFailed still gets the context.
void DomainFixture::StartBatch(const Rows& rows) {
  auto* map = new ConvertRowMap(kConvertRowMapSizeHint);
  for (const auto& row : rows) (*map)[row.first] = new wxArrayString(row.second);
  auto* context = new TaskContext;
  context->converter_ = &converter_;
  context->argument_ = map;
  (new TaskThread(context, ConvertThreadRun, nullptr, nullptr, ConvertThreadStartFailed))->Start();
}

// The count is taken before waiting, so a finish left over from an earlier batch is not mistaken
// for this one's.
int DomainFixture::WaitFinished() {
  const size_t before = recorder_.finished.size();
  if (!WaitUntil([&] { return recorder_.finished.size() > before; })) return -1;
  return recorder_.finished.back();
}

void DomainFixture::StartAddTask(void (*run)(void*), const wxString& argument) {
  auto* context = new TaskContext;
  context->converter_ = &converter_;
  context->argument_ = new wxString(argument);
  (new TaskThread(context, run, nullptr, nullptr, AddFilesThreadStartFailed))->Start();
}

// The check runs after each pump, so a condition that already holds returns without sleeping. At
// most 30000 rounds with a 2 ms sleep each gives the roughly one-minute limit.
bool DomainFixture::WaitUntil(const std::function<bool()>& done) {
  for (int round = 0; round < 30000; ++round) {
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    if (done()) return true;
    wxMilliSleep(2);
  }
  return false;
}

// An unchanged or shorter log yields an empty string rather than an out-of-range substr.
std::string DomainFixture::NewLogText() const {
  const std::string log = ReadFile(FileUtil::GetLogFilePath());
  return log.size() > log_start_ ? log.substr(log_start_) : std::string();
}

std::vector<std::string> DomainFixture::NewLogLines() const {
  std::vector<std::string> lines;
  std::istringstream text(NewLogText());
  std::string line;
  // The prefix is 11 characters; lines shorter than that are kept whole.
  const size_t prefix = std::string("# HH:MM:SS ").size();
  while (std::getline(text, line))
    lines.push_back(line.size() >= prefix ? line.substr(prefix) : line);
  return lines;
}
