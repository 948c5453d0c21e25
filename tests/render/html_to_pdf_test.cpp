// HtmlToPdf with the real renderer process: pages, page size, margins, title, fonts,
// local file access, progress and every way the renderer can fail.
#include <engine/host/html_to_pdf.h>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <engine/protocol/render_protocol.h>
#include <platform/path_util.h>

#include "local_http_server.h"
#include "render_test_util.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {
struct Progress {
  std::vector<double> values;
  void (*on_first)() = nullptr;
};

void RecordProgress(void* context, double done, double total) {
  auto* progress = static_cast<Progress*>(context);
  EXPECT_EQ(total, 100.0);
  progress->values.push_back(done);
  if (progress->values.size() == 1 && progress->on_first != nullptr) progress->on_first();
}

class HtmlToPdfTest : public ::testing::Test {
 protected:
  // Renders as the pipeline does (range 20..90); the caller's stderr text is kept.
  int Render(const std::vector<std::string>& pages, const char* const* title = nullptr,
             const PdfSettings* settings = nullptr) {
    HtmlToPdf renderer(&RecordProgress, &progress_, 20, 90);
    testing::internal::CaptureStderr();
    const int status = renderer.Convert(pages, pdf_, title, settings, book_);
    stderr_ = testing::internal::GetCapturedStderr();
    return status;
  }

  std::string Page(const std::string& name, const std::string& body, const std::string& head = "") {
    return scratch_.Write("book/" + name, XhtmlPage(body, head));
  }

  TempFolder scratch_;
  std::string book_ = scratch_ / "book/";
  std::string pdf_ = scratch_ / "temp.pdf";
  Progress progress_;
  std::string stderr_;
};

// Sets the renderer's limits for one test and puts the defaults back afterwards.
class LimitsFor {
 public:
  explicit LimitsFor(const RendererLimits& limits) { HtmlToPdf::SetLimits(limits); }
  ~LimitsFor() { HtmlToPdf::SetLimits(RendererLimits()); }
};

// The UTF-16 code units that the ToUnicode maps of the document's fonts give, read
// straight from the maps: a text extractor hides some of them (a tab reads as a blank).
std::set<char32_t> MappedUnits(const std::string& pdf) {
  std::set<char32_t> units;
  auto add_units = [&units](const std::string& bytes) {
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
      units.insert(static_cast<char32_t>(static_cast<unsigned char>(bytes[i]) << 8 |
                                         static_cast<unsigned char>(bytes[i + 1])));
  };
  QPDF document;
  document.processFile(pdf.c_str());
  for (QPDFObjectHandle object : document.getAllObjects()) {
    if (!object.isDictionary() || !object.getKey("/ToUnicode").isStream()) continue;
    const auto data = object.getKey("/ToUnicode").getStreamData();
    auto input = std::make_shared<BufferInputSource>(
        "map", std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()));
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    std::string section;
    std::vector<std::string> entry;  // the strings of one mapping entry
    bool in_list = false;
    for (;;) {
      const QPDFTokenizer::Token token = tokenizer.readToken(input, "map");
      const auto type = token.getType();
      if (type == QPDFTokenizer::tt_eof || type == QPDFTokenizer::tt_bad) break;
      if (type == QPDFTokenizer::tt_word) section = token.getValue();
      if (type == QPDFTokenizer::tt_array_open) in_list = true;
      if (type == QPDFTokenizer::tt_array_close) {
        in_list = false;
        entry.clear();
      }
      if (type != QPDFTokenizer::tt_string) continue;
      if (in_list) {
        add_units(token.getValue());
        continue;
      }
      entry.push_back(token.getValue());
      if (section == "beginbfchar" && entry.size() == 2) {
        add_units(entry[1]);
        entry.clear();
      }
      if (section == "beginbfrange" && entry.size() == 3) {
        std::string target = entry[2];
        for (int code = static_cast<unsigned char>(entry[0].back());
             code <= static_cast<unsigned char>(entry[1].back()); ++code, ++target.back())
          add_units(target);
        entry.clear();
      }
    }
  }
  return units;
}

// Watches this process's renderers while it lives: whether one of them started itself
// over at a page (a renderer keeps its process id and runs again with kResume).
class StartOverWatch {
 public:
  StartOverWatch() : thread_([this] { Watch(); }) {}
  ~StartOverWatch() {
    stop_ = true;
    thread_.join();
  }
  bool Seen() const { return seen_; }

