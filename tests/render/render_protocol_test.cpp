// The job the engine sends, the page queue its renderers share and the progress phases
// the caller sees.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <cstdio>
#include <string>
#include <vector>

#include "html_to_pdf.h"
#include "page_queue.h"
#include "part_reader.h"
#include "pdf_merger.h"
#include "page_renderer.h"
#include "phase_progress.h"
#include "render_job.h"
#include "render_protocol.h"
#include "renderer_pool.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {
// Runs a PhaseProgress over every page and then Finish, and collects each value it reported, in
// order.
std::vector<int> ReportsFor(size_t pages) {
  std::vector<int> reports;
  PhaseProgress progress(pages, [&reports](int value) { reports.push_back(value); });
  for (size_t i = 0; i < pages; ++i) progress.PageDone();
  progress.Finish();
  return reports;
}

// Record is a plain function pointer and cannot capture, so it appends to this file-level vector;
// CallerValues clears it first.
std::vector<double> caller_values;
void Record(void*, double done, double) { caller_values.push_back(done); }

// What the engine's caller sees for these reports.
std::vector<double> CallerValues(const std::vector<int>& reports) {
  caller_values.clear();
  // The renderer gets Record, no user data, and the numbers 20 and 90; the tests below expect what
  // Record sees to stay between 20 and 88.
  HtmlToPdf renderer(&Record, nullptr, 20, 90);
  for (int report : reports) renderer.OnProgressChanged(report);
  return caller_values;
}
}  // namespace

// The rows give every report expected for a length, four closing 100s included. Short books report
// only the 100s; with 8 pages the last phase also reports 33 and 66.
TEST(PhaseProgress, ReportsFourQuartersOfThePageList) {
  const struct {
    size_t pages;
    std::vector<int> reports;
  } cases[] = {
      {1, {100, 100, 100, 100}},
      {2, {100, 100, 100, 100}},
      {4, {100, 100, 100, 50, 100}},
      {5, {50, 100, 100, 100, 50, 100}},
      {8, {50, 100, 50, 100, 50, 100, 33, 66, 100}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportsFor(c.pages), c.reports) << c.pages << " pages";
}

TEST(PhaseProgress, CallerSeesTwentyToEightyEightForAnyLength) {
  for (size_t pages : {1, 2, 3, 7, 47, 99, 100, 101, 250, 1001}) {
    const std::vector<int> reports = ReportsFor(pages);
    // Exactly four 100s, one per phase, whatever the page count.
    EXPECT_EQ(std::count(reports.begin(), reports.end(), 100), 4) << pages;
    const std::vector<double> values = CallerValues(reports);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 88.0) << pages;
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_GE(values[i], 20.0) << pages;
      EXPECT_LE(values[i], 88.0) << pages;
      if (i > 0) {
        EXPECT_LE(values[i - 1], values[i]) << pages;
      }
    }
  }
}

// The last phase's 100 waits for the finished PDF: every page done is still below 88.
TEST(PhaseProgress, StaysBelowEightyEightUntilThePdfIsWritten) {
  for (size_t pages : {1, 5, 47, 1001}) {
    std::vector<int> reports;
    PhaseProgress progress(pages, [&reports](int value) { reports.push_back(value); });
    for (size_t i = 0; i < pages; ++i) progress.PageDone();
    std::vector<double> values = CallerValues(reports);
    // When no report reached the caller, there is nothing to compare.
    if (!values.empty()) {
      EXPECT_LT(values.back(), 88.0) << pages;
    }
    // Clearing first leaves only what Finish reports, and its last value must be the closing 100.
    reports.clear();
    progress.Finish();
    EXPECT_EQ(reports.back(), 100) << pages;
  }
}

TEST(PhaseProgress, ValuesRiseWithinEachPhase) {
  const std::vector<int> reports = ReportsFor(1001);
  for (size_t i = 1; i < reports.size(); ++i) {
    // A 100 closes a phase and the next phase starts low again, so only a step after a non-100
    // must strictly rise.
    if (reports[i - 1] != 100) {
      EXPECT_LT(reports[i - 1], reports[i]);
    }
  }
  // At most one report per page, plus the last phase's closing 100.
  EXPECT_LE(reports.size(), 1001u + 1u);
}

