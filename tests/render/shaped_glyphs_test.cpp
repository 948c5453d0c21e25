// Naming the glyphs a font reaches only by shaping, from the installed fonts. The glyphs
// are picked by the names the fonts give them (their post table), which say what each
// one draws independently of how it is found.
#include <engine/joiner/shaped_glyphs.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "font_glyphs.h"
#include "test_files.h"

namespace {
const char kKufi[] = "/usr/share/fonts/truetype/noto/NotoKufiArabic-Regular.ttf";
const char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char kNotoSerif[] = "/usr/share/fonts/truetype/noto/NotoSerif-Regular.ttf";
}  // namespace

// The installed font's own program stands in for Qt's subset: same glyphs, in its own
// units a em rather than Qt's 2048.
TEST(ShapedGlyphs, NamesTheLettersOfJoinedFormsLigaturesAndStackedMarks) {
  const struct {
    const char* font;
    const char* postscript_name;
    const char* glyph;
    std::u32string letters;
  } cases[] = {
      {kKufi, "NotoKufiArabic-Regular", "uniFEDF", U"\u0644"},  // lam, initial
      {kKufi, "NotoKufiArabic-Regular", "uniFEE3", U"\u0645"},  // meem, medial
      {kKufi, "NotoKufiArabic-Regular", "uniFE8E", U"\u0627"},  // alef, final
      // Yeh and Farsi yeh share their medial shape: the lower letter names it.
      {kKufi, "NotoKufiArabic-Regular", "uniFEF4", U"\u064A"},
      {kKufi, "NotoKufiArabic-Regular", "uniFEFC", U"\u0644\u0627"},  // lam-alef, final
      {kKufi, "NotoKufiArabic-Regular", "uniFEF8", U"\u0644\u0623"},
      {kKufi, "NotoKufiArabic-Regular", "lamVabove_alefar.fina", U"\u06B5\u0627"},
      {kKufi, "NotoKufiArabic-Regular", "uni0672.fina", U"\u0672"},
      {kDejaVu, "DejaVuSans", "uni0651064E", U"\u0651\u064E"},  // shadda with fatha
      {kDejaVu, "DejaVuSans", "uniFEFB", U"\u0644\u0627"},
  };
  for (const auto& c : cases) {
    const std::string program = ReadFile(c.font);
    ASSERT_FALSE(program.empty()) << c.font << " (scripts/setup.sh installs it)";
    const unsigned glyph = GlyphNamed(program, c.glyph);
    ASSERT_NE(glyph, 0u) << c.glyph;
    const std::map<unsigned, std::u32string> found =
        ShapedGlyphs::Recover(c.postscript_name, program, {glyph});
    ASSERT_EQ(found.count(glyph), 1u) << c.glyph;
    EXPECT_EQ(found.at(glyph), c.letters) << c.glyph;
  }
}

// Without an installed font of that name with Arabic letters nothing is named; nor is a
// glyph the font program does not hold, or one that matches no Arabic glyph.
TEST(ShapedGlyphs, NamesNothingItCannotMatch) {
  const std::string kufi = ReadFile(kKufi);
  const std::string serif = ReadFile(kNotoSerif);
  ASSERT_FALSE(kufi.empty());
  ASSERT_FALSE(serif.empty());
  const unsigned lam = GlyphNamed(kufi, "uniFEDF");
  EXPECT_TRUE(ShapedGlyphs::Recover("NoSuchFont-Regular", kufi, {lam}).empty());
  EXPECT_TRUE(ShapedGlyphs::Recover("NotoSerif-Regular", serif, {1, 2, 3, 40}).empty());
  EXPECT_TRUE(ShapedGlyphs::Recover("NotoKufiArabic-Regular", kufi, {100000}).empty());
  // The Latin font's glyphs drawn as if they were the Arabic font's.
  const std::map<unsigned, std::u32string> found =
      ShapedGlyphs::Recover("NotoKufiArabic-Regular", serif, {GlyphNamed(serif, "A")});
  EXPECT_TRUE(found.empty());
  EXPECT_TRUE(ShapedGlyphs::Recover("NotoKufiArabic-Regular", "not a font", {lam}).empty());
}
