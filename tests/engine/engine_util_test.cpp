/*
 * Pins down the engine pipeline's small helpers on edge inputs, mostly through tables of cases
 * that report the failing input. Tests that touch the disk work in a TempFolder sandbox, and the
 * file tests check return codes together with what is really left on disk afterwards.
 */
#include <engine/pipeline/engine_util.h>

#include <gtest/gtest.h>

#include <cctype>

#include "engine_test_support.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {

// Only '%' followed by two hex digits of either case is decoded, and %00 stays literal. In "%%41"
// the first '%' is kept as written, and scanning resumes at the next character, which begins a
// valid escape.
TEST(PercentDecode, DecodesTwoDigitEscapesAndKeepsEverythingElse) {
  const struct {
    const char* text;
    std::string expected;
  } cases[] = {
      {"a%20b", "a b"},
      {"%41%42", "AB"},
      {"plain/path.xhtml", "plain/path.xhtml"},
      {"%c3%A9t%C3%A9", "\xc3\xa9t\xc3\xa9"},  // UTF-8 written as escapes
      {"a%2Fb", "a/b"},
      {"end%4", "end%4"},  // not two digits: kept as written
      {"%", "%"},
      {"%zz%41", "%zzA"},
      {"% 4x", "% 4x"},  // no blank skipping, no sign
      {"%+4x", "%+4x"},
      {"a%00b", "a%00b"},  // never a NUL byte in a path
      {"%%41", "%A"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.text), c.expected) << c.text;
}

TEST(Timestamp, FormatsSeventeenZeroPaddedDigits) {
  std::tm local{};
  local.tm_year = 2024 - 1900;
  // tm_mon counts from 0, so 2 is March. The name is 2024 03 07 09 05 03 followed by the second
  // argument padded to three digits, 042, which makes 17 digits.
  local.tm_mon = 2;
  local.tm_mday = 7;
  local.tm_hour = 9;
  local.tm_min = 5;
  local.tm_sec = 3;
  EXPECT_EQ(FormatTimestampName(local, 42), "20240307090503042");

  const std::string now = MakeTimestampName();
  ASSERT_EQ(now.size(), 17u);
  for (char c : now) EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c))) << now;
}

TEST(CopyFile, CopiesReplacesAndFails) {
  TempFolder dir;
  const std::string big(3 * 1048576 + 17, 'x');  // several chunks and a remainder
  WriteFile(dir / "empty", "");
  WriteFile(dir / "big", big);
  WriteFile(dir / "old", "previous contents that are longer");

  EXPECT_EQ(CopyFile(dir / "empty", dir / "empty.copy"), 0);
  EXPECT_TRUE(engine_test::fs::exists(dir / "empty.copy"));
  EXPECT_EQ(ReadFile(dir / "empty.copy"), "");

  // Copying onto an existing file replaces it, so it reads back as exactly the big content.
  EXPECT_EQ(CopyFile(dir / "big", dir / "old"), 0);
  EXPECT_EQ(ReadFile(dir / "old"), big);

  // CopyFile returns 0 on success and 1 on failure, and a missing source must not create the
  // target.
  EXPECT_EQ(CopyFile(dir / "missing", dir / "x"), 1);
  EXPECT_FALSE(engine_test::fs::exists(dir / "x"));
  EXPECT_EQ(CopyFile(dir / "big", dir / "no/such/folder"), 1);
  EXPECT_EQ(CopyFile(dir.path(), dir / "from-folder"), 1);  // a folder reads as error
}

TEST(NormalizeRelativePath, ResolvesWithoutLeavingTheFolder) {
  const struct {
    const char* path;
    bool inside;
    const char* expected;
  } cases[] = {
      {"OEBPS/page.xhtml", true, "OEBPS/page.xhtml"},
      {"OEBPS/./text/../page.xhtml", true, "OEBPS/page.xhtml"},
      {"OEBPS/", true, "OEBPS/"},
      {"", true, ""},
      {"/abs//a", true, "abs/a"},
      {"a/..", true, ""},
      {"a/b/..", true, "a/"},
      {"..", false, ""},
      {"OEBPS/../../x", false, ""},
      {"../OEBPS/x", false, ""},
  };
  // A leading slash and doubled slashes are dropped and a trailing slash is kept; any ".." that
  // climbs above the start returns false, and out is only checked when the path stays inside.
  for (const auto& c : cases) {
    std::string out;
    EXPECT_EQ(NormalizeRelativePath(c.path, out), c.inside) << c.path;
    if (c.inside) {
      EXPECT_EQ(out, c.expected) << c.path;
    }
  }
}

TEST(TextHelpers, SplitEraseReplaceStrip) {
  std::vector<std::string> pieces;
  // A trailing separator gives a final empty piece, and empty input gives one empty piece.
  SplitString("a,b,", ",", pieces);
  EXPECT_EQ(pieces, (std::vector<std::string>{"a", "b", ""}));
  pieces.clear();
  SplitString("", ",", pieces);
  EXPECT_EQ(pieces, (std::vector<std::string>{""}));

  std::string text = "abab";
  // EraseAll returns how many occurrences it removed, and an empty pattern removes nothing.
  EXPECT_EQ(EraseAll(text, "ab"), 2);
  EXPECT_EQ(text, "");
  text = "xaabby";
  EXPECT_EQ(EraseAll(text, "ab"), 1);  // searches on from where the last one was removed
  EXPECT_EQ(text, "xaby");
  text = "abc";
  EXPECT_EQ(EraseAll(text, ""), 0);

  EXPECT_EQ(ReplaceAll("aaa", "aa", "b"), "ab");  // from the end towards the start
  EXPECT_EQ(ReplaceAll("one two one", "one", "1"), "1 two 1");
  EXPECT_EQ(ReplaceAll("abc", "", "x"), "abc");

  std::string out;
  EXPECT_EQ(RemoveChar("banana", 'a', out), 1);
  EXPECT_EQ(out, "bnn");

  char buffer[32];
  // The largest 64-bit value fits the 32-byte buffer with '-' appended, and 0 means success.
  EXPECT_EQ(FormatUInt64Prefix(buffer, sizeof buffer, 18446744073709551615ULL), 0);
  EXPECT_STREQ(buffer, "18446744073709551615-");
  EXPECT_EQ(Utf8ToWide("\xc3\xa9x"), L"\u00e9x");
  // Bytes that are not valid UTF-8 give an empty wide string.
  EXPECT_EQ(Utf8ToWide("\xff"), L"");
}

TEST(FileHelpers, ExistsSizeRemove) {
  TempFolder dir;
  const std::string file = dir / "f.bin";
  WriteFile(file, std::string(1234, 'z'));
  EXPECT_EQ(FileExists(file), 1);
  EXPECT_EQ(GetFileSizeUtf8(file), 1234u);
  EXPECT_EQ(RemoveFileUtf8(file), 1);
  EXPECT_EQ(FileExists(file), 0);
  // Once the file is gone its size reads 0, and removing it again still returns 1.
  EXPECT_EQ(GetFileSizeUtf8(file), 0u);
  EXPECT_EQ(RemoveFileUtf8(file), 1);
}

}  // namespace
