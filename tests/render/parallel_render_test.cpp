// A book rendered by several renderer processes at once: the same PDF and the same
// progress as with one renderer, and one renderer that dies fails the whole book cleanly.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "epub_builder.h"
#include "html_to_pdf.h"
#include "live_manual.h"
#include "make_epub_to_x.h"
#include "render_test_util.h"
#include "temp_folder.h"

namespace {
const PdfSettings kSettings{"1.00cm", "1.00cm", "2.00cm", "1.00cm", "15.00cm", "20.00cm",
                            nullptr,  nullptr};

// Sets the number of renderers for one scope and puts the default back afterwards.
class RenderersFor {
 public:
  explicit RenderersFor(unsigned count) {
    RendererLimits limits;
    limits.renderers = count;
    HtmlToPdf::SetLimits(limits);
  }
  ~RenderersFor() { HtmlToPdf::SetLimits(RendererLimits()); }
};

// Prose from a fixed word list, the same for every run.
class Prose {
 public:
  std::string Sentence() {
    static const char* const kWords[] = {
        "the",     "quill",    "river",   "morning", "letters", "of",      "a",
        "printer", "carried",  "quietly", "towards", "old",     "harbour", "lanterns",
        "and",     "every",    "page",    "turned",  "under",   "grey",    "skies",
        "while",   "gulls",    "circled", "over",    "wooden",  "boats",   "café",
        "naïve",   "Grüße",    "through", "narrow",  "streets", "bright",  "ink",
        "summer",  "winter",   "books",   "stacked", "beside",  "windows", "slowly"};
    const size_t count = 6 + Next() % 14;
    std::string text;
    for (size_t i = 0; i < count; ++i) {
      std::string word = kWords[Next() % (sizeof kWords / sizeof kWords[0])];
      if (i == 0) word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
      text += (i == 0 ? "" : " ") + word;
    }
    return text + ".";
  }
  size_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<size_t>(state_ >> 33);
  }

 private:
  unsigned long long state_ = 20;
};

// A book of chapters of real prose: headings, paragraphs, now and then a list or a
// table; some chapters fill one PDF page, others several, so the renderers finish their
// pages out of order.
EpubBuilder ChapterBook(int chapters) {
  std::vector<std::string> placeholders(static_cast<size_t>(chapters), "");
  EpubBuilder book = EpubBuilder::SimpleBook(placeholders, "Chapters");
  Prose prose;
  for (int c = 1; c <= chapters; ++c) {
    std::string body = "<h1>Chapter " + std::to_string(c) + "</h1>";
    const size_t paragraphs = 2 + prose.Next() % (c % 7 == 0 ? 40 : 8);
    for (size_t p = 0; p < paragraphs; ++p) {
      std::string text;
      for (size_t s = 0, n = 2 + prose.Next() % 6; s < n; ++s) text += prose.Sentence() + " ";
      body += "<p>" + text + "</p>";
      if (p == 1 && c % 5 == 0) {
        body += "<ul><li>" + prose.Sentence() + "</li><li>" + prose.Sentence() + "</li></ul>";
      }
      if (p == 1 && c % 9 == 0) {
        body += "<table><tr><td>" + prose.Sentence() + "</td><td>" + std::to_string(c) +
                "</td></tr></table>";
      }
    }
    book.Add("OEBPS/page" + std::to_string(c) + ".xhtml",
             EpubBuilder::Page(body, "Chapter " + std::to_string(c)));
  }
  book.Add("OEBPS/style.css",
           "body { margin: 0; }\nh1 { font-size: 18pt; }\np { text-align: justify; }\n");
  return book;
}

struct Rendering {
  int status = -1;
  std::vector<double> progress;
  std::string pages, text, sizes;
};

void RecordProgress(void* context, double done, double) {
  static_cast<std::vector<double>*>(context)->push_back(done);
}

