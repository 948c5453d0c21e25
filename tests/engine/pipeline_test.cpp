// The conversion pipeline with a scripted renderer in place of the real one.
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/resource.h>

#include <set>

#include <engine/host/html_to_pdf.h>
#include <engine/pipeline/make_epub_to_x.h>

#include "engine_test_support.h"
#include "epub_builder.h"
#include "live_manual.h"
#include "lock_holder.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {

namespace fs = engine_test::fs;
using engine_test::ListTree;
using engine_test::ProgressLog;
using Reports = std::vector<double>;

// Stands in for the renderer: reports the given phases, writes the output, returns result.
class ScriptedRenderer {
 public:
  explicit ScriptedRenderer(std::vector<std::vector<int>> phases, int result = 0,
                            bool write_output = true)
      : phases_(std::move(phases)), result_(result), write_output_(write_output) {
    previous_ = SetPdfRenderFunction(
        [this](HtmlToPdf& renderer, const std::vector<std::string>& pages,
               const std::string& output_path, const char* const* title,
               const PdfSettings* settings, const std::string& allowed_folder) {
          ++calls;
          this->pages = pages;
          this->allowed_folder = allowed_folder;
          this->title = title;
          this->settings = settings;
          std::error_code unreachable;  // a page beyond the longest path
          for (const auto& page : pages)
            all_pages_exist = all_pages_exist && fs::exists(page, unreachable);
          for (const auto& phase : phases_)
            for (int p : phase) renderer.OnProgressChanged(p);
          if (write_output_) WriteFile(output_path, "%PDF-scripted");
          return result_;
        });
  }
  ~ScriptedRenderer() { SetPdfRenderFunction(std::move(previous_)); }

  int calls = 0;
  std::vector<std::string> pages;
  std::string allowed_folder;
  const char* const* title = nullptr;
  const PdfSettings* settings = nullptr;
  bool all_pages_exist = true;

 private:
  std::vector<std::vector<int>> phases_;
  int result_;
  bool write_output_;
  PdfRenderFunction previous_;
};

const std::vector<std::vector<int>> kFourPhases = {
    {0, 50, 100}, {0, 50, 100}, {0, 50, 100}, {0, 50, 100}};

class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_ = root_ / "work/";
    out_ = root_ / "out/";
    fs::create_directories(work_);
    fs::create_directories(out_);
    epub_ = root_ / "book.epub";
  }
  int Convert(const EpubBuilder& book, const std::string& pdf, const char* const* title = nullptr,
              const PdfSettings* settings = nullptr) {
    EXPECT_TRUE(book.Write(epub_));
    MakeEpubToX pipeline;
    return pipeline.Convert(epub_, pdf, work_, title, settings, &log_, &ProgressLog::Record);
  }
  bool TempDirEmpty() const {
    return fs::is_directory(work_ + "qbx_temp_dir") && ListTree(work_ + "qbx_temp_dir").empty();
  }

  TempFolder root_;
  std::string work_, out_, epub_;
  ProgressLog log_;
};

