/*
 * Counts how many pairs of neighbouring words in right-to-left paragraphs of a book made from HTML
 * pages the PDF prints the wrong way round. The source pages are split into paragraphs with their
 * direction. fribidi gives each paragraph's embedding levels, from which each word learns whether
 * the next one should stand to its left. Each word gets a number shared by all words with the same
 * key. The PDF's word boxes are grouped into lines, and each line is matched to a run of source
 * words holding the same numbers, searched from where the previous match ended. The pairs of that
 * run are then compared with their printed horizontal positions.
 */
#include "word_order.h"

#include <fribidi.h>
#include <glib.h>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_map>

#include "book_figures.h"

namespace {
using PrintedWord = WordOrder::PrintedWord;
using Paragraph = WordOrder::Paragraph;

// At most this many backwards pairs are kept as examples.
constexpr size_t kExamples = 20;

// Elements that end the paragraph before them and start one of their own.
const char* const kBlocks[] = {
    "address", "article", "aside",      "blockquote", "body",   "br", "caption", "dd", "div",
    "dl",      "dt",      "figcaption", "figure",     "footer", "h1", "h2",      "h3", "h4",
    "h5",      "h6",      "header",     "hr",         "html",   "li", "nav",     "ol", "p",
    "pre",     "section", "table",      "td",         "th",     "tr", "ul"};
// Elements whose line ends are kept: each line is a paragraph of its own.
const char* const kPreformatted[] = {"listing", "plaintext", "pre", "textarea", "xmp"};
// Elements whose text is not printed.
const char* const kUnprinted[] = {"head", "script", "style", "title"};

// Names compare without regard to case, so DIV and div both match.
bool Named(xmlNodePtr node, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (xmlStrcasecmp(node->name, BAD_CAST names[i]) == 0) return true;
  }
  return false;
}

bool IsBlock(xmlNodePtr node) { return Named(node, kBlocks, sizeof kBlocks / sizeof *kBlocks); }
bool IsPreformatted(xmlNodePtr node) {
  return Named(node, kPreformatted, sizeof kPreformatted / sizeof *kPreformatted);
}
bool IsUnprinted(xmlNodePtr node) {
  return Named(node, kUnprinted, sizeof kUnprinted / sizeof *kUnprinted);
}

class ParagraphCollector {
 public:
  // Walks once and flushes the last paragraph; paragraphs_ is moved out, so a collector serves one
  // document.
  std::vector<Paragraph> Take(xmlNodePtr root) {
    Walk(root, false, false);
    End(false);
    return std::move(paragraphs_);
  }

 private:
  // Stores the paragraph being gathered with the direction it was opened in, then opens the next
  // one in right_to_left.
  void End(bool right_to_left) {
    // Text of blanks alone makes no paragraph.
    if (text_.find_first_not_of(" \t\r\n") != std::string::npos)
      paragraphs_.push_back(Paragraph{text_, direction_});
    text_.clear();
    direction_ = right_to_left;
  }

  void Add(const char* text, bool preformatted) {
    // In preformatted text each line end closes a paragraph, which keeps the direction of the one
    // it closes; the text after the last line end stays open.
    for (; preformatted && std::strchr(text, '\n') != nullptr; text = std::strchr(text, '\n') + 1) {
      text_.append(text, std::strchr(text, '\n'));
      End(direction_);
    }
    text_ += text;
  }

  void Walk(xmlNodePtr element, bool right_to_left, bool preformatted) {
    // An unprinted element is skipped together with all its children.
    if (IsUnprinted(element)) return;
    xmlChar* dir = xmlGetProp(element, BAD_CAST "dir");
    if (dir != nullptr) {
      // dir is inherited down the tree until a descendant sets it again; other values leave it
      // unchanged.
      if (xmlStrcasecmp(dir, BAD_CAST "rtl") == 0) right_to_left = true;
      if (xmlStrcasecmp(dir, BAD_CAST "ltr") == 0) right_to_left = false;
      xmlFree(dir);
    }
    preformatted = preformatted || IsPreformatted(element);
    const bool block = IsBlock(element);
    // The direction of the paragraph open before the block; it is restored after the block, so
    // text that follows the block inside its parent goes on in that direction.
    const bool outer = direction_;
    // A block closes what came before it and opens its own paragraph in its own direction.
    if (block) End(right_to_left);
    for (xmlNodePtr child = element->children; child != nullptr; child = child->next) {
      // Only text, CDATA and elements are read; comments and other nodes add nothing.
      if (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) {
        Add(reinterpret_cast<const char*>(child->content), preformatted);
      } else if (child->type == XML_ELEMENT_NODE) {
        Walk(child, right_to_left, preformatted);
      }
    }
    if (block) End(outer);
  }

