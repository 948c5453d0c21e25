// Converts real books with one renderer and with one renderer per core, and prints the
// wall times side by side: the rendering step alone and the whole book (unpacking,
// fix-ups, rendering, copying), plus the whole book through the library loaded with
// dlopen, as the program does. Rounds alternate the two, so a load change on the machine
// hits both alike; the load average is printed with the figures. Beside the times: the
// PDF's size, the scale its pages' text is printed at (one for every page file unless a
// page file was shrunk to fit), and what a reader meets in the book: its sheets, the empty
// ones, those showing a fleck alone, and how many numbered contents entries open the
// sheet of their heading; and what its text layer gives: glyphs without a character
// (U+FFFD), Arabic presentation forms, right-to-left words read as single letters. A book
// given as a folder of HTML pages (the Arabic and Persian Debian Administrator's Handbook)
// is packed into an EPUB first, and its right-to-left words are weighed too: how many
// pairs of neighbouring words print the wrong way round. Last, a chapter of 1,000 notes
// with back-links in one page file: its rendering time with the marks the engine puts at
// link targets and without, and how many of its links open the sheet of their target
// ("notes on target").
//   qbx_render_bench [ROUNDS [BOOK.epub|FOLDER...]]
//   qbx_render_bench --text-layer PDF          (the text layer's figures alone, for any PDF)
//   qbx_render_bench --word-order PDF FOLDER   (the word pairs alone, for any PDF)
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <engine/host/html_to_pdf.h>
#include <engine/host/renderer_pool.h>
#include <engine/pipeline/link_target_marker.h>
#include <engine/pipeline/make_epub_to_x.h>
#include <engine/qbx_engine_loader.h>
#include <engine/renderer/print_scale.h>

#include "book_figures.h"
#include "html_folder_book.h"
#include "notes_chapter.h"
#include "run_tool.h"
#include "text_layer_figures.h"
#include "word_order.h"