 private:
  void Watch() {
    while (!stop_ && !seen_) {
      for (const pid_t pid : ChildrenNamed(render_protocol::kRendererName)) {
        const std::string command_line = ReadFile("/proc/" + std::to_string(pid) + "/cmdline");
        if (command_line.find(render_protocol::kResume) != std::string::npos) seen_ = true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  std::atomic<bool> stop_{false};
  std::atomic<bool> seen_{false};
  std::thread thread_;
};

// The characters of a UTF-8 text in reverse order.
std::string Reversed(const std::string& text) {
  std::vector<std::string> characters;
  for (char byte : text) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80 || characters.empty())
      characters.emplace_back();
    characters.back().push_back(byte);
  }
  std::string reversed;
  for (auto it = characters.rbegin(); it != characters.rend(); ++it) reversed += *it;
  return reversed;
}

// The first line of pdftotext's text without the bidi embeddings it marks right-to-left
// stretches with (U+202A..U+202E).
std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  for (const char* control : {"\u202A", "\u202B", "\u202C", "\u202D", "\u202E"}) {
    for (size_t at = line.find(control); at != std::string::npos; at = line.find(control))
      line.erase(at, std::strlen(control));
  }
  return line;
}

bool Rising(const std::vector<double>& values) {
  for (size_t i = 1; i < values.size(); ++i) {
    if (values[i] < values[i - 1]) return false;
  }
  return true;
}
}  // namespace

TEST_F(HtmlToPdfTest, RendersPagesInOrderWithSizeTitleAndPictures) {
  WritePng(book_ + "images/pic.png", 40, 30);
  const std::vector<std::string> pages = {
      Page("one.xhtml", "<p>Alpha first</p><img src=\"images/pic.png\"/>"),
      Page("two.xhtml", "<p id=\"t\">Beta second</p>",
           "<script type=\"text/javascript\">window.onload = function() {"
           " document.getElementById('t').textContent = 'Beta from script'; };</script>"),
      Page("three.xhtml", "<p>Gamma third</p>"),
  };
  const PdfSettings settings{nullptr,   nullptr,   nullptr, nullptr,
                             "15.00cm", "20.00cm", nullptr, nullptr};
  const char* title = "Quill \xC3\xA9 Title";
  ASSERT_EQ(Render(pages, &title, &settings), QBX_STATUS_CONVERTED);
  EXPECT_EQ(stderr_, "");

  const std::string text = PdfText(pdf_);
  const size_t alpha = text.find("Alpha first");
  const size_t beta = text.find("Beta from script");
  const size_t gamma = text.find("Gamma third");
  ASSERT_NE(alpha, std::string::npos) << text;
  ASSERT_NE(beta, std::string::npos) << text;
  ASSERT_NE(gamma, std::string::npos) << text;
  EXPECT_LT(alpha, beta);
  EXPECT_LT(beta, gamma);
  EXPECT_EQ(PdfInfo(pdf_, "Pages"), "3");
  EXPECT_EQ(PdfInfo(pdf_, "Page size"), "425 x 567 pts");
  EXPECT_EQ(PdfInfo(pdf_, "Title"), "Quill \xC3\xA9 Title");
  EXPECT_EQ(PdfImageSizes(pdf_), (std::vector<std::pair<int, int>>{{40, 30}}));
  EXPECT_EQ(progress_.values, (std::vector<double>{37, 54, 71, 88}));
  // Only the finished PDF is left beside it.
  EXPECT_EQ(ChildrenNamed("qbx_renderer").size(), 0u);
  EXPECT_TRUE(NoChildLeft());
}

TEST_F(HtmlToPdfTest, AppliesMargins) {
  const std::string page =
      Page("m.xhtml", "<p>Margined</p>", "<style>body { margin: 0; padding: 0; }</style>");
  const struct {
    const char* top;
    const char* left;
    double top_pt;
    double left_pt;
  } cases[] = {{"1.00cm", "1.00cm", 28.35, 28.35}, {"5.00cm", "4.00cm", 141.7, 113.4}};
  for (const auto& c : cases) {
    const PdfSettings settings{c.top,     "1.00cm",  c.left,  "1.00cm",
                               "15.00cm", "20.00cm", nullptr, nullptr};
    ASSERT_EQ(Render({page}, nullptr, &settings), QBX_STATUS_CONVERTED);
    double x = 0;
    double y = 0;
    ASSERT_TRUE(FirstWordPosition(pdf_, &x, &y));
    EXPECT_NEAR(x, c.left_pt, 3.0) << c.left;
    // The word's box starts below the margin by the line's leading.
    EXPECT_GE(y, c.top_pt) << c.top;
    EXPECT_LT(y, c.top_pt + 15.0) << c.top;
  }
}

