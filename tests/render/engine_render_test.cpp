// The engine library as the program uses it (dlopen, convert, dlclose per book), with the
// real renderer: a real-world book, several books in one process, a renderer that dies,
// and the developer's convert tool.
#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <engine/qbx_service.h>

#include "epub_builder.h"
#include "live_manual.h"
#include "pdf_inspection.h"
#include "render_test_util.h"
#include "temp_folder.h"

namespace {
struct Reports {
  std::vector<double> values;
  bool kill_renderer = false;
  // The renderers' open-file limits ("soft hard"), every reading while they run.
  std::set<std::string> renderer_file_limits;
};

// The "Max open files" limits of a process as "soft hard".
std::string OpenFileLimits(pid_t pid) {
  std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
  std::string line;
  while (std::getline(limits, line)) {
    if (line.rfind("Max open files", 0) != 0) continue;
    std::istringstream fields(line.substr(14));
    std::string soft, hard;
    fields >> soft >> hard;
    return soft + " " + hard;
  }
  return {};
}

void Record(void* context, double done, double) {
  auto* reports = static_cast<Reports*>(context);
  reports->values.push_back(done);
  if (reports->kill_renderer && done > 20) {
    for (pid_t pid : ChildrenNamed("qbx_renderer")) kill(pid, SIGKILL);
  }
  // Read once the book is well under way: a renderer that has only just started (still
  // loading its libraries) has not raised its limit yet.
  if (done > 50) {
    for (pid_t pid : ChildrenNamed("qbx_renderer")) {
      const std::string limits = OpenFileLimits(pid);
      if (!limits.empty()) reports->renderer_file_limits.insert(limits);
    }
  }
}

int ConvertOnce(const std::string& epub, const std::string& pdf, const std::string& work,
                const PdfSettings* settings, Reports* reports) {
  return ConvertThroughLibrary(QBX_ENGINE_PATH, epub, pdf, work, settings, reports, &Record);
}

// Digits go too: the manual's paragraph numbers float beside the text, and where the
// PDF's text puts them among the words depends on the fonts (the stylesheets lose their
// font families before rendering).
std::string WithoutSpaces(const std::string& text) {
  std::string out;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!std::isspace(byte) && !std::isdigit(byte)) out.push_back(c);
  }
  return out;
}

void CollectText(xmlNode* node, std::string* text) {
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_TEXT_NODE) text->append(reinterpret_cast<const char*>(node->content));
    CollectText(node->children, text);
  }
}

// Text that only this page holds, spaces removed: its last sizeable paragraph (else its
// last heading), unlike titles that a table of contents repeats. A page that is not
// well-formed prints whole too, read the way a browser reads HTML.
void Blocks(xmlNode* node, std::vector<std::string>* paragraphs,
            std::vector<std::string>* headings) {
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_ELEMENT_NODE) {
      const std::string name = reinterpret_cast<const char*>(node->name);
      std::string text;
      if (name == "p" || name == "h1" || name == "h2" || name == "h3") {
        CollectText(node->children, &text);
        text = WithoutSpaces(text).substr(0, 40);
      }
      if (name == "p" && text.size() >= 12) paragraphs->push_back(text);
      if (name != "p" && !text.empty()) headings->push_back(text);
    }
    Blocks(node->children, paragraphs, headings);
  }
}

std::string PageMarker(const std::string& path) {
  const int quiet = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, quiet);
  if (doc == nullptr) doc = htmlReadFile(path.c_str(), nullptr, quiet);
  std::vector<std::string> paragraphs;
  std::vector<std::string> headings;
  if (doc != nullptr) Blocks(xmlDocGetRootElement(doc), &paragraphs, &headings);
  xmlFreeDoc(doc);
  if (!paragraphs.empty()) return paragraphs.back();
  return headings.empty() ? std::string() : headings.back();
}