namespace {
// Records a failure if Parse refuses the fields, and still returns the job.
RenderJob Parsed(const std::string& fields) {
  RenderJob job;
  EXPECT_TRUE(job.Parse(fields));
  return job;
}

// The fields written as one literal, NULs included.
template <size_t N>
std::string Fields(const char (&text)[N]) {
  // N includes the literal's closing NUL; N - 1 keeps the embedded NULs a const char* constructor
  // would stop at, so Fields("a\0b\0") is 4 bytes.
  return std::string(text, N - 1);
}

std::vector<std::string> SettingNames(const RenderJob& job) {
  std::vector<std::string> names;
  // Names only, in the job's order, so both presence and order are checked.
  for (const RenderJob::Setting& setting : job.settings()) names.push_back(setting.first);
  return names;
}
}  // namespace

TEST(RenderJob, CarriesGlobalSettingsInTheirFixedOrder) {
  // In the "all" row, the eight values come out as four margins, width, height, paper size and
  // header font size, in that order.
  const PdfSettings all{"1.00cm", "2.00cm", "3.00cm", "4.00cm", "15.00cm", "20.00cm", "A4", "9"};
  const PdfSettings none{};
  const PdfSettings sizeOnly{nullptr, nullptr, nullptr, nullptr, "15.00cm", "20.00cm",
                             nullptr, nullptr};
  const char* title = "Book";
  const char* noText = nullptr;
  const char* emptyText = "";
  // A null title pointer, or a pointer to null, leaves out documentTitle, while an empty title
  // still writes it. Null settings fields are left out; "out" always comes first.
  const struct {
    const char* const* title;
    const PdfSettings* settings;
    std::vector<std::string> names;
  } cases[] = {
      {&title, &all,
       {"out", "documentTitle", "margin.top", "margin.bottom", "margin.left", "margin.right",
        "size.width", "size.height", "size.paperSize", "header.fontSize"}},
      {&title, &none, {"out", "documentTitle"}},
      {nullptr, nullptr, {"out"}},
      {&noText, &sizeOnly, {"out", "size.width", "size.height"}},
      {&emptyText, nullptr, {"out", "documentTitle"}},
  };
  for (const auto& c : cases) {
    const RenderJob job = Parsed(HtmlToPdf::BuildJob({}, "/run/temp.pdf", c.title, c.settings, ""));
    EXPECT_EQ(SettingNames(job), c.names);
  }
  const RenderJob job = Parsed(HtmlToPdf::BuildJob({}, "/run/temp.pdf", &title, &all, ""));
  EXPECT_EQ(*job.Find("out"), "/run/temp.pdf");
  EXPECT_EQ(*job.Find("documentTitle"), "Book");
  EXPECT_EQ(*job.Find("margin.right"), "4.00cm");
  EXPECT_EQ(*job.Find("header.fontSize"), "9");
}

TEST(RenderJob, KeepsPagesAndFolderExactly) {
  // Spaces, a newline, non-ASCII bytes and a repeated path must all come back unchanged and in
  // order, with the duplicate kept.
  const std::vector<std::string> pages = {"/u/a b.xhtml", "/u/line\nbreak.xhtml",
                                          "/u/\xE4\xB8\xAD.xhtml", "/u/a b.xhtml"};
  const RenderJob job = Parsed(HtmlToPdf::BuildJob(pages, "/o.pdf", nullptr, nullptr, "/u/"));
  EXPECT_EQ(job.pages(), pages);
  EXPECT_EQ(job.allowed_folder(), "/u/");
}

TEST(RenderJob, RejectsBrokenJobs) {
  const std::string good = HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/");
  // One malformed record per entry is enough for Parse to refuse the whole job.
  const std::string bad[] = {
      good.substr(0, good.size() - 1),                    // cut inside a field
      std::string("set\0out\0", 8),                       // a setting without its value
      std::string("page\0", 5),                           // a page without its path
      std::string("launch\0/bin/sh\0", 15),               // unknown record
      Fields("scripttime\0-1\0"),                        // not a number of seconds
      Fields("scripttime\0\0"),                          // no seconds at all
      Fields("scripttime\0" "99999999\0"),               // more than a day
  };
  for (const std::string& fields : bad) {
    RenderJob job;
    EXPECT_FALSE(job.Parse(fields));
  }
}

