// Converts one book several times and prints the engine's wall time (the library loaded
// with dlopen, as the program does) beside the floor: the renderer's own time for the
// same fixed-up pages, measured around the rendering step of the same pipeline.
//   qbx_render_bench [BOOK.epub] [ROUNDS]
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "html_to_pdf.h"
#include "make_epub_to_x.h"
#include "qbx_engine_library.h"

namespace {
using Clock = std::chrono::steady_clock;

const PdfSettings kSettings{"1.00cm", "1.00cm", "1.00cm", "1.00cm", "15.00cm", "20.00cm",
                            nullptr,  nullptr};

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double EngineSeconds(const std::string& epub, const std::string& pdf, const std::string& work) {
  const Clock::time_point start = Clock::now();
  QboxEngineLibrary engine;
  if (!engine.Load(QBX_ENGINE_PATH)) return -1;
  const int status = engine.Convert(epub.c_str(), pdf.c_str(), work.c_str(), nullptr, &kSettings,
                                   nullptr, nullptr);
  engine.Unload();
  return status == 0 ? Seconds(start) : -1;
}

double FloorSeconds(const std::string& epub, const std::string& pdf, const std::string& work,
                    size_t* pages) {
  double seconds = -1;
  SetPdfRenderFunction([&](HtmlToPdf&, const std::vector<std::string>& list, const std::string& out,
                           const char* const* title, const PdfSettings* settings,
                           const std::string& folder) {
    *pages = list.size();
    const Clock::time_point start = Clock::now();
    HtmlToPdf renderer;
    const int status = renderer.Convert(list, out, title, settings, folder);
    seconds = Seconds(start);
    return status;
  });
  MakeEpubToX pipeline;
  const int status =
      pipeline.Convert(epub, pdf, work + "/", nullptr, &kSettings, nullptr, nullptr);
  SetPdfRenderFunction(nullptr);
  return status == 0 ? seconds : -1;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string epub =
      argc > 1 ? argv[1] : "/usr/share/doc/live-manual/epub/live-manual.en.epub";
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  std::string work = std::filesystem::temp_directory_path().string() + "/qbx-bench.XXXXXX";
  if (mkdtemp(work.data()) == nullptr) return 1;
  const std::string pdf = work + "/book.pdf";

  std::vector<double> engine;
  std::vector<double> floor;
  size_t pages = 0;
  for (int i = 0; i < rounds; ++i) {
    engine.push_back(EngineSeconds(epub, pdf, work));
    floor.push_back(FloorSeconds(epub, pdf, work, &pages));
    if (engine.back() < 0 || floor.back() < 0) {
      std::fprintf(stderr, "conversion failed\n");
      return 1;
    }
  }
  std::filesystem::remove_all(work);
  const double engineMedian = Median(engine);
  const double floorMedian = Median(floor);
  std::printf("book:   %s (%zu pages, %d rounds, medians)\n", epub.c_str(), pages, rounds);
  std::printf("engine: %.3f s  (dlopen, convert, dlclose)\n", engineMedian);
  std::printf("floor:  %.3f s  (renderer alone for the same pages)\n", floorMedian);
  std::printf("ratio:  %.2fx\n", engineMedian / floorMedian);
  return 0;
}