// The book's spine files in order (each once), read from its package with libxml2.
std::vector<std::string> SpineFiles(const std::string& folder) {
  std::vector<std::string> files;
  xmlDoc* doc = xmlReadFile((folder + "/OEBPS/content.opf").c_str(), nullptr, XML_PARSE_NONET);
  if (doc == nullptr) return files;
  std::vector<std::pair<std::string, std::string>> manifest;
  std::vector<std::string> spine;
  std::vector<xmlNode*> pending = {xmlDocGetRootElement(doc)};
  while (!pending.empty()) {
    xmlNode* node = pending.back();
    pending.pop_back();
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
      if (child->type != XML_ELEMENT_NODE) continue;
      pending.push_back(child);
      const std::string name = reinterpret_cast<const char*>(child->name);
      auto attribute = [child](const char* key) {
        xmlChar* value = xmlGetProp(child, reinterpret_cast<const xmlChar*>(key));
        std::string text = value ? reinterpret_cast<const char*>(value) : "";
        xmlFree(value);
        return text;
      };
      if (name == "item") manifest.emplace_back(attribute("id"), attribute("href"));
      if (name == "itemref") spine.push_back(attribute("idref"));
    }
  }
  xmlFreeDoc(doc);
  for (const std::string& idref : spine) {
    for (const auto& item : manifest) {
      if (item.first != idref) continue;
      const std::string file = folder + "/OEBPS/" + item.second.substr(0, item.second.find('#'));
      if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    }
  }
  return files;
}

void ExpectConversionShape(const std::vector<double>& values) {
  ASSERT_GE(values.size(), 4u);
  EXPECT_EQ(values.front(), 5.0);
  EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
  EXPECT_EQ(values[values.size() - 3], 88.0);
  EXPECT_EQ(values[values.size() - 2], 90.0);
  EXPECT_EQ(values.back(), 100.0);
}

class EngineRenderTest : public ::testing::Test {
 protected:
  void SetUp() override { scratch_.Write("work/.keep", ""); }
  std::string Book(const std::string& name, const EpubBuilder& builder) {
    const std::string path = scratch_ / name;
    EXPECT_TRUE(builder.Write(path));
    return path;
  }
  TempFolder scratch_;
  std::string work_ = scratch_ / "work";
};
}  // namespace

TEST_F(EngineRenderTest, ConvertsTheLiveManualInSpineOrder) {
  const std::string epub = LiveManual("en");
  ASSERT_FALSE(epub.empty());
  const std::string pdf = scratch_ / "manual.pdf";
  const PdfSettings settings{"1.00cm",  "1.00cm",  "2.00cm", "1.00cm",
                             "15.00cm", "20.00cm", nullptr,  nullptr};
  Reports reports;
  ASSERT_EQ(ConvertOnce(epub, pdf, work_, &settings, &reports), QBX_STATUS_CONVERTED);
  ExpectConversionShape(reports.values);
  EXPECT_EQ(PdfInfo(pdf, "Page size"), "425 x 567 pts");
  EXPECT_FALSE(PdfImageSizes(pdf).empty());  // the list bullets of its stylesheet
  // Its table of contents and cross references go to its own pages: no link leads into
  // the work folder, which is gone, and no local path is left anywhere in the PDF.
  EXPECT_FALSE(HoldsLocalPath(pdf));
  EXPECT_GT(InternalLinkCount(pdf), 1000u);

  const std::string book = scratch_ / "unpacked";
  RunTool({"unzip", "-q", "-o", epub, "-d", book});
  const std::vector<std::string> files = SpineFiles(book);
  ASSERT_GT(files.size(), 40u);
  const std::string text = WithoutSpaces(PdfText(pdf));
  size_t position = 0;
  for (const std::string& file : files) {
    const std::string marker = PageMarker(file);
    ASSERT_FALSE(marker.empty()) << file;
    const size_t found = text.find(marker, position);
    ASSERT_NE(found, std::string::npos) << file << ": " << marker;
    position = found;
  }
}

