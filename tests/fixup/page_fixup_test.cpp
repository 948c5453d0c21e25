#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>

#include <engine/pipeline/content_fixup.h>

#include "temp_folder.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

const char kXhtml[] = "http://www.w3.org/1999/xhtml";

std::string Page(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
         "xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
         "<head><title>t</title></head><body>" +
         body + "</body></html>\n";
}

// Elements below node as "name[attr=value,...](children)"; elements outside the XHTML
// namespace are marked with "~".
std::string Outline(xmlNodePtr node) {
  std::string out;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (child->type != XML_ELEMENT_NODE) continue;
    if (!out.empty()) out += " ";
    if (child->ns == nullptr || xmlStrcmp(child->ns->href, BAD_CAST kXhtml) != 0) out += "~";
    out += reinterpret_cast<const char*>(child->name);
    std::string attributes;
    for (xmlAttrPtr a = child->properties; a != nullptr; a = a->next) {
      xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(a));
      attributes += (attributes.empty() ? "" : ",") +
                    std::string(reinterpret_cast<const char*>(a->name)) + "=" +
                    reinterpret_cast<const char*>(value);
      xmlFree(value);
    }
    if (!attributes.empty()) out += "[" + attributes + "]";
    const std::string inner = Outline(child);
    if (!inner.empty()) out += "(" + inner + ")";
  }
  return out;
}

// The outline of the body of the page file, read back as the renderer will read it.
std::string BodyOutline(const std::string& path) {
  xmlDocPtr document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
  if (document == nullptr) return "<not well-formed>";
  std::string outline = "<no body>";
  for (xmlNodePtr n = xmlDocGetRootElement(document)->children; n != nullptr; n = n->next)
    if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST "body") == 0)
      outline = Outline(n);
  xmlFreeDoc(document);
  return outline;
}

// The same, read the way an HTML reader reads a ".html" page (the encoding found from the
// page itself); elements are then outside any namespace, so all are marked "~".
std::string HtmlBodyOutline(const std::string& path) {
  htmlDocPtr document = htmlReadFile(path.c_str(), nullptr,
                                     HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  if (document == nullptr) return "<unreadable>";
  std::string outline = "<no body>";
  for (xmlNodePtr n = xmlDocGetRootElement(document)->children; n != nullptr; n = n->next)
    if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST "body") == 0)
      outline = Outline(n);
  xmlFreeDoc(document);
  std::string unmarked;
  for (char c : outline)
    if (c != '~') unmarked.push_back(c);
  return unmarked;
}

// The body's text as an HTML reader reads it, in UTF-8, blanks between blocks left out.
std::string HtmlBodyText(const std::string& path) {
  htmlDocPtr document = htmlReadFile(path.c_str(), nullptr,
                                     HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  if (document == nullptr) return "<unreadable>";
  std::string text;
  for (xmlNodePtr n = xmlDocGetRootElement(document)->children; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, BAD_CAST "body") != 0) continue;
    for (xmlNodePtr block = n->children; block != nullptr; block = block->next) {
      xmlChar* content = xmlNodeGetContent(block);
      std::string piece = reinterpret_cast<const char*>(content);
      xmlFree(content);
      if (piece.find_first_not_of(" \n") != std::string::npos) text += piece;
    }
  }
  xmlFreeDoc(document);
  return text;
}

