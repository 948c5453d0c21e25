#include <engine/pipeline/right_to_left_words.h>

#include <fribidi.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
const char kXhtml[] = "http://www.w3.org/1999/xhtml";

// Inline styles, important so that no rule of the book undoes them. A word's block never
// breaks between its letters (measured one by one, Arabic letters take their wider
// unjoined forms), takes no indent of its own (text-indent is inherited) and draws the
// underline of a link around it (decorations do not reach into inline blocks).
const char kWordStyle[] =
    "display: inline-block !important; white-space: nowrap !important; "
    "word-wrap: normal !important; text-indent: 0 !important; text-decoration: inherit";
const char kStretchStyle[] = "direction: rtl !important; unicode-bidi: embed !important";

// Elements whose text is no printed body text, or where a span may not stand.
const char* const kLeftAlone[] = {"head",   "script", "style", "textarea", "title",
                                  "select", "option", "svg",   "math"};

bool IsLeftAlone(xmlNodePtr element) {
  for (const char* name : kLeftAlone) {
    if (xmlStrcmp(element->name, BAD_CAST name) == 0) return true;
  }
  return false;
}

// A page's elements are HTML where they are in the XHTML namespace, or in none when the
// renderer reads the page as HTML.
bool IsHtml(xmlNodePtr element) {
  return element->ns == nullptr || xmlStrcmp(element->ns->href, BAD_CAST kXhtml) == 0;
}

enum class Kind { kOther, kLetter, kWordPart };

// Right-to-left letters start and make up words; marks and joiners (zero width
// non-joiner, joiner) belong to the word they stand in.
Kind KindOf(FriBidiChar c) {
  const FriBidiCharType type = fribidi_get_bidi_type(c);
  if (type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL) return Kind::kLetter;
  if (type == FRIBIDI_TYPE_NSM || type == FRIBIDI_TYPE_BN) return Kind::kWordPart;
  return Kind::kOther;
}

// The byte ranges of the right-to-left words of a UTF-8 text, in order.
std::vector<std::pair<size_t, size_t>> WordsOf(const unsigned char* text, size_t size) {
  std::vector<std::pair<size_t, size_t>> words;
  bool in_word = false;
  for (size_t at = 0; at < size;) {
    int length = static_cast<int>(size - at);
    const int c = xmlGetUTF8Char(text + at, &length);
    if (c < 0 || length <= 0) return {};  // not UTF-8: the text stays as it is
    const Kind kind = KindOf(static_cast<FriBidiChar>(c));
    if (kind == Kind::kLetter && !in_word) words.emplace_back(at, at);
    in_word = kind == Kind::kLetter || (in_word && kind == Kind::kWordPart);
    at += static_cast<size_t>(length);
    if (in_word) words.back().second = at;
  }
  return words;
}

bool HasNonAscii(const xmlChar* text) {
  for (; *text != 0; ++text) {
    if (*text >= 0x80) return true;
  }
  return false;
}

xmlNodePtr Span(xmlNodePtr like, const char* style) {
  xmlNodePtr span = xmlNewDocNode(like->doc, like->parent->ns, BAD_CAST "span", nullptr);
  if (span != nullptr) xmlSetProp(span, BAD_CAST "style", BAD_CAST style);
  return span;
}

// A new text node of the bytes, also when there are none: the page is saved indented,
// and libxml2 indents the content of an element that holds no text node, which would put
// blanks between the words of a paragraph (or lines into preformatted text).
xmlNodePtr TextNode(xmlDocPtr document, const unsigned char* text, size_t size) {
  return xmlNewDocTextLen(document, text, static_cast<int>(size));
}

// Replaces a text node holding right-to-left words by its text before them, the stretch
// from the first word to the last in an embedding with each word in its block, and its
// text after them. Everything is built before the page is touched.
bool IsolateIn(xmlNodePtr node) {
  const unsigned char* text = node->content;
  if (text == nullptr || !HasNonAscii(text)) return false;
  const size_t size = std::strlen(reinterpret_cast<const char*>(text));
  const std::vector<std::pair<size_t, size_t>> words = WordsOf(text, size);
  if (words.empty()) return false;
  xmlNodePtr stretch = Span(node, kStretchStyle);
  if (stretch == nullptr) return false;
  size_t done = words.front().first;
  for (const auto& [start, end] : words) {
    xmlNodePtr gap = TextNode(node->doc, text + done, start - done);
    xmlNodePtr word = Span(node, kWordStyle);
    xmlNodePtr letters = TextNode(node->doc, text + start, end - start);
    if (gap != nullptr) xmlAddChild(stretch, gap);  // never beside another text node
    if (word != nullptr) xmlAddChild(stretch, word);
    if (gap == nullptr || word == nullptr || letters == nullptr) {
      xmlFreeNode(letters);
      xmlFreeNode(stretch);
      return false;
    }
    xmlAddChild(word, letters);
    done = end;
  }
  xmlNodePtr before = TextNode(node->doc, text, words.front().first);
  xmlNodePtr after = TextNode(node->doc, text + done, size - done);
  if (before == nullptr || after == nullptr) {
    xmlFreeNode(before);
    xmlFreeNode(after);
    xmlFreeNode(stretch);
    return false;
  }
  // The old node goes first: libxml2 merges a text node put beside another into that one.
  xmlAddPrevSibling(node, stretch);
  xmlUnlinkNode(node);
  xmlFreeNode(node);
  xmlAddPrevSibling(stretch, before);
  xmlAddNextSibling(stretch, after);
  return true;
}

// The text nodes below element that are printed body text. libxml2 keeps a page's
// nesting within a few hundred levels, so recursion stays shallow.
void CollectText(xmlNodePtr element, std::vector<xmlNodePtr>& found) {
  for (xmlNodePtr child = element->children; child != nullptr; child = child->next) {
    if (child->type == XML_TEXT_NODE) {
      if (IsHtml(element)) found.push_back(child);
    } else if (child->type == XML_ELEMENT_NODE && !IsLeftAlone(child)) {
      CollectText(child, found);
    }
  }
}
}  // namespace

bool RightToLeftWords::Isolate(xmlDocPtr document) {
  xmlNodePtr root = xmlDocGetRootElement(document);
  if (root == nullptr) return false;
  std::vector<xmlNodePtr> found;
  CollectText(root, found);
  bool changed = false;
  for (xmlNodePtr node : found) changed = IsolateIn(node) || changed;
  return changed;
}