// Japanese text keeps its most common ideographs in the PDF's text layer: none comes out
// as the CJK radical whose glyph it shares (1,567 of its 13,117 ideographs would without
// the joiner's repair).
TEST_F(EngineRenderTest, ConvertsTheJapaneseLiveManualWithItsIdeographs) {
  const std::string epub = LiveManual("ja");
  ASSERT_FALSE(epub.empty());
  const std::string pdf = scratch_ / "manual.ja.pdf";
  Reports reports;
  ASSERT_EQ(ConvertOnce(epub, pdf, work_, nullptr, &reports), QBX_STATUS_CONVERTED);
  const std::string text = PdfText(pdf);
  size_t ideographs = 0;
  std::string radicals;
  for (size_t i = 0; i + 2 < text.size(); ++i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0xE0 || lead > 0xEF) continue;
    const char32_t c = (lead & 0x0F) << 12 | (text[i + 1] & 0x3F) << 6 | (text[i + 2] & 0x3F);
    if (c >= 0x2E80 && c <= 0x2FDF) radicals += text.substr(i, 3);
    if (c >= 0x4E00 && c <= 0x9FFF) ++ideographs;
  }
  EXPECT_TRUE(radicals.empty()) << radicals.size() / 3 << " radicals: " << radicals.substr(0, 60);
  EXPECT_GT(ideographs, 13000u);
  EXPECT_NE(text.find("\xE6\x96\x87"), std::string::npos);  // 文
  EXPECT_NE(text.find("\xE6\x97\xA5"), std::string::npos);  // 日
}

TEST_F(EngineRenderTest, ConvertsBookAfterBookInOneProcess) {
  EpubBuilder broken = EpubBuilder::SimpleBook({"Broken one"});
  broken.Add("OEBPS/content.opf",
             "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
             "version=\"2.0\"><manifest>"
             "<item id=\"p1\" href=\"page1.xhtml\" media-type=\"application/xhtml+xml\"/>"
             "<item id=\"gone\" href=\"gone.xhtml\" media-type=\"application/xhtml+xml\"/>"
             "</manifest><spine><itemref idref=\"p1\"/><itemref idref=\"gone\"/></spine>"
             "</package>");
  const struct {
    std::string epub;
    int status;
    std::string text;
  } books[] = {
      {Book("first.epub", EpubBuilder::SimpleBook({"First book", "page two"})),
       QBX_STATUS_CONVERTED, "First book"},
      {Book("second.epub", EpubBuilder::SimpleBook({"Second book"})), QBX_STATUS_CONVERTED,
       "Second book"},
      {Book("broken.epub", broken), QBX_STATUS_CONVERT_FAILED, ""},
      {Book("third.epub", EpubBuilder::SimpleBook({"Third book"})), QBX_STATUS_CONVERTED,
       "Third book"},
  };
  for (const auto& book : books) {
    const std::string pdf = book.epub + ".pdf";
    Reports reports;
    testing::internal::CaptureStderr();
    EXPECT_EQ(ConvertOnce(book.epub, pdf, work_, nullptr, &reports), book.status) << book.epub;
    const std::string errors = testing::internal::GetCapturedStderr();
    if (book.status == QBX_STATUS_CONVERTED) {
      EXPECT_EQ(errors, "");
      ExpectConversionShape(reports.values);
      EXPECT_NE(PdfText(pdf).find(book.text), std::string::npos) << book.epub;
    } else {
      EXPECT_EQ(errors, "Convertion failed!");
      EXPECT_EQ(std::count(reports.values.begin(), reports.values.end(), 90.0), 0);
      EXPECT_FALSE(PdfInfo(pdf, "Pages").size() > 0);
    }
    EXPECT_TRUE(NoChildLeft());
  }
}

TEST_F(EngineRenderTest, SurvivesARendererKilledMidBook) {
  std::vector<std::string> texts;
  for (int i = 0; i < 16; ++i) texts.push_back("Page number " + std::to_string(i));
  const std::string epub = Book("long.epub", EpubBuilder::SimpleBook(texts));
  Reports reports;
  reports.kill_renderer = true;
  testing::internal::CaptureStderr();
  EXPECT_EQ(ConvertOnce(epub, epub + ".pdf", work_, nullptr, &reports), QBX_STATUS_CONVERT_FAILED);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Convertion failed!");
  ASSERT_FALSE(reports.values.empty());
  EXPECT_LT(reports.values.back(), 88.0);
  EXPECT_TRUE(NoChildLeft());

  // The process is fine and the next book converts.
  Reports next;
  EXPECT_EQ(ConvertOnce(epub, epub + ".pdf", work_, nullptr, &next), QBX_STATUS_CONVERTED);
  ExpectConversionShape(next.values);
}