TEST_F(HtmlToPdfTest, WritesEveryScriptWithRealGlyphs) {
  const std::vector<std::string> samples = {
      "Quillbox Latin",
      "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82",                  // Привет
      "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",  // Καλημέρα
      "\xE6\xB1\x89\xE5\xAD\x97\xE7\xAE\x80\xE4\xBD\x93",                  // 汉字简体
      "\xE3\x81\xB2\xE3\x82\x89\xE3\x81\x8C\xE3\x81\xAA\xE3\x82\xAB\xE3\x82\xBF"
      "\xE3\x82\xAB\xE3\x83\x8A",  // ひらがなカタカナ
  };
  std::string body;
  for (const std::string& sample : samples) body += "<p>" + sample + "</p>";
  ASSERT_EQ(Render({Page("scripts.xhtml", body)}), QBX_STATUS_CONVERTED);
  const std::string text = PdfText(pdf_);
  for (const std::string& sample : samples)
    EXPECT_NE(text.find(sample), std::string::npos) << sample;
  // Every font is embedded: no glyph depends on the reader's machine.
  const std::string fonts = RunTool({"pdffonts", pdf_});
  std::istringstream rows(fonts);
  std::string row;
  int font_rows = 0;
  while (std::getline(rows, row)) {
    if (row.find("Identity-H") == std::string::npos && row.find("Type") == std::string::npos)
      continue;
    ++font_rows;
    EXPECT_NE(row.find(" yes "), std::string::npos) << row;
  }
  EXPECT_GT(font_rows, 0) << fonts;
  EXPECT_EQ(fonts.find("Type 3"), std::string::npos) << fonts;
}

// CJK fonts share one glyph between a radical and its ideograph, and the space glyph
// with the tab: the text layer must still give the ideographs and the blanks. Simplified
// Chinese shares glyphs with the CJK Radicals Supplement too (门 with U+2ED4).
TEST_F(HtmlToPdfTest, GivesIdeographsAndBlanksInTheTextLayer) {
  const struct {
    const char* language;
    const char* text;
  } cases[] = {
      {"ja",
       "\xE6\x96\x87\xE7\xAB\xA0 \xE6\x97\xA5\xE6\x9C\xAC \xE4\xB8\x80\xE4\xBA\xBA "
       "\xE5\xA4\xA7\xE6\x9C\x88"},  // 文章 日本 一人 大月
      {"zh-CN",
       "\xE6\x96\x87\xE7\xAB\xA0 \xE9\x97\xA8\xE8\xBD\xA6 \xE9\x95\xBF\xE8\xA7\x81 "
       "\xE9\xA3\x8E\xE9\xA9\xAC"},  // 文章 门车 长见 风马
  };
  for (const auto& c : cases) {
    const std::string page = scratch_.Write(
        std::string("book/") + c.language + ".xhtml",
        "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\" "
        "lang=\"" +
            std::string(c.language) + "\"><head><title>CJK</title></head><body><p>" + c.text +
            "</p><p>plain words here</p></body></html>\n");
    ASSERT_EQ(Render({page}), QBX_STATUS_CONVERTED) << c.language;
    std::string extracted = PdfText(pdf_);
    extracted = extracted.substr(0, extracted.find('\n'));
    EXPECT_EQ(extracted, c.text) << c.language;
    const std::set<char32_t> units = MappedUnits(pdf_);
    EXPECT_EQ(units.count(U' '), 1u) << c.language;
    EXPECT_EQ(units.count(U'\t'), 0u) << c.language;
    for (char32_t unit : units)
      EXPECT_FALSE(unit >= 0x2E80 && unit <= 0x2FDF) << c.language << std::hex << " U+" << unit;
  }
}

