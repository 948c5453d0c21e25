// Pages and stylesheets of a whole book through the engine library after the fix-ups:
// the text the book shows is the text in the PDF.
#include <glib.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include <engine/qbx_service.h>

#include "epub_builder.h"
#include "render_test_util.h"
#include "temp_folder.h"

namespace {

void Ignore(void*, double, double) {}

std::string PackageOf(const std::string& page_href) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"2.0\"><manifest>"
         "<item id=\"p\" href=\"" +
         page_href +
         "\" media-type=\"application/xhtml+xml\"/>"
         "<item id=\"css\" href=\"style.css\" media-type=\"text/css\"/>"
         "</manifest><spine><itemref idref=\"p\"/></spine></package>\n";
}

// The PDF text of a one-page book, or "" when it does not convert.
std::string ConvertedText(const EpubBuilder& book) {
  TempFolder folder;
  const std::string epub = folder / "book.epub";
  const std::string pdf = folder / "book.pdf";
  if (!book.Write(epub)) return {};
  const int status =
      ConvertThroughLibrary(QBX_ENGINE_PATH, epub, pdf, folder.path(), nullptr, nullptr, &Ignore);
  return status == QBX_STATUS_CONVERTED ? PdfText(pdf) : std::string();
}

// How often each visible character of the text comes, in its compatibility form (NFKC):
// the text layer gives Arabic letters as the presentation forms they are drawn with, and
// has no joiners or non-joiners, which draw nothing.
std::map<gunichar, int> Characters(const std::string& text) {
  std::map<gunichar, int> count;
  gchar* normal = g_utf8_normalize(text.c_str(), -1, G_NORMALIZE_NFKC);
  for (const gchar* at = normal; at != nullptr && *at != 0; at = g_utf8_next_char(at)) {
    const gunichar c = g_utf8_get_char(at);
    if (!g_unichar_isspace(c) && g_unichar_type(c) != G_UNICODE_FORMAT) ++count[c];
  }
  g_free(normal);
  return count;
}

// The characters of wanted that the text lacks, by count.
std::string Missing(const std::string& wanted, const std::string& text) {
  const std::map<gunichar, int> have = Characters(text);
  std::string missing;
  for (const auto& [c, times] : Characters(wanted)) {
    const auto found = have.find(c);
    const int lacking = times - (found == have.end() ? 0 : found->second);
    for (int i = 0; i < lacking; ++i) {
      char utf8[8] = {};
      g_unichar_to_utf8(c, utf8);
      missing += utf8;
    }
  }
  return missing;
}

// Pairs of glyphs drawn over each other (overlapping by more than a point both ways).
int Overlaps(const std::vector<WordBox>& boxes) {
  int overlaps = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    for (size_t j = i + 1; j < boxes.size(); ++j) {
      const WordBox& a = boxes[i];
      const WordBox& b = boxes[j];
      const double across = std::min(a.x_max, b.x_max) - std::max(a.x_min, b.x_min);
      const double down = std::min(a.y_max, b.y_max) - std::max(a.y_min, b.y_min);
      overlaps += a.page == b.page && across > 1 && down > 1;
    }
  }
  return overlaps;
}

}  // namespace

// Common editors name XHTML pages ".html", which the renderer reads as HTML. The saved
// page must read the same there: no "<title/>" or "<script/>" that swallows the rest of
// the page, and the text in the encoding that both its declarations name.
TEST(BookText, PagesNamedHtmlPrintWholeAfterTheFixUp) {
  const struct {
    const char* what;
    std::string page;
    std::vector<std::string> shown;
  } cases[] = {
      {"empty title and script",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
       "<head><title></title><script type=\"text/javascript\" src=\"s.js\"></script></head>"
       "<body><p>Visible body text</p><div></div><p>Second paragraph</p></body></html>",
       {"Visible body text", "Second paragraph"}},
      {"ISO-8859-1 declared in the XML declaration and a meta element",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<html "
       "xmlns=\"http://www.w3.org/1999/xhtml\">"
       "<head><meta charset=\"ISO-8859-1\"/><title>Latin</title></head>"
       "<body><p>Caf\xE9 cr\xE8me br\xFBl\xE9"
       "e</p></body></html>",
       {"Caf\xC3\xA9 cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
        "e"}},
  };
  for (const auto& c : cases) {
    EpubBuilder book;
    book.AddContainer()
        .Add("OEBPS/content.opf", PackageOf("chapter.html"))
        .Add("OEBPS/style.css", "p { margin: 0 }\n")
        .Add("OEBPS/s.js", "var loaded = true;\n")
        .Add("OEBPS/chapter.html", c.page);
    const std::string text = ConvertedText(book);
    for (const std::string& shown : c.shown)
      EXPECT_NE(text.find(shown), std::string::npos) << c.what << ": " << shown << "\n" << text;
  }
}

// Only font-family declarations leave the stylesheets: the word in a comment, a selector
// or a string stays, and so do the rules around it.
TEST(BookText, StylesheetsKeepEverythingButFontFamilyDeclarations) {
  EpubBuilder book;
  book.AddContainer()
      .Add("OEBPS/content.opf", PackageOf("page.xhtml"))
      .Add("OEBPS/style.css",
           "/* font-family */\n"
           ".hidden { display: none; }\n"
           "p.note:after { content: \" font-family kept\"; }\n"
           ".font-family-note { display: none; }\n"
           "p { font-family: \"Nowhere Sans\", serif; margin: 0 }\n")
      .Add("OEBPS/page.xhtml", EpubBuilder::Page("<p class=\"hidden\">HiddenWord</p>"
                                                 "<p class=\"note\">Note</p>"
                                                 "<p class=\"font-family-note\">AlsoHidden</p>"
                                                 "<p>Shown</p>"));
  const std::string text = ConvertedText(book);
  EXPECT_NE(text.find("Note font-family kept"), std::string::npos) << text;
  EXPECT_NE(text.find("Shown"), std::string::npos) << text;
  EXPECT_EQ(text.find("HiddenWord"), std::string::npos) << text;
  EXPECT_EQ(text.find("AlsoHidden"), std::string::npos) << text;
}

