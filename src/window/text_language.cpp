#include <window/text_language.h>

#include <fontconfig/fontconfig.h>
#include <glib.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <memory>

#include <common/file_util.h>
#include <domain/language_setting.h>

namespace {

struct PatternFree {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternFree>;

struct ConfigFree {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Config = std::unique_ptr<FcConfig, ConfigFree>;

// The system's configuration with one rule more: the family joins every pattern as its
// last, weakly bound choice, after the families the configuration made of it.
Config ConfigWithFallback(const std::string& family) {
  Config config(FcInitLoadConfigAndFonts());
  if (!config) return nullptr;
  gchar* escaped = g_markup_escape_text(family.c_str(), -1);
  const std::string rule =
      std::string(
          "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">"
          "<fontconfig><match target=\"pattern\">"
          "<edit name=\"family\" mode=\"append_last\" binding=\"weak\"><string>") +
      escaped + "</string></edit></match></fontconfig>";
  g_free(escaped);
  if (!FcConfigParseAndLoadFromMemory(config.get(), reinterpret_cast<const FcChar8*>(rule.c_str()),
                                      FcFalse)) {
    return nullptr;
  }
  return config;
}

}  // namespace

std::string TextLanguage::FontLanguage(int language) {
  switch (language) {
    case kLanguageChineseSimplified: return "zh-cn";
    case kLanguageChineseTraditional: return "zh-tw";
    case kLanguageJapanese: return "ja";
    default: return std::string();
  }
}

std::string TextLanguage::PreferredFamily(const std::string& font_language) {
  if (font_language.empty()) return std::string();
  Pattern pattern(FcPatternCreate());
  FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcPatternAddString(pattern.get(), FC_LANG,
                     reinterpret_cast<const FcChar8*>(font_language.c_str()));
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match) return std::string();
  // The best face may still lack the language (none installed has it): no preference.
  FcLangSet* languages = nullptr;
  FcChar8* family = nullptr;
  if (FcPatternGetLangSet(match.get(), FC_LANG, 0, &languages) != FcResultMatch ||
      FcLangSetHasLang(languages, reinterpret_cast<const FcChar8*>(font_language.c_str())) ==
          FcLangDifferentLang ||
      FcPatternGetString(match.get(), FC_FAMILY, 0, &family) != FcResultMatch) {
    return std::string();
  }
  return reinterpret_cast<const char*>(family);
}

void TextLanguage::Apply(int language) {
  PangoFontMap* font_map = pango_cairo_font_map_get_default();
  if (!PANGO_IS_FC_FONT_MAP(font_map)) return;
  // The family in use: a switch to a language with the same preference changes nothing.
  static std::string applied;
  const std::string family = PreferredFamily(FontLanguage(language));
  if (family == applied) return;
  Config config;
  if (!family.empty()) {
    config = ConfigWithFallback(family);
    if (!config) {
      FileUtil::WriteLog("Languages: fontconfig took no fallback rule for " +
                         wxString::FromUTF8(family) + "\n");
      return;
    }
  }
  // Null returns to the system's configuration. The font map keeps its own reference.
  pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(font_map), config.get());
  applied = family;
}