TEST_F(EngineRenderTest, ConvertToolPrintsProgressAndStatus) {
  const std::string epub = Book("tool.epub", EpubBuilder::SimpleBook({"Tool page"}));
  const std::string out = RunTool({QBX_CONVERT_TOOL, "--engine", QBX_ENGINE_PATH, "--width",
                                   "15.00cm", "--height", "20.00cm", epub, epub + ".pdf"});
  EXPECT_EQ(out,
            "progress 5\nprogress 10\nprogress 10\nprogress 20\nprogress 37\nprogress 54\n"
            "progress 71\nprogress 88\nprogress 90\nprogress 100\nstatus 0\n");
  EXPECT_EQ(PdfInfo(epub + ".pdf", "Page size"), "425 x 567 pts");

  // A failure prints the progress it reached and its status all the same.
  const std::string not_a_book = scratch_.Write("not_a_book.epub", "plain text");
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* printed;
  } failures[] = {
      {"a work folder that does not exist",
       {"--work", scratch_ / "missing", epub, epub + ".pdf"},
       "status 5\n"},
      {"a file that is no zip archive", {not_a_book, not_a_book + ".pdf"}, "status 4\n"},
  };
  for (const auto& failure : failures) {
    std::vector<std::string> argv = {QBX_CONVERT_TOOL, "--engine", QBX_ENGINE_PATH};
    argv.insert(argv.end(), failure.args.begin(), failure.args.end());
    EXPECT_EQ(RunTool(argv), failure.printed) << failure.what;
  }
}

namespace {
// The reports one conversion's callback received, and whether any came on another thread
// than the one converting.
struct ThreadReports {
  std::thread::id owner;
  std::vector<double> values;
  int foreign = 0;
};

void RecordOnThread(void* context, double done, double) {
  auto* reports = static_cast<ThreadReports*>(context);
  if (std::this_thread::get_id() != reports->owner) ++reports->foreign;
  reports->values.push_back(done);
}

// Waits up to seconds for the child to end; its wait status, or -1. A child of -1 waits
// for every child left: 0 once none is left.
int WaitFor(pid_t child, int seconds) {
  for (int i = 0; i < seconds * 50; ++i) {
    int status = 0;
    const pid_t ended = waitpid(child, &status, WNOHANG);
    if (child == -1 && ended < 0 && errno == ECHILD) return 0;
    if (child == -1 && ended > 0) continue;
    if (ended == child) return status;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return -1;
}
}  // namespace

// Two program windows and the convert tool, at once, with one work folder: nobody removes
// another's files, and every conversion's progress reaches only its own callback, rising.
TEST_F(EngineRenderTest, ConversionsAtOnceInOneWorkFolderAllSucceed) {
  std::vector<std::string> texts;
  for (int i = 0; i < 30; ++i) texts.push_back("Shared page " + std::to_string(i));
  const std::string books[] = {Book("one.epub", EpubBuilder::SimpleBook(texts)),
                               Book("two.epub", EpubBuilder::SimpleBook(texts)),
                               Book("tool.epub", EpubBuilder::SimpleBook(texts))};
  ThreadReports reports[2];
  int statuses[2] = {-1, -1};
  std::string tool_output;
  std::vector<std::thread> threads;
  for (int i = 0; i < 2; ++i) {
    threads.emplace_back([&, i] {
      reports[i].owner = std::this_thread::get_id();
      statuses[i] = ConvertThroughLibrary(QBX_ENGINE_PATH, books[i], books[i] + ".pdf", work_,
                                          nullptr, &reports[i], &RecordOnThread);
    });
  }
  threads.emplace_back([&] {
    tool_output = RunTool({QBX_CONVERT_TOOL, "--engine", QBX_ENGINE_PATH, "--work", work_, books[2],
                           books[2] + ".pdf"});
  });
  for (std::thread& thread : threads) thread.join();

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(books[i]);
    EXPECT_EQ(statuses[i], QBX_STATUS_CONVERTED);
    EXPECT_EQ(reports[i].foreign, 0);
    ExpectConversionShape(reports[i].values);
    EXPECT_NE(PdfText(books[i] + ".pdf").find("Shared page 29"), std::string::npos);
  }
  EXPECT_NE(tool_output.find("status 0"), std::string::npos) << tool_output;
  EXPECT_TRUE(EntryNames(work_ + "/qbx_temp_dir").empty());
}

