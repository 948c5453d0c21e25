// The text layer repair of the page PDFs: characters, CMap programs, whole documents.
#include <engine/joiner/to_unicode_repair.h>

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "font_glyphs.h"
#include "test_files.h"

namespace {
const std::string kHead =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
    "/CMapName /Adobe-Identity-UCS def\n1 begincodespacerange\n<0000> "
    "<FFFF>\nendcodespacerange\n";
const std::string kTail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";

std::string StreamText(QPDFObjectHandle stream) {
  const auto data = stream.getStreamData();
  return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

}  // namespace

TEST(ToUnicodeRepair, NamesTheIdeographOfARadicalAndASpaceForATab) {
  const struct {
    char32_t given;
    char32_t repaired;
  } cases[] = {
      {0x2F42, U'文'},  {0x2F47, U'日'},  {0x2F00, U'一'},   {0x2F08, U'人'},  // Kangxi radicals
      {0x2F24, U'大'},  {0x2F49, U'月'},  {0x2F54, U'水'},   {0x2F2D, U'山'},
      {0x2FD5, 0x9FA0},                                       // the last Kangxi radical
      {0x2E9F, U'母'},  {0x2EF3, 0x9F9F},                     // supplement, by decomposition
      {0x2ED4, U'门'},  {0x2EC8, U'讠'},  {0x2E87, 0x20628},  // supplement, by equivalence
      {0x2E80, 0x2E80},                                       // a radical with no ideograph
      {U'\t', U' '},    {U'文', U'文'},   {U'A', U'A'},      {U' ', U' '},
      {0x2FE0, 0x2FE0}, {0x2E7F, 0x2E7F},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ToUnicodeRepair::RepairCharacter(c.given), std::u32string(1, c.repaired))
        << std::hex << c.given;
  }
}

