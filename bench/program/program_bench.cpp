// Figures of the real program, measured from outside under Xvfb:
// - start-up: the time from starting the process to its main window being shown, on a
//   first start (the per-user files are made) and on a later start;
// - memory: the program's peak resident set (VmHWM) while it converts a batch of small
//   books added through the folder chooser, with the batch's time;
// - long batches: the time of batches of rows that all fail before anything is rendered
//   (files that are no EPUB), with no PDF file present and with every row's PDF file
//   already in the output folder: the program's own work per row, which must not grow
//   with the number of rows.
//   qbx_program_bench [BOOKS] [START_ROUNDS] [FAILING_ROWS, comma-separated]
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include <common/theme_names.h>

#include "epub_builder.h"
#include "program_driver.h"
#include "skin_places.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A field of /proc/<pid>/status in kB ("VmRSS", "VmHWM"), or 0.
long StatusKb(pid_t pid, const std::string& field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
  }
  return 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Milliseconds from the start to the main window being viewable; -1 when it never was.
double TimeToWindow(ProgramDriver& driver) {
  const auto start = Clock::now();
  driver.Start();
  const std::string title = std::string("\"") + ProgramDriver::kProductName + "\"";
  const bool shown = ProgramDriver::WaitFor(
      "the main window",
      [&] {
        for (const std::string& window : driver.Windows()) {
          if (ProgramDriver::Property(window, "WM_NAME") == title) {
            return true;
          }
        }
        return false;
      },
      30);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  return shown ? ms : -1;
}

// The first row's File Name cell of the list, in window coordinates, clear of the grid
// lines: the grid's label strips are 20 pixels, its rows 30, the column 200 wide.
wxRect FirstNameCell() {
  const wxRect list = SkinPlaces::Layout(ThemeLayout::kSelectWindow);
  return wxRect(list.x + 23, list.y + 23, 194, 24);
}

int ChangedPixels(const wxImage& before, const wxImage& after, const wxRect& area) {
  int changed = 0;
  for (int y = area.y; y < area.GetBottom(); ++y) {
    for (int x = area.x; x < area.GetRight(); ++x) {
      changed += before.GetRed(x, y) != after.GetRed(x, y) ||
                 before.GetGreen(x, y) != after.GetGreen(x, y) ||
                 before.GetBlue(x, y) != after.GetBlue(x, y);
    }
  }
  return changed;
}

// Waits until the list shows a first row (the add task ended, its rows are drawn and
// Start takes them): the first cell shows text where the empty screen had none.
bool WaitForRows(const wxPoint& origin, const wxImage& empty, double seconds) {
  wxRect cell = FirstNameCell();
  cell.Offset(origin);
  return ProgramDriver::WaitFor(
      "the first row",
      [&] {
        const wxImage now = ProgramDriver::Screenshot("program-bench-rows");
        return now.IsOk() && ChangedPixels(empty, now, cell) > 20;
      },
      seconds);
}

// Whether the first or last 256 bytes of the newest daily log hold text, read from there
// only: the log of a long batch is large, and reading it whole at every look would take
// the program's time.
bool LogEndHas(const ProgramDriver& driver, bool at_end, const std::string& text) {
  std::string newest;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(driver.UserDir() + "/Log", error)) {
    newest = std::max(newest, entry.path().string());
  }
  std::ifstream log(newest, std::ios::binary | std::ios::ate);
  if (!log) return false;
  const std::streamoff size = log.tellg();
  log.seekg(at_end ? std::max<std::streamoff>(0, size - 256) : 0);
  std::string part(256, '\0');
  log.read(&part[0], static_cast<std::streamsize>(part.size()));
  part.resize(static_cast<size_t>(log.gcount()));
  return part.find(text) != std::string::npos;
}

bool BatchBegun(const ProgramDriver& driver) { return LogEndHas(driver, false, "Begin [] [0]"); }

bool BatchFinished(const ProgramDriver& driver) { return LogEndHas(driver, true, "Finish [] [0]"); }

void StopProgram(ProgramDriver& driver) {
  driver.Signal(SIGTERM);
  driver.WaitForExit(10);
}

bool MeasureStartUp(int rounds) {
  std::vector<double> first, later;
  for (int i = 0; i < rounds; ++i) {
    ProgramDriver driver;
    const double cold = TimeToWindow(driver);
    StopProgram(driver);
    const double warm = TimeToWindow(driver);
    StopProgram(driver);
    if (cold < 0 || warm < 0) {
      fprintf(stderr, "the main window did not show\n");
      return false;
    }
    first.push_back(cold);
    later.push_back(warm);
  }
  printf("start to window shown, first start: median %.0f ms, best %.0f ms (%d rounds)\n",
         Median(first), *std::min_element(first.begin(), first.end()), rounds);
  printf("start to window shown, later start: median %.0f ms, best %.0f ms (%d rounds)\n",
         Median(later), *std::min_element(later.begin(), later.end()), rounds);
  return true;
}