// The program killed in the middle of a book: its renderers end with it, and the run
// folder it left goes with the next conversion.
TEST_F(EngineRenderTest, KilledCallerTakesItsRenderersAlong) {
  // Orphans become this process's children, so their end can be seen.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  // Every page holds its renderer, however many share the book.
  EpubBuilder book = EpubBuilder::SimpleBook({"1", "2", "3", "4"});
  const std::string looping =
      EpubBuilder::Page("<p>Looping</p><script type=\"text/javascript\">while (true) {}</script>");
  for (int i = 1; i <= 4; ++i) book.Add("OEBPS/page" + std::to_string(i) + ".xhtml", looping);
  const std::string epub = Book("killed.epub", book);
  const std::string work = scratch_ / "killed-work";
  std::filesystem::create_directories(work);
  std::vector<char*> argv;
  const std::vector<std::string> args = {
      QBX_CONVERT_TOOL, "--engine", QBX_ENGINE_PATH, "--work", work, epub, epub + ".pdf"};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_t tool = -1;
  ASSERT_EQ(posix_spawn(&tool, argv[0], nullptr, nullptr, argv.data(), environ), 0);

  std::vector<pid_t> renderers;
  for (int i = 0; i < 500 && renderers.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    renderers = ChildrenNamed("qbx_renderer", tool);
  }
  // The others start within a moment of the first.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  renderers = ChildrenNamed("qbx_renderer", tool);
  ASSERT_GE(renderers.size(), 1u);
  ASSERT_EQ(kill(tool, SIGKILL), 0);
  ASSERT_NE(WaitFor(tool, 10), -1);
  for (pid_t renderer : renderers) {
    EXPECT_NE(WaitFor(renderer, 10), -1) << "a renderer outlived its caller";
  }
  // So must any renderer that started after the look above (a loaded machine starts them
  // late): it became this process's child too, and would outlive the test unreaped.
  EXPECT_NE(WaitFor(-1, 10), -1) << "a renderer outlived its caller";
  prctl(PR_SET_CHILD_SUBREAPER, 0);

  ASSERT_EQ(EntryNames(work + "/qbx_temp_dir").size(), 1u);  // left by the killed run
  Reports reports;
  const std::string next = Book("next.epub", EpubBuilder::SimpleBook({"Next"}));
  EXPECT_EQ(ConvertOnce(next, next + ".pdf", work, nullptr, &reports), QBX_STATUS_CONVERTED);
  EXPECT_TRUE(EntryNames(work + "/qbx_temp_dir").empty());
}

// The renderer keeps its caches, runtime and temporary files inside the run folder: a
// page with media (which starts the media framework and its cache) leaves nothing in
// the user's home or the temporary folder, also when no runtime folder is set.
TEST_F(EngineRenderTest, LeavesNothingInHomeOrTheTemporaryFolder) {
  const std::string home = std::getenv("HOME");
  const std::string temp = scratch_ / "tmp";
  std::filesystem::create_directories(temp);
  EpubBuilder book = EpubBuilder::SimpleBook({"Media"});
  book.Add("OEBPS/page1.xhtml",
           EpubBuilder::Page("<p>Media</p><audio src=\"a.ogg\" controls=\"controls\"></audio>"
                             "<video src=\"v.webm\" controls=\"controls\"></video>"));
  const std::string epub = Book("media.epub", book);
  const std::set<std::string> home_before = EntryNames(home);

  const char* saved[] = {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "TMPDIR"};
  std::vector<std::pair<std::string, std::string>> restore;
  for (const char* name : saved) {
    if (const char* value = std::getenv(name)) restore.emplace_back(name, value);
  }
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_CACHE_HOME");
  setenv("TMPDIR", temp.c_str(), 1);
  Reports reports;
  const int status = ConvertOnce(epub, epub + ".pdf", work_, nullptr, &reports);
  unsetenv("TMPDIR");
  for (const auto& entry : restore) setenv(entry.first.c_str(), entry.second.c_str(), 1);

  EXPECT_EQ(status, QBX_STATUS_CONVERTED);
  EXPECT_EQ(EntryNames(home), home_before);
  EXPECT_EQ(EntryNames(temp), std::set<std::string>());
  EXPECT_TRUE(EntryNames(work_ + "/qbx_temp_dir").empty());
}