// Arabic comes out of the text layer as written: letters rather than their shaped forms,
// lam-alef as lam and alef, one word between blanks, whichever font draws it: one whose
// character map names the shaped forms (DejaVu Sans), ones that reach some or all of
// them only by shaping (Noto Naskh Arabic, Noto Kufi Arabic), the italic the renderer
// picks itself. Hebrew stays as it is. pdftotext gives each word as drawn, left to right.
TEST_F(HtmlToPdfTest, GivesArabicAndHebrewWordsAsWrittenInTheTextLayer) {
  // Lam-alef alone, medial and with hamza above and below; initial, medial and final forms.
  const std::string arabic =
      "\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645 "
      "\u0644\u0627 \u0625\u0644\u0647 \u0627\u0644\u0623\u0648\u0644\u0649 "
      "\u0645\u0633\u062A\u062E\u062F\u0645\u064A \u0628\u064A\u0627\u0646 "
      "\u0627\u0644\u0625\u0635\u062F\u0627\u0631 "
      "\u062A\u0637\u0628\u064A\u0642\u0627\u062A";
  const std::string hebrew =
      "\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD "
      "\u05E1\u05E4\u05E8 \u05D8\u05D5\u05D1";
  const struct {
    const char* what;
    std::string paragraph, text;
  } cases[] = {
      {"the default font", "<p dir=\"rtl\">" + arabic + "</p>", arabic},
      {"Noto Naskh Arabic",
       "<p dir=\"rtl\" style=\"font-family: 'Noto Naskh Arabic'\">" + arabic + "</p>", arabic},
      {"Noto Kufi Arabic",
       "<p dir=\"rtl\" style=\"font-family: 'Noto Kufi Arabic'\">" + arabic + "</p>", arabic},
      {"italic", "<p dir=\"rtl\"><i>" + arabic + "</i></p>", arabic},
      {"Hebrew", "<p dir=\"rtl\">" + hebrew + "</p>", hebrew},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Render({Page("rtl.xhtml", c.paragraph)}), QBX_STATUS_CONVERTED) << c.what;
    EXPECT_EQ(FirstLine(PdfText(pdf_)), c.text) << c.what;
    std::vector<std::string> written, drawn;
    std::istringstream words(c.text);
    for (std::string word; words >> word;) written.push_back(word);
    for (const WordBox& word : PdfWords(pdf_)) drawn.push_back(Reversed(word.text));
    std::sort(written.begin(), written.end());
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, written) << c.what;
    for (char32_t unit : MappedUnits(pdf_)) {
      EXPECT_FALSE((unit >= 0xFB50 && unit <= 0xFDFF) || (unit >= 0xFE70 && unit <= 0xFEFF))
          << c.what << std::hex << " U+" << unit;
    }
  }
}

TEST_F(HtmlToPdfTest, ReadsLocalFilesOnlyInsideTheBookFolder) {
  const std::string outside = scratch_ / "outside/";
  scratch_.Write("outside/secret.xhtml", XhtmlPage("<p>OutsideSecretWord</p>"));
  scratch_.Write("outside/secret.css", "body::after { content: 'OutsideStyleWord'; }");
  WritePng(outside + "secret.png", 31, 21);
  scratch_.Write("book/inside.xhtml", XhtmlPage("<p>InsideVisibleWord</p>"));
  scratch_.Write("book/inside.css", "body::before { content: 'InsideStyleWord'; }");
  WritePng(book_ + "inside.png", 30, 20);

  const std::string page = Page("refs.xhtml",
                                "<iframe src=\"inside.xhtml\"></iframe>"
                                "<img src=\"inside.png\"/>"
                                "<iframe src=\"file://" +
                                    outside +
                                    "secret.xhtml\"></iframe>"
                                    "<iframe src=\"../outside/secret.xhtml\"></iframe>"
                                    "<object data=\"file://" +
                                    outside +
                                    "secret.xhtml\" type=\"application/xhtml+xml\"></object>"
                                    "<embed src=\"file://" +
                                    outside +
                                    "secret.xhtml\"/>"
                                    "<img src=\"file://" +
                                    outside +
                                    "secret.png\"/>"
                                    "<img src=\"../outside/secret.png\"/>"
                                    "<iframe src=\"file:///etc/hostname\"></iframe>"
                                    "<iframe src=\"file:///etc/passwd\"></iframe>",
                                "<link rel=\"stylesheet\" type=\"text/css\" href=\"inside.css\"/>"
                                "<link rel=\"stylesheet\" type=\"text/css\" href=\"file://" +
                                    outside + "secret.css\"/>");
  ASSERT_EQ(Render({page}), QBX_STATUS_CONVERTED);

  const std::string text = PdfText(pdf_);
  EXPECT_NE(text.find("InsideVisibleWord"), std::string::npos) << text;
  EXPECT_NE(text.find("InsideStyleWord"), std::string::npos) << text;
  EXPECT_EQ(text.find("OutsideSecretWord"), std::string::npos) << text;
  EXPECT_EQ(text.find("OutsideStyleWord"), std::string::npos) << text;
  EXPECT_EQ(text.find("root:"), std::string::npos) << text;
  // A blocked frame may draw small icons; only the book's own picture is there.
  const auto sizes = PdfImageSizes(pdf_);
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), std::make_pair(30, 20)), 1);
  EXPECT_EQ(std::count(sizes.begin(), sizes.end(), std::make_pair(31, 21)), 0);
  const std::string hostname = RunTool({"cat", "/etc/hostname"});
  const std::string name = hostname.substr(0, hostname.find('\n'));
  if (name.size() >= 4) {
    EXPECT_EQ(text.find(name), std::string::npos) << name;
  }
}