// Whether the file is well-formed XML with every prefix declared and its root element
// html in the XHTML namespace, as the renderer needs to read it.
bool IsNamespaceWellFormedXhtml(const std::string& path) {
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  xmlDocPtr document = xmlCtxtReadFile(context, path.c_str(), nullptr,
                                       XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  bool ok = document != nullptr && context->wellFormed && context->nsWellFormed;
  if (ok) {
    xmlNodePtr root = xmlDocGetRootElement(document);
    ok = root != nullptr && xmlStrcmp(root->name, BAD_CAST "html") == 0 && root->ns != nullptr &&
         xmlStrcmp(root->ns->href, BAD_CAST kXhtml) == 0;
  }
  xmlFreeDoc(document);
  xmlFreeParserCtxt(context);
  return ok;
}

// The text nodes below node, each trimmed, joined by single blanks.
void CollectWords(xmlNodePtr node, std::string* words) {
  for (; node != nullptr; node = node->next) {
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      std::string text = reinterpret_cast<const char*>(node->content);
      const size_t first = text.find_first_not_of(" \n\t");
      if (first == std::string::npos) continue;
      text = text.substr(first, text.find_last_not_of(" \n\t") - first + 1);
      *words += (words->empty() ? "" : " ") + text;
    }
    if (node->type == XML_ELEMENT_NODE) CollectWords(node->children, words);
  }
}

// The words of the body in UTF-8, read as the renderer reads the file: as XML, or as HTML
// for a page named ".html".
std::string BodyWords(const std::string& path, bool html) {
  const int quiet = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr document =
      html ? htmlReadFile(path.c_str(), nullptr, quiet) : xmlReadFile(path.c_str(), nullptr, quiet);
  if (document == nullptr) return "<unreadable>";
  std::string words = "<no body>";
  for (xmlNodePtr n = xmlDocGetRootElement(document)->children; n != nullptr; n = n->next) {
    if (n->type != XML_ELEMENT_NODE || xmlStrcmp(n->name, BAD_CAST "body") != 0) continue;
    words.clear();
    CollectWords(n->children, &words);
  }
  xmlFreeDoc(document);
  return words;
}

struct PageCase {
  const char* what;
  const char* body;
  const char* outline;
};

const PageCase kPageCases[] = {
    {"img style emptied, img without style keeps none",
     "<p><img src=\"a.png\" style=\"width: 50%\"/><img src=\"b.png\"/><img src=\"c.png\" "
     "style=\"\"/></p>",
     "p(img[src=a.png,style=] img[src=b.png] img[src=c.png,style=])"},
    {"svg images follow the parent's last child",
     "<div><p>1</p><svg><image href=\"a.png\" width=\"10\"/><image "
     "href=\"b.png\"/></svg><p>2</p></div>",
     "div(p p img[src=a.png,width=10] img[src=b.png])"},
    {"svg first, then a styled img",
     "<div><svg><image href=\"a.png\"/></svg><img src=\"b.png\" style=\"float: left\"/></div>",
     "div(img[src=b.png,style=] img[src=a.png])"},
    {"xlink href becomes src",
     "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 6 8\">"
     "<image xlink:href=\"cover.jpg\" width=\"600\" height=\"800\"/></svg>",
     "img[src=cover.jpg,width=600,height=800]"},
    {"svg without images stays",
     "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1\"/></svg>", "~svg(~rect[width=1])"},
    {"image with both href and xlink:href gives one src",
     "<svg><image href=\"a.png\" xlink:href=\"b.png\"/></svg>", "img[src=a.png]"},
    {"deep svg, walk goes on after it",
     "<div><p><span><svg><image href=\"a.png\"/></svg></span></p><p><img src=\"b.png\" "
     "style=\"s\"/></p></div>"
     "<svg><image href=\"c.png\"/></svg><svg><image href=\"d.png\"/></svg>",
     "div(p(span(img[src=a.png])) p(img[src=b.png,style=])) img[src=c.png] img[src=d.png]"},
};

// A page as a book ships it, and what the saved page must show: its body's outline, its
// words, and pieces of its text as written.
struct SavedPageCase {
  const char* what;
  std::string page;
  const char* outline;
  const char* text;
  std::vector<std::string> written;
};

}  // namespace

TEST(RewriteXhtmlFile, RewritesImageMarkup) {
  TempFolder folder;
  for (const PageCase& test : kPageCases) {
    const std::string path = folder / "page.xhtml";
    WriteFile(path, Page(test.body));
    EXPECT_EQ(RewriteXhtmlFile(path), 0) << test.what;
    EXPECT_EQ(BodyOutline(path), test.outline) << test.what;
  }
}

