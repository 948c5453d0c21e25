// Mends the text layer (search, copy, screen readers) of the page PDFs Qt writes. Qt maps
// each glyph back to the lowest character of the font that uses it, and to none when the
// font reaches the glyph only by shaping:
// - CJK fonts share one glyph between a radical and its ideograph, so 文 comes out as the
//   Kangxi radical U+2F42; the space glyph, shared with the tab, as U+0009;
// - the shaped forms of Arabic letters come out as presentation forms (U+FExx, U+FBxx)
//   where the font's character map names them, and as nothing where it does not.
// The fonts' ToUnicode maps are rewritten to name the ideograph, the space and the Arabic
// letters, a glyph the map leaves out is named from the installed font it came from
// (ShapedGlyphs), and the right-to-left runs of every page that uses such a font are
// drawn from left to right (RightToLeftRuns), so an Arabic word reads as one word.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class QPDF;

class ToUnicodeRepair {
 public:
  // What a ToUnicode map names: the codes it maps to a character (not to U+FFFD), in
  // ascending order, and whether one of its characters is a right-to-left letter (Arabic,
  // Hebrew...).
  struct Coverage {
    std::vector<uint32_t> codes;
    bool right_to_left = false;
  };

  // The characters the text layer should give for code_point: the unified ideograph of a
  // CJK radical (Kangxi Radicals, CJK Radicals Supplement), a space for a tab, the letters
  // of an Arabic presentation form (Unicode's compatibility decomposition) in the order
  // ShownOrder gives, else code_point itself.
  static std::u32string RepairCharacter(char32_t code_point);

  // The letters one glyph of right-to-left text stands for, in the order the text layer
  // lists them: from the glyph's left edge, the reverse of writing order. Readers put a
  // right-to-left line back into writing order by reversing every character of it, the
  // letters of one glyph too (poppler: pdftotext, Evince, Okular), so lam-alef listed as
  // alef, lam reads back as lam, alef.
  static std::u32string ShownOrder(std::u32string letters);

  // A ToUnicode CMap program with the targets of its bfchar and bfrange entries
  // repaired; everything else is kept byte for byte. A range whose single target would
  // step through a repaired character is written as a list of targets. A program that
  // cannot be read comes back unchanged. When coverage is given it receives what the
  // repaired program names.
  static std::string RepairCMap(const std::string& program, Coverage* coverage = nullptr);

  // The CMap program with bfchar entries added before its "endcmap" for codes it does not
  // map (two-byte codes, as Qt's Identity-H fonts use); a program without "endcmap" comes
  // back unchanged.
  static std::string AddCharacters(const std::string& program,
                                   const std::map<uint32_t, std::u32string>& characters);

  // Repairs the ToUnicode map of every font of the document, names the glyphs of its
  // Arabic fonts that the map leaves out, and draws the right-to-left runs of each page
  // that uses a font with right-to-left letters from left to right. A map that cannot be
  // decoded is left as it is.
  static void RepairDocument(QPDF& document);
};
