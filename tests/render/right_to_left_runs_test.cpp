// Drawing right-to-left runs from left to right: content streams in the form Qt writes.
#include <engine/joiner/right_to_left_runs.h>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
// Where each glyph of a content stream is drawn, in drawing order: the text matrix's
// origin as Td, Tm and BT leave it (only what Qt's text uses).
struct Drawn {
  std::string glyph;
  double x, y;
};

std::vector<Drawn> DrawnGlyphs(const std::string& content) {
  std::vector<Drawn> drawn;
  std::istringstream tokens(content);
  std::vector<std::string> operands;
  double x = 0, y = 0;
  std::string token;
  while (tokens >> token) {
    if (token == "BT") {
      x = y = 0;
    } else if (token == "Tm" && operands.size() >= 6) {
      x = std::stod(operands[operands.size() - 2]);
      y = std::stod(operands[operands.size() - 1]);
    } else if (token == "Td" && operands.size() >= 2) {
      x += std::stod(operands[operands.size() - 2]);
      y += std::stod(operands[operands.size() - 1]);
    } else if (token == "Tj" && !operands.empty()) {
      drawn.push_back(Drawn{operands.back(), x, y});
    } else if (token[0] == '<' || token[0] == '/' || token[0] == '-' || token[0] == '.' ||
               std::isdigit(static_cast<unsigned char>(token[0]))) {
      operands.push_back(token);
      continue;
    }
    operands.clear();
  }
  return drawn;
}

std::map<std::string, std::pair<double, double>> Places(const std::vector<Drawn>& drawn) {
  std::map<std::string, std::pair<double, double>> places;
  for (const Drawn& glyph : drawn) places[glyph.glyph] = {glyph.x, glyph.y};
  return places;
}

const std::set<std::string> kArabicFonts = {"/F2"};

// A text item as Qt writes it: glyphs drawn each left of the one before (a mark raised
// above its letter), in /F2.
const std::string kRun =
    "BT\n/F2 14 Tf 1 0 0 -1 0 0 Tm\n709.515625 -1585 Td <001b> Tj\n"
    "-6.75000000 0 Td <001e> Tj\n0.453125 -2.3125 Td <0031> Tj\n-8.4375 2.3125 Td <0046> Tj\n"
    "-3.89062500 0 Td <002f> Tj\nET\n";
}  // namespace

TEST(RightToLeftRuns, DrawsALeftwardRunFromLeftToRightWithEveryGlyphInPlace) {
  const std::string reordered = RightToLeftRuns::Reorder(kRun, kArabicFonts);
  const std::string expected =
      "BT\n/F2 14 Tf 1 0 0 -1 0 0 Tm\n690.890625 -1585 Td <002f> Tj\n"
      "3.890625 0 Td <0046> Tj\n8.4375 -2.3125 Td <0031> Tj\n-0.453125 2.3125 Td <001e> Tj\n"
      "6.75 0 Td <001b> Tj\nET\n";
  EXPECT_EQ(reordered, expected);
  // The renderer runs with the user's locale, which may write numbers with a comma.
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr) {
    EXPECT_EQ(RightToLeftRuns::Reorder(kRun, kArabicFonts), expected) << "in a German locale";
    std::setlocale(LC_NUMERIC, "C");
  }
  const std::vector<Drawn> before = DrawnGlyphs(kRun);
  const std::vector<Drawn> after = DrawnGlyphs(reordered);
  ASSERT_EQ(after.size(), before.size());
  const auto places = Places(after);
  for (const auto& place : Places(before)) {
    EXPECT_NEAR(places.at(place.first).first, place.second.first, 1e-6) << place.first;
    EXPECT_NEAR(places.at(place.first).second, place.second.second, 1e-6) << place.first;
  }
}

// What must stay as it is: runs that go rightwards, runs in a font without right-to-left
// letters, single glyphs, a run that another show of text goes on from, content that
// cannot be read.
TEST(RightToLeftRuns, LeavesEveryOtherRunAsItIs) {
  const struct {
    const char* what;
    std::string content;
    std::set<std::string> fonts;
  } cases[] = {
      {"a run going rightwards",
       "BT\n/F2 14 Tf 1 0 0 -1 0 0 Tm\n10 -20 Td <0001> Tj\n6.5 0 Td <0002> Tj\nET\n",
       kArabicFonts},
      {"another font", kRun, {"/F1"}},
      {"no font at all", "BT\n10 -20 Td <0001> Tj\n-6.5 0 Td <0002> Tj\nET\n", kArabicFonts},
      {"a single glyph", "BT\n/F2 14 Tf\n10 -20 Td <0001> Tj\nET\n", kArabicFonts},
      {"a show going on from the run",
       "BT\n/F2 14 Tf\n10 -20 Td <0001> Tj\n-6.5 0 Td <0002> Tj\n<0003> Tj\nET\n", kArabicFonts},
      {"a show of an array going on from the run",
       "BT\n/F2 14 Tf\n10 -20 Td <0001> Tj\n-6.5 0 Td <0002> Tj\n[<0003>] TJ\nET\n", kArabicFonts},
      {"unreadable content", "BT\n/F2 14 Tf\n10 -20 Td <0001> Tj\n-6.5 0 Td <0002> Tj\n<zz> Tj\n",
       kArabicFonts},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RightToLeftRuns::Reorder(c.content, c.fonts), c.content) << c.what;
}

// Qt draws synthesized bold as a second pass over the same glyphs from a new text matrix,
// inside a span of its own; a move after a run counts from where the run started.
TEST(RightToLeftRuns, KeepsWhatFollowsARunInPlace) {
  const std::string content =
      "q\nBT\n/F2 13 Tf 1 0 .3 -1 0 0 Tm\n499.50625 -612 Td <0001> Tj\n-5.078125 0 Td <0002> Tj\n"
      "1 0 .3 -1 0 0 Tm\n/Span << /ActualText <> >> BDC\n500 -612 Td <0001> Tj\n"
      "-5.078125 0 Td <0002> Tj\nEMC\n2 0 Td\n-1 0 Td <0003> Tj\nET\nQ\n";
  const std::string reordered = RightToLeftRuns::Reorder(content, kArabicFonts);
  EXPECT_NE(reordered, content);
  const std::vector<Drawn> before = DrawnGlyphs(content);
  const std::vector<Drawn> after = DrawnGlyphs(reordered);
  ASSERT_EQ(after.size(), before.size());
  // Glyph by glyph, each pass and the glyph after them stay where they were drawn.
  const std::vector<std::pair<size_t, size_t>> same = {{0, 1}, {1, 0}, {2, 3}, {3, 2}, {4, 4}};
  for (const auto& pair : same) {
    EXPECT_EQ(after[pair.second].glyph, before[pair.first].glyph);
    EXPECT_NEAR(after[pair.second].x, before[pair.first].x, 1e-6) << before[pair.first].glyph;
    EXPECT_NEAR(after[pair.second].y, before[pair.first].y, 1e-6) << before[pair.first].glyph;
  }
  EXPECT_NE(reordered.find("/Span << /ActualText <> >> BDC\n"), std::string::npos);
}
