// What the text layer (copy, search) of a converted book gives for its glyphs, counted
// from the PDF alone: the glyphs drawn whose code the font's ToUnicode map names no
// character for (a reader copies them as U+FFFD or as nothing), those it names an Arabic
// presentation form for instead of a letter (read with libqpdf), and the right-to-left
// words that pdftotext reads as a single letter.
#pragma once

#include <cstddef>
#include <string>

struct TextLayerFigures {
  size_t glyphs = 0;
  size_t without_character = 0;
  size_t presentation_forms = 0;
  // Words of Arabic or Hebrew letters and marks as pdftotext -bbox reads them, and those
  // of one letter or none (a mark read apart from its letter).
  size_t right_to_left_words = 0;
  size_t single_letters = 0;

  // The figures of a PDF; all zero when it cannot be read.
  static TextLayerFigures Of(const std::string& pdf);
};