// With one renderer the reports stop where the book failed; with several, pages after
// the failing one may finish first, so only the shape of the reports is fixed. Either way
// nothing is left at or beside the output path, not even an earlier PDF.
TEST_F(HtmlToPdfTest, FailsWithStatusFiveAndTheFixedText) {
  const std::string good = Page("good.xhtml", "<p>Fine</p>");
  const struct {
    std::vector<std::string> pages;
    std::vector<double> progress;
  } cases[] = {
      {{good, book_ + "missing.xhtml"}, {37}},
      {{book_ + "missing.xhtml", good}, {}},
      {{}, {}},
      {{book_}, {37}},  // a folder has nothing to print
  };
  for (unsigned renderers : {1u, 4u}) {
    RendererLimits limits;
    limits.renderers = renderers;
    LimitsFor scoped(limits);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(renderers) + " renderers, " + std::to_string(c.pages.size()) +
                   " pages");
      ASSERT_EQ(Render({good}), QBX_STATUS_CONVERTED);
      progress_.values.clear();
      EXPECT_EQ(Render(c.pages), QBX_STATUS_CONVERT_FAILED);
      EXPECT_EQ(stderr_, "Convertion failed!");
      if (renderers == 1) {
        EXPECT_EQ(progress_.values, c.progress);
      } else {
        EXPECT_TRUE(Rising(progress_.values));
        EXPECT_LE(progress_.values.size(), 1u);
      }
      EXPECT_TRUE(NoChildLeft());
      EXPECT_EQ(EntryNames(scratch_.path()), std::set<std::string>{"book"});
    }
  }
}

namespace {
constexpr unsigned kSharingRenderers = 4;

// The joiner works in the private folder after the renderers' ones.
bool IsJoiner(pid_t pid) {
  const std::string folder = RunTool({"readlink", "/proc/" + std::to_string(pid) + "/cwd"});
  const std::string joiners = ".renderer/" + std::to_string(kSharingRenderers) + "/tmp\n";
  return folder.size() > joiners.size() &&
         folder.compare(folder.size() - joiners.size(), joiners.size(), joiners) == 0;
}

enum class Target { kOneRenderer, kJoiner, kAll };

void SignalRenderers(int signal, Target target) {
  for (pid_t pid : ChildrenNamed("qbx_renderer")) {
    if (target == Target::kAll || IsJoiner(pid) == (target == Target::kJoiner)) {
      kill(pid, signal);
      if (target != Target::kAll) return;
    }
  }
}
void KillOne() { SignalRenderers(SIGKILL, Target::kOneRenderer); }
void StopOne() { SignalRenderers(SIGSTOP, Target::kOneRenderer); }
void KillAll() { SignalRenderers(SIGKILL, Target::kAll); }
void StopAll() { SignalRenderers(SIGSTOP, Target::kAll); }
void KillJoiner() { SignalRenderers(SIGKILL, Target::kJoiner); }
void StopJoiner() { SignalRenderers(SIGSTOP, Target::kJoiner); }
}  // namespace