// Real books hold pages that are not well-formed XML. Such a page is read the way a
// browser reads HTML and printed whole, never as the renderer's error box with the text
// before the first error.
TEST(BookText, PagesThatAreNotWellFormedPrintWhole) {
  const struct {
    const char* what;
    std::string body;
    std::vector<std::string> shown;
  } cases[] = {
      {"an unclosed paragraph",
       "<p>Before the open one</p><p>Open paragraph<p>Middle words</p><p>Closing words</p>",
       {"Before the open one", "Open paragraph", "Middle words", "Closing words"}},
      {"a stray ampersand",
       "<p>Before the ampersand</p><p>Salt & pepper</p><p>Closing words</p>",
       {"Before the ampersand", "Salt & pepper", "Closing words"}},
      {"a mismatched end tag",
       "<p>Before the mismatch</p><p><b><i>Bold italic</b></i> words</p><p>Closing words</p>",
       {"Before the mismatch", "Bold italic words", "Closing words"}},
  };
  for (const auto& c : cases) {
    for (const char* name : {"chapter.xhtml", "chapter.html"}) {
      EpubBuilder book;
      book.AddContainer()
          .Add("OEBPS/content.opf", PackageOf(name))
          .Add("OEBPS/style.css", "p { margin: 0 }\n")
          .Add(std::string("OEBPS/") + name, EpubBuilder::Page(c.body));
      const std::string text = ConvertedText(book);
      for (const std::string& shown : c.shown)
        EXPECT_NE(text.find(shown), std::string::npos)
            << c.what << ", " << name << ": " << shown << "\n"
            << text;
      EXPECT_EQ(text.find("This page contains the following errors"), std::string::npos)
          << c.what << ", " << name << "\n"
          << text;
    }
  }
}

// Paragraphs of right-to-left text that wrap print every letter in the text layer, line
// under line, whichever way the paragraph runs.
TEST(BookText, RightToLeftParagraphsWrapWithEveryLetter) {
  const std::string arabic =
      "هذه فقرة عربية طويلة، تلتف على عدة أسطر (لكي نرى) كيف يطبعها المحرك في ملف PDF "
      "رقم 123 أو ١٢٣؟ ";
  const std::string persian =
      "می‌خواهم این متن فارسی را با نیم‌فاصله آزمایش "
      "کنم. ";
  const std::string hebrew = "בְּרֵאשִׁית בָּרָא אֱלֹהִים אֵת הַשָּׁמַיִם וְאֵת הָאָרֶץ. ";
  const std::string plain_hebrew = "בראשית ברא אלהים את השמים ואת הארץ, בשנת 2023 (Linux). ";
  std::string arabic_paragraph, persian_paragraph, hebrew_paragraph, plain_hebrew_paragraph;
  for (int i = 0; i < 6; ++i) {
    arabic_paragraph += arabic;
    persian_paragraph += persian;
    hebrew_paragraph += hebrew;
    plain_hebrew_paragraph += plain_hebrew;
  }
  const struct {
    const char* what;
    std::string page, text;
  } cases[] = {
      {"an Arabic page", "<p>" + arabic_paragraph + "</p>", arabic_paragraph},
      {"Arabic in a left-to-right paragraph",
       "<p>English before " + arabic_paragraph + " English after.</p>", arabic_paragraph},
      {"a Persian paragraph", "<p>" + persian_paragraph + "</p>", persian_paragraph},
      {"a Hebrew paragraph with points", "<p>" + hebrew_paragraph + "</p>", hebrew_paragraph},
      {"a Hebrew paragraph without points", "<p dir=\"rtl\">" + plain_hebrew_paragraph + "</p>",
       plain_hebrew_paragraph},
      {"an Arabic link", "<p><a href=\"#here\" id=\"here\">" + arabic_paragraph + "</a></p>",
       arabic_paragraph},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The first case is a page whose root says it runs right to left, as Arabic books do.
    std::string page = EpubBuilder::Page(c.page);
    if (&c == &cases[0]) page.replace(page.find("<html "), 6, "<html dir=\"rtl\" ");
    EpubBuilder book;
    book.AddContainer()
        .Add("OEBPS/content.opf", PackageOf("page.xhtml"))
        .Add("OEBPS/style.css", "p { margin: 0 }\n")
        .Add("OEBPS/page.xhtml", page);
    TempFolder folder;
    const std::string epub = folder / "book.epub";
    const std::string pdf = folder / "book.pdf";
    ASSERT_TRUE(book.Write(epub));
    ASSERT_EQ(
        ConvertThroughLibrary(QBX_ENGINE_PATH, epub, pdf, folder.path(), nullptr, nullptr, &Ignore),
        QBX_STATUS_CONVERTED);
    EXPECT_EQ(Missing(c.text, PdfText(pdf)), "");
    const std::vector<WordBox> boxes = PdfWords(pdf);
    std::set<int> lines;
    for (const WordBox& box : boxes) lines.insert(static_cast<int>(box.y_max));
    EXPECT_GE(lines.size(), 3u);
    EXPECT_EQ(Overlaps(boxes), 0);
  }
}
