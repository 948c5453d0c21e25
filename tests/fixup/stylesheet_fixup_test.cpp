/*
 * Tests StripFontFamily, which deletes font-family declarations from CSS text in place and returns
 * 0, along with the file wrappers StripFontFamilyInFile and StripFontFamilyInStylesheets. A
 * before/after table fixes where a declaration starts and ends. Further tests cover a million
 * declarations, a real book's stylesheet read from its zip archive through ReadZipEntry, and the
 * file wrappers on symlinks, missing files and sizes around 16 MiB.
 */
#include <algorithm>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <zip.h>

#include <engine/pipeline/content_fixup.h>

#include "live_manual.h"
#include "temp_folder.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

// One table row: a label printed on failure, the input, and the text expected after stripping.
struct StripCase {
  const char* what;
  std::string before;
  std::string after;
};

// A declaration is removed from its name through its ';', or up to but not including the closing
// '}', or to the end of the text. The blanks before the name stay, so "p { font-family: x; color"
// becomes "p {  color" with two blanks. Quotes, escapes and comments inside the value do not end
// it.
const StripCase kStripCases[] = {
    {"quoted family name", "p { font-family: \"Times New Roman\"; color: red; }\n",
     "p {  color: red; }\n"},
    {"unquoted list, later rules kept",
     "body { font-family: verdana, arial, sans-serif; margin: 0 }\nh1 { color: blue; }\n"
     "h2 { font-family: \"A\"; }\n",
     "body {  margin: 0 }\nh1 { color: blue; }\nh2 {  }\n"},
    {"value closed by the brace", "p{font-family:serif}em{x:y}", "p{}em{x:y}"},
    {"several in one rule", "a{font-family:x;color:red;font-family:'y'}", "a{color:red;}"},
    {"separators inside quotes", "p { font-family: \"A;B}\", 'C;}D', serif; x: y }", "p {  x: y }"},
    {"escaped quote inside quotes", "p { font-family: \"A\\\";B\"; x: y }", "p {  x: y }"},
    {"no end: cut to the end", "p { color: red; font-family: serif", "p { color: red; "},
    {"case matters", "p { FONT-FAMILY: x; Font-Family: y; }",
     "p { FONT-FAMILY: x; Font-Family: y; }"},
    {"nothing to strip", "p { font-size: 12pt; }", "p { font-size: 12pt; }"},
    {"empty", "", ""},
    {"comments before the name and the colon, blanks before the colon",
     "p{/* a */ font-family /* b */ : x; color: red}", "p{/* a */  color: red}"},
    {"a comment inside the value", "p{font-family: x /* ; } */, y; color: red}", "p{ color: red}"},
    {"first in an at-rule's block", "@font-face{font-family:\"F\";src:url(f.otf)}",
     "@font-face{src:url(f.otf)}"},
    // Only declarations go: the words in selectors, strings and comments stay.
    {"a selector", ".font-family-note{color:blue}", ".font-family-note{color:blue}"},
    {"a string", "p.x:after{content:\"font-family\"}", "p.x:after{content:\"font-family\"}"},
    {"a string holding a whole declaration", "p{content:\";font-family:x;\"}",
     "p{content:\";font-family:x;\"}"},
    {"a comment", "/* font-family */ p{color:red}", "/* font-family */ p{color:red}"},
    {"a comment holding a declaration", "p{/* ;font-family:x; */color:red}",
     "p{/* ;font-family:x; */color:red}"},
    {"a longer property name", "p{font-family-x:1;-x-font-family:2}",
     "p{font-family-x:1;-x-font-family:2}"},
    {"no colon after the name", "p{font-family}", "p{font-family}"},
    {"a name outside any rule", "font-family", "font-family"},
    {"a value that is a selector's word", "p{font-family:x}.font-family{a:b}",
     "p{}.font-family{a:b}"},
};

// Returns the whole entry, or an empty string if the archive won't open, the entry is missing or a
// read comes up short, so callers can test for empty.
std::string ReadZipEntry(const std::string& archive_path, const std::string& name) {
  int error = 0;
  zip_t* archive = zip_open(archive_path.c_str(), ZIP_RDONLY, &error);
  if (archive == nullptr) return std::string();
  std::string data;
  zip_stat_t stat;
  zip_file_t* file = nullptr;
  if (zip_stat(archive, name.c_str(), 0, &stat) == 0 &&
      (file = zip_fopen(archive, name.c_str(), 0))) {
    // The size from zip_stat sizes the buffer so that one zip_fread fills it.
    data.resize(stat.size);
    // A short read clears the data, so a partial entry is never returned as if it were whole.
    if (zip_fread(file, data.data(), stat.size) != zip_int64_t(stat.size)) data.clear();
    zip_fclose(file);
  }
  zip_close(archive);
  return data;
}

}  // namespace

TEST(StripFontFamily, RemovesEachDeclarationThroughItsOwnEnd) {
  for (const StripCase& test : kStripCases) {
    std::string text = test.before;
    // Each case returns 0, including empty input and input with nothing to remove.
    EXPECT_EQ(StripFontFamily(text), 0);
    EXPECT_EQ(text, test.after) << test.what;
  }
}

