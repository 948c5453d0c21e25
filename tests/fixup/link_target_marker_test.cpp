// The marks the engine puts at the elements that the book's links name by fragment: only
// those elements, at their first text or picture, never inside another link.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <engine/pipeline/engine_util.h>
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
  if (node->type != XML_ELEMENT_NODE || xmlStrcmp(node->name, BAD_CAST "a") != 0) return {};
  xmlChar* href = xmlGetProp(node, BAD_CAST "href");
  const std::string text = href != nullptr ? reinterpret_cast<const char*>(href) : "";
  xmlFree(href);
  return text.compare(0, kMark.size(), kMark) == 0 ? PercentDecode(text.substr(kMark.size())) : "";
}

// The nodes below node: a mark as "*id", an element as its name with its children in
// brackets, a text that is not blank in quotes.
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
      item = !id.empty() ? "*" + id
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
      {"a heading", "page.xhtml#h", "<h2 id=\"h\">Title</h2>", "h2(*h \"Title\")"},
      {"a section's first text, deep inside", "page.xhtml#d",
       "<div id=\"d\"><div><p>Deep</p></div></div>", "div(div(p(*d \"Deep\")))"},
      {"an empty named anchor", "page.xhtml#n", "<p><a name=\"n\"></a>Text</p>",
       "p(*n a \"Text\")"},
      {"an element holding a link", "page.xhtml#l",
       "<p id=\"l\"><a href=\"x.xhtml\">Linked</a></p>", "p(*l a(\"Linked\"))"},
      {"a link itself", "page.xhtml#k", "<p><a id=\"k\" href=\"x.xhtml\">Linked</a></p>",
       "p(*k a(\"Linked\"))"},
      {"a picture before the text", "page.xhtml#i",
       "<div id=\"i\"><img src=\"a.png\"/> caption</div>", "div(*i img \" caption\")"},
      {"an SVG picture", "page.xhtml#v", "<div id=\"v\"><svg:svg width=\"9\" height=\"9\"/></div>",
       "div(*v svg)"},
      {"a table row", "page.xhtml#r", "<table><tr id=\"r\"><td>Cell</td></tr></table>",
       "table(tr(td(*r \"Cell\")))"},
      {"an empty element", "page.xhtml#e", "<div id=\"e\"></div><p>After</p>",
       "div(*e) p(\"After\")"},
      {"a line break", "page.xhtml#b", "<p>One<br id=\"b\"/>Two</p>", "p(\"One\" *b br \"Two\")"},
      {"a script's text is no text", "page.xhtml#s",
       "<div id=\"s\"><script>x()</script><p>Shown</p></div>",
       "div(script(\"x()\") p(*s \"Shown\"))"},
      {"the first of two with one id", "page.xhtml#dup",
       "<p id=\"dup\">One</p><p id=\"dup\">Two</p>", "p(*dup \"One\") p(\"Two\")"},
      {"an id before a name", "page.xhtml#both", "<a name=\"both\"></a><p id=\"both\">Id</p>",
       "a p(*both \"Id\")"},
      {"a fragment percent-encoded", "page.xhtml#caf%C3%A9", "<p id=\"caf\xC3\xA9\">Cafe</p>",
       "p(*caf\xC3\xA9 \"Cafe\")"},
      {"a fragment alone names the page itself", "#own", "<p id=\"own\">Own</p>",
       "p(*own \"Own\")"},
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
    LinkTargetMarker::MarkPages({contents, page});
    EXPECT_EQ(BodyOutline(page), std::string(c.marked) + (own ? " p(a(\"Link\"))" : ""));
  }
}

// A mark is an empty link out of the flow, 1 px square; a page without any is left as it
// was written.
TEST(LinkTargetMarker, MarksAreEmptyLinksOutOfTheFlowAndOtherPagesStayAsTheyWere) {
  TempFolder folder("qbx-marks");
  const std::string contents =
      folder.Write("contents.xhtml", Page("<p><a href=\"page.xhtml#a%20b\">Link</a></p>"));
  const std::string page = folder.Write("page.xhtml", Page("<h1 id=\"a b\">Title</h1>"));
  const std::string unchanged = ReadFile(contents);
  LinkTargetMarker::MarkPages({contents, page});
  EXPECT_EQ(ReadFile(contents), unchanged);
  const std::string marked = ReadFile(page);
  EXPECT_NE(
      marked.find("<a href=\"file:///qbx-link-target/a%20b\" style=\"position:absolute!important;"),
      std::string::npos)
      << marked;
  EXPECT_NE(marked.find("width:1px!important;height:1px!important;border:0!important;"),
            std::string::npos);
  EXPECT_NE(marked.find("\"></a>Title</h1>"), std::string::npos) << marked;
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
  LinkTargetMarker::MarkPages({page});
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