// Only an element named script counts: any case, with a namespace prefix, or with a newline before
// the bracket. noscript, scripts, the word in text, an escaped tag, and an empty or missing file
// do not.
TEST(PageRenderer, FindsScriptElements) {
  const struct {
    const char* text;
    bool script;
  } cases[] = {
      {"<html><head><script>var a;</script></head></html>", true},
      {"<html><body><SCRIPT type=\"text/javascript\"/></body></html>", true},
      {"<h:html xmlns:h=\"x\"><h:script src=\"a.js\"/></h:html>", true},
      {"<svg><script\n>1</script></svg>", true},
      {"<html><body><noscript>no</noscript><p>script</p></body></html>", false},
      {"<html><body><scripts/><p>&lt;script&gt;</p></body></html>", false},
      {"", false},
  };
  const TempFolder folder;
  const std::string page = folder / "page";
  for (const auto& c : cases) {
    WriteFile(page, c.text);
    EXPECT_EQ(PageRenderer::HasScriptElement(page), c.script) << c.text;
  }
  EXPECT_FALSE(PageRenderer::HasScriptElement("/nonexistent/page.xhtml"));
}

// Besides script elements, event attributes in any case, javascript: links, frames, iframes,
// objects and embeds count. The same words inside other attribute values or in text, such as an
// alt holding onerror, do not.
TEST(PageRenderer, TellsPagesThatMayRunScripts) {
  const struct {
    const char* text;
    bool scripts;
  } cases[] = {
      {"<html><head><script>var a;</script></head></html>", true},
      {"<html><body onload=\"for (;;) {}\"><p>x</p></body></html>", true},
      {"<svg><rect\nONCLICK='go()'/></svg>", true},
      {"<p><a href=\"JavaScript:go()\">go</a></p>", true},
      {"<p><iframe src=\"other.xhtml\"/></p>", true},
      {"<h:frame xmlns:h=\"x\" src=\"f.xhtml\"/>", true},
      {"<object data=\"a.svg\"></object>", true},
      {"<embed src=\"a.svg\"/>", true},
      {"<html><body><p class=\"one\" title=\"onload=x\">on and on</p>"
       "<p>script, onclick, iframe</p><noscript>n</noscript></body></html>", false},
      {"<p>a < b, b >on c</p><img src=\"one.png\" alt='x onerror=y'/>", false},
      {"", false},
  };
  const TempFolder folder;
  const std::string page = folder / "page";
  for (const auto& c : cases) {
    WriteFile(page, c.text);
    EXPECT_EQ(PageRenderer::MayRunScripts(page), c.scripts) << c.text;
  }
  EXPECT_FALSE(PageRenderer::MayRunScripts("/nonexistent/page.xhtml"));
}