// A book's stylesheet can hold any number of declarations: each goes once, however many
// there are (removing them one by one in place took hours for a few megabytes).
TEST(StripFontFamily, HandlesAMillionDeclarations) {
  // Each 20-byte rule loses the 14 bytes "font-family:x;" and keeps "a{b:c}", 6 bytes, so the
  // result is 6,000,000 bytes.
  const std::string rule = "a{font-family:x;b:c}";
  std::string text;
  for (int i = 0; i < 1000000; ++i) text += rule;
  StripFontFamily(text);
  ASSERT_EQ(text.size(), 1000000u * 6);
  // This checks that only the characters of "a{b:c}" remain; the next line checks their order.
  EXPECT_EQ(text.find_first_not_of("a{b:c}"), std::string::npos);
  EXPECT_EQ(text.substr(0, 12), "a{b:c}a{b:c}");
}

// A real book's stylesheet declares unquoted families in four rules: only those four
// declarations go, every rule stays.
TEST(StripFontFamily, KeepsEveryRuleOfARealStylesheet) {
  // An empty path fails the test rather than skipping it.
  const std::string manual = LiveManual();
  ASSERT_FALSE(manual.empty());
  const std::string css = ReadZipEntry(manual, "OEBPS/css/xhtml.css");
  // The size floor catches an empty or wrong entry being read.
  ASSERT_GT(css.size(), 10000u);
  std::string text = css;
  StripFontFamily(text);
  EXPECT_EQ(text.find("font-family"), std::string::npos);
  // Equal brace counts show that no rule was cut open or lost.
  EXPECT_EQ(std::count(text.begin(), text.end(), '{'), std::count(css.begin(), css.end(), '{'));
  EXPECT_EQ(std::count(text.begin(), text.end(), '}'), std::count(css.begin(), css.end(), '}'));
  // Each of the four declarations ends in a ';' that goes with it, so exactly four fewer remain.
  EXPECT_EQ(std::count(text.begin(), text.end(), ';') + 4, std::count(css.begin(), css.end(), ';'));
  EXPECT_NE(text.find("font-size"), std::string::npos);
}

TEST(StripFontFamilyInFile, RewritesReadableStylesheetsOnly) {
  // The symlink's target lives in a separate folder, so its contents can be checked after the call
  // is refused.
  TempFolder folder, outside;
  // Larger than one read piece, so the whole file must be put together.
  const std::string filler(30000, ' ');
  WriteFile(folder / "a.css", "p { font-family: serif; }" + filler + "q { font-family: \"x\"; }");
  WriteFile(outside / "secret.css", "p { font-family: serif; }");
  fs::create_symlink(outside / "secret.css", folder / "link.css");

  EXPECT_EQ(StripFontFamilyInFile(folder / "a.css"), 0);
  EXPECT_EQ(ReadFile(folder / "a.css"), "p {  }" + filler + "q {  }");
  // A missing file gives -1 and is not created.
  EXPECT_EQ(StripFontFamilyInFile(folder / "missing.css"), -1);
  EXPECT_FALSE(fs::exists(folder / "missing.css"));
  // A path that is a symlink gives -1, and its target stays unchanged.
  EXPECT_EQ(StripFontFamilyInFile(folder / "link.css"), -1);
  EXPECT_EQ(ReadFile(outside / "secret.css"), "p { font-family: serif; }");

  WriteFile(folder / "b.css", "b { font-family: x; }");
  // One missing path does not stop the rest: the call still returns 0 and b.css is rewritten.
  EXPECT_EQ(StripFontFamilyInStylesheets({folder / "missing.css", folder / "b.css"}), 0);
  EXPECT_EQ(ReadFile(folder / "b.css"), "b {  }");
  // The three entries are a.css, link.css and b.css; secret.css lives in the other folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3)
      << "no temporary file left behind";
}

// A stylesheet above 16 MiB is no real one (those are a few hundred KiB): it is left as
// it is rather than read whole into the program's memory.
TEST(StripFontFamilyInFile, LeavesStylesheetsAbove16MiBAlone) {
  TempFolder folder;
  const std::string rule = "p { font-family: serif; }\n";
  // Exactly 16 MiB (16,777,216 bytes) is still processed; one byte more is refused.
  for (const size_t size : {size_t(16) << 20, (size_t(16) << 20) + 1}) {
    SCOPED_TRACE(size);
    std::string css = rule;
    // The file is padded with blanks to the exact size.
    css.resize(size, ' ');
    WriteFile(folder / "big.css", css);
    const bool fits = size <= (size_t(16) << 20);
    EXPECT_EQ(StripFontFamilyInFile(folder / "big.css"), fits ? 0 : -1);
    const std::string after = ReadFile(folder / "big.css");
    EXPECT_EQ(after.find("font-family") == std::string::npos, fits);
    // Above the limit, the file must be byte for byte as it was written.
    if (!fits) {
      EXPECT_EQ(after, css);
    }
  }
}
