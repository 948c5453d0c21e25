// The text layer repair of the page PDFs: characters, CMap programs, whole documents.
#include <engine/joiner/to_unicode_repair.h>

#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <string>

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
  for (const auto& c : cases)
    EXPECT_EQ(ToUnicodeRepair::RepairCharacter(c.given), c.repaired) << std::hex << c.given;
}

TEST(ToUnicodeRepair, RewritesTheTargetsOfACMapOnly) {
  const std::string head =
      "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CMapName /Adobe-Identity-UCS def\n1 begincodespacerange\n<0000> "
      "<FFFF>\nendcodespacerange\n";
  const std::string tail = "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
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
