#include <engine/joiner/right_to_left_runs.h>

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Type = QPDFTokenizer::token_type_e;

// A token that is no blank or comment: where its text lies in the content.
struct Item {
  Type type;
  size_t start, end;
};

// The text of the content's tokens, read where needed: a page holds hundreds of thousands.
class Items {
 public:
  explicit Items(const std::string& content) : content_(content) {}

  // Reads the tokens; false when one cannot be read.
  bool Read() {
    auto input = std::make_shared<BufferInputSource>("content", content_);
    QPDFTokenizer tokenizer;
    tokenizer.allowEOF();
    for (;;) {
      const QPDFTokenizer::Token token = tokenizer.readToken(input, "content", true);
      const Type type = token.getType();
      if (type == QPDFTokenizer::tt_eof) return true;
      if (type == QPDFTokenizer::tt_bad) return false;
      const size_t end = static_cast<size_t>(input->tell());
      items_.push_back(Item{type, end - token.getRawValue().size(), end});
      // An inline image's data follows its ID operator unread.
      if (IsOperator(items_.size() - 1, "ID")) tokenizer.expectInlineImage(input);
    }
  }

  size_t size() const { return items_.size(); }
  const Item& operator[](size_t at) const { return items_[at]; }
  std::string Text(size_t at) const {
    return content_.substr(items_[at].start, items_[at].end - items_[at].start);
  }

  bool IsNumber(size_t at) const {
    return items_[at].type == QPDFTokenizer::tt_integer ||
           items_[at].type == QPDFTokenizer::tt_real;
  }
  bool IsOperator(size_t at, const char* name) const {
    const size_t length = std::strlen(name);
    return items_[at].type == QPDFTokenizer::tt_word &&
           items_[at].end - items_[at].start == length &&
           content_.compare(items_[at].start, length, name) == 0;
  }
  // A number, read whatever the process's locale (Qt sets the user's).
  double Value(size_t at) const {
    double value = 0;
    const char* first = content_.data() + items_[at].start;
    const char* last = content_.data() + items_[at].end;
    std::from_chars(first + (*first == '+'), last, value);
    return value;
  }

 private:
  const std::string& content_;
  std::vector<Item> items_;
};

// Whether items[at..at+4] draw one glyph: "x y Td <glyph> Tj".
bool IsGlyph(const Items& items, size_t at) {
  return at + 4 < items.size() && items.IsNumber(at) && items.IsNumber(at + 1) &&
         items.IsOperator(at + 2, "Td") && items[at + 3].type == QPDFTokenizer::tt_string &&
         items.IsOperator(at + 4, "Tj");
}

// A position in millionths of a unit of text space: sums of them stay exact.
struct Position {
  long long x, y;
};

std::string Number(long long millionths) {
  const long long magnitude = std::llabs(millionths);
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld.%06lld", millionths < 0 ? "-" : "", magnitude / 1000000,
                magnitude % 1000000);
  std::string number = text;
  number.erase(number.find_last_not_of('0') + 1);
  if (number.back() == '.') number.pop_back();
  return number == "-0" ? "0" : number;
}

std::string Move(Position from, Position to) {
  return Number(to.x - from.x) + " " + Number(to.y - from.y) + " Td";
}

// Where the run's glyphs are drawn, from the line's start before it.
std::vector<Position> Positions(const Items& items, size_t first, size_t count) {
  std::vector<Position> positions;
  double x = 0, y = 0;
  for (size_t k = 0; k < count; ++k) {
    x += items.Value(first + 5 * k);
    y += items.Value(first + 5 * k + 1);
    positions.push_back(Position{std::llround(x * 1000000), std::llround(y * 1000000)});
  }
  return positions;
}

// The operator that follows the run ending before items[at]; "" at the end.
std::string NextOperator(const Items& items, size_t at) {
  for (; at < items.size(); ++at) {
    if (items[at].type == QPDFTokenizer::tt_word) return items.Text(at);
  }
  return "";
}

// The run of count glyphs from items[first] drawn from its last glyph to its first, or ""
// when it is to stay: a single glyph, a run that goes rightwards, or one followed by a
// show of text that starts where the run's last glyph ends.
std::string Reversed(const Items& items, size_t first, size_t count) {
  if (count < 2) return "";
  const std::vector<Position> at = Positions(items, first, count);
  if (at.back().x >= at.front().x) return "";
  const std::string next = NextOperator(items, first + 5 * count);
  if (next == "Tj" || next == "TJ" || next == "'" || next == "\"") return "";
  std::string text;
  Position pen{0, 0};
  for (size_t k = count; k-- > 0;) {
    if (!text.empty()) text += "\n";
    text += Move(pen, at[k]) + " " + items.Text(first + 5 * k + 3) + " Tj";
    pen = at[k];
  }
  // A later move counts from where the run's last glyph was drawn, as it did.
  if (next != "" && next != "ET" && next != "Tm" && next != "BT")
    text += "\n" + Move(pen, at.back());
  return text;
}

}  // namespace

std::string RightToLeftRuns::Reorder(const std::string& content,
                                     const std::set<std::string>& fonts) {
  Items items(content);
  if (!items.Read()) return content;
  std::string reordered;
  size_t copied = 0;
  std::string font;
  for (size_t i = 0; i < items.size();) {
    if (items.IsOperator(i, "Tf") && i >= 2 && items[i - 2].type == QPDFTokenizer::tt_name)
      font = items.Text(i - 2);
    if (!IsGlyph(items, i)) {
      ++i;
      continue;
    }
    size_t count = 0;
    while (IsGlyph(items, i + 5 * count)) ++count;
    const std::string run = fonts.count(font) != 0 ? Reversed(items, i, count) : "";
    if (!run.empty()) {
      reordered.append(content, copied, items[i].start - copied);
      reordered += run;
      copied = items[i + 5 * count - 1].end;
    }
    i += 5 * count;
  }
  if (copied == 0) return content;
  reordered.append(content, copied, std::string::npos);
  return reordered;
}

void RightToLeftRuns::ReorderPage(QPDFObjectHandle page, const std::set<QPDFObjGen>& fonts) {
  try {
    QPDFObjectHandle page_fonts = page.getKey("/Resources").getKey("/Font");
    if (!page_fonts.isDictionary()) return;
    std::set<std::string> names;
    for (const std::string& name : page_fonts.getKeys()) {
      if (fonts.count(page_fonts.getKey(name).getObjGen()) != 0) names.insert(name);
    }
    QPDFObjectHandle contents = page.getKey("/Contents");
    if (names.empty() || !contents.isStream()) return;
    const std::shared_ptr<Buffer> data = contents.getStreamData(qpdf_dl_generalized);
    const std::string content(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    const std::string reordered = Reorder(content, names);
    if (reordered != content)
      contents.replaceStreamData(reordered, QPDFObjectHandle::newNull(),
                                 QPDFObjectHandle::newNull());
  } catch (const std::exception&) {
    // Content that cannot be decoded stays as the renderer wrote it.
  }
}