TEST_F(PipelineTest, SuccessReportsTheWholeScheduleAndPublishesThePdf) {
  ScriptedRenderer renderer(kFourPhases);
  const char* book_title = "Title";
  const PdfSettings settings{"1cm", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  // A leftover of an interrupted run goes when the next conversion starts.
  WriteFile(work_ + "qbx_temp_dir/20200101000000000/unzip/x", "left");
  WriteFile(out_ + "book.pdf", "an older PDF");

  EXPECT_EQ(
      Convert(EpubBuilder::SimpleBook({"a", "b", "c"}), out_ + "book.pdf", &book_title, &settings),
      QBX_STATUS_CONVERTED);
  EXPECT_EQ(log_.done, (Reports{5,  10, 10, 13, 16, 20, 20, 28, 37, 37,
                                45, 54, 54, 62, 71, 71, 79, 88, 90, 100}));
  EXPECT_EQ(log_.bad_total, 0);
  EXPECT_EQ(ReadFile(out_ + "book.pdf"), "%PDF-scripted");
  EXPECT_EQ(ListTree(out_), (std::vector<std::string>{"book.pdf"}));  // no partial file left
  EXPECT_TRUE(TempDirEmpty());

  // The renderer saw the pages in order, may read only the unzip folder, and got the
  // caller's title and settings unchanged.
  ASSERT_EQ(renderer.pages.size(), 3u);
  EXPECT_TRUE(renderer.all_pages_exist);
  EXPECT_EQ(renderer.allowed_folder.rfind(work_ + "qbx_temp_dir/", 0), 0u);
  EXPECT_EQ(renderer.allowed_folder.substr(renderer.allowed_folder.size() - 7), "/unzip/");
  for (size_t i = 0; i < 3; ++i)
    EXPECT_EQ(renderer.pages[i],
              renderer.allowed_folder + "OEBPS/page" + std::to_string(i + 1) + ".xhtml");
  EXPECT_EQ(renderer.title, &book_title);
  EXPECT_EQ(renderer.settings, &settings);
}

// Folders nested deeper than the process may hold open files (or than a path may be
// long, as the unpacker works relative to each folder) still all go with the run folder.
TEST_F(PipelineTest, DeeplyNestedBookLeavesNothingBehind) {
  ScriptedRenderer renderer(kFourPhases);
  std::string deep = "OEBPS/";
  for (int i = 0; i < 200; ++i) deep += "d/";
  EpubBuilder book = EpubBuilder::SimpleBook({"a"});
  book.Add(deep + "f.txt", "x");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit few = saved;
  few.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
  const int status = Convert(book, out_ + "b.pdf");
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  EXPECT_EQ(status, QBX_STATUS_CONVERTED);
  EXPECT_TRUE(TempDirEmpty());
}

// The unpacker works relative to each folder, so a book's page may lie deeper than the
// longest path the system takes: the fix-ups cannot reach it by its path and leave it as
// it is, which fails nothing.
TEST_F(PipelineTest, APageBeyondTheLongestPathIsLeftAlone) {
  ScriptedRenderer renderer(kFourPhases);
  std::string deep;
  while (deep.size() <= PATH_MAX) deep += "deeper/";
  EpubBuilder book;
  book.AddContainer();
  book.Add("OEBPS/content.opf",
           "<package><manifest><item id=\"1\" href=\"p1.xhtml\"/><item id=\"2\" href=\"" + deep +
               "p2.xhtml\"/></manifest><spine><itemref idref=\"1\"/>"
               "<itemref idref=\"2\"/></spine></package>");
  book.Add("OEBPS/p1.xhtml", EpubBuilder::Page("<a href=\"p1.xhtml#t\" id=\"t\">1</a>"));
  book.Add("OEBPS/" + deep + "p2.xhtml", EpubBuilder::Page("2"));
  EXPECT_EQ(Convert(book, out_ + "b.pdf"), QBX_STATUS_CONVERTED);
  EXPECT_EQ(renderer.pages.size(), 2u);
  EXPECT_TRUE(TempDirEmpty());
}

// A book whose middle page is listed but not in the archive.
EpubBuilder BookWithoutMiddlePage() {
  EpubBuilder book;
  book.AddContainer();
  book.Add("OEBPS/content.opf",
           "<package><manifest><item id=\"1\" href=\"p1.xhtml\"/><item id=\"2\" "
           "href=\"gone.xhtml\"/><item id=\"3\" href=\"p3.xhtml\"/></manifest><spine>"
           "<itemref idref=\"1\"/><itemref idref=\"2\"/><itemref idref=\"3\"/></spine>"
           "</package>");
  book.Add("OEBPS/p1.xhtml", EpubBuilder::Page("1")).Add("OEBPS/p3.xhtml", EpubBuilder::Page("3"));
  return book;
}

TEST_F(PipelineTest, ProgressFollowsPagesAndRendererPhases) {
  const struct {
    const char* what;
    EpubBuilder book;
    std::vector<std::vector<int>> phases;
    Reports expected;
  } cases[] = {
      {"five phases pass 88 before 90",
       EpubBuilder::SimpleBook({"a"}),
       {{100}, {100}, {100}, {100}, {30, 100}},
       {5, 10, 10, 20, 37, 54, 71, 88, 93, 105, 90, 100}},
      {"a missing page reports nothing but still counts",
       BookWithoutMiddlePage(),
       {},
       {5, 10, 10, 16, 20, 90, 100}},
      {"four pages",
       EpubBuilder::SimpleBook({"a", "b", "c", "d"}),
       {{100}},
       {5, 10, 10, 12, 15, 17, 20, 37, 90, 100}},
  };
  for (const auto& c : cases) {
    ScriptedRenderer renderer(c.phases);
    log_.done.clear();
    EXPECT_EQ(Convert(c.book, out_ + "b.pdf"), QBX_STATUS_CONVERTED) << c.what;
    EXPECT_EQ(log_.done, c.expected) << c.what;
    EXPECT_EQ(renderer.calls, 1) << c.what;
    EXPECT_TRUE(TempDirEmpty()) << c.what;
  }
}

TEST_F(PipelineTest, FailuresLeaveAnEarlierPdfAlone) {
  const std::string pdf = out_ + "book.pdf";
  const struct {
    const char* what;
    int renderResult;
    bool rendererWrites;
    std::string pdf_path;
    Reports expected;
  } cases[] = {
      {"renderer fails", 5, true, pdf, {5, 10, 10, 20, 20, 37}},
      {"renderer gives an unexpected code", 3, true, pdf, {5, 10, 10, 20, 20, 37}},
      {"no rendered file to copy", 0, false, pdf, {5, 10, 10, 20, 20, 37, 90}},
      {"destination folder missing",
       0,
       true,
       out_ + "missing/book.pdf",
       {5, 10, 10, 20, 20, 37, 90}},
      {"destination is a folder", 0, true, out_ + "folder", {5, 10, 10, 20, 20, 37, 90}},
  };
  for (const auto& c : cases) {
    fs::remove_all(out_);
    fs::create_directories(out_ + "folder");
    WriteFile(pdf, "an older PDF");
    ScriptedRenderer renderer({{0, 100}}, c.renderResult, c.rendererWrites);
    log_.done.clear();
    EXPECT_EQ(Convert(EpubBuilder::SimpleBook({"a"}), c.pdf_path), QBX_STATUS_CONVERT_FAILED)
        << c.what;
    EXPECT_EQ(log_.done, c.expected) << c.what;
    EXPECT_EQ(ReadFile(pdf), "an older PDF") << c.what;
    EXPECT_EQ(ListTree(out_), (std::vector<std::string>{"book.pdf", "folder"})) << c.what;
    EXPECT_TRUE(TempDirEmpty()) << c.what;
  }
}

TEST_F(PipelineTest, NothingToPrintFailsWithoutRendering) {
  ScriptedRenderer renderer(kFourPhases);
  EpubBuilder no_rootfile;
  no_rootfile.Add("META-INF/container.xml", "<container><rootfiles/></container>");
  EXPECT_EQ(Convert(no_rootfile, out_ + "b.pdf"), QBX_STATUS_CONVERT_FAILED);
  EXPECT_EQ(log_.done, (Reports{5, 10, 20}));
  EXPECT_EQ(renderer.calls, 0);
  EXPECT_FALSE(fs::exists(out_ + "b.pdf"));
}

TEST_F(PipelineTest, EmptyWorkFolderTouchesNothing) {
  ScriptedRenderer renderer(kFourPhases);
  ASSERT_TRUE(EpubBuilder::SimpleBook({"a"}).Write(epub_));
  MakeEpubToX pipeline;
  EXPECT_EQ(
      pipeline.Convert(epub_, out_ + "b.pdf", "", nullptr, nullptr, &log_, &ProgressLog::Record),
      QBX_STATUS_CONVERT_FAILED);
  EXPECT_TRUE(log_.done.empty());
  EXPECT_EQ(renderer.calls, 0);
  EXPECT_FALSE(fs::exists("qbx_temp_dir"));
}

TEST_F(PipelineTest, DebianLiveManualPrintsEachFileOnce) {
  const std::string manual = LiveManual();
  ASSERT_FALSE(manual.empty());
  ScriptedRenderer renderer(kFourPhases);
  MakeEpubToX pipeline;
  EXPECT_EQ(pipeline.Convert(manual, out_ + "manual.pdf", work_, nullptr, nullptr, &log_,
                             &ProgressLog::Record),
            QBX_STATUS_CONVERTED);
  ASSERT_GT(renderer.pages.size(), 10u);
  EXPECT_TRUE(renderer.all_pages_exist);
  EXPECT_EQ(renderer.pages.front(), renderer.allowed_folder + "OEBPS/index.xhtml");
  EXPECT_EQ(std::set<std::string>(renderer.pages.begin(), renderer.pages.end()).size(),
            renderer.pages.size());
  ASSERT_FALSE(log_.done.empty());
  EXPECT_EQ(log_.done.back(), 100);
  EXPECT_TRUE(fs::exists(out_ + "manual.pdf"));
  EXPECT_TRUE(TempDirEmpty());
}

// Conversions may share a work folder (two program windows, the program and a tool): a
// run folder that a conversion in another process holds stays, one that a killed
// conversion left goes.
TEST_F(PipelineTest, RemovesOnlyRunFoldersNoConversionHolds) {
  ScriptedRenderer renderer(kFourPhases);
  const std::string abandoned = work_ + "qbx_temp_dir/20200101000000000/";
  const std::string held = work_ + "qbx_temp_dir/20200101000000001/";
  WriteFile(abandoned + "unzip/x", "left by a killed run");
  WriteFile(held + "unzip/page.xhtml", "in use");

  // Another process's conversion: holds its run folder until it ends.
  LockHolder holder(held);
  ASSERT_TRUE(holder.Holds());

  EXPECT_EQ(Convert(EpubBuilder::SimpleBook({"a"}), out_ + "b.pdf"), QBX_STATUS_CONVERTED);
  EXPECT_FALSE(fs::exists(abandoned));
  EXPECT_EQ(ReadFile(held + "unzip/page.xhtml"), "in use");
  EXPECT_EQ(ListTree(work_ + "qbx_temp_dir"),
            (std::vector<std::string>{"20200101000000001", "20200101000000001/unzip",
                                      "20200101000000001/unzip/page.xhtml"}));

  // Once that conversion has ended (or was killed), its folder goes with the next one.
  ASSERT_TRUE(holder.Release());
  EXPECT_EQ(Convert(EpubBuilder::SimpleBook({"a"}), out_ + "b.pdf"), QBX_STATUS_CONVERTED);
  EXPECT_TRUE(TempDirEmpty());
}

// The work folder's clean-up removes only the run folders conversions made: an output
// folder that is (or lies inside) "qbx_temp_dir/" keeps its PDFs and the user's files.
TEST_F(PipelineTest, CleanUpLeavesEverythingButRunFolders) {
  ScriptedRenderer renderer(kFourPhases);
  const std::string base = work_ + "qbx_temp_dir/";
  WriteFile(base + "20200101000000000/unzip/x", "left by a killed run");
  WriteFile(base + "20200101000000000-7/unzip/x", "left by a killed run");
  WriteFile(base + "notes.txt", "the user's");
  WriteFile(base + "20200101000000001", "a file, not a run folder");
  for (const char* folder : {"mine", "2020010100000000", "202001010000000001", "20200101000000000-",
                             "20200101000000000-01", "2020010100000000x"})
    WriteFile(base + folder + "/kept.txt", "the user's");

  EXPECT_EQ(Convert(EpubBuilder::SimpleBook({"a"}), base + "first.pdf"), QBX_STATUS_CONVERTED);
  EXPECT_EQ(Convert(EpubBuilder::SimpleBook({"b"}), base + "mine/second.pdf"),
            QBX_STATUS_CONVERTED);
  EXPECT_EQ(Convert(EpubBuilder::SimpleBook({"c"}), base + "third.pdf"), QBX_STATUS_CONVERTED);
  EXPECT_EQ(
      ListTree(base),
      (std::vector<std::string>{
          "2020010100000000", "2020010100000000/kept.txt", "20200101000000000-",
          "20200101000000000-/kept.txt", "20200101000000000-01", "20200101000000000-01/kept.txt",
          "202001010000000001", "202001010000000001/kept.txt", "20200101000000001",
          "2020010100000000x", "2020010100000000x/kept.txt", "first.pdf", "mine", "mine/kept.txt",
          "mine/second.pdf", "notes.txt", "third.pdf"}));
  EXPECT_EQ(ReadFile(base + "first.pdf"), "%PDF-scripted");
  EXPECT_EQ(ReadFile(base + "notes.txt"), "the user's");
}

// Publishing into a folder first removes the temporary files that a killed conversion
// left there; those of a conversion still publishing stay, and so does everything else.
TEST_F(PipelineTest, PublishingRemovesLeftoversNoConversionHolds) {
  ScriptedRenderer renderer(kFourPhases);
  WriteFile(out_ + ".qbx-Kil1edRun0.tmp", "half a PDF");
  WriteFile(out_ + ".qbx-StillInUse.tmp", "being published");
  WriteFile(out_ + "notes.txt", "the user's");
  WriteFile(out_ + ".qbx-notours.tmp", "the user's");

  LockHolder holder(out_ + ".qbx-StillInUse.tmp");
  ASSERT_TRUE(holder.Holds());

  EXPECT_EQ(Convert(EpubBuilder::SimpleBook({"a"}), out_ + "book.pdf"), QBX_STATUS_CONVERTED);
  EXPECT_EQ(ListTree(out_), (std::vector<std::string>{".qbx-StillInUse.tmp", ".qbx-notours.tmp",
                                                      "book.pdf", "notes.txt"}));
  ASSERT_TRUE(holder.Release());
}

// The engine is a library in a desktop program: a real book's broken pages (the live
// manual's metadata page) put nothing on the host's standard error stream.
TEST_F(PipelineTest, PutsNothingOnTheHostsErrorStream) {
  const std::string manual = LiveManual();
  ASSERT_FALSE(manual.empty());
  ScriptedRenderer renderer(kFourPhases);
  MakeEpubToX pipeline;
  testing::internal::CaptureStderr();
  const int status = pipeline.Convert(manual, out_ + "manual.pdf", work_, nullptr, nullptr, &log_,
                                      &ProgressLog::Record);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(status, QBX_STATUS_CONVERTED);
}

}  // namespace
