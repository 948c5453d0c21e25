// Names the characters of the glyphs a font reaches only by shaping: the initial, medial
// and final forms, the ligatures and the stacked marks of Arabic text, which no character
// of the font's character map names. Qt writes a font's text layer from its character
// map alone, so such glyphs copy as nothing (or as U+FFFD). Qt embeds each glyph's outline
// scaled to 2048 units a em; it is matched against the glyphs that shaping Arabic letters
// in each joining position (and lam with alef, and marks in pairs) gives in the installed
// font the subset was made from, found by its PostScript name with fontconfig and shaped
// with HarfBuzz.
#pragma once

#include <map>
#include <string>
#include <vector>

class ShapedGlyphs {
 public:
  // The characters, in writing order, that each of glyphs of font_program (a TrueType
  // font program as Qt embeds it, its glyph ids being the codes) stands for, found among
  // the Arabic glyphs of the installed font named postscript_name. A glyph that matches
  // none of them, and every glyph when no such font is installed or it has no Arabic
  // letters, is left out. Each installed font is shaped once a process.
  static std::map<unsigned, std::u32string> Recover(const std::string& postscript_name,
                                                    const std::string& font_program,
                                                    const std::vector<unsigned>& glyphs);
};
