// Mends the text layer (search, copy, screen readers) of the page PDFs Qt writes. Qt
// maps each glyph back to the lowest character of the font that uses it: CJK fonts share
// one glyph between a radical and its ideograph, so 文 comes out as the Kangxi radical
// U+2F42, and the space glyph, shared with the tab, as U+0009. The fonts' ToUnicode maps
// are rewritten to name the ideograph and the space instead.
#pragma once

#include <string>

class QPDF;

class ToUnicodeRepair {
 public:
  // The character the text layer should give for code_point: the unified ideograph of a
  // CJK radical (Kangxi Radicals, CJK Radicals Supplement), a space for a tab, else
  // code_point itself.
  static char32_t RepairCharacter(char32_t code_point);

  // A ToUnicode CMap program with the targets of its bfchar and bfrange entries
  // repaired; everything else is kept byte for byte. A range whose single target would
  // step through a repaired character is written as a list of targets. A program that
  // cannot be read comes back unchanged.
  static std::string RepairCMap(const std::string& program);

  // Repairs the ToUnicode map of every font of the document. A map that cannot be
  // decoded is left as it is.
  static void RepairDocument(QPDF& document);
};