bool MeasureBatch(int books) {
  ProgramDriver driver;
  const std::string folder = driver.Home() + "/books";
  fs::create_directories(folder);
  for (int i = 0; i < books; ++i) {
    const std::string n = std::to_string(i);
    EpubBuilder::SimpleBook({"Book " + n + ", first page.", "Second page of book " + n + ".",
                             "Third page of book " + n + "."},
                            "Book " + n)
        .Write(folder + "/book-" + n + ".epub");
  }
  driver.Start();
  const std::string window = driver.WaitForWindow(ProgramDriver::kProductName, 30);
  if (window.empty()) return false;
  const wxPoint origin = ProgramDriver::Geometry(window).GetPosition();
  const wxImage empty = ProgramDriver::Screenshot("program-bench-empty");
  if (!driver.ChooseThroughChooser(
          window, origin + SkinPlaces::ToolButtonCentre(SkinPlaces::kAddFolderButton), folder,
          true)) {
    fprintf(stderr, "the folder chooser did not come and go\n");
    return false;
  }
  if (!WaitForRows(origin, empty, 60)) {
    fprintf(stderr, "the rows did not arrive\n");
    return false;
  }
  const long rss_before = StatusKb(driver.Pid(), "VmRSS");

  const auto start = Clock::now();
  ProgramDriver::Click(origin + SkinPlaces::StartButtonPoint());
  long rss_peak_sampled = 0;
  const bool finished = ProgramDriver::WaitFor(
      "the batch's end",
      [&] {
        rss_peak_sampled = std::max(rss_peak_sampled, StatusKb(driver.Pid(), "VmRSS"));
        return driver.LogText().find("Finish [] [0]") != std::string::npos;
      },
      600);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const long hwm = StatusKb(driver.Pid(), "VmHWM");
  size_t pdfs = 0;
  for (const auto& entry : fs::directory_iterator(driver.OutputDir())) {
    pdfs += entry.path().extension() == ".pdf";
  }
  StopProgram(driver);
  if (!finished) {
    fprintf(stderr, "the batch did not finish\n");
    return false;
  }
  printf("batch of %d small books: %zu PDF files in %.1f s (%.2f s a book)\n", books, pdfs, seconds,
         seconds / books);
  // The kernel's counters lag a little, so the sampled value may pass the high-water mark.
  printf(
      "program resident memory: %.1f MB before the batch, peak %.1f MB (target under "
      "150 MB)\n",
      rss_before / 1024.0, std::max(hwm, rss_peak_sampled) / 1024.0);
  return true;
}

// One batch of rows that all fail; false when the program did not come through it.
bool MeasureFailingBatch(int rows, bool pdfs_present) {
  ProgramDriver driver;
  const std::string folder = driver.Home() + "/rows";
  fs::create_directories(folder);
  for (int i = 0; i < rows; ++i) {
    const std::string name = "row-" + std::to_string(i);
    WriteFile(folder + "/" + name + ".epub", "not a book");
    if (pdfs_present) WriteFile(driver.OutputDir() + "/" + name + ".pdf", "%PDF-1.4\n");
  }
  const char* what = pdfs_present ? "every PDF file present" : "no PDF file present";
  // A copy of the staged installation: a long batch may outlast a rebuild of the stage.
  driver.CopyStage();
  driver.Start();
  const std::string window = driver.WaitForWindow(ProgramDriver::kProductName, 30);
  if (window.empty()) return false;
  const wxPoint origin = ProgramDriver::Geometry(window).GetPosition();
  const wxImage empty = ProgramDriver::Screenshot("program-bench-empty");
  if (!driver.ChooseThroughChooser(
          window, origin + SkinPlaces::ToolButtonCentre(SkinPlaces::kAddFolderButton), folder,
          true) ||
      !WaitForRows(origin, empty, 60 + rows * 0.01)) {
    fprintf(stderr, "%d rows (%s): the rows did not arrive\n", rows, what);
    StopProgram(driver);
    return false;
  }

  ProgramDriver::MoveTo(origin + SkinPlaces::StartButtonPoint());
  auto start = Clock::now();
  RunCommand({"xdotool", "click", "1"});
  // A click that reaches the window while it is still busy with the long list can be
  // lost: the batch is timed from the click that began it.
  if (!ProgramDriver::WaitFor(
          "the batch's begin", [&] { return BatchBegun(driver); }, 60)) {
    start = Clock::now();
    RunCommand({"xdotool", "click", "1"});
    if (!ProgramDriver::WaitFor(
            "the batch's begin", [&] { return BatchBegun(driver); }, 60)) {
      fprintf(stderr, "%d rows (%s): the batch did not begin\n", rows, what);
      StopProgram(driver);
      return false;
    }
  }
  // A batch whose work per row does not grow takes a few milliseconds a row on a quiet
  // machine; the limit leaves a busy one room.
  const double limit = 60 + rows * 0.1;
  const bool finished = static_cast<bool>(ProgramDriver::WaitFor(
      "the batch's end", [&] { return BatchFinished(driver); }, limit));
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  StopProgram(driver);
  if (!finished) {
    printf("failing batch of %d rows, %s: not finished within %.0f s\n", rows, what, limit);
    return false;
  }
  printf("failing batch of %d rows, %s: %.1f s (%.2f ms a row)\n", rows, what, seconds,
         seconds * 1000 / rows);
  return true;
}

bool MeasureFailingBatches(const std::string& list) {
  bool ok = true;
  std::istringstream sizes(list);
  std::string size;
  while (std::getline(sizes, size, ',')) {
    const int rows = std::atoi(size.c_str());
    if (rows <= 0) continue;
    ok = MeasureFailingBatch(rows, false) && ok;
    ok = MeasureFailingBatch(rows, true) && ok;
    fflush(stdout);
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const int books = argc > 1 ? std::atoi(argv[1]) : 100;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  const std::string failing_rows = argc > 3 ? argv[3] : "3000,6000,50000";
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !SkinPlaces::Load()) {
    fprintf(stderr, "cannot start wxWidgets or read the staged theme\n");
    return 1;
  }
  bool ok = MeasureStartUp(rounds) && MeasureBatch(books);
  ok = MeasureFailingBatches(failing_rows) && ok;
  wxEntryCleanup();
  return ok ? 0 : 1;
}