// A renderer or the joiner killed or stalled in the middle of the book, alone or among
// others: the book fails, every process is stopped and reaped, nothing is left beside
// the output. A stalled joiner is given up once the last page is done.
TEST_F(HtmlToPdfTest, SurvivesARendererKilledOrStalledMidBook) {
  std::vector<std::string> pages;
  for (int i = 0; i < 24; ++i) {
    const std::string number = std::to_string(i);
    pages.push_back(Page("p" + number + ".xhtml", "<p>Page " + number + "</p>"));
  }
  RendererLimits limits;
  // A stall is given up after this (a renderer's start has a time of its own before it).
  limits.page_seconds = 5;
  const struct {
    unsigned renderers;
    std::vector<void (*)()> acts;
  } cases[] = {
      {1, {&KillOne, &StopOne}},
      {kSharingRenderers, {&KillOne, &StopOne, &KillAll, &StopAll, &KillJoiner, &StopJoiner}},
  };
  for (const auto& c : cases) {
    limits.renderers = c.renderers;
    LimitsFor scoped(limits);
    for (size_t act = 0; act < c.acts.size(); ++act) {
      SCOPED_TRACE(std::to_string(c.renderers) + " renderers, act " + std::to_string(act));
      progress_ = Progress();
      progress_.on_first = c.acts[act];
      EXPECT_EQ(Render(pages), QBX_STATUS_CONVERT_FAILED);
      EXPECT_EQ(stderr_, "Convertion failed!");
      ASSERT_FALSE(progress_.values.empty());
      EXPECT_LT(progress_.values.back(), 88.0);  // 88 only comes with the joined PDF
      EXPECT_TRUE(Rising(progress_.values));
      EXPECT_TRUE(NoChildLeft());
      EXPECT_EQ(EntryNames(scratch_.path()), std::set<std::string>{"book"});
    }
  }
}

TEST(RendererPath, IsBesideTheModuleHoldingTheEngine) {
  const std::string exe = RunTool({"readlink", "/proc/" + std::to_string(getpid()) + "/exe"});
  EXPECT_EQ(HtmlToPdf::RendererPath(), PathUtil::FolderOf(exe) + "/qbx_renderer");
}

// A book's page can name any address: this machine's own services, the user's network,
// a tracker by its host name. None is reached, with or without a network namespace (the
// renderer can make no socket at all, see renderer_sandbox_test), a resource that would
// never come costs nothing, and the page prints.
TEST_F(HtmlToPdfTest, MakesNoNetworkRequestWithOrWithoutANamespace) {
  LocalHttpServer service(XhtmlPage("<p>LocalServiceSecret</p>"));
  LocalHttpServer silent("");  // accepts and never answers
  ASSERT_FALSE(service.Url().empty());
  ASSERT_FALSE(silent.Url().empty());
  const std::string page =
      Page("remote.xhtml",
           "<p id=\"t\">Printed anyway</p>"
           "<iframe src=\"" +
               service.Url() +
               "/frame\"></iframe>"
               "<object data=\"" +
               service.Url() +
               "/object\" type=\"text/html\"></object>"
               "<img src=\"" +
               silent.Url() +
               "/tracker.png\"/>"
               "<img src=\"" +
               service.Url() +
               "/image.png\"/>"
               "<img src=\"http://tracker-qbxtest.example.com/pixel.png\"/>"
               "<img src=\"https://tracker-qbxtest.example.com/pixel.png\"/>"
               "<img src=\"http://tracker-qbxtest.local/pixel.png\"/>",
           "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + service.Url() +
               "/style.css\"/>"
               "<script type=\"text/javascript\">"
               "var request = new XMLHttpRequest();"
               "try { request.open('GET', '" +
               service.Url() +
               "/xhr', false); request.send(); "
               "document.getElementById('t').textContent = request.responseText; } catch (e) {}"
               "window.onload = function() { window.location.href = '" +
               service.Url() +
               "/away'; };"
               "</script>");
  for (bool own_namespace : {true, false}) {
    SCOPED_TRACE(own_namespace ? "own network namespace" : "sockets refused");
    RendererLimits limits;
    limits.network_namespace = own_namespace;
    // A healthy page takes well under a second: an unanswered image would pass this.
    limits.page_seconds = 10;
    LimitsFor scoped(limits);
    ASSERT_EQ(Render({page}), QBX_STATUS_CONVERTED);
    const std::string text = PdfText(pdf_);
    EXPECT_NE(text.find("Printed anyway"), std::string::npos) << text;
    EXPECT_EQ(text.find("LocalServiceSecret"), std::string::npos) << text;
    EXPECT_EQ(service.Connections(), 0);
    EXPECT_EQ(silent.Connections(), 0);
  }
}