TEST(RenderJob, CarriesTheScriptTime) {
  RendererLimits limits;
  limits.script_seconds = 7;
  // The limit set here persists past this job, so it is reset to the defaults before any
  // assertion, and the second build sees the default time.
  HtmlToPdf::SetLimits(limits);
  const RenderJob job = Parsed(HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/"));
  HtmlToPdf::SetLimits(RendererLimits());
  EXPECT_EQ(job.script_seconds(), 7);
  EXPECT_EQ(Parsed(HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/")).script_seconds(),
            RendererLimits().script_seconds);
  // A job without a script-time record parses with 0 seconds.
  EXPECT_EQ(Parsed(Fields("page\0/p.xhtml\0")).script_seconds(), 0);  // no end given
}

TEST(RenderJob, TellsTheJoinerItsRole) {
  const std::string job = HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/");
  // BuildJob writes no role, so a plain job is not the joiner; the role value renderer is refused
  // outright.
  EXPECT_FALSE(Parsed(job).joiner());
  EXPECT_TRUE(Parsed(job + Fields("role\0joiner\0")).joiner());
  RenderJob other;
  EXPECT_FALSE(other.Parse(job + Fields("role\0renderer\0")));
}

TEST(RenderJob, TellsWhetherThePageQueueIsSharedAndByHowMany) {
  const std::string job = HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/");
  // Without a queue record there is one renderer and no shared queue. Of the counts tried, only 8
  // parses; 0, 65, -1 and a word are refused.
  EXPECT_FALSE(Parsed(job).shared_queue());
  EXPECT_EQ(Parsed(job).renderers(), 1u);
  const RenderJob shared = Parsed(job + Fields("queue\0" "8\0"));
  EXPECT_TRUE(shared.shared_queue());
  EXPECT_EQ(shared.renderers(), 8u);
  // The literals are split after \0 so a digit that follows cannot be read into an octal escape.
  for (const std::string& bad : {Fields("queue\0shared\0"), Fields("queue\0" "0\0"),
                                 Fields("queue\0" "65\0"), Fields("queue\0-1\0")}) {
    RenderJob other;
    EXPECT_FALSE(other.Parse(job + bad));
  }
}

// Renderers in several processes take every page exactly once, each in list order, and
// exactly one of them finishes the book; a joiner waiting for the pages in list order
// sees each one only once it is finished.
TEST(PageQueue, HandsEveryPageToOneRendererAndEachInTurnToTheJoiner) {
  constexpr size_t kPages = 2000;
  constexpr int kRenderers = 6;
  // Every forked child inherits this descriptor and opens its own PageQueue on it, so all seven
  // processes share one queue of 2000 pages.
  const int file = PageQueue::MakeFile(kPages);
  ASSERT_GE(file, 0);
  // What the renderers wrote before finishing a page: the joiner must find it.
  auto* written = static_cast<unsigned char*>(
      mmap(nullptr, kPages, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(written, MAP_FAILED);
  int results[2];
  // Renderers send one 4-byte record per page through this pipe to the parent.
  ASSERT_EQ(pipe(results), 0);
  std::vector<pid_t> children;
  // k runs up to kRenderers inclusive: children 0 to 5 render and child 6 is the joiner.
  for (int k = 0; k <= kRenderers; ++k) {
    const pid_t child = fork();
    if (child == 0) {
      PageQueue queue;
      // Each exit code stands for one failed check, since the parent sees only the exit status.
      if (!queue.Open(file, kPages)) _exit(2);
      if (k == kRenderers) {  // the joiner
        for (size_t i = 0; i < kPages; ++i) {
          // After WaitFinished returns, the acquire load must see the byte the renderer stored
          // with release before Finish; a 0 here means the page was reported finished before its
          // writes were visible.
          queue.WaitFinished(i);
          if (__atomic_load_n(&written[i], __ATOMIC_ACQUIRE) == 0) _exit(5);
        }
        _exit(0);
      }
      // Each taken index, shifted, with 1 for the page that finished the book: one
      // write each, so the processes' values never mix.
      long previous = -1;
      // Take returns the next unclaimed index, or kPages once the list is used up.
      for (size_t i = queue.Take(); i < kPages; i = queue.Take()) {
        // Indices one process takes must strictly increase.
        if (static_cast<long>(i) <= previous) _exit(3);
        previous = static_cast<long>(i);
        // Every 97th page sleeps 2 ms, so other renderers run ahead and the joiner must wait on
        // pages that are not finished yet.
        if (i % 97 == 0) usleep(2000);  // a slow page now and then
        // The mark is stored before Finish, so a joiner woken by Finish can check it.
        __atomic_store_n(&written[i], 1, __ATOMIC_RELEASE);
        // Page 5 whose Finish returns true becomes 5 << 1 | 1 = 11; the parent gets 5 back with >>
        // 1 and the flag with & 1.
        const std::uint32_t value = static_cast<std::uint32_t>(i) << 1 | (queue.Finish(i) ? 1 : 0);
        if (write(results[1], &value, sizeof value) != sizeof value) _exit(4);
      }
      if (queue.Take() != kPages) _exit(6);  // an empty queue stays at its end
      _exit(0);
    }
    children.push_back(child);
  }
  // The parent closes its own write end, so read reaches end of file once every child has exited.
  close(results[1]);
  std::vector<int> seen(kPages, 0);
  int lasts = 0;
  std::uint32_t value = 0;
  while (read(results[0], &value, sizeof value) == sizeof value) {
    ASSERT_LT(value >> 1, kPages);
    ++seen[value >> 1];
    lasts += value & 1;
  }
  close(results[0]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  // Each of the 2000 pages was taken exactly once across all renderers, and Finish returned true
  // for exactly one page.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(kPages));
  EXPECT_EQ(lasts, 1);
  munmap(written, kPages);
  close(file);
}

TEST(PageQueue, RefusesAFileThatIsNoQueueForTheBook) {
  char pattern[] = "/tmp/qbx-queue-XXXXXX";
  const int fd = mkstemp(pattern);
  ASSERT_GE(fd, 0);
  // The name is removed at once, but the open descriptor keeps the empty file usable.
  std::remove(pattern);
  PageQueue queue;
  EXPECT_FALSE(queue.Open(fd, 3));  // empty
  EXPECT_FALSE(queue.Open(-1, 3));
  close(fd);
  const int file = PageQueue::MakeFile(3);
  ASSERT_GE(file, 0);
  // A queue made for 3 pages refuses to open for 4 but opens for its own count.
  EXPECT_FALSE(queue.Open(file, 4));  // made for another book
  EXPECT_TRUE(queue.Open(file, 3));
  close(file);
}

TEST(RendererPool, OneRendererPerCoreWithinMemoryAndPages) {
  // 64 GiB, more than any row's count could need.
  constexpr std::uint64_t kPlenty = std::uint64_t(64) << 30;
  constexpr std::uint64_t kOne = RendererPool::kRendererBytes;
  const struct {
    size_t pages;
    unsigned wanted;
    unsigned cores;
    std::uint64_t available;
    // With wanted at 0, the rows expect the core count capped at eight, at the page count and by
    // memory, and never below 1. A nonzero wanted is used as given, whatever the cores or memory,
    // and capped only by the pages.
    size_t count;
  } cases[] = {
      {300, 0, 8, kPlenty, 8},      {300, 0, 16, kPlenty, 8},  // at most eight
      {300, 0, 2, kPlenty, 2},      {3, 0, 8, kPlenty, 3},     // never more than the pages
      {300, 0, 8, 4 * kOne + 1, 3}, {300, 0, 8, 2 * kOne, 1},  // fewer when memory is short
      {300, 0, 8, kOne / 2, 1},
      {0, 0, 8, kPlenty, 1},        {300, 0, 0, kPlenty, 1},   // never none
      {300, 1, 8, kPlenty, 1},      {300, 12, 4, 0, 12},       // as asked
      {5, 12, 4, kPlenty, 5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RendererPool::CountFor(c.pages, c.wanted, c.cores, c.available), c.count)
        << c.pages << " pages, " << c.wanted << " wanted, " << c.cores << " cores, "
        << c.available << " bytes";
  }
  // Cores and memory are not given here, so the exact count is not fixed and only its bounds are
  // checked.
  const size_t here = RendererPool::CountFor(1000, 0);
  EXPECT_GE(here, 1u);
  EXPECT_LE(here, RendererPool::kMostRenderers);
}

TEST(PageQueue, WaitsForAPageAtMostAsLongAsAsked) {
  const int file = PageQueue::MakeFile(2);
  ASSERT_GE(file, 0);
  PageQueue queue;
  ASSERT_TRUE(queue.Open(file, 2));
  const auto start = std::chrono::steady_clock::now();
  // Page 1 is not finished, so a 100 ms wait must fail, and only after the full 100 ms.
  EXPECT_FALSE(queue.WaitFinished(1, 100));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
  // Finish(1) returns false because page 0 is still open; finishing page 0 afterwards completes
  // the book and returns true.
  EXPECT_FALSE(queue.Finish(1));
  EXPECT_TRUE(queue.WaitFinished(1, 100));
  EXPECT_TRUE(queue.WaitFinished(1));
  EXPECT_TRUE(queue.Finish(0));
  // Index 2 is past a 2-page queue, so even a zero wait fails.
  EXPECT_FALSE(queue.WaitFinished(2, 0));  // no such page
  close(file);
}

namespace {
// A folder of one-page PDFs, page i 100 + i points wide.
class PagePdfs {
 public:
  // Page i is 100 + i points wide, so 3.pdf is 103 wide, and the order of the pages can be read
  // back from their widths.
  explicit PagePdfs(size_t count) : folder_("qbx-pages") {
    for (size_t i = 0; i < count; ++i) {
      QPDF pdf;
      pdf.emptyPDF();
      QPDFObjectHandle page = pdf.makeIndirectObject(QPDFObjectHandle::parse(
          "<< /Type /Page /MediaBox [0 0 " + std::to_string(100 + i) + " 200] >>"));
      // false appends the page instead of putting it first.
      QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
      paths_.push_back(folder_ / (std::to_string(i) + ".pdf"));
      QPDFWriter(pdf, paths_.back().c_str()).write();
    }
  }
  const std::vector<std::string>& paths() const { return paths_; }
  const std::string& folder() const { return folder_.path(); }

 private:
  TempFolder folder_;
  std::vector<std::string> paths_;
};

std::vector<int> PageWidths(QPDF& pdf) {
  std::vector<int> widths;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages())
    widths.push_back(static_cast<int>(page.getMediaBox().getArrayItem(2).getNumericValue()));
  return widths;
}
}  // namespace

// Inputs become ready out of order; every one is read only once it is ready, and they
// come out in order, with one thread or several.
TEST(PartReader, HandsOutInputsInOrderEachReadOnceReady) {
  const PagePdfs pdfs(12);
  for (unsigned threads : {1u, 4u}) {
    std::atomic<size_t> readyUpTo{0};
    std::atomic<int> early{0};
    // ready sets released[p] only when it answers yes for p. Each input handed out without that
    // yes counts as early.
    std::vector<std::atomic<bool>> released(pdfs.paths().size());
    auto ready = [&](size_t position) {
      // A 1 ms sleep per poll, so readers on other threads ask many times before inputs become
      // ready.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      const bool isReady = position < readyUpTo;
      if (isReady) released[position] = true;
      return isReady;
    };
    PartReader reader(pdfs.paths(), ready, threads);
    std::vector<int> widths;
    for (size_t i = 0; i < pdfs.paths().size(); ++i) {
      // The bound is raised just before each Next, so input i becomes ready only now, and reading
      // it earlier would show up as early.
      readyUpTo = i + 1;
      std::unique_ptr<QPDF> source = reader.Next();
      ASSERT_TRUE(source) << i;
      if (!released[i]) ++early;
      const std::vector<int> width = PageWidths(*source);
      widths.insert(widths.end(), width.begin(), width.end());
    }
    EXPECT_EQ(early, 0);
    std::vector<int> expected;
    for (int i = 0; i < 12; ++i) expected.push_back(100 + i);
    // The widths must come out as 100 to 111 in list order for both thread counts.
    EXPECT_EQ(widths, expected) << threads << " threads";
  }
}

// A damaged input fails the merge; a reader given up while inputs are not ready yet
// stops at once.
TEST(PartReader, FailsOnADamagedInputAndStopsWhenGivenUp) {
  const PagePdfs pdfs(3);
  std::vector<std::string> inputs = pdfs.paths();
  // The second input is overwritten with text that is not a PDF, so Merge must fail on one thread
  // and on three.
  std::ofstream(inputs[1], std::ios::trunc) << "not a PDF";
  for (unsigned threads : {1u, 3u}) {
    PdfMerger merger;
    EXPECT_FALSE(merger.Merge(inputs, pdfs.folder() + "/out.pdf", nullptr, threads));
    const auto start = std::chrono::steady_clock::now();
    {
      // No input ever becomes ready, so leaving the block destroys the reader while it is still
      // polling. The 2 s bound checks that destruction does not wait for the inputs.
      PartReader reader(pdfs.paths(), [](size_t) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return false;
      }, threads);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
}

// Forty inputs merged on six threads must come out as page widths 100 to 139, in input order.
TEST(PdfMerger, JoinsInputsInOrderOnSeveralThreads) {
  const PagePdfs pdfs(40);
  const std::string out = pdfs.folder() + "/out.pdf";
  ASSERT_TRUE(PdfMerger().Merge(pdfs.paths(), out, nullptr, 6));
  QPDF merged;
  merged.processFile(out.c_str());
  std::vector<int> expected;
  for (int i = 0; i < 40; ++i) expected.push_back(100 + i);
  EXPECT_EQ(PageWidths(merged), expected);
}