// Every margin the Preferences accept is kept, whatever its size: wkhtmltox drops all
// four when one of them does not fit on an A4 sheet (a side margin of 21 cm or more, a
// top margin taller than A4). The texts are made from pixels of 1/72 inch the way the
// program makes them; the words of every page must lie inside the printable area, start
// at its top-left corner and fill it to its right and bottom edges.
TEST_F(EngineRenderTest, KeepsEveryPageInsideItsMarginsWhateverTheirSize) {
  const struct {
    double width, height, top, bottom, left, right;
  } pages[] = {
      {595, 842, 40, 40, 40, 40},            // the default page
      {1000, 800, 40, 40, 600, 40},          // left margin of 21.17cm
      {1000, 800, 40, 40, 40, 700},          // right margin of 24.70cm
      {800, 2380, 1200, 40, 40, 40},         // top margin of 42.34cm on a tall page
      {2380, 3364, 1600, 1500, 1100, 1000},  // the largest sheet, all four large
  };
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "lorem ipsum ";
  const std::string epub = Book("margins.epub", EpubBuilder::SimpleBook({text}));
  int number = 0;
  for (const auto& page : pages) {
    std::vector<std::string> texts;
    for (double pixels : {page.top, page.bottom, page.left, page.right, page.width, page.height}) {
      char cm[32];
      std::snprintf(cm, sizeof cm, "%.2fcm", pixels / 28.34);
      texts.push_back(cm);
    }
    const auto points = [&texts](int i) { return std::atof(texts[i].c_str()) * 72 / 2.54; };
    const double top = points(0), bottom = points(1), left = points(2), right = points(3);
    const double width = points(4), height = points(5);
    const PdfSettings settings{texts[0].c_str(), texts[1].c_str(), texts[2].c_str(),
                               texts[3].c_str(), texts[4].c_str(), texts[5].c_str(),
                               nullptr,          nullptr};
    const std::string pdf = scratch_ / ("margins-" + std::to_string(++number) + ".pdf");
    SCOPED_TRACE("page " + texts[4] + " x " + texts[5] + ", margins " + texts[0] + " " + texts[1] +
                 " " + texts[2] + " " + texts[3]);
    Reports reports;
    ASSERT_EQ(ConvertOnce(epub, pdf, work_, &settings, &reports), QBX_STATUS_CONVERTED);
    const std::string size =
        std::to_string(std::lround(width)) + " x " + std::to_string(std::lround(height)) + " pts";
    EXPECT_EQ(PdfInfo(pdf, "Page size").substr(0, size.size()), size);
    const std::vector<WordBox> words = PdfWords(pdf);
    ASSERT_EQ(words.size(), 6000u);
    EXPECT_GT(words.back().page, 1);
    // The first line sits below the top margin by its leading.
    EXPECT_NEAR(words.front().x_min, left, 1.0);
    EXPECT_GE(words.front().y_min, top);
    EXPECT_LT(words.front().y_min, top + 15.0);
    // Sheets in whole points, as wkhtmltox makes them, leave the right and bottom
    // margins within a point of the texts.
    size_t outside = 0;
    double right_edge = 0;
    double bottom_edge = 0;
    for (const WordBox& word : words) {
      if (word.x_min < left - 0.5 || word.x_max > width - right + 1.0 || word.y_min < top - 0.5 ||
          word.y_max > height - bottom + 1.0)
        ++outside;
      right_edge = std::max(right_edge, word.x_max);
      bottom_edge = std::max(bottom_edge, word.y_max);
    }
    EXPECT_EQ(outside, 0u);
    EXPECT_GT(right_edge, width - right - 40);
    EXPECT_GT(bottom_edge, height - bottom - 30);
  }
}

// Some generators write the package with a prefix on every element.
TEST_F(EngineRenderTest, ReadsAPackageWrittenWithAPrefix) {
  EpubBuilder book = EpubBuilder::SimpleBook({"Prefixed first", "Prefixed second"});
  book.Add("OEBPS/content.opf",
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<opf:package xmlns:opf=\"http://www.idpf.org/2007/opf\" version=\"2.0\">"
           "<opf:manifest>"
           "<opf:item id=\"a\" href=\"page1.xhtml\" media-type=\"application/xhtml+xml\"/>"
           "<opf:item id=\"b\" href=\"page2.xhtml\" media-type=\"application/xhtml+xml\"/>"
           "</opf:manifest><opf:spine><opf:itemref idref=\"a\"/><opf:itemref idref=\"b\"/>"
           "</opf:spine></opf:package>");
  const std::string epub = Book("prefixed.epub", book);
  Reports reports;
  ASSERT_EQ(ConvertOnce(epub, epub + ".pdf", work_, nullptr, &reports), QBX_STATUS_CONVERTED);
  const std::string text = PdfText(epub + ".pdf");
  const size_t first = text.find("Prefixed first");
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find("Prefixed second", first), std::string::npos) << text;
}

