// The marks the engine puts at the elements that the book's links name by fragment: only
// those elements, inside them (inside the book's own link too): in the flow after the
// first word of their text, out of the flow before their picture or where they show
// nothing.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <engine/pipeline/link_target_marker.h>
#include <engine/protocol/render_protocol.h>

#include "temp_folder.h"
#include "test_files.h"

namespace {

std::string Page(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:svg=\"http://www.w3.org/2000/svg\">"
         "<head><title>t</title></head><body>" +
         body + "</body></html>\n";
}

// The id a mark names, or "" for any other node.
std::string MarkedId(xmlNodePtr node) {
  static const std::string kMark = render_protocol::kLinkTargetMark;
  if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, BAD_CAST "link") != 0) return {};
  xmlChar* href = xmlGetProp(node, BAD_CAST "href");
  const std::string text = href != nullptr ? reinterpret_cast<const char*>(href) : "";
  xmlFree(href);
  return text.compare(0, kMark.size(), kMark) == 0
             ? render_protocol::PercentDecoded(text.substr(kMark.size()))
             : "";
}

// The nodes below node: a mark in the flow as "*id", one out of the flow as "^id", an
// element as its name with its children in brackets, a text that is not blank in quotes.
std::string Outline(xmlNodePtr node) {
  std::string out;
  for (xmlNodePtr child = node->children; child != nullptr; child = child->next) {
    std::string item;
    if (child->type == XML_TEXT_NODE) {
      const std::string text = reinterpret_cast<const char*>(child->content);
      if (text.find_first_not_of(" \n\t") != std::string::npos) item = "\"" + text + "\"";
    } else if (child->type == XML_ELEMENT_NODE) {
      const std::string id = MarkedId(child);
      const std::string inner = Outline(child);
      const bool out_of_flow = xmlHasProp(child, BAD_CAST "class") != nullptr;
      item = !id.empty() ? (out_of_flow ? "^" : "*") + id
                         : reinterpret_cast<const char*>(child->name) +
                               (inner.empty() ? "" : "(" + inner + ")");
    }
    if (!item.empty()) out += (out.empty() ? "" : " ") + item;
  }
  return out;
}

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

}  // namespace

