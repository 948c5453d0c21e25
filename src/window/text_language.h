// Tells the text drawing which language the windows show, so that Han characters take
// that language's letterforms: Simplified Chinese, Traditional Chinese or Japanese.
//
// The program keeps the C locale, so Pango is told no language and fontconfig falls back
// on whichever CJK face sorts first (Noto Sans CJK JP on Debian), whatever the windows
// show. Pango's default language is fixed at start and the windows' own drawing lays
// out every text on a fresh context, so the language is given one level down, where all
// of the program's text meets: the fontconfig configuration of Pango's default font map
// (GTK's widgets, menus and dialogs, and the windows' own drawing alike). It gets the
// face fontconfig prefers for the language as its last fallback family: Latin text keeps
// its fonts, and Han characters, which those lack, fall to that face.
#pragma once

#include <string>

class TextLanguage {
 public:
  // Makes a stored language number's letterforms current on the GUI thread; a language
  // without Han characters of its own returns to the system's choice. Text laid out
  // before is laid out again when it is next drawn; callers repaint.
  static void Apply(int language);

  // The fontconfig language of a stored number: "zh-cn", "zh-tw", "ja", or empty.
  static std::string FontLanguage(int language);
  // The family fontconfig prefers for sans-serif text in a fontconfig language, or empty
  // when no installed face covers it.
  static std::string PreferredFamily(const std::string& font_language);
};
