// The chosen user-interface language, kept in "language.txt" in the user folder as
// its language number (English 58, Chinese Simplified 46, Chinese Traditional 47,
// French 80, German 89, Italian 110, Japanese 112).
#pragma once

#include <wx/intl.h>

constexpr int kLanguageChineseSimplified = 46;
constexpr int kLanguageChineseTraditional = 47;
constexpr int kLanguageEnglish = 58;
constexpr int kLanguageFrench = 80;
constexpr int kLanguageGerman = 89;
constexpr int kLanguageItalian = 110;
constexpr int kLanguageJapanese = 112;

// The stored number; a missing file is first written with 58.
int ReadLanguageSetting();
// Replaces the file's content with the number.
void WriteLanguageSetting(int language);

// The toolkit's language for a stored number; any other number means English.
wxLanguage LanguageNumberToWx(int language);

// One language the program offers: its stored number, the folder of its message
// catalogue under "Language" (empty for English, whose texts are the message
// identifiers) and its name as the Language menu shows it, in UTF-8.
struct LanguageChoice {
  int number;
  const char* code;
  const char* name;
};
// The seven languages in the order of the Language menu.
constexpr LanguageChoice kLanguageChoices[] = {
    {kLanguageChineseSimplified, "zh_CN", "中文简体"},
    {kLanguageChineseTraditional, "zh_TW", "中文繁体"},
    {kLanguageGerman, "de", "Deutsch"},
    {kLanguageEnglish, "", "English"},
    {kLanguageFrench, "fr", "Français"},
    {kLanguageItalian, "it", "Italiano"},
    {kLanguageJapanese, "ja", "日本語"},
};
// True for one of the seven numbers.
bool IsOfferedLanguage(int language);