// A page that would take gigabytes (one entity expanded 50,000 times) fails the book
// under the address-space ceiling instead of exhausting the machine; the renderer's
// crash leaves no core file in the caller's folder, whatever the caller allows.
TEST_F(HtmlToPdfTest, PageAboveTheMemoryCeilingFailsTheBook) {
  RendererLimits limits;
  limits.address_space_bytes = std::uint64_t(2) << 30;
  LimitsFor scoped(limits);
  const std::string caller_folder = scratch_ / "caller";
  std::filesystem::create_directories(caller_folder);
  char previous_folder[4096];
  ASSERT_NE(getcwd(previous_folder, sizeof previous_folder), nullptr);
  ASSERT_EQ(chdir(caller_folder.c_str()), 0);
  rlimit core{};
  getrlimit(RLIMIT_CORE, &core);
  const rlimit previous_core = core;
  core.rlim_cur = core.rlim_max;
  setrlimit(RLIMIT_CORE, &core);

  const std::string entity(50000, 'x');
  std::string uses;
  for (int i = 0; i < 50000; ++i) uses += "&e;";
  const std::string bomb = scratch_.Write(
      "book/bomb.xhtml",
      "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html [<!ENTITY e \"" + entity +
          "\">]>\n<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>B</title></head>"
          "<body><p>" +
          uses + "</p></body></html>\n");
  EXPECT_EQ(Render({Page("before.xhtml", "<p>Before</p>"), bomb}), QBX_STATUS_CONVERT_FAILED);
  setrlimit(RLIMIT_CORE, &previous_core);
  ASSERT_EQ(chdir(previous_folder), 0);
  EXPECT_EQ(stderr_, "Convertion failed!");
  EXPECT_TRUE(NoChildLeft());
  EXPECT_TRUE(std::filesystem::is_empty(caller_folder));
  // The next book renders as ever.
  EXPECT_EQ(Render({Page("after.xhtml", "<p>After</p>")}), QBX_STATUS_CONVERTED);
}

// Scripts that never end (in a script element, an onload handler, a timer, a framed
// page) hold their page only for the script time; the page then prints without them, in
// its place.
TEST_F(HtmlToPdfTest, PagesWhoseScriptsNeverEndPrintWithoutThem) {
  RendererLimits limits;
  limits.script_seconds = 2;
  limits.page_seconds = 30;
  LimitsFor scoped(limits);
  const std::vector<std::string> pages = {
      Page("one.xhtml", "<p>Page one</p>"),
      Page("loop.xhtml",
           "<p>Page looping</p><script type=\"text/javascript\">while (true) {}</script>"),
      Page("two.xhtml", "<p>Page two</p>"),
      scratch_.Write(
          "book/onload.xhtml",
          "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<html xmlns=\"http://www.w3.org/1999/"
          "xhtml\"><head><title>O</title></head><body onload=\"for (;;) {}\">"
          "<p>Page onload</p></body></html>\n"),
      Page(
          "timer.xhtml", "<p>Page timer</p>",
          "<script type=\"text/javascript\">setTimeout(function() { while (1) {} }, 50);</script>"),
      Page("frame.xhtml", "<p>Page framing</p><iframe src=\"framed.xhtml\"></iframe>"),
      Page("three.xhtml", "<p>Page three</p>"),
  };
  Page("framed.xhtml", "<p>Framed</p><script type=\"text/javascript\">while (true) {}</script>");
  ASSERT_EQ(Render(pages), QBX_STATUS_CONVERTED);
  const std::string text = PdfText(pdf_);
  size_t position = 0;
  for (const char* word : {"Page one", "Page looping", "Page two", "Page onload", "Page timer",
                           "Page framing", "Page three"}) {
    const size_t found = text.find(word, position);
    ASSERT_NE(found, std::string::npos) << word << " in " << text;
    position = found;
  }
  EXPECT_EQ(PdfInfo(pdf_, "Pages"), "7");
  EXPECT_TRUE(Rising(progress_.values));
  ASSERT_FALSE(progress_.values.empty());
  EXPECT_EQ(progress_.values.back(), 88.0);
  EXPECT_TRUE(NoChildLeft());
}