TEST(LinkTargetMarker, MarksTheElementsLinksNameAtTheirFirstTextOrPicture) {
  const struct {
    const char* name;
    const char* href;  // a link on another page of the book
    const char* body;
    const char* marked;
  } cases[] = {
      {"a heading", "page.xhtml#h", "<h2 id=\"h\">Title</h2>", "h2(\"Title\" *h)"},
      {"a heading of words", "page.xhtml#w", "<h2 id=\"w\">\n  Two words</h2>",
       "h2(\"\n  Two\" *w \" words\")"},
      {"a section's first text, deep inside", "page.xhtml#d",
       "<div id=\"d\"><div><p>Deep text</p></div></div>", "div(div(p(\"Deep\" *d \" text\")))"},
      {"Chinese, Japanese and Korean break anywhere", "page.xhtml#j",
       "<p id=\"j\">\xE7\xAC\xAC\xE4\xB8\x80\xE7\xAB\xA0 text</p>",
       "p(\"\xE7\xAC\xAC\xE4\xB8\x80\" *j \"\xE7\xAB\xA0 text\")"},
      {"letters with their combining marks", "page.xhtml#k",
       "<p id=\"k\">\xE3\x81\x8B\xE3\x82\x99\xE3\x81\x8B\xE3\x82\x99\xE3\x81\x8B</p>",
       "p(\"\xE3\x81\x8B\xE3\x82\x99\xE3\x81\x8B\xE3\x82\x99\" *k \"\xE3\x81\x8B\")"},
      {"a first word of one letter, which a large first letter takes", "page.xhtml#a1",
       "<p id=\"a1\">\xE2\x80\x9C"
       "A\xE2\x80\x9D paragraph of words.</p>",
       "p(\"\xE2\x80\x9C"
       "A\xE2\x80\x9D paragraph\" *a1 \" of words.\")"},
      {"an empty named anchor at the start of its block", "page.xhtml#n",
       "<p><a name=\"n\"></a>Text</p>", "p(a(^n) \"Text\")"},
      {"an empty anchor inside a line, before a link", "page.xhtml#m",
       "<p>Text.<span> <a id=\"m\"></a><a href=\"x.xhtml\"><sup>1</sup></a></span></p>",
       "p(\"Text.\" span(a(*m) a(sup(\"1\"))))"},
      {"an empty anchor alone in its line", "page.xhtml#o", "<div><a id=\"o\"></a><p>P</p></div>",
       "div(a(^o) p(\"P\"))"},
      {"an element holding a link", "page.xhtml#l",
       "<p id=\"l\"><a href=\"x.xhtml\">Linked</a></p>", "p(a(\"Linked\" *l))"},
      {"a link itself", "page.xhtml#i", "<p><a id=\"i\" href=\"x.xhtml\">Linked</a></p>",
       "p(a(\"Linked\" *i))"},
      {"a footnote's label, its back-link in a span", "page.xhtml#fn",
       "<dl><dt id=\"fn\"><span class=\"brackets\"><a href=\"#r\">1</a></span></dt></dl>",
       "dl(dt(span(a(\"1\" *fn))))"},
      {"a word before an inline element: in it", "page.xhtml#t",
       "<p id=\"t\">See <a href=\"x.xhtml\"><em>here</em></a></p>",
       "p(\"See \" a(em(*t \"here\")))"},
      {"words before an element", "page.xhtml#u", "<p id=\"u\">Two words <em>x</em></p>",
       "p(\"Two\" *u \" words \" em(\"x\"))"},
      {"a word before a line break", "page.xhtml#v", "<p id=\"v\">One<br/>Two</p>",
       "p(\"One\" *v br \"Two\")"},
      {"a picture before the text", "page.xhtml#p",
       "<div id=\"p\"><img src=\"a.png\"/> caption</div>", "div(^p img \" caption\")"},
      {"an SVG picture", "page.xhtml#g", "<div id=\"g\"><svg:svg width=\"9\" height=\"9\"/></div>",
       "div(^g svg)"},
      {"a table row", "page.xhtml#r", "<table><tr id=\"r\"><td>Cell</td></tr></table>",
       "table(tr(td(\"Cell\" *r)))"},
      {"an empty element", "page.xhtml#e", "<div id=\"e\"></div><p>After</p>",
       "div(^e) p(\"After\")"},
      {"a line break", "page.xhtml#b", "<p>One<br id=\"b\"/>Two</p>", "p(\"One\" ^b br \"Two\")"},
      {"text shown as written", "page.xhtml#x", "<div id=\"x\"><xmp>a</xmp></div>",
       "div(^x xmp(\"a\"))"},
      {"a script's text is no text", "page.xhtml#s",
       "<div id=\"s\"><script>x()</script><p>Shown</p></div>",
       "div(script(\"x()\") p(\"Shown\" *s))"},
      {"the first of two with one id", "page.xhtml#dup",
       "<p id=\"dup\">One</p><p id=\"dup\">Two</p>", "p(\"One\" *dup) p(\"Two\")"},
      {"an id before a name", "page.xhtml#both", "<a name=\"both\"></a><p id=\"both\">Id</p>",
       "a p(\"Id\" *both)"},
      {"two targets at one text", "page.xhtml#outer",
       "<div id=\"outer\"><p id=\"inner\">One two</p></div><p><a href=\"#inner\">i</a></p>",
       "div(p(\"One\" *inner *outer \" two\")) p(a(\"i\"))"},
      {"a fragment percent-encoded", "page.xhtml#caf%C3%A9", "<p id=\"caf\xC3\xA9\">Cafe</p>",
       "p(\"Cafe\" *caf\xC3\xA9)"},
      {"an escaped percent sign", "page.xhtml#a%2500b", "<p id=\"a%00b\">P</p>", "p(\"P\" *a%00b)"},
      {"an escaped NUL byte names no id", "page.xhtml#a%00b", "<p id=\"a%00b\">P</p>", "p(\"P\")"},
      {"a fragment alone names the page itself", "#own", "<p id=\"own\">Own</p>",
       "p(\"Own\" *own)"},
      {"an id no link names", "page.xhtml#other", "<p id=\"x\">Plain</p>", "p(\"Plain\")"},
      {"a fragment of another scheme", "http://example.org/page.xhtml#w", "<p id=\"w\">Web</p>",
       "p(\"Web\")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder("qbx-marks");
    // "#own" is a link of the page itself; every other link is on the contents page.
    const bool own = c.href[0] == '#';
    const std::string link = "<p><a href=\"" + std::string(c.href) + "\">Link</a></p>";
    const std::string contents = folder.Write("contents.xhtml", Page(own ? "" : link));
    const std::string page =
        folder.Write("page.xhtml", Page(std::string(c.body) + (own ? link : "")));
    ASSERT_TRUE(LinkTargetMarker::MarkPages({contents, page}));
    EXPECT_EQ(BodyOutline(page), std::string(c.marked) + (own ? " p(a(\"Link\"))" : ""));
  }
}

// A mark is an empty "link" element with its address, and a class when it stands out of
// the flow (the renderer's style sheet sizes and places it); a line break that HTML drops
// after "pre" stays first. A page without any mark is left as it was written.
TEST(LinkTargetMarker, MarksAreEmptyLinkElementsAndOtherPagesStayAsTheyWere) {
  TempFolder folder("qbx-marks");
  const std::string contents = folder.Write(
      "contents.xhtml", Page("<p><a href=\"page.xhtml#a%20b\">Link</a><a href=\"page.xhtml#code\">"
                             "Code</a><a href=\"page.xhtml#one\">One</a></p>"));
  const std::string page =
      folder.Write("page.xhtml", Page("<h1 id=\"a b\">Title</h1><pre id=\"code\">\nint a;</pre>"
                                      "<pre id=\"one\">\n</pre>"));
  const std::string unchanged = ReadFile(contents);
  ASSERT_TRUE(LinkTargetMarker::MarkPages({contents, page}));
  EXPECT_EQ(ReadFile(contents), unchanged);
  const std::string marked = ReadFile(page);
  for (const char* written : {
           "<h1 id=\"a b\">Title<link href=\"file:///qbx-link-target/a%20b\" /></h1>",
           "<pre id=\"code\">\nint<link href=\"file:///qbx-link-target/code\" /> a;</pre>",
           "<pre id=\"one\">\n<link class=\"qbx-out-of-flow\" href=\"file:///qbx-link-target/one\" "
           "/></pre>",
       })
    EXPECT_NE(marked.find(written), std::string::npos) << written << "\n" << marked;
}

// A page of very many targets gets kMostMarks marks, those that links naming a file name
// first: on every sheet the renderer spends time on every mark of the page.
TEST(LinkTargetMarker, MarksAPageOfVeryManyTargetsUpToTheMostContentsFirst) {
  TempFolder folder("qbx-marks");
  const size_t most = LinkTargetMarker::kMostMarks;
  std::string links, targets;
  for (size_t i = 0; i < most + 10; ++i) {
    const std::string id = "t" + std::to_string(i);
    // The last ten are named from the contents, the others from the page itself.
    links += "<a href=\"" + std::string(i < most ? "" : "page.xhtml") + "#" + id + "\">x</a>";
    targets += "<p id=\"" + id + "\">" + id + "</p>";
  }
  const std::string page = folder.Write("page.xhtml", Page(targets + links));
  ASSERT_TRUE(LinkTargetMarker::MarkPages({page}));
  const std::string marked = ReadFile(page);
  size_t marks = 0;
  for (size_t at = marked.find("qbx-link-target/"); at != std::string::npos;
       at = marked.find("qbx-link-target/", at + 1))
    ++marks;
  EXPECT_EQ(marks, most);
  for (size_t i = most; i < most + 10; ++i)
    EXPECT_NE(marked.find("qbx-link-target/t" + std::to_string(i) + "\""), std::string::npos) << i;
  EXPECT_EQ(marked.find("qbx-link-target/t" + std::to_string(most - 10) + "\""), std::string::npos);
}
