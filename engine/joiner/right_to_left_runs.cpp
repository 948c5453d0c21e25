#include <engine/joiner/right_to_left_runs.h>

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Type = QPDFTokenizer::token_type_e;

// A token that is no blank or comment, with where its text lies in the content.
struct Item {
  Type type;
  std::string value;
  std::string raw;
  size_t start, end;
};

bool IsNumber(const Item& item) {
  return item.type == QPDFTokenizer::tt_integer || item.type == QPDFTokenizer::tt_real;
}

bool IsOperator(const Item& item, const char* name) {
  return item.type == QPDFTokenizer::tt_word && item.value == name;
}

// The tokens of content; false when one cannot be read.
bool ReadItems(const std::string& content, std::vector<Item>* items) {
  auto input = std::make_shared<BufferInputSource>("content", content);
  QPDFTokenizer tokenizer;
  tokenizer.allowEOF();
  tokenizer.includeIgnorable();
  for (;;) {
    const size_t start = static_cast<size_t>(input->tell());
    const QPDFTokenizer::Token token = tokenizer.readToken(input, "content", true);
    const Type type = token.getType();
    if (type == QPDFTokenizer::tt_eof) return true;
    if (type == QPDFTokenizer::tt_bad) return false;
    if (type == QPDFTokenizer::tt_space || type == QPDFTokenizer::tt_comment) continue;
    items->push_back(Item{type, token.getValue(), token.getRawValue(), start,
                          static_cast<size_t>(input->tell())});
    // An inline image's data follows its ID operator unread.
    if (IsOperator(items->back(), "ID")) tokenizer.expectInlineImage(input);
  }
}

// Whether items[at..at+4] draw one glyph: "x y Td <glyph> Tj".
bool IsGlyph(const std::vector<Item>& items, size_t at) {
  return at + 4 < items.size() && IsNumber(items[at]) && IsNumber(items[at + 1]) &&
         IsOperator(items[at + 2], "Td") && items[at + 3].type == QPDFTokenizer::tt_string &&
         IsOperator(items[at + 4], "Tj");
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

// A number of the content, read whatever the process's locale (Qt sets the user's).
double Value(const Item& item) {
  double value = 0;
  const char* text = item.value.data();
  std::from_chars(text + (item.value.compare(0, 1, "+") == 0), text + item.value.size(), value);
  return value;
}

// Where the run's glyphs are drawn, from the line's start before it.
std::vector<Position> Positions(const std::vector<Item>& items, size_t first, size_t count) {
  std::vector<Position> positions;
  double x = 0, y = 0;
  for (size_t k = 0; k < count; ++k) {
    x += Value(items[first + 5 * k]);
    y += Value(items[first + 5 * k + 1]);
    positions.push_back(Position{std::llround(x * 1000000), std::llround(y * 1000000)});
  }
  return positions;
}

// The operator that follows the run ending before items[at]; "" at the end.
std::string NextOperator(const std::vector<Item>& items, size_t at) {
  for (; at < items.size(); ++at) {
    if (items[at].type == QPDFTokenizer::tt_word) return items[at].value;
  }
  return "";
}

// The run of count glyphs from items[first] drawn from its last glyph to its first, or ""
// when it is to stay: a single glyph, a run that goes rightwards, or one followed by a
// show of text that starts where the run's last glyph ends.
std::string Reversed(const std::vector<Item>& items, size_t first, size_t count) {
  if (count < 2) return "";
  const std::vector<Position> at = Positions(items, first, count);
  if (at.back().x >= at.front().x) return "";
  const std::string next = NextOperator(items, first + 5 * count);
  if (next == "Tj" || next == "TJ" || next == "'" || next == "\"") return "";
  std::string text;
  Position pen{0, 0};
  for (size_t k = count; k-- > 0;) {
    if (!text.empty()) text += "\n";
    text += Move(pen, at[k]) + " " + items[first + 5 * k + 3].raw + " Tj";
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
  std::vector<Item> items;
  if (!ReadItems(content, &items)) return content;
  std::string reordered;
  size_t copied = 0;
  std::string font;
  for (size_t i = 0; i < items.size();) {
    if (IsOperator(items[i], "Tf") && i >= 2 && items[i - 2].type == QPDFTokenizer::tt_name)
      font = items[i - 2].value;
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