// Only a page that can run a script is timed by the script time: a long page without
// any takes as long as it needs and is never started over (which would render it twice),
// while a page whose script loops still is.
TEST_F(HtmlToPdfTest, LongPagesWithoutScriptsAreNeverStartedOver) {
  RendererLimits limits;
  limits.script_seconds = 1;
  limits.page_seconds = 60;
  limits.renderers = 1;
  LimitsFor scoped(limits);
  std::string paragraphs;
  for (int i = 0; i < 15000; ++i)
    paragraphs += "<p>Paragraph " + std::to_string(i) + " of a long chapter.</p>";
  const std::string long_page = Page("long.xhtml", paragraphs + "<p>LongChapterEnd</p>");
  {
    StartOverWatch watch;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(Render({long_page}), QBX_STATUS_CONVERTED);
    const auto took = std::chrono::steady_clock::now() - start;
    // The page must take longer than the script time for this to show anything.
    ASSERT_GT(took, std::chrono::seconds(limits.script_seconds));
    EXPECT_FALSE(watch.Seen());
  }
  EXPECT_NE(PdfText(pdf_).find("LongChapterEnd"), std::string::npos);
  StartOverWatch watch;
  ASSERT_EQ(Render({Page("loop.xhtml",
                         "<p>Looping</p><script type=\"text/javascript\">"
                         "while (true) {}</script>")}),
            QBX_STATUS_CONVERTED);
  EXPECT_TRUE(watch.Seen());
}

// A damaged spine can name a folder (left out) or a file outside the book, directly or
// through a link (a failed page). Either way the renderer ends with its own status, never
// by a signal.
TEST_F(HtmlToPdfTest, PagesThatAreNotFilesInsideTheBookNeverCrashTheRenderer) {
  const std::string good = Page("good.xhtml", "<p>Fine</p>");
  scratch_.Write("outside/secret.xhtml", XhtmlPage("<p>OutsideSecretWord</p>"));
  scratch_.Write("book/sub/.keep", "");
  ASSERT_EQ(symlink((scratch_ / "outside/secret.xhtml").c_str(), (book_ + "link.xhtml").c_str()),
            0);
  const struct {
    std::string page;
    int status;
  } cases[] = {
      {book_, QBX_STATUS_CONVERTED},
      {book_ + "sub", QBX_STATUS_CONVERTED},
      {scratch_ / "outside/secret.xhtml", QBX_STATUS_CONVERT_FAILED},
      {book_ + "link.xhtml", QBX_STATUS_CONVERT_FAILED},
      {book_ + "missing.xhtml", QBX_STATUS_CONVERT_FAILED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    EXPECT_EQ(Render({good, c.page}), c.status);
    if (c.status == QBX_STATUS_CONVERTED) {
      EXPECT_EQ(PdfInfo(pdf_, "Pages"), "1");
    } else {
      EXPECT_EQ(stderr_, "Convertion failed!");
    }
    RendererUnderTest renderer(HtmlToPdf::RendererPath(),
                               HtmlToPdf::BuildJob({good, c.page}, pdf_, nullptr, nullptr, book_));
    const std::vector<std::string> reports = renderer.Reports();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), render_protocol::kDone),
              c.status == QBX_STATUS_CONVERTED ? 1 : 0);
    const int status = renderer.WaitStatus(30);
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), c.status == QBX_STATUS_CONVERTED ? 0 : 1);
  }
  EXPECT_EQ(PdfText(pdf_).find("OutsideSecretWord"), std::string::npos);
}

// A renderer whose engine went away (its caller killed) ends at once, even in the middle
// of a page that would never finish.
TEST_F(HtmlToPdfTest, RendererEndsWhenItsChannelCloses) {
  const std::string loop = Page(
      "forever.xhtml", "<p>Forever</p><script type=\"text/javascript\">while (true) {}</script>");
  RendererLimits limits;
  limits.script_seconds = 0;  // never ends by itself
  LimitsFor scoped(limits);
  RendererUnderTest renderer(HtmlToPdf::RendererPath(),
                             HtmlToPdf::BuildJob({loop}, pdf_, nullptr, nullptr, book_));
  ASSERT_GT(renderer.pid(), 0);
  EXPECT_EQ(renderer.WaitStatus(2), -1);  // busy with the page
  renderer.Hangup();
  const int status = renderer.WaitStatus(20);
  EXPECT_NE(status, -1);
}
