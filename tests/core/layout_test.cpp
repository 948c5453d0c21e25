/*
 * Checks the skin layout reader, which turns a layout XML file into the global TheSkinLayout map
 * from element path to rectangle, and checks the global value table. The map outlives each test,
 * so the fixture clears it first. LoadText writes the text to a temporary file, loads it, checks
 * the result code and returns whatever the reader printed to stderr.
 */
#include <gtest/gtest.h>

#include <string>

#include <common/file_util.h>
#include <domain/skin_layout.h>
#include <domain/skin_layout_reader.h>
#include <domain/value_table.h>

#include "core_fixture.h"

namespace {

class SkinLayout : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    TheSkinLayout->clear();
  }
  // Loads the text as a layout file; returns what went to stderr.
  std::string LoadText(const std::string& xml, int expected_result = 0) {
    WriteFile(Temp("face.xml"), xml);
    testing::internal::CaptureStderr();
    EXPECT_EQ(SkinLayoutReader::Load(Temp("face.xml")), expected_result);
    return testing::internal::GetCapturedStderr();
  }
  static bool Has(const char* path) { return TheSkinLayout->count(path) != 0; }
  static wxRect At(const char* path) { return *TheSkinLayout->at(path); }
};

TEST_F(SkinLayout, ElementsWithAttributesBecomeRectanglesByPath) {
  // Only elements with attributes get entries, so face and toolbar have none, and text content is
  // ignored. x, y, width and height fill the rectangle whatever their order in the tag: font's
  // height=9 x=1 width=3 y=2 gives (1,2,3,9).
  EXPECT_EQ(
      LoadText("<face>\n  <titlebar y=\"0\" h=\"40\">text is ignored"
               "<logo x=\"8\" y=\"6\"/></titlebar>\n"
               "  <toolbar><font height=\"9\" x=\"1\" width=\"3\" y=\"2\"/></toolbar>\n</face>"),
      "");
  EXPECT_FALSE(Has("/face"));
  EXPECT_FALSE(Has("/face/toolbar"));
  EXPECT_EQ(At("/face/titlebar"), wxRect(0, 0, 0, 40));
  EXPECT_EQ(At("/face/titlebar/logo"), wxRect(8, 6, 0, 0));
  EXPECT_EQ(At("/face/toolbar/font"), wxRect(1, 2, 3, 9));
  EXPECT_EQ(TheSkinLayout->size(), 3u);
}

TEST_F(SkinLayout, ValuesAreReadLikeAtoi) {
  const struct {
    const char* value;
    int number;
  } cases[] = {{"12px", 12}, {"abc", 0}, {"-5", -5}, {" 7", 7}, {"", 0}};
  for (const auto& c : cases) {
    TheSkinLayout->clear();
    LoadText(std::string("<face><a x=\"") + c.value + "\"/></face>");
    EXPECT_EQ(At("/face/a").x, c.number) << c.value;
  }
}

TEST_F(SkinLayout, LastOccurrenceWinsAcrossReadChunks) {
  std::string xml = "<face>";
  for (int i = 0; i < 200; ++i) xml += "<item x=\"" + std::to_string(i) + "\"/>";
  xml += "</face>";
  // The assertion makes sure the text is longer than 2048 bytes, so that it spans more than one
  // read chunk as the test's name requires.
  ASSERT_GT(xml.size(), 2048u);
  LoadText(xml);
  // Each later item with the same path overwrites the earlier one, so x=199 is what remains.
  EXPECT_EQ(At("/face/item").x, 199);
}

TEST_F(SkinLayout, BrokenFilesKeepWhatWasReadBefore) {
  // Broken off at the end: nothing reported.
  EXPECT_EQ(LoadText("<face><a x=\"1\"/><b y=\"2\">"), "");
  EXPECT_TRUE(Has("/face/a"));
  EXPECT_TRUE(Has("/face/b"));
  // Malformed: one line on stderr in the expat error form.
  TheSkinLayout->clear();
  const std::string err = LoadText("<face>\n<a x=\"1\"/>\n<b></c>\n<d x=\"4\"/></face>");
  EXPECT_EQ(err, "mismatched tag at line 3 ->" + std::string(Temp("face.xml").utf8_str()) + "\n");
  EXPECT_TRUE(Has("/face/a"));
  EXPECT_FALSE(Has("/face/d"));
}

TEST_F(SkinLayout, MissingFileLeavesTheLayoutEmpty) {
  // A missing file gives -1 and adds nothing.
  EXPECT_EQ(SkinLayoutReader::Load(Temp("no-such-face.xml")), -1);
  EXPECT_TRUE(TheSkinLayout->empty());
}

TEST_F(SkinLayout, MissingPathAnswersAnEmptyRectangleAndALogLine) {
  // GetSkinColour reads the rectangle's x, y and width as red, green and blue, giving (10,20,30).
  LoadText("<face><titlebar textcolour=\"1\" x=\"10\" y=\"20\" width=\"30\"/></face>");
  // A missing path answers an empty rectangle, writes the path to the log and adds no entry to the
  // map.
  EXPECT_EQ(GetSkinRect("/face/menubar"), wxRect());
  EXPECT_NE(ReadFile(FileUtil::GetLogFilePath()).find("/face/menubar\n"), std::string::npos);
  EXPECT_EQ(GetSkinColour("/face/titlebar"), wxColour(10, 20, 30));
  EXPECT_EQ(TheSkinLayout->count("/face/menubar"), 0u);
}

TEST(ValueTable, EveryKeyExistsFromStartUpAndKeyTwoReadsZero) {
  for (int key : {VALUE_LAST_CONVERT_DIR, VALUE_OUTPUT_DIR, VALUE_SAVE_IN_SOURCE_DIR, VALUE_MERGE,
                  VALUE_MERGE_AVAILABLE, VALUE_MERGE_NAME, VALUE_OUTPUT_TYPE, VALUE_STATUS_COLUMN})
    EXPECT_TRUE(TheValueTable.Has(key)) << key;
  EXPECT_EQ(TheValueTable.Get(VALUE_SAVE_IN_SOURCE_DIR), "0");
}

TEST(ValueTable, LookupAddsAMissingKeyButGetDoesNot) {
  ValueTable table(100);
  EXPECT_EQ(table.Get(7), "");
  EXPECT_FALSE(table.Has(7));
  // operator[] inserts an empty value for a missing key, while Get only reads.
  EXPECT_EQ(table[7], "");
  EXPECT_TRUE(table.Has(7));
  table[VALUE_OUTPUT_DIR] = "/out";
  EXPECT_EQ(table.Get(VALUE_OUTPUT_DIR), "/out");
}

}  // namespace