// The book through the whole pipeline with the given number of renderers.
Rendering Convert(const std::string& epub, const std::string& pdf, const std::string& work,
                  unsigned renderers) {
  RenderersFor scoped(renderers);
  Rendering result;
  MakeEpubToX pipeline;
  result.status = pipeline.Convert(epub, pdf, work, nullptr, &kSettings, &result.progress,
                                   &RecordProgress);
  result.pages = PdfInfo(pdf, "Pages");
  result.text = PdfText(pdf);
  // "Page    N size: W x H pts" for every page.
  std::istringstream lines(RunTool({"pdfinfo", "-f", "1", "-l", "100000", pdf}));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Page ", 0) == 0 && line.find(" size:") != std::string::npos) {
      result.sizes += line + "\n";
    }
  }
  return result;
}

class ParallelRenderTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(work_); }
  std::string Book(const std::string& name, const EpubBuilder& builder) {
    const std::string path = scratch_.path() + "/" + name;
    EXPECT_TRUE(builder.Write(path));
    return path;
  }
  TempFolder scratch_{"qbx-parallel"};
  std::string work_ = scratch_.path() + "/work/";
};
}  // namespace

// Same page count, same text in the same order, same page sizes, and the same progress
// reports, whether one renderer prints the book or eight share it.
TEST_F(ParallelRenderTest, ManyRenderersMakeTheSamePdfAsOne) {
  const std::string chapters = Book("chapters.epub", ChapterBook(120));
  const std::string manual = LiveManual("en");
  ASSERT_FALSE(manual.empty());
  for (const std::string& epub : {manual, chapters}) {
    SCOPED_TRACE(epub);
    const Rendering one = Convert(epub, scratch_.path() + "/one.pdf", work_, 1);
    const Rendering many = Convert(epub, scratch_.path() + "/many.pdf", work_, 8);
    ASSERT_EQ(one.status, 0);
    ASSERT_EQ(many.status, 0);
    EXPECT_GT(std::stoi(one.pages), 40);
    EXPECT_EQ(many.pages, one.pages);
    EXPECT_EQ(many.sizes, one.sizes);
    EXPECT_NE(one.sizes.find(" size:  425 x 567 pts"), std::string::npos) << one.sizes;
    EXPECT_TRUE(many.text == one.text) << "the texts differ";
    EXPECT_EQ(many.progress, one.progress);
    EXPECT_TRUE(NoChildLeft());
  }
  // The chapters come in their order.
  const std::string text = Convert(chapters, scratch_.path() + "/order.pdf", work_, 8).text;
  size_t position = 0;
  for (int c = 1; c <= 120; ++c) {
    const size_t found = text.find("Chapter " + std::to_string(c) + "\n", position);
    ASSERT_NE(found, std::string::npos) << c;
    position = found;
  }
}

namespace {
struct KillOne {
  std::vector<double> progress;
  pid_t killed = -1;
  int renderers_seen = 0;
};

// Kills one of the running renderers once the first pages are done.
void KillOneRenderer(void* context, double done, double) {
  auto* state = static_cast<KillOne*>(context);
  state->progress.push_back(done);
  if (state->killed > 0 || done <= 20) return;
  const std::vector<pid_t> renderers = ChildrenNamed("qbx_renderer");
  state->renderers_seen = static_cast<int>(renderers.size());
  if (renderers.empty()) return;
  state->killed = renderers.back();
  kill(state->killed, SIGKILL);
}
}  // namespace

// One renderer of several killed in the middle of a book: the book fails with status 5,
// the others are stopped, every child is reaped, and no PDF or page is left behind.
TEST_F(ParallelRenderTest, OneRendererKilledFailsTheBookAndLeavesNothing) {
  const std::string epub = Book("killed.epub", ChapterBook(120));
  const std::string pdf = scratch_.path() + "/killed.pdf";
  RenderersFor scoped(6);
  KillOne state;
  MakeEpubToX pipeline;
  testing::internal::CaptureStderr();
  const int status =
      pipeline.Convert(epub, pdf, work_, nullptr, &kSettings, &state, &KillOneRenderer);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Convertion failed!");
  EXPECT_EQ(status, 5);
  EXPECT_GT(state.killed, 0);
  EXPECT_GT(state.renderers_seen, 1);
  EXPECT_TRUE(NoChildLeft());
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(EntryNames(work_ + "qbx_temp_dir"), std::set<std::string>());
  ASSERT_FALSE(state.progress.empty());
  EXPECT_LT(state.progress.back(), 88.0);
  EXPECT_TRUE(std::is_sorted(state.progress.begin(), state.progress.end()));
}
