/*
 * Reads and writes the stored language number in the language file, maps it to the toolkit's
 * language, and checks it against the offered languages.
 */
#include <domain/language_setting.h>

#include <cstdlib>
#include <string>

#include <common/file_util.h>
#include <common/product_info.h>

namespace {
constexpr size_t kMaxDigits = 8;
}

int ReadLanguageSetting() {
  const wxString path = GetLanguageFilePath();
  // The missing file is created with English at once, so later reads find a stored number.
  if (!FileUtil::FileExists(path)) {
    WriteLanguageSetting(kLanguageEnglish);
    return kLanguageEnglish;
  }
  // Only the first 8 bytes count, up to a zero byte; nothing else is read.
  std::string head;
  // A failed read gives 0, which is no offered language and maps to English.
  if (!FileUtil::ReadFileStart(path, head, kMaxDigits)) return 0;
  // atoi skips leading spaces and stops at the first non-digit: "112\n" gives 112, and text
  // without leading digits gives 0. Eight digits stay below int's limit.
  return std::atoi(head.c_str());
}

void WriteLanguageSetting(int language) {
  FileUtil::WriteFileAtomic(GetLanguageFilePath(), std::to_string(language));
}

wxLanguage LanguageNumberToWx(int language) {
  switch (language) {
    case kLanguageChineseSimplified: return wxLANGUAGE_CHINESE_SIMPLIFIED;
    case kLanguageChineseTraditional: return wxLANGUAGE_CHINESE_TRADITIONAL;
    case kLanguageFrench: return wxLANGUAGE_FRENCH;
    case kLanguageGerman: return wxLANGUAGE_GERMAN;
    case kLanguageItalian: return wxLANGUAGE_ITALIAN;
    case kLanguageJapanese: return wxLANGUAGE_JAPANESE;
    default: return wxLANGUAGE_ENGLISH;
  }
}

bool IsOfferedLanguage(int language) {
  // Linear search over the seven choices.
  for (const LanguageChoice& choice : kLanguageChoices) {
    if (choice.number == language) return true;
  }
  return false;
}