// Every svg goes in one visit of its siblings: a page of many of them is rewritten as
// quickly as it is read (starting over after each one cost their number squared).
TEST(RewriteXhtmlFile, ReplacesManySvgElementsOfOneParent) {
  TempFolder folder;
  const std::string path = folder / "many.xhtml";
  const int count = 150000;
  std::string markup;
  for (int i = 0; i < count; ++i) markup += "<p>x</p><svg><image href=\"a.png\"/></svg>";
  WriteFile(path, Page("<div>" + markup + "</div>"));
  EXPECT_EQ(RewriteXhtmlFile(path), 0);
  std::string expected = "div(p";
  for (int i = 1; i < count; ++i) expected += " p";
  for (int i = 0; i < count; ++i) expected += " img[src=a.png]";
  EXPECT_EQ(BodyOutline(path), expected + ")");
}

// Entities declared by the page stay references: an outside file is never read in, and
// the walk does not wander into the declarations. The page keeps the encoding it
// declares.
TEST(RewriteXhtmlFile, KeepsTheDeclaredEncodingWithoutReadingOutsideEntities) {
  TempFolder folder;
  WriteFile(folder / "secret.txt", "SECRET-TEXT");
  const std::string path = folder / "page.xhtml";
  WriteFile(path,
            "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
            "<!DOCTYPE html [<!ENTITY leak SYSTEM \"" +
                (folder / "secret.txt") +
                "\">"
                "<!ENTITY me \"<b>me</b>\">]>\n"
                "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title/></head>"
                "<body><p>caf\xE9 &leak; &me;</p>"
                "<svg><image href=\"a.png\"/></svg></body></html>");
  EXPECT_EQ(RewriteXhtmlFile(path), 0);
  EXPECT_EQ(BodyOutline(path), "p img[src=a.png]");
  const std::string saved = ReadFile(path);
  EXPECT_NE(saved.find("encoding=\"ISO-8859-1\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("caf\xE9"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("SECRET-TEXT"), std::string::npos) << saved;
  // Saved for HTML readers also with an internal subset (libxml2 would take the doctype
  // for plain XML).
  EXPECT_NE(saved.find("<title></title>"), std::string::npos) << saved;
}

// Many books name their XHTML pages ".html", and the renderer reads those as HTML: a
// saved page must read the same there. Empty elements that HTML does not know as void
// keep an end tag ("<title/>" swallows the rest of the page in HTML), and the text keeps
// the encoding that its XML declaration and its meta element both declare.
TEST(RewriteXhtmlFile, SavesPagesThatAnHtmlReaderReadsTheSame) {
  TempFolder folder;
  const SavedPageCase cases[] = {
      {"empty elements",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
       "<head><title></title><script type=\"text/javascript\" src=\"s.js\"></script>"
       "<style type=\"text/css\"/></head><body><div/><p>After<br/>empty <span/>elements</p>"
       "<img src=\"a.png\" style=\"x\"/><a id=\"x\"/><p>Last</p></body></html>",
       "div p(br span) img[src=a.png,style=] a[id=x] p",
       "Afterempty elementsLast",
       {"<title></title>", "<script type=\"text/javascript\" src=\"s.js\"></script>",
        "<style type=\"text/css\"></style>", "<div></div>", "<span></span>", "<br />",
        "<a id=\"x\"></a>"}},
      {"empty elements under an XHTML 1.1 doctype",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML "
       "1.1//EN\" "
       "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n<html "
       "xmlns=\"http://www.w3.org/1999/xhtml\">"
       "<head><title/></head><body><p/><p>Text</p></body></html>",
       "p p",
       "Text",
       {"<title></title>", "<p></p>"}},
      {"ISO-8859-1 with its meta element",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<html "
       "xmlns=\"http://www.w3.org/1999/xhtml\">"
       "<head><meta charset=\"ISO-8859-1\"/><title>Latin</title></head>"
       "<body><p>Caf\xE9 cr\xE8me</p></body></html>",
       "p",
       "Caf\xC3\xA9 cr\xC3\xA8me",
       {"<meta charset=\"ISO-8859-1\" />", "Caf\xE9"}},
      {"ISO-8859-1 without a meta element",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<html "
       "xmlns=\"http://www.w3.org/1999/xhtml\">"
       "<head><title>Latin</title></head><body><p>\xC0 bient\xF4t</p></body></html>",
       "p",
       "\xC3\x80 bient\xC3\xB4t",
       {"charset=ISO-8859-1", "\xC0 bient\xF4t"}},
      {"UTF-8 without any declaration",
       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>U</title></head>"
       "<body><p>\xE6\x96\x87\xE7\xAB\xA0</p></body></html>",
       "p",
       "\xE6\x96\x87\xE7\xAB\xA0",
       {"charset=UTF-8"}},
  };
  for (const auto& test : cases) {
    const std::string path = folder / "page.html";
    WriteFile(path, test.page);
    EXPECT_EQ(RewriteXhtmlFile(path), 0) << test.what;
    EXPECT_EQ(BodyOutline(path), test.outline) << test.what;
    EXPECT_EQ(HtmlBodyOutline(path), test.outline) << test.what << "\n" << ReadFile(path);
    EXPECT_EQ(HtmlBodyText(path), test.text) << test.what << "\n" << ReadFile(path);
    const std::string saved = ReadFile(path);
    for (const std::string& piece : test.written)
      EXPECT_NE(saved.find(piece), std::string::npos) << test.what << ": " << piece << "\n"
                                                      << saved;
  }
}

// A file name is a name, not a URI: escapes in it must not lead the save elsewhere.
TEST(RewriteXhtmlFile, SavesUnderTheLiteralFileName) {
  TempFolder folder;
  fs::create_directories(folder / "book/x");
  const std::string path = folder / "book/x%2F..%2F..%2Fescaped.xhtml";
  WriteFile(path, Page("<img src=\"a.png\" style=\"x\"/>"));
  EXPECT_EQ(RewriteXhtmlFile(path), 0);
  EXPECT_EQ(BodyOutline(path), "img[src=a.png,style=]");
  EXPECT_FALSE(fs::exists(folder / "escaped.xhtml"));
}

// A page that is not well-formed XML (common in real books) is read the way a browser
// reads HTML and saved as well-formed XHTML under its own name, with the image markup
// rewritten like any other page: the renderer, which reads ".xhtml" as XML, then prints
// all of it instead of an error box and the text before the first error.
TEST(RewriteXhtmlFile, RecoversPagesThatAreNotWellFormed) {
  TempFolder folder;
  const char* const k_open =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>T</title></head>";
  const SavedPageCase cases[] = {
      {"unclosed paragraph, images rewritten",
       std::string(k_open) + "<body><p>open<img src=\"a.png\" style=\"x\"/><p>next</p>"
                             "<svg><image href=\"b.png\"/></svg></body></html>",
       "p(img[src=a.png,style=]) p img[src=b.png]",
       "open next",
       {}},
      {"stray ampersand and a mismatched end tag",
       std::string(k_open) +
           "<body><p>Salt & pepper</p><p><b><i>bold</b></i> end</p></body></html>",
       "p p(b(i))",
       "Salt & pepper bold end",
       {"Salt &amp; pepper"}},
      {"namespaces declared, used and left undeclared",
       "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:epub=\"http://www.idpf.org/2007/ops\">"
       "<body><section epub:type=\"chapter\" xml:lang=\"en\" odd:x=\"1\"><p>a & b</p>"
       "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect width=\"1\"/></svg>"
       "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
       "<image xlink:href=\"c.png\"/></svg></section></body></html>",
       "section[type=chapter,lang=en,lang=en](p ~svg(~rect[width=1]) img[src=c.png])",
       "a & b",
       {"epub:type=\"chapter\"", "xml:lang=\"en\" lang=\"en\""}},
      {"ISO-8859-1 declared, doctype, comment and instruction XML cannot hold",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!DOCTYPE html>\n"
       "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><!-- a -- b --><?xml bad?>"
       "<p>caf\xE9 & cr\xE8me<p>deux</body></html>",
       "p p",
       "caf\xC3\xA9 & cr\xC3\xA8me deux",
       {"encoding=\"ISO-8859-1\"", "caf\xE9"}},
      {"no markup at all", "just text", "p", "just text", {}},
      {"nothing closed", "<html><body>", "", "", {}},
  };
  for (const auto& test : cases) {
    for (const char* name : {"page.xhtml", "page.html"}) {
      const std::string path = folder / name;
      WriteFile(path, test.page);
      EXPECT_EQ(RewriteXhtmlFile(path), 0) << test.what;
      const std::string saved = ReadFile(path);
      EXPECT_TRUE(IsNamespaceWellFormedXhtml(path)) << test.what << "\n" << saved;
      EXPECT_EQ(BodyOutline(path), test.outline) << test.what << "\n" << saved;
      EXPECT_EQ(BodyWords(path, false), test.text) << test.what << "\n" << saved;
      EXPECT_EQ(BodyWords(path, true), test.text) << test.what << "\n" << saved;
      for (const std::string& piece : test.written)
        EXPECT_NE(saved.find(piece), std::string::npos) << test.what << ": " << piece << "\n"
                                                        << saved;
    }
  }
}

TEST(RewriteXhtmlFile, LeavesPagesItCannotTakeUntouched) {
  TempFolder folder, outside;
  WriteFile(outside / "target.xhtml", Page("<img src=\"a.png\" style=\"x\"/>"));
  fs::create_symlink(outside / "target.xhtml", folder / "linked.xhtml");
  const struct {
    const char* name;
    std::string content;
  } cases[] = {
      {"empty.xhtml", ""},
      {"blank.xhtml", " \n "},
      {"unknown_encoding.xhtml",
       "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><html><body><p>x & y</body></html>"},
  };
  for (const auto& page : cases) {
    WriteFile(folder / page.name, page.content);
    EXPECT_EQ(RewriteXhtmlFile(folder / page.name), -1) << page.name;
    EXPECT_EQ(ReadFile(folder / page.name), page.content) << page.name;
  }
  EXPECT_EQ(RewriteXhtmlFile(folder / "linked.xhtml"), -1);
  EXPECT_EQ(ReadFile(outside / "target.xhtml"), Page("<img src=\"a.png\" style=\"x\"/>"));
}

namespace {

std::vector<double> g_reports;
void Record(void* context, double done, double total) {
  EXPECT_EQ(context, &g_reports);
  EXPECT_EQ(total, 100.0);
  g_reports.push_back(done);
}

}  // namespace

TEST(RewriteXhtmlPages, ReportsAfterEachExistingPage) {
  // 'g' a good page, 'b' a malformed one, '-' a page that does not exist.
  const struct {
    const char* pages;
    std::vector<double> reports;
  } cases[] = {
      {"ggg", {10, 13, 16}},
      {"gbg", {10, 13, 16}},
      {"g-g", {10, 16}},
      {"-", {}},
      {"gggggggg", {10, 11, 12, 13, 15, 16, 17, 18}},
  };
  for (const auto& test : cases) {
    TempFolder folder;
    std::vector<std::string> pages;
    for (size_t i = 0; test.pages[i] != '\0'; ++i) {
      const std::string path = folder / ("p" + std::to_string(i) + ".xhtml");
      if (test.pages[i] == 'g') WriteFile(path, Page("<img src=\"a.png\" style=\"x\"/>"));
      if (test.pages[i] == 'b') WriteFile(path, "<html><body>");
      pages.push_back(path);
    }
    g_reports.clear();
    EXPECT_EQ(RewriteXhtmlPages(pages, &g_reports, Record), 0);
    EXPECT_EQ(g_reports, test.reports) << test.pages;
    for (size_t i = 0; test.pages[i] != '\0'; ++i)
      if (test.pages[i] == 'g') {
        EXPECT_EQ(BodyOutline(pages[i]), "img[src=a.png,style=]");
      }
  }
  EXPECT_EQ(RewriteXhtmlPages({"/nonexistent/page.xhtml"}, nullptr, nullptr), 0);
}

// A page above 16 MiB (a real one is far smaller) is not parsed: twelve million empty
// elements would take the program's process to gigabytes. It is printed as it stands.
TEST(RewriteXhtmlFile, LeavesPagesAbove16MiBAlone) {
  TempFolder folder;
  std::string elements;
  while (elements.size() <= (size_t(16) << 20)) elements += "<b/>";
  const std::string page = Page("<img src=\"a.png\" style=\"x\"/>" + elements);
  WriteFile(folder / "huge.xhtml", page);
  EXPECT_EQ(RewriteXhtmlFile(folder / "huge.xhtml"), -1);
  EXPECT_EQ(ReadFile(folder / "huge.xhtml"), page);
}

// The engine lives in a desktop program: a book's broken pages must not fill the host's
// standard error stream with parser messages.
TEST(RewriteXhtmlFile, KeepsParserMessagesToItself) {
  TempFolder folder;
  const struct {
    const char* name;
    std::string content;
  } pages[] = {
      {"broken.xhtml", "<html><body><p>Author: Someone <someone@example.org></p></body></html>"},
      {"entity.xhtml", Page("<p>&undefined; &nbsp;</p>")},
      {"namespace.xhtml", "<html><body><x:p>unbound prefix</x:p></body></html>"},
      {"encoding.xhtml", "<?xml version=\"1.0\" encoding=\"no-such-encoding\"?><html/>"},
  };
  for (const auto& page : pages) WriteFile(folder / page.name, page.content);
  testing::internal::CaptureStderr();
  for (const auto& page : pages) RewriteXhtmlFile(folder / page.name);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

namespace {
// The text below node as a reader sees what is set apart: a right-to-left word's box as
// "[word]", an Arabic letter mark as "^", the holder that keeps a box and its marks on
// one line as its content alone, any other element as "<name>...</name>". The saved
// page's indenting (a line end and blanks) is left out.
std::string MarkedText(xmlNodePtr node) {
  std::string text;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE) {
      std::string content = reinterpret_cast<const char*>(child->content);
      const bool indent =
          content[0] == '\n' && content.find_first_not_of("\n ") == std::string::npos;
      for (size_t at = content.find("\xD8\x9C"); at != std::string::npos;
           at = content.find("\xD8\x9C", at))
        content.replace(at, 2, "^");
      if (!indent) text += content;
      continue;
    }
    if (child->type != XML_ELEMENT_NODE) continue;
    xmlChar* style = xmlGetProp(child, BAD_CAST "style");
    const std::string styles = style != nullptr ? reinterpret_cast<const char*>(style) : "";
    xmlFree(style);
    const std::string name = reinterpret_cast<const char*>(child->name);
    if (styles.find("display: inline-flex") != std::string::npos) {
      text += "[" + MarkedText(child) + "]";
    } else if (styles.find("white-space: nowrap") != std::string::npos) {
      text += MarkedText(child);
    } else {
      text += "<" + name + ">" + MarkedText(child) + "</" + name + ">";
    }
  }
  return text;
}

// The marked text of the saved page's element of that name.
std::string SavedMarkedText(const std::string& path, const char* element) {
  xmlDocPtr document = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET);
  if (document == nullptr) return "<not well-formed>";
  std::string text = "<no such element>";
  for (xmlNodePtr n = xmlDocGetRootElement(document)->children; n != nullptr; n = n->next) {
    if (n->type == XML_ELEMENT_NODE && xmlStrcmp(n->name, BAD_CAST element) == 0) {
      text = MarkedText(n);
    }
  }
  xmlFreeDoc(document);
  return text;
}
}  // namespace

