// What a reader meets in the PDF of a book: no empty sheet where a reading system shows
// no empty page, and links to a section that open the sheet where the section is
// printed. Small books made here, and Debian's live manual (English and Japanese) and
// Ubuntu's packaging guide.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <engine/host/html_to_pdf.h>
#include <engine/pipeline/make_epub_to_x.h>

#include "book_figures.h"
#include "epub_builder.h"
#include "live_manual.h"
#include "pdf_inspection.h"
#include "render_test_util.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {
// Sheets of 13 x 18 cm without margins: 885 px of the page's CSS fill one from top to
// bottom.
const PdfSettings kSheet{"0.00cm",  "0.00cm",  "0.00cm", "0.00cm",
                         "13.00cm", "18.00cm", nullptr,  nullptr};
const char kPackagingGuide[] =
    "/usr/share/doc/ubuntu-packaging-guide-epub/ubuntu-packaging-guide.epub";

struct PageFile {
  std::string name;  // under OEBPS/
  std::string body;
  std::string style = "";
};

std::string PageXhtml(const PageFile& page) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>Page</title>"
         "<style type=\"text/css\">" +
         page.style + "</style></head><body>" + page.body + "</body></html>\n";
}

// A book of the page files in this order.
EpubBuilder BookOf(const std::vector<PageFile>& pages) {
  std::string manifest, spine;
  EpubBuilder book;
  book.AddContainer();
  for (size_t i = 0; i < pages.size(); ++i) {
    const std::string id = "p" + std::to_string(i);
    manifest += "<item id=\"" + id + "\" href=\"" + pages[i].name +
                "\" media-type=\"application/xhtml+xml\"/>";
    spine += "<itemref idref=\"" + id + "\"/>";
    book.Add("OEBPS/" + pages[i].name, PageXhtml(pages[i]));
  }
  book.Add("OEBPS/content.opf",
           "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\"><manifest>" +
               manifest + "</manifest><spine>" + spine + "</spine></package>\n");
  return book;
}

// The text of each sheet, its words joined by blanks.
std::vector<std::string> SheetTexts(const std::string& pdf) {
  std::vector<std::string> texts;
  for (const auto& words : BookFigures::Words(pdf)) {
    std::string text;
    for (const BookFigures::Word& word : words) text += (text.empty() ? "" : " ") + word.text;
    texts.push_back(text);
  }
  return texts;
}

// Where a word is first printed: its sheet (from 0) and its top; false when nowhere.
bool FindWord(const std::vector<std::vector<BookFigures::Word>>& sheets, const std::string& text,
              size_t* sheet, double* top) {
  for (size_t s = 0; s < sheets.size(); ++s) {
    for (const BookFigures::Word& word : sheets[s]) {
      if (word.text != text) continue;
      *sheet = s;
      *top = word.top;
      return true;
    }
  }
  return false;
}

// Lets a page's scripts hold it one second for one scope.
class ScriptSecond {
 public:
  ScriptSecond() {
    RendererLimits limits;
    limits.script_seconds = 1;
    HtmlToPdf::SetLimits(limits);
  }
  ~ScriptSecond() { HtmlToPdf::SetLimits(RendererLimits()); }
};

class BookSheetsTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(work_); }

  // The book through the whole pipeline into pdf; its status.
  int Convert(const EpubBuilder& book, const std::string& pdf,
              const PdfSettings* settings = &kSheet) {
    const std::string epub = scratch_ / "book.epub";
    EXPECT_TRUE(book.Write(epub));
    return Convert(epub, pdf, settings);
  }
  int Convert(const std::string& epub, const std::string& pdf, const PdfSettings* settings) {
    MakeEpubToX pipeline;
    return pipeline.Convert(epub, pdf, work_, nullptr, settings, nullptr, nullptr);
  }

  TempFolder scratch_{"qbx-sheets"};
  std::string work_ = scratch_ / "work/";
};

const std::string kPad = "<div style=\"height: 1000px\"></div>";
}  // namespace

