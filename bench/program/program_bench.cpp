// Figures of the real program, measured from outside under Xvfb:
// - start-up: the time from starting the process to its main window being shown, on a
//   first start (the per-user files are made) and on a later start;
// - memory: the program's peak resident set (VmHWM) while it converts a batch of small
//   books added through the folder chooser, with the batch's time.
//   qbx_program_bench [BOOKS] [START_ROUNDS]
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "epub_builder.h"
#include "file_list_view.h"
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
  const testing::AssertionResult chosen = driver.ChooseThroughChooser(
      window, origin + SkinPlaces::ToolButtonCentre(SkinPlaces::kAddFolderButton), folder, true);
  // The rows come when the add task ends, and Start takes them only then.
  const FileListView list(origin);
  const testing::AssertionResult added =
      chosen ? ProgramDriver::WaitFor(
                   "the rows", [&] { return list.RowsShown(ProgramDriver::Grab()) > 0; }, 600)
             : chosen;
  if (!added) {
    fprintf(stderr, "%s\n", added.message());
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

}  // namespace

int main(int argc, char** argv) {
  const int books = argc > 1 ? std::atoi(argv[1]) : 100;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !SkinPlaces::Load()) {
    fprintf(stderr, "cannot start wxWidgets or read the staged theme\n");
    return 1;
  }
  const bool ok = MeasureStartUp(rounds) && MeasureBatch(books);
  wxEntryCleanup();
  return ok ? 0 : 1;
}