// Right-to-left words that need shaping are set apart, each in a box of its own between
// two Arabic letter marks: the renderer measures and draws a word alone right, and the
// marks make the box count as a right-to-left letter, so the line reads in its order
// whichever way the paragraph runs. Hebrew without points needs no shaping and stays text.
TEST(RewriteXhtmlFile, SetsRightToLeftWordsApart) {
  TempFolder folder;
  const struct {
    const char* what;
    std::string body, marked;
  } cases[] = {
      {"an Arabic paragraph: punctuation between the words (the question mark is a letter "
       "to the bidi rules)",
       "<p dir=\"rtl\">هذه فقرة، طويلة (جدا)؟ نعم.</p>",
       "<p>^[هذه]^ ^[فقرة]^، ^[طويلة]^ (^[جدا]^)^[؟]^ ^[نعم]^.</p>"},
      {"Arabic words in a left-to-right sentence", "<p>See كلمة عربية here.</p>",
       "<p>See ^[كلمة]^ ^[عربية]^ here.</p>"},
      {"digits and Latin between the words stay text", "<p>رقم 123 و١٢ PDF ملف</p>",
       "<p>^[رقم]^ 123 ^[و]^١٢ PDF ^[ملف]^</p>"},
      {"a Persian word joined by a zero width non-joiner", "<p>می‌خواهم</p>",
       "<p>^[می‌خواهم]^</p>"},
      {"Hebrew with its points", "<p>בְּרֵאשִׁית בָּרָא</p>", "<p>^[בְּרֵאשִׁית]^ ^[בָּרָא]^</p>"},
      {"Hebrew without points beside a pointed word, and a maqaf",
       "<p>שלום בְּרֵאשִׁית עולם בית־ספר Linux</p>", "<p>שלום ^[בְּרֵאשִׁית]^ עולם בית־ספר Linux</p>"},
      {"each text of a paragraph apart", "<p>كلمة <a href=\"#x\">رابط هنا</a> أخرى</p>",
       "<p>^[كلمة]^ <a>^[رابط]^ ^[هنا]^</a> ^[أخرى]^</p>"},
      {"no blank comes into a word split by markup, nor a line into preformatted text",
       "<p>ال<b>كل</b>مة</p><pre>ا<code>سطر</code>ب</pre>",
       "<p>^[ال]^<b>^[كل]^</b>^[مة]^</p><pre>^[ا]^<code>^[سطر]^</code>^[ب]^</pre>"},
      {"left-to-right text, a combining accent too, stays as it is",
       "<p>Café nai\xCC\x88ve Ελληνικά</p>", "<p>Café nai\xCC\x88ve Ελληνικά</p>"},
      {"scripts, styles, form fields and drawings stay as they are",
       "<script>var s = \"نص\";</script><style>p::after { content: \"نص\"; }</style>"
       "<textarea>نص</textarea><svg xmlns=\"http://www.w3.org/2000/svg\"><text>نص</text></svg>",
       "<script>var s = \"نص\";</script><style>p::after { content: \"نص\"; }</style>"
       "<textarea>نص</textarea><svg><text>نص</text></svg>"},
  };
  for (const auto& c : cases) {
    const std::string path = folder / "page.xhtml";
    WriteFile(path, Page(c.body));
    EXPECT_EQ(RewriteXhtmlFile(path), 0) << c.what;
    EXPECT_EQ(SavedMarkedText(path, "body"), c.marked) << c.what;
  }
  // The head's title is no body text.
  const std::string path = folder / "titled.xhtml";
  WriteFile(path,
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<html xmlns=\"http://www.w3.org/1999/xhtml\"><head><title>عنوان الكتاب</title>"
            "</head><body><p>عنوان</p></body></html>\n");
  ASSERT_EQ(RewriteXhtmlFile(path), 0);
  EXPECT_EQ(SavedMarkedText(path, "head"), "<meta></meta><title>عنوان الكتاب</title>");
}
