#include <engine/pipeline/link_target_marker.h>

#include <libxml/xmlstring.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include <engine/pipeline/content_fixup.h>
#include <engine/protocol/render_protocol.h>

namespace {
constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";

// Elements whose content never shows as text of the page.
const char* const kHidden[] = {"head",     "script",   "style", "template", "title",
                               "noscript", "datalist", "map",   "param",    "source",
                               "track",    "base",     "link",  "meta",     "area"};
// Elements that show as a whole (pictures, rules, controls, text shown as written, where
// a mark inside would show as text): the mark goes before them.
const char* const kPictures[] = {"img",      "video",    "audio",  "canvas", "object",
                                 "embed",    "iframe",   "input",  "hr",     "meter",
                                 "progress", "textarea", "select", "xmp",    "plaintext"};
// Elements that are set in lines (unless a style says otherwise): one that shows nothing
// holds a mark in the flow when text follows it on its line.
const char* const kInline[] = {"a",      "abbr", "b",   "bdi",  "bdo",   "big",  "cite",
                               "code",   "data", "dfn", "em",   "font",  "i",    "kbd",
                               "mark",   "q",    "s",   "samp", "small", "span", "strike",
                               "strong", "sub",  "sup", "time", "tt",    "u",    "var"};
// Elements after whose start tag HTML drops a line break.
const char* const kLeadingLineBreakDropped[] = {"pre", "listing"};
// Elements that cannot hold a mark of their own: void ones, and those that take only
// certain children.
const char* const kNoMarkInside[] = {
    "html",   "head",     "table",    "thead", "tbody", "tfoot",  "tr",   "colgroup", "col",
    "select", "optgroup", "datalist", "br",    "wbr",   "hr",     "img",  "input",    "embed",
    "area",   "base",     "link",     "meta",  "param", "source", "track"};

bool IsHtml(xmlNodePtr node) {
  return node != nullptr && node->type == XML_ELEMENT_NODE &&
         (node->ns == nullptr || xmlStrEqual(node->ns->href, BAD_CAST kXhtmlNamespace));
}

bool IsHtmlNamed(xmlNodePtr node, const char* name) {
  return IsHtml(node) && xmlStrEqual(node->name, BAD_CAST name);
}

template <size_t N>
bool IsHtmlNamedOneOf(xmlNodePtr node, const char* const (&names)[N]) {
  for (const char* name : names) {
    if (IsHtmlNamed(node, name)) return true;
  }
  return false;
}

// The node after node in document order, staying within root; without its children
// unless descend.
xmlNodePtr NextNode(xmlNodePtr node, xmlNodePtr root, bool descend) {
  if (descend && node->children != nullptr) return node->children;
  while (node != nullptr && node != root) {
    if (node->next != nullptr) return node->next;
    node = node->parent;
  }
  return nullptr;
}

// Calls visit for every element of the document in document order.
template <typename Visit>
void ForEachElement(xmlDocPtr page, Visit visit) {
  xmlNodePtr root = xmlDocGetRootElement(page);
  for (xmlNodePtr node = root; node != nullptr;
       node = NextNode(node, root, node->type == XML_ELEMENT_NODE)) {
    if (node->type == XML_ELEMENT_NODE) visit(node);
  }
}

// The value of an attribute without a namespace; empty when there is none.
std::string Attribute(xmlNodePtr element, const char* name) {
  // Most elements have none: found before anything is copied.
  if (xmlHasNsProp(element, BAD_CAST name, nullptr) == nullptr) return {};
  xmlChar* value = xmlGetNoNsProp(element, BAD_CAST name);
  if (value == nullptr) return {};
  std::string text(reinterpret_cast<const char*>(value));
  xmlFree(value);
  return text;
}

// Whether the address names another scheme than file: ("http:", "mailto:"); a relative
// address has none.
bool LeadsOutOfBook(const std::string& href) {
  const size_t colon = href.find(':');
  if (colon == std::string::npos || colon == 0 || colon > href.find_first_of("/?#")) return false;
  for (size_t i = 0; i < colon; ++i) {
    const unsigned char c = static_cast<unsigned char>(href[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  return href.compare(0, colon, "file") != 0 && href.compare(0, colon, "FILE") != 0;
}

bool IsBlankText(xmlNodePtr node) {
  for (const xmlChar* c = node->content; c != nullptr && *c != 0; ++c) {
    if (std::strchr(" \t\n\r\f", *c) == nullptr) return false;
  }
  return true;
}

bool IsText(xmlNodePtr node) {
  return node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE;
}

bool IsBlank(unsigned char c) { return std::strchr(" \t\n\r\f", c) != nullptr && c != 0; }

// The code point of the UTF-8 character at text[at] and its length; a stray byte reads
// as itself, one byte long.
char32_t CodePointAt(const std::string& text, size_t at, size_t* length) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  const size_t count = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  char32_t code = count == 1 ? lead : lead & (0x7F >> count);
  for (size_t i = 1; i < count; ++i) {
    const unsigned char next = at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0;
    if ((next & 0xC0) != 0x80) {
      *length = 1;
      return lead;
    }
    code = code << 6 | (next & 0x3F);
  }
  *length = count;
  return code;
}

// Characters that lines break around without a blank between them: Chinese, Japanese and
// Korean letters and their punctuation, in full width.
bool BreaksAround(char32_t c) {
  return (c >= 0x2E80 && c <= 0x2FFF) || (c >= 0x3000 && c <= 0x4DBF) ||
         (c >= 0x4E00 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Marks that belong to the character before them.
bool IsCombining(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) || c == 0x3099 || c == 0x309A ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// Punctuation that a first letter takes with it: ASCII, Latin-1's, general and CJK.
bool IsPunctuation(char32_t c) {
  return (c < 0x80 && std::ispunct(static_cast<int>(c))) || c == 0xA1 || c == 0xA7 || c == 0xAB ||
         c == 0xB6 || c == 0xB7 || c == 0xBB || c == 0xBF || (c >= 0x2010 && c <= 0x2027) ||
         (c >= 0x2030 && c <= 0x205E) || (c >= 0x3001 && c <= 0x3003) ||
         (c >= 0x3008 && c <= 0x3011);
}

// Where the word at text[start] ends (in bytes): after the blanks before it, at the next
// blank, or after a single character that lines break around; *letters: its characters
// but punctuation and combining marks.
size_t WordEnd(const std::string& text, size_t start, size_t* letters) {
  size_t at = start, length = 0;
  *letters = 0;
  while (at < text.size() && IsBlank(static_cast<unsigned char>(text[at]))) ++at;
  const bool single = at < text.size() && BreaksAround(CodePointAt(text, at, &length));
  while (at < text.size() && !IsBlank(static_cast<unsigned char>(text[at]))) {
    const char32_t c = CodePointAt(text, at, &length);
    if (IsCombining(c)) {
      at += length;
      continue;
    }
    if ((single && *letters > 0) || (!single && BreaksAround(c))) break;
    *letters += IsPunctuation(c) ? 0 : 1;
    at += length;
  }
  return at;
}

// Where the mark goes in a text: after its first word, or after its second where the
// first is a single letter, which a large first letter (::first-letter) would take off
// the line and leave the mark to start it.
size_t FirstWordEnd(const std::string& text) {
  size_t letters = 0;
  const size_t first = WordEnd(text, 0, &letters);
  if (letters > 1) return first;
  const size_t second = WordEnd(text, first, &letters);
  return letters > 0 ? second : first;
}

// Whether non-blank text follows node in its line: a text, or inline text, after it.
bool HasTextAfter(xmlNodePtr node) {
  for (xmlNodePtr next = node->next; next != nullptr; next = next->next) {
    if (IsText(next) && !IsBlankText(next)) return true;
    if (next->type != XML_ELEMENT_NODE) continue;
    if (!IsHtmlNamedOneOf(next, kInline)) return false;
    for (xmlNodePtr inner = next->children; inner != nullptr; inner = NextNode(inner, next, true)) {
      if (IsText(inner) && !IsBlankText(inner)) return true;
      if (inner->type == XML_ELEMENT_NODE && !IsHtmlNamedOneOf(inner, kInline)) return false;
    }
  }
  return false;
}

// Whether anything shows before node in its line of the block holding it: text, or an
// element but those that show nothing.
bool HasContentBefore(xmlNodePtr node) {
  for (; node != nullptr && node->parent != nullptr; node = node->parent) {
    for (xmlNodePtr prev = node->prev; prev != nullptr; prev = prev->prev) {
      if (IsText(prev) && !IsBlankText(prev)) return true;
      if (prev->type == XML_ELEMENT_NODE && !IsHtmlNamedOneOf(prev, kHidden)) return true;
    }
    if (!IsHtmlNamedOneOf(node->parent, kInline)) return false;
  }
  return false;
}

bool IsInsideHead(xmlNodePtr node) {
  for (; node != nullptr; node = node->parent) {
    if (IsHtmlNamed(node, "head")) return true;
  }
  return false;
}

xmlNodePtr BodyOf(xmlNodePtr html) {
  for (xmlNodePtr child = html->children; child != nullptr; child = child->next) {
    if (IsHtmlNamed(child, "body")) return child;
  }
  return nullptr;
}

}  // namespace

bool LinkTargetMarker::MarkPages(const std::vector<std::string>& pages) {
  Fragments fragments;
  for (const std::string& path : pages) {
    xmlDocPtr page = nullptr;
    if (!ReadFixablePage(path, &page)) return false;
    if (page == nullptr) continue;
    CollectFragments(page, &fragments);
    xmlFreeDoc(page);
  }
  if (fragments.empty()) return true;
  for (const std::string& path : pages) {
    xmlDocPtr page = nullptr;
    if (!ReadFixablePage(path, &page)) return false;
    if (page == nullptr) continue;
    const bool saved = MarkTargets(page, fragments) == 0 || SaveFixedPage(page, path);
    xmlFreeDoc(page);
    if (!saved) return false;
  }
  return true;
}

void LinkTargetMarker::CollectFragments(xmlDocPtr page, Fragments* fragments) {
  ForEachElement(page, [fragments](xmlNodePtr element) {
    if (!IsHtmlNamed(element, "a") && !IsHtmlNamed(element, "area")) return;
    const std::string href = Attribute(element, "href");
    const size_t hash = href.find('#');
    if (hash == std::string::npos || LeadsOutOfBook(href)) return;
    const std::string fragment = render_protocol::PercentDecoded(href.substr(hash + 1));
    if (fragment.empty()) return;
    // A link naming a file ("chapter.xhtml#part") may come from another one: contents.
    bool& from_file = (*fragments)[fragment];
    from_file = from_file || hash > 0;
  });
}

size_t LinkTargetMarker::MarkTargets(xmlDocPtr page, const Fragments& fragments) {
  // As a browser finds a fragment: the first element with that id, else the first "a"
  // element with that name.
  std::map<std::string, xmlNodePtr> by_id, by_name;
  std::vector<std::string> order;
  ForEachElement(page, [&](xmlNodePtr element) {
    if (!IsHtml(element)) return;
    const std::string id = Attribute(element, "id");
    if (!id.empty() && fragments.count(id) != 0 && by_id.emplace(id, element).second &&
        by_name.count(id) == 0)
      order.push_back(id);
    if (!IsHtmlNamed(element, "a")) return;
    const std::string name = Attribute(element, "name");
    if (!name.empty() && fragments.count(name) != 0 && by_name.emplace(name, element).second &&
        by_id.count(name) == 0)
      order.push_back(name);
  });
  // Each mark costs the renderer time on every sheet of its page: a page of very many
  // marks the ones that links from a file name first, in page order, up to the most.
  std::stable_partition(order.begin(), order.end(),
                        [&fragments](const std::string& id) { return fragments.at(id); });
  size_t marked = 0;
  for (const std::string& id : order) {
    if (marked == kMostMarks) break;
    const auto element = by_id.find(id);
    marked += Mark(element != by_id.end() ? element->second : by_name.at(id), id) ? 1 : 0;
  }
  return marked;
}

xmlNodePtr LinkTargetMarker::FirstContent(xmlNodePtr target) {
  bool descend = true;
  for (xmlNodePtr node = target; node != nullptr; node = NextNode(node, target, descend)) {
    descend = false;
    if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
      if (!IsBlankText(node)) return node;
    } else if (node->type == XML_ELEMENT_NODE) {
      // SVG and MathML show as pictures of their own.
      if (!IsHtml(node) || IsHtmlNamedOneOf(node, kPictures)) return node;
      descend = !IsHtmlNamedOneOf(node, kHidden);
    }
  }
  return nullptr;
}

bool LinkTargetMarker::Mark(xmlNodePtr target, const std::string& id) {
  if (IsHtmlNamed(target, "html")) target = BodyOf(target);
  if (target == nullptr || IsInsideHead(target) || IsHtmlNamedOneOf(target, kHidden)) return false;
  xmlNodePtr content = FirstContent(target);
  if (content != nullptr && IsText(content)) return MarkText(content, id);
  if (content != nullptr) return Place(content->parent, content, id, true);
  if (IsHtmlNamedOneOf(target, kNoMarkInside)) return Place(target->parent, target, id, true);
  // An element that shows nothing (an anchor named by "name") holds its mark, so its
  // place among its siblings stays as the book wrote it; in the flow where the line it
  // stands in holds text anyway. Not at the start of its block: there WebKit prints no
  // link of an empty inline box followed by other content of the same element (the
  // book's ::after), and out of the flow it moves with its block.
  const bool in_line =
      IsHtmlNamedOneOf(target, kInline) && HasTextAfter(target) && HasContentBefore(target);
  return Place(target, target->children, id, !in_line);
}

bool LinkTargetMarker::MarkText(xmlNodePtr text, const std::string& id) {
  const std::string content = reinterpret_cast<const char*>(text->content);
  const size_t end = FirstWordEnd(content);
  // A single word before an inline element ("See <a>here</a>"): the mark goes at the
  // start of that element's text, so the element keeps its place among its siblings
  // (":first-child", "+"). It is on the word's line: where the line breaks between them
  // it is the blank's, and a mark after a blank stays at the end of its line.
  xmlNodePtr next = text->next;
  while (next != nullptr && next->type != XML_ELEMENT_NODE && !IsText(next)) next = next->next;
  if (content.find_first_not_of(" \t\n\r\f", end) == std::string::npos &&
      IsHtmlNamedOneOf(next, kInline)) {
    xmlNodePtr inner = FirstContent(next);
    if (inner != nullptr && IsText(inner)) return Place(inner->parent, inner, id, false);
  }
  if (end >= content.size()) return Place(text->parent, text->next, id, false);
  xmlNodePtr rest = text->type == XML_CDATA_SECTION_NODE
                        ? xmlNewCDataBlock(text->doc, BAD_CAST content.c_str() + end,
                                           static_cast<int>(content.size() - end))
                        : xmlNewDocTextLen(text->doc, BAD_CAST content.c_str() + end,
                                           static_cast<int>(content.size() - end));
  if (rest == nullptr) return false;
  if (!Place(text->parent, text->next, id, false)) {
    xmlFreeNode(rest);
    return false;
  }
  xmlNodeSetContentLen(text, BAD_CAST content.c_str(), static_cast<int>(end));
  // After the mark: a text following it takes this one in front of its own.
  if (xmlAddNextSibling(text->next, rest) == nullptr) xmlFreeNode(rest);
  return true;
}

bool LinkTargetMarker::Place(xmlNodePtr parent, xmlNodePtr before, const std::string& id,
                             bool out_of_flow) {
  if (!IsHtml(parent) || IsHtmlNamedOneOf(parent, kNoMarkInside) ||
      IsHtmlNamedOneOf(parent, kHidden))
    return false;
  // A "link" element: in a page read as HTML it may stand inside the book's own link,
  // where an "a" would close that link; and the book's rules for "a" never match it.
  xmlNodePtr mark = xmlNewDocNode(parent->doc, parent->ns, BAD_CAST "link", nullptr);
  if (mark == nullptr) return false;
  if (out_of_flow) xmlNewProp(mark, BAD_CAST "class", BAD_CAST render_protocol::kOutOfFlowMark);
  const std::string href = render_protocol::kLinkTargetMark + render_protocol::PercentEncoded(id);
  xmlNewProp(mark, BAD_CAST "href", BAD_CAST href.c_str());
  if (before != nullptr ? xmlAddPrevSibling(before, mark) == nullptr
                        : xmlAddChild(parent, mark) == nullptr) {
    xmlFreeNode(mark);
    return false;
  }
  KeepLeadingLineBreakFirst(mark);
  return true;
}

void LinkTargetMarker::KeepLeadingLineBreakFirst(xmlNodePtr mark) {
  // HTML drops a line break just after the start tag of these; after a mark it would
  // print as an empty first line.
  xmlNodePtr text = mark->next;
  if (mark->prev != nullptr || !IsHtmlNamedOneOf(mark->parent, kLeadingLineBreakDropped) ||
      text == nullptr || text->type != XML_TEXT_NODE || text->content == nullptr)
    return;
  const std::string content = reinterpret_cast<const char*>(text->content);
  const size_t length = content.compare(0, 2, "\r\n") == 0 ? 2 : content[0] == '\n' ? 1 : 0;
  if (length == 0) return;
  // Added before the mark, which has nothing before it: never merged into another text.
  if (length == content.size()) {
    xmlUnlinkNode(text);
    if (xmlAddPrevSibling(mark, text) == nullptr) xmlFreeNode(text);
    return;
  }
  xmlNodePtr line_break = xmlNewDocTextLen(text->doc, BAD_CAST content.c_str(), int(length));
  if (line_break == nullptr || xmlAddPrevSibling(mark, line_break) == nullptr) {
    xmlFreeNode(line_break);
    return;
  }
  xmlNodeSetContent(text, BAD_CAST content.c_str() + length);
}
