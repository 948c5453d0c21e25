#include <engine/pipeline/link_target_marker.h>

#include <libxml/xmlstring.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include <engine/pipeline/content_fixup.h>
#include <engine/pipeline/engine_util.h>
#include <engine/protocol/render_protocol.h>

namespace {
constexpr char kXhtmlNamespace[] = "http://www.w3.org/1999/xhtml";

// Out of the flow (no room taken, so the page lays out as without it) where it would stand in
// its line, 1 px square (the renderer prints no link of an empty box), with nothing of
// the book's styles for links that would show it. Every declaration costs rendering time
// on a page of many marks (a clip most: no overflow is hidden).
constexpr char kMarkStyle[] =
    "position:absolute!important;display:inline!important;top:auto!important;"
    "bottom:auto!important;width:1px!important;height:1px!important;border:0!important;"
    "background:none!important";

// Elements whose content never shows as text of the page.
const char* const kHidden[] = {"head",     "script",   "style", "template", "title",
                               "noscript", "datalist", "map",   "param",    "source",
                               "track",    "base",     "link",  "meta",     "area"};
// Elements that show as a whole (pictures, rules, controls): the mark goes before them.
const char* const kPictures[] = {"img",   "video",  "audio",   "canvas",   "object",
                                 "embed", "iframe", "input",   "textarea", "select",
                                 "hr",    "meter",  "progress"};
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

std::string PercentEncoded(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (const char byte : text) {
    const unsigned char c = static_cast<unsigned char>(byte);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      encoded.push_back(byte);
    } else {
      encoded.push_back('%');
      encoded.push_back(kHex[c >> 4]);
      encoded.push_back(kHex[c & 15]);
    }
  }
  return encoded;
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
    const std::string fragment = PercentDecode(href.substr(hash + 1));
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
  xmlNodePtr before = FirstContent(target);
  xmlNodePtr parent = before != nullptr ? before->parent : target;
  if (before == nullptr && (IsHtmlNamed(target, "a") || IsHtmlNamedOneOf(target, kNoMarkInside))) {
    before = target;
    parent = target->parent;
  } else if (before == nullptr) {
    before = target->children;
  }
  // Never inside a link: before the outermost link around the place instead.
  for (xmlNodePtr up = parent; up != nullptr && up->type == XML_ELEMENT_NODE; up = up->parent) {
    if (!IsHtmlNamed(up, "a")) continue;
    before = up;
    parent = up->parent;
  }
  if (!IsHtml(parent) || IsHtmlNamedOneOf(parent, kNoMarkInside) ||
      IsHtmlNamedOneOf(parent, kHidden))
    return false;
  xmlNodePtr mark = xmlNewDocNode(parent->doc, parent->ns, BAD_CAST "a", nullptr);
  if (mark == nullptr) return false;
  const std::string href = render_protocol::kLinkTargetMark + PercentEncoded(id);
  xmlNewProp(mark, BAD_CAST "href", BAD_CAST href.c_str());
  xmlNewProp(mark, BAD_CAST "style", BAD_CAST kMarkStyle);
  if (before != nullptr ? xmlAddPrevSibling(before, mark) == nullptr
                        : xmlAddChild(parent, mark) == nullptr) {
    xmlFreeNode(mark);
    return false;
  }
  return true;
}