// An Arabic presentation form gives its letters, those of a ligature listed from the
// glyph's left edge (reversed), as a reader reversing a right-to-left line expects them.
// Hebrew presentation forms and Latin ligatures stay.
TEST(ToUnicodeRepair, NamesTheLettersOfArabicPresentationForms) {
  const struct {
    char32_t given;
    std::u32string repaired;
  } cases[] = {
      {0xFE8D, U"\u0627"},        // alef, isolated
      {0xFE8E, U"\u0627"},        // alef, final
      {0xFEDF, U"\u0644"},        // lam, initial
      {0xFEE4, U"\u0645"},        // meem, medial
      {0xFB50, U"\u0671"},        // alef wasla, in the first presentation forms block
      {0xFB8F, U"\u06A9"},        // keheh, final
      {0xFEFB, U"\u0627\u0644"},  // lam-alef: lam, alef
      {0xFEF8, U"\u0623\u0644"},  // lam-alef with hamza above, final: lam, alef with hamza
      {0xFDF2, U"\u0647\u0644\u0644\u0627"},  // allah
      {0xFE70, U"\u064B"},                    // fathatan, spacing: the mark alone
      {0xFC60, U"\u0651\u064E"},              // shadda with fatha: fatha, shadda
      {0xFE71, U"\u064B\u0640"},              // tatweel with fathatan
      {0x0627, U"\u0627"},
      {0x0644, U"\u0644"},
      {0x064B, U"\u064B"},
      {0xFB2A, U"\uFB2A"},
      {0xFB4F, U"\uFB4F"},  // Hebrew presentation forms
      {0xFB01, U"\uFB01"},
      {0xFEFF, U"\uFEFF"},
      {0xFDFE, U"\uFDFE"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToUnicodeRepair::RepairCharacter(c.given), c.repaired) << std::hex << c.given;
}

TEST(ToUnicodeRepair, RewritesTheTargetsOfACMapOnly) {
  const std::string& head = kHead;
  const std::string& tail = kTail;
  const struct {
    const char* what;
    std::string given;
    std::string repaired;
  } cases[] = {
      {"a list of targets as Qt writes it; the codes stay",
       "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0009> [<2F42> <65E5> <0009> <2F00>\n"
       "<0041> <2F08> <2F24> <2F49> <0020>]\nendbfrange\n",
       "2 beginbfrange\n<0000> <0000> <0000>\n<0001> <0009> [<6587> <65E5> <0020> <4E00>\n"
       "<0041> <4EBA> <5927> <6708> <0020>]\nendbfrange\n"},
      {"single characters; a name stays",
       "3 beginbfchar\n<2F42> <2F42>\n<0003><0009>\n<0004> /space\nendbfchar\n",
       "3 beginbfchar\n<2F42> <6587>\n<0003><0020>\n<0004> /space\nendbfchar\n"},
      {"a range stepping through a radical becomes a list",
       "1 beginbfrange\n<0010> <0013> <2F40>\nendbfrange\n",
       "1 beginbfrange\n<0010> <0013> [<652F> <6534> <6587> <6597>]\nendbfrange\n"},
      {"a range without one stays", "1 beginbfrange\n<0010> <0013> <0041>\nendbfrange\n",
       "1 beginbfrange\n<0010> <0013> <0041>\nendbfrange\n"},
      {"an ideograph outside the first plane as a surrogate pair; ligatures",
       "2 beginbfchar\n<0005> <2E87>\n<0006> <00660009D840DC002F42>\nendbfchar\n",
       "2 beginbfchar\n<0005> <D841DE28>\n<0006> <00660020D840DC006587>\nendbfchar\n"},
      {"literal strings and comments", "1 beginbfchar % <2F42>\n(a) (\\000\\t)\nendbfchar\n",
       "1 beginbfchar % <2F42>\n(a) <0020>\nendbfchar\n"},
      {"Arabic presentation forms as Qt writes them",
       "2 beginbfrange\n<0009> <000B> [<FE8E> <FEFB> <0627>]\n<0010> <0012> <FEDF>\n"
       "endbfrange\n",
       "2 beginbfrange\n<0009> <000B> [<0627> <06270644> <0627>]\n"
       "<0010> <0012> [<0644> <0644> <0645>]\nendbfrange\n"},
      {"no UTF-16 target and malformed ranges stay",
       "2 beginbfchar\n<01> <2F>\n<0002> <2F4200>\nendbfchar\n"
       "2 beginbfrange\n<0010> <0113> <2F42>\n<0020> <0010> <2F42>\nendbfrange\n",
       "2 beginbfchar\n<01> <2F>\n<0002> <2F4200>\nendbfchar\n"
       "2 beginbfrange\n<0010> <0113> <2F42>\n<0020> <0010> <2F42>\nendbfrange\n"},
      {"targets outside mapping sections", "/Note <2F42> def\n", "/Note <2F42> def\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ToUnicodeRepair::RepairCMap(head + c.given + tail), head + c.repaired + tail)
        << c.what;
  // A program the tokenizer cannot read is kept whole.
  const std::string broken = "1 beginbfchar\n<0001> <2F42>\n<00zz> <2F42>\nendbfchar\n";
  EXPECT_EQ(ToUnicodeRepair::RepairCMap(broken), broken);
}

// A document whose fonts share one ToUnicode map and hold one that is not a stream.
TEST(ToUnicodeRepair, RepairsEveryFontOfADocument) {
  QPDF document;
  document.emptyPDF();
  QPDFObjectHandle map =
      QPDFObjectHandle::newStream(&document, "1 beginbfchar\n<0001> <2F42>\nendbfchar\n");
  auto font = [&](QPDFObjectHandle to_unicode) {
    QPDFObjectHandle dictionary = QPDFObjectHandle::newDictionary();
    dictionary.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    dictionary.replaceKey("/ToUnicode", to_unicode);
    return document.makeIndirectObject(dictionary);
  };
  font(map);
  font(map);
  font(QPDFObjectHandle::newName("/Identity-H"));
  ToUnicodeRepair::RepairDocument(document);
  const auto data = map.getStreamData();
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()),
            "1 beginbfchar\n<0001> <6587>\nendbfchar\n");
}

// What a map names: codes of single entries, ranges and lists, not those mapped to
// U+FFFD; whether it holds a right-to-left letter.
TEST(ToUnicodeRepair, TellsWhatAMapNames) {
  const struct {
    const char* what;
    std::string entries;
    std::vector<uint32_t> codes;
    bool right_to_left;
  } cases[] = {
      {"Latin", "1 beginbfchar\n<0003> <0041>\nendbfchar\n", {3}, false},
      {"CJK and a name", "2 beginbfchar\n<0003> <2F42>\n<0004> /space\nendbfchar\n", {3, 4}, false},
      {"Arabic by presentation forms",
       "1 beginbfrange\n<0009> <000B> [<FE8E> <FFFD> <0041>]\nendbfrange\n",
       {9, 11},
       true},
      {"Arabic by a range",
       "1 beginbfrange\n<0100> <0102> <0627>\nendbfrange\n",
       {0x100, 0x101, 0x102},
       true},
      {"Hebrew", "1 beginbfchar\n<0001> <05E9>\nendbfchar\n", {1}, true},
      {"U+FFFD alone", "1 beginbfchar\n<0001> <FFFD>\nendbfchar\n", {}, false},
  };
  for (const auto& c : cases) {
    ToUnicodeRepair::Coverage coverage;
    ToUnicodeRepair::RepairCMap(kHead + c.entries + kTail, &coverage);
    EXPECT_EQ(coverage.codes, c.codes) << c.what;
    EXPECT_EQ(coverage.right_to_left, c.right_to_left) << c.what;
  }
}

// Characters added to a map go before its end, at most 100 to a section, and read back.
TEST(ToUnicodeRepair, AddsCharactersAMapLeavesOut) {
  const std::string program = kHead + "1 beginbfchar\n<0001> <0627>\nendbfchar\n" + kTail;
  std::map<uint32_t, std::u32string> added;
  for (uint32_t code = 2; code < 152; ++code) added[code] = U"\u0644";
  added[0x1234] = U"\u0627\u0644";
  const std::string extended = ToUnicodeRepair::AddCharacters(program, added);
  EXPECT_EQ(extended.find(kHead + "1 beginbfchar\n<0001> <0627>\nendbfchar\n100 beginbfchar\n"
                                  "<0002> <0644>\n"),
            0u);
  EXPECT_NE(extended.find("<0065> <0644>\nendbfchar\n51 beginbfchar\n<0066> <0644>\n"),
            std::string::npos);
  EXPECT_NE(extended.find("<1234> <06270644>\nendbfchar\n" + kTail), std::string::npos);
  ToUnicodeRepair::Coverage coverage;
  ToUnicodeRepair::RepairCMap(extended, &coverage);
  EXPECT_EQ(coverage.codes.size(), 152u);
  // Nothing to add, or nowhere to add it: the program stays.
  EXPECT_EQ(ToUnicodeRepair::AddCharacters(program, {}), program);
  EXPECT_EQ(ToUnicodeRepair::AddCharacters("1 beginbfchar\n<0001> <0627>\nendbfchar\n", added),
            "1 beginbfchar\n<0001> <0627>\nendbfchar\n");
}

// A page PDF as Qt writes it, with the Arabic font it came from embedded whole: its map
// names one glyph; the others are named from the installed font, and the page's
// right-to-left run, not the Latin one, is drawn from left to right.
TEST(ToUnicodeRepair, NamesTheGlyphsAMapLeavesOutAndDrawsArabicRunsRightwards) {
  const std::string program = ReadFile("/usr/share/fonts/truetype/noto/NotoKufiArabic-Regular.ttf");
  ASSERT_FALSE(program.empty()) << "scripts/setup.sh installs fonts-noto-core";
  const unsigned lam = GlyphNamed(program, "uniFEDF");   // lam, initial
  const unsigned alef = GlyphNamed(program, "uniFE8E");  // alef, final
  const unsigned meem = GlyphNamed(program, "uni0645");  // meem
  ASSERT_TRUE(lam != 0 && alef != 0 && meem != 0);
  QPDF document;
  document.emptyPDF();
  auto hex = [](unsigned code) {
    char text[16];
    std::snprintf(text, sizeof text, "<%04X>", code & 0xFFFF);
    return std::string(text);
  };
  QPDFObjectHandle map = QPDFObjectHandle::newStream(
      &document, kHead + "1 beginbfchar\n" + hex(meem) + " <0645>\nendbfchar\n" + kTail);
  QPDFObjectHandle file = QPDFObjectHandle::newStream(&document, program);
  QPDFObjectHandle descriptor = QPDFObjectHandle::parse("<< /Type /FontDescriptor >>");
  descriptor.replaceKey("/FontFile2", file);
  QPDFObjectHandle cid_font = QPDFObjectHandle::parse(
      "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /NotoKufiArabic-Regular "
      "/CIDToGIDMap /Identity >>");
  // A width for every glyph up to the highest one used, as Qt gives them: [0 [w w ...]].
  QPDFObjectHandle widths = QPDFObjectHandle::newArray();
  for (unsigned glyph = 0; glyph <= std::max({lam, alef, meem}); ++glyph)
    widths.appendItem(QPDFObjectHandle::newInteger(500));
  cid_font.replaceKey("/W", QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0), widths}));
  cid_font.replaceKey("/FontDescriptor", document.makeIndirectObject(descriptor));
  QPDFObjectHandle font = QPDFObjectHandle::parse(
      "<< /Type /Font /Subtype /Type0 /BaseFont /NotoKufiArabic-Regular /Encoding /Identity-H "
      ">>");
  font.replaceKey("/DescendantFonts",
                  QPDFObjectHandle::newArray({document.makeIndirectObject(cid_font)}));
  font.replaceKey("/ToUnicode", map);
  font = document.makeIndirectObject(font);
  QPDFObjectHandle latin = document.makeIndirectObject(QPDFObjectHandle::parse(
      "<< /Type /Font /Subtype /Type0 /BaseFont /NotoSerif-Regular /Encoding /Identity-H >>"));
  latin.replaceKey("/ToUnicode",
                   QPDFObjectHandle::newStream(
                       &document, kHead + "1 beginbfchar\n<0001> <0041>\nendbfchar\n" + kTail));
  const std::string run = "BT\n/F1 12 Tf\n100 0 Td " + hex(alef) + " Tj\n-5 0 Td " + hex(lam) +
                          " Tj\n-6 0 Td " + hex(meem) + " Tj\nET\n";
  const std::string latin_run = "BT\n/F1 12 Tf\n100 0 Td <0001> Tj\n-5 0 Td <0001> Tj\nET\n";
  auto add_page = [&](QPDFObjectHandle page_font, const std::string& content) {
    QPDFObjectHandle page = QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 200] >>");
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey("/F1", page_font);
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    page.replaceKey("/Resources", resources);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&document, content));
    document.addPage(document.makeIndirectObject(page), false);
  };
  add_page(font, run);
  add_page(latin, latin_run);
  ToUnicodeRepair::RepairDocument(document);
  // The whole font stands in for a subset: every glyph it reaches by shaping is named.
  ToUnicodeRepair::Coverage coverage;
  ToUnicodeRepair::RepairCMap(StreamText(map), &coverage);
  for (unsigned glyph : {lam, alef, meem}) {
    EXPECT_TRUE(std::binary_search(coverage.codes.begin(), coverage.codes.end(), glyph)) << glyph;
  }
  EXPECT_TRUE(coverage.right_to_left);
  EXPECT_NE(StreamText(map).find(hex(lam) + " <0644>\n"), std::string::npos) << StreamText(map);
  EXPECT_NE(StreamText(map).find(hex(alef) + " <0627>\n"), std::string::npos);
  std::vector<QPDFObjectHandle> pages = document.getAllPages();
  EXPECT_EQ(StreamText(pages[0].getKey("/Contents")), "BT\n/F1 12 Tf\n89 0 Td " + hex(meem) +
                                                          " Tj\n6 0 Td " + hex(lam) +
                                                          " Tj\n5 0 Td " + hex(alef) + " Tj\nET\n");
  EXPECT_EQ(StreamText(pages[1].getKey("/Contents")), latin_run);
}