  std::vector<Paragraph> paragraphs_;
  std::string text_;
  bool direction_ = false;
};

std::vector<gunichar> CodePoints(const std::string& text) {
  std::vector<gunichar> points;
  // Text that is not valid UTF-8 yields no characters, and so no words.
  if (!g_utf8_validate(text.c_str(), static_cast<gssize>(text.size()), nullptr)) return points;
  for (const char* at = text.c_str(); *at != 0; at = g_utf8_next_char(at))
    points.push_back(g_utf8_get_char(at));
  return points;
}

bool IsBlank(gunichar c) { return g_unichar_isspace(c) || c == 0x00A0; }

bool IsRightToLeft(gunichar c) {
  const FriBidiCharType type = fribidi_get_bidi_type(c);
  // Only the strong right-to-left types R and AL count.
  return type == FRIBIDI_TYPE_RTL || type == FRIBIDI_TYPE_AL;
}

// A word of a paragraph, and whether the next word of the paragraph stands left of it on a
// line: two characters stand the other way round than they are written when the lowest
// level between them is odd; of the two words, their first letters or digits are compared.
struct SourceWord {
  int id;  // the key's number; -1 ends a paragraph
  std::string text;
  bool next_to_the_left = false;
};

std::vector<SourceWord> WordsOf(const Paragraph& paragraph,
                                std::unordered_map<std::string, int>& ids, bool* counts) {
  const std::vector<gunichar> text = CodePoints(paragraph.text);
  std::vector<SourceWord> words;
  const FriBidiStrIndex size = static_cast<FriBidiStrIndex>(text.size());
  std::vector<FriBidiCharType> types(text.size());
  std::vector<FriBidiLevel> levels(text.size());
  // Line ends and tabs are blanks in a paragraph; to fribidi they would end it.
  std::vector<FriBidiChar> chars(text.begin(), text.end());
  std::replace_if(chars.begin(), chars.end(), IsBlank, ' ');
  fribidi_get_bidi_types(chars.data(), size, types.data());
  // No bracket types: the renderer's WebKit, like calibre's engine, predates the rule that
  // sets paired brackets by what they enclose.
  FriBidiParType base = paragraph.right_to_left ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
  // If fribidi fails, the paragraph gives no words and counts keeps the caller's value.
  if (size > 0 &&
      fribidi_get_par_embedding_levels_ex(types.data(), nullptr, size, &base, levels.data()) == 0)
    return words;
  *counts = paragraph.right_to_left ||
            std::any_of(text.begin(), text.end(), [](gunichar c) { return IsRightToLeft(c); });
  // cores[i] is the index of the first letter or digit of words[i], where its level is read.
  std::vector<size_t> cores;
  for (size_t at = 0; at < text.size();) {
    if (IsBlank(text[at])) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    std::string word;
    size_t core = end;
    for (size_t i = at; i < end; ++i) {
      char utf8[8] = {};
      word.append(utf8, static_cast<size_t>(g_unichar_to_utf8(text[i], utf8)));
      if (core == end && g_unichar_isalnum(text[i])) core = i;
    }
    const std::string key = WordOrder::Key(word);
    // Words of punctuation alone have no key and are left out, so the pair around such a word is
    // judged between its neighbours.
    if (!key.empty()) {
      // A new key gets the next number, ids.size(); a repeated key gets its first number, so all
      // words with one key share it, anagrams included, since keys are sorted.
      const auto found = ids.emplace(key, static_cast<int>(ids.size())).first;
      words.push_back(SourceWord{found->second, word});
      cores.push_back(core);
    }
    at = end;
  }
  for (size_t i = 0; i + 1 < words.size(); ++i) {
    // For example, in a right-to-left paragraph (base level 1) two Arabic words and the space
    // between them sit at level 1, odd, so the next word stands to the left; two Latin words there
    // sit with their space at level 2, even, so the next one stands to the right.
    const FriBidiLevel lowest =
        *std::min_element(levels.begin() + static_cast<long>(cores[i]),
                          levels.begin() + static_cast<long>(cores[i + 1]) + 1);
    words[i].next_to_the_left = lowest % 2 == 1;
  }
  return words;
}

