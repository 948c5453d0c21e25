// A book rendered by several renderer processes at once: the same PDF and the same
// progress as with one renderer, and one renderer that dies fails the whole book cleanly.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <engine/host/html_to_pdf.h>
#include <engine/pipeline/make_epub_to_x.h>

#include "epub_builder.h"
#include "live_manual.h"
#include "pdf_inspection.h"
#include "render_test_util.h"
#include "temp_folder.h"

namespace {
const PdfSettings kSettings{"1.00cm",  "1.00cm",  "2.00cm", "1.00cm",
                            "15.00cm", "20.00cm", nullptr,  nullptr};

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
        "the",     "quill",   "river",   "morning", "letters", "of",      "a",
        "printer", "carried", "quietly", "towards", "old",     "harbour", "lanterns",
        "and",     "every",   "page",    "turned",  "under",   "grey",    "skies",
        "while",   "gulls",   "circled", "over",    "wooden",  "boats",   "café",
        "naïve",   "Grüße",   "through", "narrow",  "streets", "bright",  "ink",
        "summer",  "winter",  "books",   "stacked", "beside",  "windows", "slowly"};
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
  // Whether the PDF holds the work folder's path or a file: URI anywhere.
  bool local_path = true;
  // How many links go to a page of the PDF itself.
  size_t internal_links = 0;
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
  result.status =
      pipeline.Convert(epub, pdf, work, nullptr, &kSettings, &result.progress, &RecordProgress);
  result.pages = PdfInfo(pdf, "Pages");
  result.text = PdfText(pdf);
  result.local_path = HoldsLocalPath(pdf);
  result.internal_links = InternalLinkCount(pdf);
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
    ASSERT_EQ(one.status, QBX_STATUS_CONVERTED);
    ASSERT_EQ(many.status, QBX_STATUS_CONVERTED);
    EXPECT_GT(std::stoi(one.pages), 40);
    EXPECT_EQ(many.pages, one.pages);
    EXPECT_EQ(many.sizes, one.sizes);
    EXPECT_NE(one.sizes.find(" size:  425 x 567 pts"), std::string::npos) << one.sizes;
    EXPECT_TRUE(many.text == one.text) << "the texts differ";
    EXPECT_EQ(many.progress, one.progress);
    // Links between the book's files go to its own pages; no local path is left.
    EXPECT_FALSE(one.local_path);
    EXPECT_FALSE(many.local_path);
    EXPECT_EQ(many.internal_links, one.internal_links);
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

// One renderer of several killed in the middle of a book: the book fails (convert failed),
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
  EXPECT_EQ(status, QBX_STATUS_CONVERT_FAILED);
  EXPECT_GT(state.killed, 0);
  EXPECT_GT(state.renderers_seen, 1);
  EXPECT_TRUE(NoChildLeft());
  EXPECT_FALSE(std::filesystem::exists(pdf));
  EXPECT_EQ(EntryNames(work_ + "qbx_temp_dir"), std::set<std::string>());
  ASSERT_FALSE(state.progress.empty());
  EXPECT_LT(state.progress.back(), 88.0);
  EXPECT_TRUE(std::is_sorted(state.progress.begin(), state.progress.end()));
}