// A spine entry whose idref the manifest does not define, or whose item names a
// folder, is left out (the renderer aborted on the folder), and a page the spine repeats
// 200,000 times prints once (each copy was printed, for hours).
TEST_F(EngineRenderTest, PrintsEachPageOfADamagedSpineOnce) {
  EpubBuilder book = EpubBuilder::SimpleBook({"Damaged first", "Damaged second"});
  book.Add("OEBPS/folder/file.txt", "not a page");
  std::string spine =
      "<itemref idref=\"page1\"/><itemref idref=\"undefined\"/>"
      "<itemref idref=\"folder\"/><itemref idref=\"package-folder\"/>";
  for (int i = 0; i < 200000; ++i) spine += "<itemref idref=\"page2\"/>";
  book.Add("OEBPS/content.opf",
           "<?xml version=\"1.0\"?><package xmlns=\"http://www.idpf.org/2007/opf\" "
           "version=\"2.0\"><manifest>"
           "<item id=\"page1\" href=\"page1.xhtml\" media-type=\"application/xhtml+xml\"/>"
           "<item id=\"page2\" href=\"page2.xhtml\" media-type=\"application/xhtml+xml\"/>"
           "<item id=\"folder\" href=\"folder\" media-type=\"application/xhtml+xml\"/>"
           "<item id=\"package-folder\" href=\".\" media-type=\"application/xhtml+xml\"/>"
           "</manifest><spine>" +
               spine + "</spine></package>");
  const std::string epub = Book("damaged.epub", book);
  Reports reports;
  ASSERT_EQ(ConvertOnce(epub, epub + ".pdf", work_, nullptr, &reports), QBX_STATUS_CONVERTED);
  ExpectConversionShape(reports.values);
  EXPECT_EQ(PdfInfo(epub + ".pdf", "Pages"), "2");
  const std::string text = PdfText(epub + ".pdf");
  const size_t first = text.find("Damaged first");
  ASSERT_NE(first, std::string::npos) << text;
  EXPECT_NE(text.find("Damaged second", first), std::string::npos) << text;
  EXPECT_TRUE(NoChildLeft());
}

// More pages than the process may open files (the common soft limit of 1,024): the
// renderer takes the hard limit, and the merge does not hold a descriptor per page.
TEST_F(EngineRenderTest, ConvertsMorePagesThanTheOpenFileLimit) {
  std::vector<std::string> texts;
  for (int i = 0; i < 1100; ++i) texts.push_back("Long page " + std::to_string(i));
  const std::string epub = Book("long.epub", EpubBuilder::SimpleBook(texts));
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit common = saved;
  common.rlim_cur = std::min<rlim_t>(1024, saved.rlim_max);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &common), 0);
  Reports reports;
  const int status = ConvertOnce(epub, epub + ".pdf", work_, nullptr, &reports);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  ASSERT_EQ(status, QBX_STATUS_CONVERTED);
  ExpectConversionShape(reports.values);
  EXPECT_EQ(
      reports.renderer_file_limits,
      std::set<std::string>{std::to_string(saved.rlim_max) + " " + std::to_string(saved.rlim_max)});
  EXPECT_EQ(PdfInfo(epub + ".pdf", "Pages"), "1100");
  const std::string text = PdfText(epub + ".pdf");
  const size_t first = text.find("Long page 0\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(text.find("Long page 1099\n", first), std::string::npos);

  // Even where the hard limit is far below the number of pages.
  const std::string out = RunTool({"prlimit", "--nofile=48:48", QBX_CONVERT_TOOL, "--engine",
                                   QBX_ENGINE_PATH, epub, epub + ".48.pdf"});
  EXPECT_EQ(out.substr(out.rfind("status")), "status 0\n");
  EXPECT_EQ(PdfInfo(epub + ".48.pdf", "Pages"), "1100");
}