// The words of every counted paragraph of the pages, each paragraph ended by id -1.
std::vector<SourceWord> SourceWords(const std::vector<std::string>& pages,
                                    std::unordered_map<std::string, int>& ids) {
  std::vector<SourceWord> words;
  for (const std::string& page : pages) {
    for (const Paragraph& paragraph : WordOrder::Paragraphs(page)) {
      bool counts = false;
      // Every paragraph's keys enter ids, but only counted paragraphs (right-to-left, or holding a
      // right-to-left letter) add words.
      std::vector<SourceWord> more = WordsOf(paragraph, ids, &counts);
      if (!counts) continue;
      words.insert(words.end(), more.begin(), more.end());
      // The -1 ends each paragraph, so no run found later spans two.
      words.push_back(SourceWord{-1, ""});
    }
  }
  return words;
}

// The words of the source with, for each key's number, where it comes.
struct Source {
  std::vector<SourceWord> words;
  // The places of each number, in ascending order as Of builds them.
  std::unordered_map<int, std::vector<size_t>> places;
};

// Where in the source a run of one paragraph holds exactly the line's words (id -1, which
// ends a paragraph, never does): of the runs through the places of the line's rarest
// word, the first at or after the cursor, else the last before it; words.size() for none.
size_t FindRun(const Source& source, size_t cursor, std::vector<int> line) {
  // line is a copy, so sorting it leaves the caller's numbers in printed order for Weigh; compared
  // sorted, a line matches its run whatever order its words print in.
  std::sort(line.begin(), line.end());
  // Searching only around the places of the rarest word keeps the number of windows small.
  int rarest = line.front();
  for (int id : line) {
    if (source.places.at(id).size() < source.places.at(rarest).size()) rarest = id;
  }
  const size_t n = line.size();
  size_t before = source.words.size(), after = source.words.size();
  std::vector<int> run(n);
  for (size_t place : source.places.at(rarest)) {
    // Tries every window of n words that holds this place: place 7 with n 3 tries starts 5, 6 and
    // 7.
    for (size_t start = place + 1 >= n ? place + 1 - n : 0; start <= place; ++start) {
      // Later windows would run past the source's end, so the search at this place stops.
      if (start + n > source.words.size()) break;
      for (size_t i = 0; i < n; ++i) run[i] = source.words[start + i].id;
      std::sort(run.begin(), run.end());
      if (run != line) continue;
      if (start >= cursor && (after == source.words.size() || start < after)) after = start;
      if (start < cursor) before = start;
    }
  }
  return after != source.words.size() ? after : before;
}

void Weigh(const std::vector<SourceWord>& run, const std::vector<PrintedWord>& line,
           const std::vector<int>& ids, WordOrder::Figures& figures) {
  // How often each number appears in the printed line, and the x of its last appearance; a number
  // printed twice has no single place, so its pairs are skipped.
  std::map<int, int> times;
  std::map<int, double> x;
  for (size_t i = 0; i < line.size(); ++i) {
    ++times[ids[i]];
    x[ids[i]] = line[i].x;
  }
  for (size_t i = 0; i + 1 < run.size(); ++i) {
    const SourceWord& first = run[i];
    const SourceWord& second = run[i + 1];
    if (times[first.id] != 1 || times[second.id] != 1) continue;
    ++figures.pairs;
    // A pair is right when the second word stands left of the first exactly when it should: with
    // next_to_the_left true and the first at 300, the second at 250 is right and at 350 backwards.
    if ((x[second.id] < x[first.id]) == first.next_to_the_left) continue;
    ++figures.backwards;
    if (figures.examples.size() < kExamples)
      figures.examples.push_back(first.text + " | " + second.text);
  }
}

// Boxes of one line, left to right, merged where they touch.
std::vector<PrintedWord> Merged(std::vector<BookFigures::Word> boxes) {
  // Boxes are taken left to right; a box merges into the last merged one when the gap is under a
  // tenth of its own height: for a box 12 high, a gap of 1 merges and a gap of 2 does not.
  std::sort(boxes.begin(), boxes.end(),
            [](const BookFigures::Word& a, const BookFigures::Word& b) { return a.left < b.left; });
  std::vector<BookFigures::Word> merged;
  for (const BookFigures::Word& box : boxes) {
    const double touching = 0.1 * (box.bottom - box.top);
    if (!merged.empty() && box.left - merged.back().right < touching) {
      BookFigures::Word& word = merged.back();
      word.right = std::max(word.right, box.right);
      word.top = std::min(word.top, box.top);
      word.bottom = std::max(word.bottom, box.bottom);
      // Pieces join in left-to-right order; because the key sorts its characters, a word split in
      // two matches whatever order its pieces print in.
      word.text += box.text;
    } else {
      merged.push_back(box);
    }
  }
  std::vector<PrintedWord> words;
  for (const BookFigures::Word& box : merged) {
    const std::string key = WordOrder::Key(box.text);
    // Boxes of punctuation alone have no key and are dropped.
    if (!key.empty()) {
      words.push_back(PrintedWord{box.text, key, (box.left + box.right) / 2, box.left, box.top,
                                  box.right, box.bottom});
    }
  }
  return words;
}
}  // namespace