// A forced break before a page file's first element (on html, body or the element), or
// after its last, and text that fills its last sheet to the end, print no empty sheet:
// a reading system only starts the file on a new page. Forced breaks between elements
// still break, an empty sheet between two that show something stays, and a page file
// that shows nothing at all (a book's deliberate blank page) keeps one sheet.
TEST_F(BookSheetsTest, PrintsNoEmptySheetAtTheStartOrEndOfAPageFile) {
  const struct {
    const char* name;
    std::vector<PageFile> pages;
    std::vector<std::string> sheets;  // the text of each; "" for a sheet showing nothing
  } cases[] = {
      {"a break before body, three short chapters",
       {{"a.xhtml", "<p>One</p>", "body { page-break-before: always }"},
        {"b.xhtml", "<p>Two</p>", "body { page-break-before: always }"},
        {"c.xhtml", "<p>Three</p>", "body { page-break-before: always }"}},
       {"One", "Two", "Three"}},
      {"a break before html",
       {{"a.xhtml", "<p>One</p>", "html { page-break-before: always }"},
        {"b.xhtml", "<p>Two</p>", "html { break-before: page }"}},
       {"One", "Two"}},
      {"a break before the first element, also to a left or right page",
       {{"a.xhtml", "<h1 style=\"page-break-before: always\">One</h1>"},
        {"b.xhtml", "<h1 style=\"page-break-before: left\">Two</h1>"},
        {"c.xhtml", "<div><h1 style=\"page-break-before: right\">Three</h1></div>"}},
       {"One", "Two", "Three"}},
      {"a break after the last element",
       {{"a.xhtml", "<p>One</p><p style=\"page-break-after: always\">last</p>"},
        {"b.xhtml", "<p>Two</p>"}},
       {"One last", "Two"}},
      {"breaks between elements",
       {{"a.xhtml",
         "<p>One</p><p style=\"page-break-before: always\">Two</p>"
         "<p style=\"page-break-after: always\">Three</p><p>Four</p>"}},
       {"One", "Two Three", "Four"}},
      {"an empty sheet between sheets that show something",
       {{"a.xhtml", "<p>One</p><div style=\"height: 2000px\"></div><p>Two</p>"}},
       {"One", "", "Two"}},
      {"a sheet filled to its end (the body's margin runs on)",
       {{"a.xhtml",
         "<div style=\"height: 840px\"></div>"
         "<p style=\"margin: 0; line-height: 37px\">Last line</p>"},
        {"b.xhtml", "<p>Next</p>"}},
       {"Last line", "Next"}},
      {"a deliberate blank page",
       {{"a.xhtml", "<p>One</p>", "body { page-break-before: always }"},
        {"b.xhtml", "", "body { page-break-before: always }"},
        {"c.xhtml", "<p>Three</p>", "body { page-break-before: always }"}},
       {"One", "", "Three"}},
      {"a page of nothing but space over several sheets",
       {{"a.xhtml", "<div style=\"height: 3000px\"></div>"}, {"b.xhtml", "<p>Two</p>"}},
       {"", "Two"}},
      {"a background colour, breaks at the start and after the end",
       {{"a.xhtml", "<p>One</p><p style=\"page-break-after: always\">last</p>",
         "body { background: #eef; page-break-before: always }"},
        {"b.xhtml", "<p>Two</p>", "body { background: #eef; page-break-before: always }"}},
       {"One last", "Two"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = scratch_ / "sheets.pdf";
    ASSERT_EQ(Convert(BookOf(c.pages), pdf), QBX_STATUS_CONVERTED);
    EXPECT_EQ(SheetTexts(pdf), c.sheets);
    std::vector<bool> empty;
    for (const std::string& text : c.sheets) empty.push_back(text.empty());
    EXPECT_EQ(BookFigures::EmptySheets(pdf), empty);
  }
}

// A sheet that shows a fleck alone (no text, no picture, under 1 % of it painted: the end
// of a grey side band beside a white box whose padding runs over, a small ornament) is
// left out at the start or end of a page file like an empty one; between sheets that
// show more it stays, and a page file of nothing more keeps its fleck.
TEST_F(BookSheetsTest, LeavesOutSheetsOfAFleckAtTheStartOrEndOfAPageFile) {
  const std::string band =
      "html { background: white } body { background: #eee; margin: 0 } "
      "div.doc { background: white; margin-right: 30px; padding-bottom: 40px }";
  const std::string ornament = "<div style=\"width: 20px; height: 20px; background: #888\"></div>";
  const struct {
    const char* name;
    std::vector<PageFile> pages;
    std::vector<std::string> sheets;  // the text of each
    std::vector<bool> flecks;         // whether each shows a fleck alone
  } cases[] = {
      {"a side band's end under a sheet filled to its foot",
       {{"a.xhtml",
         "<div class=\"doc\"><div style=\"height: 840px\"></div>"
         "<p style=\"margin: 0; line-height: 37px\">Last line</p></div>",
         band},
        {"b.xhtml", "<p>Next</p>"}},
       {"Last line", "Next"},
       {false, false}},
      {"an ornament before the text and one after it",
       {{"a.xhtml", ornament + kPad + "<p>One</p>" + kPad + ornament}, {"b.xhtml", "<p>Two</p>"}},
       {"One", "Two"},
       {false, false}},
      {"an ornament between sheets of text",
       {{"a.xhtml", "<p>One</p>" + kPad + ornament + kPad + "<p>Two</p>"}},
       {"One", "", "Two"},
       {false, true, false}},
      {"a page of an ornament alone, below space",
       {{"a.xhtml", kPad + ornament}, {"b.xhtml", "<p>Two</p>"}},
       {"", "Two"},
       {true, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = scratch_ / "flecks.pdf";
    ASSERT_EQ(Convert(BookOf(c.pages), pdf), QBX_STATUS_CONVERTED);
    EXPECT_EQ(SheetTexts(pdf), c.sheets);
    EXPECT_EQ(BookFigures::FleckSheets(pdf), c.flecks);
  }
}

// The sheet filled to its end really is: its last line is printed at the sheet's foot.
TEST_F(BookSheetsTest, TheFilledSheetEndsWithItsLastLine) {
  const std::string pdf = scratch_ / "filled.pdf";
  ASSERT_EQ(Convert(BookOf({{"a.xhtml",
                             "<div style=\"height: 840px\"></div>"
                             "<p style=\"margin: 0; line-height: 37px\">Last line</p>"}}),
                    pdf),
            QBX_STATUS_CONVERTED);
  const std::vector<WordBox> words = PdfWords(pdf);
  ASSERT_FALSE(words.empty());
  EXPECT_GT(words.back().y_max, 18.0 / 2.54 * 72 - 10);
}

namespace {
// A contents page linking to sections of a chapter and to a place of its own, the
// chapter (which starts with a forced break), and a page whose script holds it: it is
// printed without its scripts.
std::vector<PageFile> LinkedBook(bool fragments) {
  const auto link = [fragments](const std::string& href, const std::string& text) {
    const std::string target = fragments ? href : href.substr(0, href.find('#'));
    return "<p><a href=\"" + target + "\">" + text + "</a></p>";
  };
  return {
      {"contents.xhtml",
       link("chapter.xhtml#sec", "ToHeading") + link("chapter.xhtml#word", "ToInline") +
           link("chapter.xhtml#named", "ToName") + link("chapter.xhtml#top", "ToTop") +
           link("chapter.xhtml#pic", "ToPicture") + link("chapter.xhtml#row", "ToRow") +
           link("chapter.xhtml#deep", "ToDeep") + link("chapter.xhtml#lnk", "ToLink") +
           link("chapter.xhtml#caf%C3%A9", "ToEncoded") +
           link("chapter.xhtml#nowhere", "ToMissing") + link("#own", "ToOwn") +
           link("late.xhtml#late", "ToScriptless") + kPad + "<p id=\"own\">OwnWord</p>"},
      {"chapter.xhtml",
       "<h1 style=\"page-break-before: always\">ChapterTitle</h1><p>Intro</p>" + kPad +
           "<h2 id=\"sec\">HeadingWord here</h2><p>Text with <span id=\"word\">InlineWord</span> "
           "inside.</p>" +
           kPad + "<p><a name=\"named\"></a>NamedWord follows</p>" + kPad +
           "<p><img id=\"pic\" src=\"pic.png\" alt=\"\" style=\"height: 100px\"/> PictureWord</p>" +
           kPad + "<table><tr id=\"row\"><td>RowWord</td></tr></table>" + kPad +
           "<div id=\"deep\"><div><p>DeepWord</p></div></div>" + kPad +
           "<p><a id=\"lnk\" href=\"#top\">LinkWord</a></p>" + kPad +
           "<p id=\"caf\xC3\xA9\">CafeWord</p>"},
      {"late.xhtml", "<script type=\"text/javascript\">while (true) {}</script><p>Late</p>" + kPad +
                         "<p id=\"late\">LateWord</p>"},
  };
}
}  // namespace

// The renderer writes no destinations: the engine marks each element a link names by its
// fragment, and the link opens the sheet where the element is printed, at its height;
// in another file or the same one, whatever kind of element, also on a page printed
// without scripts. A fragment the file does not have opens its first sheet. The marks
// change nothing on the sheets.
TEST_F(BookSheetsTest, LinksToASectionOpenTheSheetOfTheSection) {
  ScriptSecond scoped;
  EpubBuilder book = BookOf(LinkedBook(true));
  const std::string picture = scratch_ / "pic.png";
  ASSERT_TRUE(WritePng(picture, 40, 40));
  book.Add("OEBPS/pic.png", ReadFile(picture));
  const std::string pdf = scratch_ / "linked.pdf";
  ASSERT_EQ(Convert(book, pdf), QBX_STATUS_CONVERTED);

  const std::vector<std::vector<BookFigures::Word>> words = BookFigures::Words(pdf);
  std::map<std::string, BookFigures::Link> links;
  for (const BookFigures::Link& link : BookFigures::Links(pdf)) links.emplace(link.text, link);
  const struct {
    const char* link;
    const char* word;  // printed at the top of the element the link names
    double reach;      // how far above the word the element may start, pt
  } cases[] = {
      {"ToHeading", "HeadingWord", 20},  {"ToInline", "InlineWord", 20},
      {"ToName", "NamedWord", 20},       {"ToTop", "ChapterTitle", 30},
      {"ToPicture", "PictureWord", 100}, {"ToRow", "RowWord", 20},
      {"ToDeep", "DeepWord", 20},        {"ToLink", "LinkWord", 20},
      {"ToEncoded", "CafeWord", 20},     {"ToOwn", "OwnWord", 20},
      {"ToScriptless", "LateWord", 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    ASSERT_EQ(links.count(c.link), 1u);
    size_t sheet = 0;
    double top = 0;
    ASSERT_TRUE(FindWord(words, c.word, &sheet, &top));
    ASSERT_GT(sheet, 0u);  // not the first sheet of its file: the cases tell apart
    const BookFigures::Link& link = links.at(c.link);
    EXPECT_EQ(link.target, sheet);
    EXPECT_LE(link.top, top + 1);
    EXPECT_GE(link.top, top - c.reach);
  }
  size_t chapter = 0;
  double chapter_top = 0;
  ASSERT_TRUE(FindWord(words, "ChapterTitle", &chapter, &chapter_top));
  ASSERT_EQ(links.count("ToMissing"), 1u);
  EXPECT_EQ(links.at("ToMissing").target, chapter);
  EXPECT_EQ(links.at("ToMissing").top, 0.0);
  EXPECT_FALSE(HoldsLocalPath(pdf));

  // The same book with links to the files alone, so that no element is marked but the
  // one the chapter's own link names: every word sits where it sat.
  EpubBuilder plain = BookOf(LinkedBook(false));
  plain.Add("OEBPS/pic.png", ReadFile(picture));
  const std::string plain_pdf = scratch_ / "plain.pdf";
  ASSERT_EQ(Convert(plain, plain_pdf), QBX_STATUS_CONVERTED);
  const std::vector<WordBox> marked = PdfWords(pdf), unmarked = PdfWords(plain_pdf);
  ASSERT_EQ(marked.size(), unmarked.size());
  for (size_t i = 0; i < marked.size(); ++i) {
    EXPECT_EQ(marked[i].page, unmarked[i].page) << i;
    EXPECT_DOUBLE_EQ(marked[i].x_min, unmarked[i].x_min) << i;
    EXPECT_DOUBLE_EQ(marked[i].y_min, unmarked[i].y_min) << i;
  }
}

// Real books: no sheet shows nothing, and every numbered entry of their contents opens
// the sheet of its heading.
TEST_F(BookSheetsTest, RealBooksHaveNoEmptySheetAndContentsThatOpenTheirHeadings) {
  const std::vector<std::string> books = {LiveManual("en"), LiveManual("ja"), kPackagingGuide};
  // The render benchmark's sheet: here the packaging guide met sheets that a page's
  // white covers again.
  const PdfSettings small{"1.00cm",  "1.00cm",  "1.00cm", "1.00cm",
                          "15.00cm", "20.00cm", nullptr,  nullptr};
  for (const std::string& epub : books) {
    SCOPED_TRACE(epub);
    ASSERT_TRUE(std::filesystem::exists(epub)) << "scripts/setup.sh installs it";
    const std::string pdf = scratch_ / "real.pdf";
    ASSERT_EQ(Convert(epub, pdf, &small), QBX_STATUS_CONVERTED);
    const BookFigures figures = BookFigures::Of(pdf);
    EXPECT_GT(figures.sheets, 40u);
    EXPECT_EQ(figures.empty_sheets, 0u);
    EXPECT_GT(figures.numbered_links, 100u);
    EXPECT_EQ(figures.on_heading_sheet, figures.numbered_links);
    for (const std::string& missed : figures.missed) ADD_FAILURE() << missed;
  }
}