namespace {
using Clock = std::chrono::steady_clock;

const PdfSettings kSettings{"1.00cm",  "1.00cm",  "1.00cm", "1.00cm",
                            "15.00cm", "20.00cm", nullptr,  nullptr};
const char* const kBooks[] = {
    "/usr/share/doc/live-manual/epub/live-manual.en.epub",
    "/usr/share/doc/live-manual/epub/live-manual.ja.epub",
    "/usr/share/doc/ubuntu-packaging-guide-epub/ubuntu-packaging-guide.epub",
    "/usr/share/doc/debian-handbook/html/ar-MA",
    "/usr/share/doc/debian-handbook/html/fa-IR",
};

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string LoadAverage() {
  std::ifstream file("/proc/loadavg");
  std::string one, five, fifteen;
  file >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// The whole book through the library, loaded and unloaded as the program does.
double LibrarySeconds(const std::string& epub, const std::string& pdf, const std::string& work) {
  const Clock::time_point start = Clock::now();
  QboxEngineLoader engine;
  if (!engine.Load(QBX_ENGINE_PATH)) return -1;
  const int status = engine.Convert(epub.c_str(), pdf.c_str(), work.c_str(), nullptr, &kSettings,
                                    nullptr, nullptr);
  engine.Unload();
  return status == QBX_STATUS_CONVERTED ? Seconds(start) : -1;
}

struct Timing {
  double book = -1;       // the whole pipeline
  double rendering = -1;  // its rendering step
  size_t pages = 0;       // XHTML pages handed to the renderers
};

// The whole book through the engine's pipeline with the given number of renderers
// (0: one per core), timing its rendering step as well.
Timing PipelineSeconds(const std::string& epub, const std::string& pdf, const std::string& work,
                       unsigned renderers) {
  RendererLimits limits;
  limits.renderers = renderers;
  HtmlToPdf::SetLimits(limits);
  Timing timing;
  SetPdfRenderFunction([&](HtmlToPdf& renderer, const std::vector<std::string>& list,
                           const std::string& out, const char* const* title,
                           const PdfSettings* settings, const std::string& folder) {
    timing.pages = list.size();
    const Clock::time_point start = Clock::now();
    const int status = renderer.Convert(list, out, title, settings, folder);
    timing.rendering = Seconds(start);
    return status;
  });
  const Clock::time_point start = Clock::now();
  MakeEpubToX pipeline;
  const int status = pipeline.Convert(epub, pdf, work + "/", nullptr, &kSettings, nullptr, nullptr);
  timing.book = Seconds(start);
  SetPdfRenderFunction(nullptr);
  HtmlToPdf::SetLimits(RendererLimits());
  if (status != QBX_STATUS_CONVERTED) timing.book = -1;
  return timing;
}

// The "Pages" line of pdfinfo for the PDF.
std::string PdfPages(const std::string& pdf) {
  const std::string text = RunTool({"pdfinfo", pdf});
  const size_t line = text.find("Pages:");
  if (line == std::string::npos) return "?";
  const size_t start = text.find_first_not_of(' ', line + 6);
  return text.substr(start, text.find('\n', start) - start);
}

// The PDF's size, and the least and greatest scale its pages' text is printed at.
void PrintPdfFigures(const std::string& pdf) {
  std::error_code error;
  const double megabytes = static_cast<double>(std::filesystem::file_size(pdf, error)) / 1e6;
  double least = 0, greatest = 0;
  size_t with_text = 0, at_normal = 0;
  for (double scale : PrintScale::OfPages(pdf)) {
    if (scale <= 0) continue;
    least = with_text == 0 ? scale : std::min(least, scale);
    greatest = std::max(greatest, scale);
    ++with_text;
    at_normal += std::fabs(scale - PrintScale::kNormal) < 0.001;
  }
  std::printf(
      "  %-16s %.2f MB; text at %.4f to %.4f pt a CSS pixel, %zu of %zu pages with text "
      "at %.4f\n",
      "PDF", megabytes, least, greatest, at_normal, with_text, PrintScale::kNormal);
}

// What copying or searching the book gives for its glyphs.
void PrintTextLayer(const std::string& pdf) {
  const TextLayerFigures text = TextLayerFigures::Of(pdf);
  std::printf("  %-16s %zu of %zu glyphs without a character (U+FFFD), %zu presentation forms\n",
              "text layer", text.without_character, text.glyphs, text.presentation_forms);
  if (text.right_to_left_words > 0) {
    std::printf("  %-16s %zu of %zu read as one letter or a mark alone (%.1f %%)\n", "RTL words",
                text.single_letters, text.right_to_left_words,
                100.0 * double(text.single_letters) / double(text.right_to_left_words));
  }
}

// The sheets that show a fleck alone (no text, no picture, under 1 % printed): the last
// points of a side band or a box's padding run over onto a sheet of their own.
void PrintFleckSheets(const std::string& pdf) {
  const std::vector<bool> flecks = BookFigures::FleckSheets(pdf);
  std::printf("  %-16s %zu\n", "fleck sheets",
              static_cast<size_t>(std::count(flecks.begin(), flecks.end(), true)));
}

void PrintWordOrder(const std::string& pdf, const std::vector<std::string>& pages) {
  const WordOrder::Figures order = WordOrder::Of(pdf, pages);
  std::printf("  %-16s %zu of %zu backwards (%.1f %%); %zu of %zu lines found in the source\n",
              "RTL word pairs", order.backwards, order.pairs,
              order.pairs == 0 ? 0.0 : 100.0 * double(order.backwards) / double(order.pairs),
              order.found_lines, order.lines);
  for (const std::string& pair : order.examples) std::printf("    backwards: %s\n", pair.c_str());
}

bool Bench(const std::string& book, int rounds, const std::string& work) {
  if (!std::filesystem::exists(book)) {
    std::printf("book:   %s is not installed (scripts/setup.sh installs it)\n\n", book.c_str());
    return true;
  }
  // A folder of pages becomes a book; its pages tell the order of its words.
  std::vector<std::string> source_pages;
  std::string epub = book;
  if (std::filesystem::is_directory(book)) {
    source_pages = HtmlFolderBook::Pages(book);
    epub = work + "/pages.epub";
    if (!HtmlFolderBook::Pack(book, epub)) {
      std::fprintf(stderr, "%s cannot be packed into a book\n", book.c_str());
      return false;
    }
  }
  const std::string pdf = work + "/book.pdf";
  const std::string load_before = LoadAverage();
  std::vector<double> one_book, one_rendering, all_book, all_rendering, library;
  size_t pages = 0;
  for (int i = 0; i < rounds; ++i) {
    const Timing one = PipelineSeconds(epub, pdf, work, 1);
    const Timing all = PipelineSeconds(epub, pdf, work, 0);
    library.push_back(LibrarySeconds(epub, pdf, work));
    if (one.book < 0 || all.book < 0 || library.back() < 0) {
      std::fprintf(stderr, "conversion of %s failed\n", epub.c_str());
      return false;
    }
    pages = one.pages;
    one_book.push_back(one.book);
    one_rendering.push_back(one.rendering);
    all_book.push_back(all.book);
    all_rendering.push_back(all.rendering);
  }
  const size_t renderers = RendererPool::CountFor(pages, 0);
  std::printf("book:   %s\n", book.c_str());
  std::printf("        %zu pages in, %s PDF pages; %d rounds, medians; load %s, then %s\n", pages,
              PdfPages(pdf).c_str(), rounds, load_before.c_str(), LoadAverage().c_str());
  std::printf("                   1 renderer   %zu renderers%s   ratio\n", renderers,
              renderers > 1 ? " + joiner" : "");
  const char* const row = "  %-16s %7.3f s    %7.3f s               %.2fx\n";
  std::printf(row, "rendering", Median(one_rendering), Median(all_rendering),
              Median(all_rendering) / Median(one_rendering));
  std::printf(row, "whole book", Median(one_book), Median(all_book),
              Median(all_book) / Median(one_book));
  std::printf("  %-16s              %7.3f s               (dlopen, convert, dlclose)\n",
              "through library", Median(library));
  PrintPdfFigures(pdf);
  const BookFigures figures = BookFigures::Of(pdf);
  std::printf("  %-16s %zu, %zu empty\n", "sheets", figures.sheets, figures.empty_sheets);
  PrintFleckSheets(pdf);
  std::printf("  %-16s %zu of %zu on their heading's sheet (%.0f %%)\n", "numbered links",
              figures.on_heading_sheet, figures.numbered_links,
              figures.numbered_links == 0
                  ? 100.0
                  : 100.0 * double(figures.on_heading_sheet) / double(figures.numbered_links));
  for (const std::string& missed : figures.missed) std::printf("    missed: %s\n", missed.c_str());
  PrintTextLayer(pdf);
  if (!source_pages.empty()) PrintWordOrder(pdf, source_pages);
  std::printf("\n");
  return true;
}

// A chapter of kNotes footnotes with their back-links in one page file, rendered as the
// pipeline renders it (its link targets marked, then printed and joined): its time with
// the marks and without (the links then open the top of the file), and how many of its
// links open the sheet of their target.
bool BenchNotesChapter(int rounds, const std::string& work) {
  constexpr size_t kNotes = 1000;
  const std::string folder = work + "/notes";
  std::filesystem::create_directories(folder);
  const std::string page = folder + "/chapter.xhtml", pdf = work + "/notes.pdf";
  std::vector<double> marked, unmarked;
  for (int i = 0; i < rounds * 2; ++i) {
    // Without, then with: the last PDF is one with marks.
    const bool marks = i % 2 == 1;
    std::ofstream(page, std::ios::trunc) << NotesChapter::Xhtml(kNotes);
    const Clock::time_point start = Clock::now();
    if (marks && !LinkTargetMarker::MarkPages({page})) {
      std::fprintf(stderr, "the notes chapter's marks failed\n");
      return false;
    }
    HtmlToPdf renderer;
    if (renderer.Convert({page}, pdf, nullptr, &kSettings, folder) != QBX_STATUS_CONVERTED) {
      std::fprintf(stderr, "the notes chapter failed\n");
      return false;
    }
    (marks ? marked : unmarked).push_back(Seconds(start));
  }
  const NotesChapter::Landing landing = NotesChapter::Land(pdf);
  std::printf(
      "chapter: %zu notes with back-links in one page file, %s PDF pages; %d rounds, medians\n",
      kNotes, PdfPages(pdf).c_str(), rounds);
  std::printf("  %-16s %7.3f s with marks, %7.3f s without\n", "rendering", Median(marked),
              Median(unmarked));
  std::printf("  %-16s %zu of %zu links (%.0f %%)\n", "notes on target", landing.on_target,
              2 * kNotes, 100.0 * double(landing.on_target) / double(2 * kNotes));
  for (size_t i = 0; i < landing.missed.size() && i < 10; ++i)
    std::printf("    missed: %s\n", landing.missed[i].c_str());
  std::printf("\n");
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--text-layer") {
    PrintTextLayer(argv[2]);
    return 0;
  }
  if (argc == 4 && std::string(argv[1]) == "--word-order") {
    PrintWordOrder(argv[2], HtmlFolderBook::Pages(argv[3]));
    return 0;
  }
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::vector<std::string> books(kBooks, kBooks + sizeof kBooks / sizeof kBooks[0]);
  if (argc > 2) books.assign(argv + 2, argv + argc);
  std::string work = std::filesystem::temp_directory_path().string() + "/qbx-bench.XXXXXX";
  if (mkdtemp(work.data()) == nullptr) return 1;
  std::printf("machine: %u cores online; a long book gets %zu renderers here\n\n",
              std::thread::hardware_concurrency(), RendererPool::CountFor(100000, 0));
  bool ok = true;
  for (const std::string& book : books) ok = Bench(book, rounds, work) && ok;
  ok = BenchNotesChapter(rounds, work) && ok;
  std::filesystem::remove_all(work);
  return ok ? 0 : 1;
}
