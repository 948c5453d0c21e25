// The file list with a long list: how long adding 1,000 books takes from starting the
// add task until the rows are drawn, and how long 2,500 row-status events (a batch's
// progress reports) take to be handled and drawn.
//   qbx_window_list_bench [BOOKS] [EVENTS]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include <common/custom_event_types.h>
#include <domain/domain_convert_quillbox.h>
#include <domain/file_row_columns.h>
#include <domain/value_table.h>
#include <window/select_window.h>

namespace {

// Targets of the list: 1,000 books listed in under a second, 2,500 row events in under
// 0.2 s.
constexpr double kAddTargetMs = 1000;
constexpr double kEventsTargetMs = 200;

void Drain() {
  while (wxTheApp->HasPendingEvents()) wxTheApp->ProcessPendingEvents();
}

// Lets the toolkit paint what is invalid now.
void Paint(wxWindow* window) {
  window->Update();
  wxYield();
}

void BuildList(SelectWindow* list, DomainConvert* converter) {
  TheValueTable[VALUE_STATUS_COLUMN] = wxString::Format("%d", CELL_STATUS);
  TheValueTable[VALUE_OUTPUT_TYPE] = "0";
  list->AddOutputType("PDF");
  for (const FileRowColumn& column : kFileRowColumns)
    list->AddColumn(column.label, column.width, column.kind, column.hidden);
  list->SetConverter(converter);
}

// BOOKS small files in a new folder, joined as the add task takes them.
wxString MakeBooks(const wxString& folder, int books) {
  wxFileName::Mkdir(folder, 0777, wxPATH_MKDIR_FULL);
  wxString joined;
  for (int i = 0; i < books; ++i) {
    const wxString path = wxString::Format("%s/book %04d.epub", folder, i);
    std::ofstream(std::string(path.utf8_str()), std::ios::binary) << std::string(2048, 'x');
    joined += path + "|";
  }
  return joined;
}

double TimeAdd(SelectWindow* list, const wxString& joined) {
  wxStopWatch watch;
  list->StartAddTask(joined);
  while (list->IsTaskRunning()) {
    wxTheApp->ProcessPendingEvents();
    wxMilliSleep(0);
  }
  Paint(list);
  return watch.TimeInMicro().ToDouble() / 1000;
}

// A batch's reports: every book a run of percentages, each queued as the conversion
// thread queues it.
double TimeRowEvents(SelectWindow* list, int events, int rows) {
  const int per_book = 25;
  wxStopWatch watch;
  for (int i = 0; i < events; ++i) {
    auto* event = new PnGridCellRenderCommandEvent(EVT_GRID_CELL_RENDER, list->GetId());
    event->SetRow((i / per_book) % rows);
    event->SetCol(4);
    event->SetState(RENDER_PROGRESS);
    event->SetInt(4 * (i % per_book + 1));
    list->GetEventHandler()->QueueEvent(event);
  }
  Drain();
  Paint(list);
  return watch.TimeInMicro().ToDouble() / 1000;
}

}  // namespace

class BenchApp : public wxApp {
 public:
  bool OnInit() override {
    const int books = argc > 1 ? std::atoi(argv[1].utf8_str()) : 1000;
    const int events = argc > 2 ? std::atoi(argv[2].utf8_str()) : 2500;
    wxString folder;
    wxGetEnv("HOME", &folder);
    folder += "/bench-books";

    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(880, 640));
    auto* list = new SelectWindow;
    list->Create(new wxBitmap(860, 600, 24), frame, 2006, wxPoint(0, 0), wxSize(860, 600));
    DomainConvertQUILLBOX converter;
    BuildList(list, &converter);
    frame->Show();
    Paint(frame);

    const wxString joined = MakeBooks(folder, books);
    const double first = TimeAdd(list, joined);
    const double second = TimeAdd(list, joined);
    std::printf("add %d books to an empty list:       %8.1f ms (target < %.0f ms)\n", books, first,
                kAddTargetMs);
    std::printf("add %d books to a list of %d:      %8.1f ms\n", books, books, second);
    const double handled = TimeRowEvents(list, events, list->GetGrid()->GetNumberRows());
    std::printf("handle and draw %d row events:       %8.1f ms (target < %.0f ms)\n", events,
                handled, kEventsTargetMs);
    const double again = TimeRowEvents(list, events, list->GetGrid()->GetNumberRows());
    std::printf("the same %d events again (no change): %8.1f ms\n", events, again);
    std::fflush(stdout);

    list->SetConverter(nullptr);
    frame->Destroy();
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return false;
  }
};

wxIMPLEMENT_APP(BenchApp);
