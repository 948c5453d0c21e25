#include <engine/pipeline/right_to_left_words.h>

#include <fribidi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {
const char kXhtml[] = "http://www.w3.org/1999/xhtml";

// Inline styles, important so that no rule of the book undoes them. A word's box never
// breaks between its letters (measured one by one, Arabic letters take their wider
// unjoined forms) and takes no indent of its own (text-indent is inherited). A flex box,
// not an inline block: the underline of a link and a line-through reach into it. Its
// holder keeps the marks on either side of it on its line, each a text of its own: a
// mark in one text with the blank between two words makes WebKit measure that text
// narrower than it draws it, and lines run over the page's edge.
const char kHolderStyle[] = "display: inline !important; white-space: nowrap !important";
const char kWordStyle[] =
    "display: inline-flex !important; white-space: nowrap !important; "
    "word-wrap: normal !important; text-indent: 0 !important";

// The Arabic letter mark: a strong right-to-left character that draws nothing and leaves
// the text layer clean (a right-to-left mark comes out there as a zero width space). As
// after an Arabic letter, a number after it is an Arabic one.
const char kMark[] = "\xD8\x9C";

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

// Hebrew letters, maqaf, geresh and gershayim: WebKit measures and draws them itself,
// without shaping. Points, cantillation and every other right-to-left script need it.
bool IsPlainHebrew(FriBidiChar c) {
  return c == 0x05BE || (c >= 0x05D0 && c <= 0x05EA) || (c >= 0x05EF && c <= 0x05F4);
}

struct Word {
  size_t start = 0, end = 0;  // byte range
  bool shaped = false;        // holds a character that needs shaping
};

// The byte ranges of the right-to-left words of a UTF-8 text that need shaping, in order.
std::vector<std::pair<size_t, size_t>> WordsOf(const unsigned char* text, size_t size) {
  std::vector<Word> words;
  bool in_word = false;
  for (size_t at = 0; at < size;) {
    int length = static_cast<int>(size - at);
    const int c = xmlGetUTF8Char(text + at, &length);
    if (c < 0 || length <= 0) return {};  // not UTF-8: the text stays as it is
    const Kind kind = KindOf(static_cast<FriBidiChar>(c));
    if (kind == Kind::kLetter && !in_word) words.push_back(Word{at, at, false});
    in_word = kind == Kind::kLetter || (in_word && kind == Kind::kWordPart);
    at += static_cast<size_t>(length);
    if (!in_word) continue;
    words.back().end = at;
    words.back().shaped = words.back().shaped || !IsPlainHebrew(static_cast<FriBidiChar>(c));
  }
  std::vector<std::pair<size_t, size_t>> shaped;
  for (const Word& word : words) {
    if (word.shaped) shaped.emplace_back(word.start, word.end);
  }
  return shaped;
}

bool HasNonAscii(const xmlChar* text) {
  for (; *text != 0; ++text) {
    if (*text >= 0x80) return true;
  }
  return false;
}

// A new text node of the text, also when it is empty: the page is saved indented, and
// libxml2 indents the content of an element that holds no text node, which would put
// blanks between the words of a paragraph (or lines into preformatted text).
xmlNodePtr TextNode(xmlDocPtr document, const std::string& text) {
  return xmlNewDocTextLen(document, BAD_CAST text.data(), static_cast<int>(text.size()));
}

xmlNodePtr Span(xmlNodePtr like, const char* style) {
  xmlNodePtr span = xmlNewDocNode(like->doc, like->parent->ns, BAD_CAST "span", nullptr);
  if (span != nullptr && xmlSetProp(span, BAD_CAST "style", BAD_CAST style) == nullptr) {
    xmlFreeNode(span);
    return nullptr;
  }
  return span;
}

// The word in its box, a mark on either side, in the box's holder.
xmlNodePtr HeldWord(xmlNodePtr like, const std::string& word) {
  xmlNodePtr holder = Span(like, kHolderStyle);
  xmlNodePtr parts[] = {TextNode(like->doc, kMark), Span(like, kWordStyle),
                        TextNode(like->doc, word), TextNode(like->doc, kMark)};
  bool made = holder != nullptr;
  for (xmlNodePtr part : parts) made = made && part != nullptr;
  if (!made) {
    xmlFreeNode(holder);
    for (xmlNodePtr part : parts) xmlFreeNode(part);
    return nullptr;
  }
  xmlAddChild(parts[1], parts[2]);
  xmlAddChild(holder, parts[0]);
  xmlAddChild(holder, parts[1]);
  xmlAddChild(holder, parts[3]);
  return holder;
}

// The text with its words held apart: text, word, text ... word, text.
std::vector<xmlNodePtr> PartsOf(xmlNodePtr node, const char* text, size_t size,
                                const std::vector<std::pair<size_t, size_t>>& words) {
  std::vector<xmlNodePtr> parts;
  size_t done = 0;
  for (const auto& [start, end] : words) {
    parts.push_back(TextNode(node->doc, std::string(text + done, text + start)));
    parts.push_back(HeldWord(node, std::string(text + start, text + end)));
    done = end;
  }
  parts.push_back(TextNode(node->doc, std::string(text + done, text + size)));
  if (std::find(parts.begin(), parts.end(), nullptr) == parts.end()) return parts;
  for (xmlNodePtr part : parts) xmlFreeNode(part);
  return {};
}

// Replaces a text node holding right-to-left words that need shaping by the same text
// with those words held apart. Everything is built before the page is touched.
bool IsolateIn(xmlNodePtr node) {
  const unsigned char* text = node->content;
  if (text == nullptr || !HasNonAscii(text)) return false;
  const size_t size = std::strlen(reinterpret_cast<const char*>(text));
  const std::vector<std::pair<size_t, size_t>> words = WordsOf(text, size);
  if (words.empty()) return false;
  const std::vector<xmlNodePtr> parts =
      PartsOf(node, reinterpret_cast<const char*>(text), size, words);
  if (parts.empty()) return false;
  // The held words go in first, side by side where the node is, and the texts between
  // them afterwards: libxml2 merges a text node put beside another text node into that
  // one, which only the texts at the two ends may meet.
  for (size_t i = 1; i < parts.size(); i += 2) xmlAddPrevSibling(node, parts[i]);
  xmlUnlinkNode(node);
  xmlFreeNode(node);
  xmlAddPrevSibling(parts[1], parts[0]);
  for (size_t i = 2; i < parts.size(); i += 2) xmlAddNextSibling(parts[i - 1], parts[i]);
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