std::string WordOrder::Key(const std::string& word) {
  // NFKC folds compatibility characters such as Arabic presentation forms into their letters, so a
  // word printed as forms gets the key of its source word.
  gchar* normal =
      g_utf8_normalize(word.c_str(), static_cast<gssize>(word.size()), G_NORMALIZE_NFKC);
  // Text that is not valid UTF-8 gets an empty key.
  if (normal == nullptr) return {};
  std::vector<gunichar> kept;
  for (const gchar* at = normal; *at != 0; at = g_utf8_next_char(at)) {
    const gunichar c = g_utf8_get_char(at);
    if (!g_unichar_isalnum(c)) continue;
    kept.push_back(c);
  }
  g_free(normal);
  // Sorting the code points makes the key blind to letter order: "Dog," gives "Dgo", and so would
  // the word printed backwards.
  std::sort(kept.begin(), kept.end());
  std::string key;
  for (gunichar c : kept) {
    char utf8[8] = {};
    key.append(utf8, static_cast<size_t>(g_unichar_to_utf8(c, utf8)));
  }
  return key;
}

std::vector<std::vector<PrintedWord>> WordOrder::Lines(const std::string& pdf) {
  std::vector<std::vector<PrintedWord>> lines;
  for (std::vector<BookFigures::Word>& sheet : BookFigures::Words(pdf)) {
    // Boxes are taken top to bottom by y; a box joins the line while its y lies within the band
    // from the least top to the greatest bottom of the line's boxes, and the band widens as boxes
    // join.
    std::sort(sheet.begin(), sheet.end(),
              [](const BookFigures::Word& a, const BookFigures::Word& b) { return a.y < b.y; });
    std::vector<BookFigures::Word> line;
    double top = 0, bottom = 0;
    for (const BookFigures::Word& box : sheet) {
      if (!line.empty() && (box.y < top || box.y > bottom)) {
        lines.push_back(Merged(line));
        line.clear();
      }
      top = line.empty() ? box.top : std::min(top, box.top);
      bottom = line.empty() ? box.bottom : std::max(bottom, box.bottom);
      line.push_back(box);
    }
    // Lines never span sheets.
    if (!line.empty()) lines.push_back(Merged(line));
  }
  return lines;
}

std::vector<Paragraph> WordOrder::Paragraphs(const std::string& page) {
  // A page is read as XML first, without network access or messages; if that fails, the HTML
  // parser reads it again.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
  xmlDocPtr document = xmlReadFile(page.c_str(), nullptr, options);
  if (document == nullptr)
    document = htmlReadFile(page.c_str(), nullptr,
                            HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  if (document == nullptr) return {};
  std::vector<Paragraph> paragraphs;
  if (xmlDocGetRootElement(document) != nullptr)
    paragraphs = ParagraphCollector().Take(xmlDocGetRootElement(document));
  xmlFreeDoc(document);
  return paragraphs;
}

WordOrder::Figures WordOrder::Of(const std::string& pdf, const std::vector<std::string>& pages) {
  Figures figures;
  std::unordered_map<std::string, int> ids;
  Source source;
  source.words = SourceWords(pages, ids);
  // The places of each number, ascending as i grows, for FindRun.
  for (size_t i = 0; i < source.words.size(); ++i) source.places[source.words[i].id].push_back(i);
  size_t cursor = 0;
  for (const std::vector<PrintedWord>& line : Lines(pdf)) {
    // Lines of fewer than two words have no pair and are not counted.
    if (line.size() < 2) continue;
    ++figures.lines;
    std::vector<int> line_ids;
    for (const PrintedWord& word : line) {
      const auto found = ids.find(word.key);
      // A line with any word whose key the source does not know is skipped.
      if (found == ids.end()) break;
      line_ids.push_back(found->second);
    }
    if (line_ids.size() < line.size()) continue;
    const size_t at = FindRun(source, cursor, line_ids);
    if (at == source.words.size()) continue;
    ++figures.found_lines;
    const std::vector<SourceWord> run(source.words.begin() + static_cast<long>(at),
                                      source.words.begin() + static_cast<long>(at + line.size()));
    Weigh(run, line, line_ids, figures);
    // The cursor moves past the run, so the next line is sought from there first, following the
    // book's order.
    cursor = at + line.size();
  }
  return figures;
}