namespace {
// A book of three chapters (one in a sub-folder, one with a blank in its name) whose
// links lead to each other, to fragments, to the web and to files that are no pages.
EpubBuilder LinkedBook() {
  const std::string pad = "<p style=\"height: 30cm\">Filler</p>";
  EpubBuilder book;
  book.AddContainer()
      .Add(
          "OEBPS/content.opf",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\"><manifest>"
          "<item id=\"one\" href=\"one.xhtml\" media-type=\"application/xhtml+xml\"/>"
          "<item id=\"two\" href=\"text/two.xhtml\" media-type=\"application/xhtml+xml\"/>"
          "<item id=\"three\" href=\"chapter%20three.xhtml\" media-type=\"application/xhtml+xml\"/>"
          "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>"
          "</manifest><spine><itemref idref=\"one\"/><itemref idref=\"two\"/>"
          "<itemref idref=\"three\"/></spine></package>\n")
      .Add("OEBPS/style.css", "p { margin: 0 }\n")
      .Add("OEBPS/one.xhtml",
           EpubBuilder::Page("<h1>Chapter One</h1>"
                             "<p><a href=\"text/two.xhtml\">OneToTwo</a></p>"
                             "<p><a href=\"chapter%20three.xhtml#end\">OneToThreeEnd</a></p>"
                             "<p><a href=\"#own\">OneToOwn</a></p>"
                             "<p><a href=\"http://example.org/web\">OneToWeb</a></p>"
                             "<p><a href=\"mailto:someone@example.org\">OneToMail</a></p>"
                             "<p><a href=\"style.css\">OneToStyle</a></p>"
                             "<p><a href=\"missing.xhtml\">OneToMissing</a></p>" +
                             pad + "<p id=\"own\">Own anchor</p>"))
      .Add("OEBPS/text/two.xhtml",
           EpubBuilder::Page("<h1>Chapter Two</h1>"
                             "<p><a href=\"../one.xhtml\">TwoToOne</a></p>"
                             "<p><a href=\"../chapter three.xhtml#end\">TwoToThreeEnd</a></p>" +
                             pad + "<h2 id=\"section\">Section</h2>"))
      .Add("OEBPS/chapter three.xhtml",
           EpubBuilder::Page("<h1>Chapter Three</h1>"
                             "<p><a href=\"text/two.xhtml#section\">ThreeToTwoSection</a></p>" +
                             pad + "<p id=\"end\">The end</p>"));
  return book;
}

// Every link of the PDF as pdftohtml reads it: its text and where it goes ("page N" for
// a page of the document, else the URI); and the page on which each word first appears.
struct PdfLinks {
  std::map<std::string, std::string> target_of;
  std::map<std::string, int> page_of;
};

PdfLinks ReadLinks(const std::string& pdf) {
  PdfLinks links;
  std::istringstream lines(RunTool({"pdftohtml", "-xml", "-i", "-stdout", pdf}));
  const std::regex page_start("<page number=\"([0-9]+)\"");
  const std::regex link("<a href=\"([^\"]*)\">([^<]*)</a>");
  const std::regex word(">([^<>]+)<");
  int page = 0;
  std::string line;
  std::smatch match;
  while (std::getline(lines, line)) {
    if (std::regex_search(line, match, page_start)) page = std::stoi(match[1]);
    for (auto it = std::sregex_iterator(line.begin(), line.end(), word);
         it != std::sregex_iterator(); ++it)
      links.page_of.emplace((*it)[1], page);
    if (!std::regex_search(line, match, link) ||
        match[2].str().find_first_not_of(' ') == std::string::npos)
      continue;
    const std::string href = match[1];
    const size_t hash = href.find(".html#");
    links.target_of[match[2]] = hash != std::string::npos && href.find(':') == std::string::npos
                                    ? "page " + href.substr(hash + 6)
                                    : href;
  }
  return links;
}
}  // namespace

// The renderer writes a link to another file of the book as a file: URI with the book's
// temporary folder: dead once the folder is gone, and a local path in a shared document.
// Such links go to the first page of the file they name, or, with a fragment, to the page
// where the element it names is printed (in another file or the same one); links to
// anything else of the disk are gone, and web and mail links stay; with one renderer or
// with several and their joiner.
TEST_F(ParallelRenderTest, LinksBetweenChaptersGoToTheirPagesWithOneRendererOrSeveral) {
  const std::string epub = Book("linked.epub", LinkedBook());
  // A work folder like the user's own, with a blank and a letter beyond ASCII.
  const std::string work = scratch_.path() + "/Kestrova files \xC3\xA9/";
  std::filesystem::create_directories(work);
  for (unsigned renderers : {1u, 3u}) {
    SCOPED_TRACE(renderers);
    const std::string pdf = scratch_.path() + "/linked.pdf";
    ASSERT_EQ(Convert(epub, pdf, work, renderers).status, QBX_STATUS_CONVERTED);
    const PdfLinks links = ReadLinks(pdf);
    const std::string one = "page " + std::to_string(links.page_of.at("Chapter One"));
    const std::string two = "page " + std::to_string(links.page_of.at("Chapter Two"));
    const std::string own = "page " + std::to_string(links.page_of.at("Own anchor"));
    const std::string section = "page " + std::to_string(links.page_of.at("Section"));
    const std::string end = "page " + std::to_string(links.page_of.at("The end"));
    ASSERT_LT(links.page_of.at("Chapter One") + 1, links.page_of.at("Chapter Two"));
    ASSERT_NE(own, one);
    ASSERT_NE(section, two);
    ASSERT_NE(end, "page " + std::to_string(links.page_of.at("Chapter Three")));
    const std::map<std::string, std::string> expected = {
        {"OneToTwo", two},
        {"OneToThreeEnd", end},
        {"OneToOwn", own},
        {"OneToWeb", "http://example.org/web"},
        {"OneToMail", "mailto:someone@example.org"},
        {"TwoToOne", one},
        {"TwoToThreeEnd", end},
        {"ThreeToTwoSection", section},
    };
    EXPECT_EQ(links.target_of, expected);
    EXPECT_FALSE(HoldsLocalPath(pdf));
    EXPECT_TRUE(NoChildLeft());
  }
}
